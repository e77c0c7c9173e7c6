/*
 * Sends account, title-data and cloud-function calls as JSON posts under a base address, or fails
 * them when there is none. Backend() builds the client on first use from the address set at that
 * moment and then keeps it. The three HttpBackend calls share Call, which sorts out transport
 * errors and refusals and leaves the useful fields to a reader given by each call. Login has to
 * succeed first, because the session it stores is sent with the other two.
 */
#include "platform/Backend.h"

#include <ifaddrs.h>
#include <cctype>
#include <net/if.h>

#include "engine/Log.h"

namespace platform {

namespace {

std::string& Base() {
  static std::string base;
  return base;
}

std::function<bool()>& ReachabilityHook() {
  static std::function<bool()> hook;
  return hook;
}

std::unique_ptr<BackendClient>& Client() {
  static std::unique_ptr<BackendClient> client;
  return client;
}
// True while a client given to SetBackend is in place, which keeps a change of address from
// discarding it.
bool& ClientChosen() {
  static bool chosen = false;
  return chosen;
}

// The deferred function owns both the callback and the reason, since the caller's copies are gone
// by the time it runs.
void FailLater(BackendCallback done, std::string why) {
  Web::Defer([done = std::move(done), why = std::move(why)] {
    BackendAnswer a;
    a.error = why;
    if (done) done(a);
  });
}

// A text from the server kept to a length the game can show; invalid UTF-8 is left to the shaper,
// which draws nothing for bytes it cannot read.
std::string Capped(const nlohmann::json& v, std::size_t max) {
  // A number becomes its JSON text, so 12 gives "12"; a boolean, null, array or object gives empty
  // text.
  std::string s = v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : "";
  if (s.size() > max) s.resize(max);
  return s;
}

bool IsToken(const std::string& s, std::size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (unsigned char c : s) {
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  }
  return true;
}

}  // namespace

// ---- Services ----

void Services::SetBaseUrl(const std::string& url) {
  std::string u = url;
  while (!u.empty() && u.back() == '/') u.pop_back();
  Base() = u;
  // A client built from the old address has to go so that the next Backend() call chooses by the
  // new one; its login is lost with it.
  if (!ClientChosen()) Client().reset();
}

const std::string& Services::BaseUrl() { return Base(); }

std::string Services::Url(const std::string& path) { return Base().empty() ? std::string() : Base() + path; }

std::string Services::TimeServiceUrl() { return Url("/_webservices/currenttime.php"); }
std::string Services::GiftServiceUrl() { return Url("/_webservices/gifts.php"); }
std::string Services::PromoteFileUrl() { return Url("/promote/info.txt"); }

bool Services::IsNetworkReachable() {
  // The hook is asked before the address is checked, so a test can report a network with no
  // services configured.
  if (ReachabilityHook()) return ReachabilityHook()();
  if (!IsConfigured()) return false;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;  // cannot tell: let the request itself find out
  bool up = false;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING)) up = true;
  }
  freeifaddrs(list);
  return up;
}

void Services::SetReachabilityHook(std::function<bool()> hook) { ReachabilityHook() = std::move(hook); }

// ---- Offline ----

void OfflineBackend::LoginWithCustomId(const std::string&, bool, BackendCallback done) {
  FailLater(std::move(done), "offline");
}
void OfflineBackend::GetTitleData(BackendCallback done) { FailLater(std::move(done), "offline"); }
void OfflineBackend::ExecuteCloudFunction(const std::string&, const nlohmann::json&, BackendCallback done) {
  FailLater(std::move(done), "offline");
}

// ---- HTTP ----

HttpBackend::HttpBackend(std::string baseUrl) : base_(std::move(baseUrl)) {}

// read runs only for a JSON object without an "error" key, and finds ok already true, so a reader
// that rejects the answer must clear ok itself.
void HttpBackend::Call(const std::string& path, nlohmann::json body,
                       std::function<void(BackendAnswer&, const nlohmann::json&)> read, BackendCallback done) {
  body["titleId"] = titleId_;
  Web::PostJson(base_ + path, body.dump(), [read = std::move(read), done = std::move(done)](const WebAnswer& w) {
    BackendAnswer a;
    if (!w.Ok()) {
      a.transport = w.error;
      a.error = w.message.empty() ? "transport error" : w.message;
    } else {
      // With exceptions turned off, broken JSON comes back as a discarded value instead of
      // throwing inside the web callback.
      nlohmann::json j = nlohmann::json::parse(w.body, nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        a.error = "the backend's answer is not a JSON object";
      } else if (j.contains("error")) {
        a.error = "backend: " + Capped(j["error"], 200);
        // Reached when the error value is empty text, or neither text nor number, such as null or
        // an object.
        if (a.error == "backend: ") a.error = "backend: refused";
      } else {
        a.ok = true;
        read(a, j);
      }
    }
    if (done) done(a);
  });
}

void HttpBackend::LoginWithCustomId(const std::string& customId, bool createAccount, BackendCallback done) {
  nlohmann::json body = {{"customId", customId}, {"createAccount", createAccount}};
  // The reader holds the session weakly: when the client is gone by the time the answer comes, the
  // lock fails and the session is dropped, but done still gets the player id.
  Call(
      "/backend/login", std::move(body),
      [weak = std::weak_ptr<std::string>(session_)](BackendAnswer& a, const nlohmann::json& j) {
        const std::string id =
            j.contains("playerId") && j["playerId"].is_string() ? j["playerId"].get<std::string>() : "";
        const std::string session =
            j.contains("session") && j["session"].is_string() ? j["session"].get<std::string>() : "";
        // The id is shown to the player and the ticket goes back in every call: both must be
        // plain tokens, not whatever a broken server sent.
        if (!IsToken(id, kMaxIdLength) || !IsToken(session, 256)) {
          a.ok = false;
          a.error = "the login answer has no usable player id";
          return;
        }
        a.playerId = id;
        // Written only after both tokens pass, so a failed login leaves an earlier session as it
        // was.
        if (auto s = weak.lock()) *s = session;
      },
      std::move(done));
}

void HttpBackend::GetTitleData(BackendCallback done) {
  // Without a session nothing is sent; the failure still arrives through the callback.
  if (session_->empty()) return FailLater(std::move(done), "not logged in");
  Call(
      "/backend/titledata", {{"session", *session_}},
      [](BackendAnswer& a, const nlohmann::json& j) {
        if (!j.contains("data") || !j["data"].is_object()) return;  // no data: an empty dictionary
        for (const auto& [k, v] : j["data"].items()) {
          // Counts the keys kept so far, so a key skipped for its length does not use up one of
          // the 256 places.
          if (a.titleData.size() >= kMaxTitleKeys) break;
          if (k.size() > kMaxIdLength) continue;
          a.titleData[k] = Capped(v, kMaxValueLength);
        }
      },
      std::move(done));
}

void HttpBackend::ExecuteCloudFunction(const std::string& name, const nlohmann::json& parameter, BackendCallback done) {
  if (session_->empty()) return FailLater(std::move(done), "not logged in");
  Call(
      "/backend/cloud", {{"session", *session_}, {"function", name}, {"parameter", parameter}},
      [](BackendAnswer& a, const nlohmann::json& j) {
        // Without a "result" field the answer stays ok and functionResult stays null.
        if (j.contains("result")) a.functionResult = j["result"];
      },
      std::move(done));
}

// ---- the game's client ----

BackendClient& Backend() {
  auto& c = Client();
  if (!c) {
    if (Services::IsConfigured()) {
      c = std::make_unique<HttpBackend>(Services::BaseUrl());
    } else {
      c = std::make_unique<OfflineBackend>();
    }
  }
  return *c;
}

void SetBackend(std::unique_ptr<BackendClient> client) {
  // Has to be read before the move on the next line empties client.
  ClientChosen() = client != nullptr;
  Client() = std::move(client);
}

}  // namespace platform
