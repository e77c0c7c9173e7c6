#pragma once
// The backend service (player accounts, title data, cloud functions) behind one small interface,
// and the address of the online services the game was started with.
//
//   Services        the base address `--services URL` names ("" = offline, the default) and the
//                   addresses of the maker's web resources under it (time, gift codes, promotion).
//   BackendClient   login with a custom id, title data, cloud functions. Answers arrive on the
//                   main thread from Web::Poll, never inside the call.
//   HttpBackend     JSON over HTTPS to <base>/backend/... (docs/services.md has the exchanges).
//   OfflineBackend  every call fails with "offline" (no address given); what tests start from.
//
// Only the main thread calls these. Nothing here logs the custom id (the device id) or the session.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Web.h"

namespace platform {

class Services {
 public:
  // "" switches the online services off. A trailing "/" is dropped.
  static void SetBaseUrl(const std::string& url);
  static const std::string& BaseUrl();
  static bool IsConfigured() { return !BaseUrl().empty(); }
  // BaseUrl() + path ("" when offline). path starts with "/".
  static std::string Url(const std::string& path);

  // The maker's web resources, as settings over the base address.
  static std::string TimeServiceUrl();  // <base>/_webservices/currenttime.php
  static std::string GiftServiceUrl();  // <base>/_webservices/gifts.php
  static std::string PromoteFileUrl();  // <base>/promote/info.txt

  // Whether the device has any network (the desktop: the services are configured and a network
  // interface is up). Tests replace the answer ({} restores it).
  static bool IsNetworkReachable();
  static void SetReachabilityHook(std::function<bool()> hook);
};

// One answer of the backend. `ok` false: `error` says why (never empty), `transport` is the web
// layer's class when the exchange itself failed (WebError::None when the backend refused).
struct BackendAnswer {
  bool ok = false;
  std::string error;
  WebError transport = WebError::None;
  std::string playerId;                          // login
  std::map<std::string, std::string> titleData;  // title data: every key the title carries
  nlohmann::json functionResult;                 // cloud function: its result (null when none)
};
using BackendCallback = std::function<void(const BackendAnswer&)>;

class BackendClient {
 public:
  virtual ~BackendClient() = default;
  // Later calls go to this title.
  virtual void SetTitleId(const std::string& titleId) = 0;
  // Logs in with customId (the device id); createAccount makes the account on first use.
  virtual void LoginWithCustomId(const std::string& customId, bool createAccount, BackendCallback done) = 0;
  // All title data (no key list). Needs a login.
  virtual void GetTitleData(BackendCallback done) = 0;
  // Runs the cloud function `name` with `parameter` (null for none). Needs a login.
  virtual void ExecuteCloudFunction(const std::string& name, const nlohmann::json& parameter, BackendCallback done) = 0;
  virtual bool IsLoggedIn() const = 0;
};

class OfflineBackend : public BackendClient {
 public:
  void SetTitleId(const std::string&) override {}
  void LoginWithCustomId(const std::string&, bool, BackendCallback done) override;
  void GetTitleData(BackendCallback done) override;
  void ExecuteCloudFunction(const std::string&, const nlohmann::json&, BackendCallback done) override;
  bool IsLoggedIn() const override { return false; }
};

class HttpBackend : public BackendClient {
 public:
  explicit HttpBackend(std::string baseUrl);
  void SetTitleId(const std::string& titleId) override { titleId_ = titleId; }
  void LoginWithCustomId(const std::string& customId, bool createAccount, BackendCallback done) override;
  void GetTitleData(BackendCallback done) override;
  void ExecuteCloudFunction(const std::string& name, const nlohmann::json& parameter, BackendCallback done) override;
  bool IsLoggedIn() const override { return !session_->empty(); }

  // The longest texts kept from an answer; longer ones are cut.
  static constexpr std::size_t kMaxIdLength = 64;
  static constexpr std::size_t kMaxValueLength = 4096;
  static constexpr std::size_t kMaxTitleKeys = 256;

 private:
  void Call(const std::string& path, nlohmann::json body,
            std::function<void(BackendAnswer&, const nlohmann::json&)> read, BackendCallback done);
  std::string base_;
  std::string titleId_;
  // Shared with the answers in flight, so a client let go mid-request is never written to.
  std::shared_ptr<std::string> session_ = std::make_shared<std::string>();
};

// The client the game uses: the HttpBackend for Services::BaseUrl(), or the OfflineBackend when
// none is set. SetBackend replaces it (tests); nullptr goes back to the one the address chooses.
BackendClient& Backend();
void SetBackend(std::unique_ptr<BackendClient> client);

}  // namespace platform
