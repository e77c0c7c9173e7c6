#pragma once
// Web requests: GET of text or a picture, form or JSON POST, over libcurl's multi interface.
//
// Nothing here blocks. Send starts a request and returns; its callback runs later from Web::Poll,
// which the game calls once a frame on the main thread, never inside the call that started it.
// Every request has a timeout and a cap on the size of its answer. Certificates are always
// checked: against the system's authorities, or the file named by SAFFRON_CA_FILE / SetCAFile
// (the local test server's own certificate). Only http and https are spoken; redirects are not
// followed (an address from outside never leads the game somewhere else).
//
// Errors come in the three classes the game words its messages by:
//   NoConnection        the host name could not be resolved (no network, or no such host)
//   ServerNotAvailable  the server refused the connection, or answered 404 or 5xx
//   Other               anything else: timeout, answer over the cap, bad certificate, other status
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class WebError { None = 0, NoConnection = 1, ServerNotAvailable = 2, Other = 3 };
const char* ToString(WebError e);

struct WebRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  // POST: form fields (sent url-encoded); when empty, `body` is sent as `contentType`.
  std::vector<std::pair<std::string, std::string>> form;
  std::string body;
  std::string contentType = "application/json";
  double timeoutSeconds = 10;                   // the whole exchange, connection included
  std::size_t maxBytes = std::size_t{1} << 20;  // a longer answer is an error (Other)
};

struct WebAnswer {
  WebError error = WebError::None;
  long status = 0;      // HTTP status; 0 when no answer arrived
  std::string body;     // the answer's bytes (text, JSON or a picture); empty on an error
  std::string message;  // the error in words, lower case ("could not resolve host", ...); empty when fine
  bool Ok() const { return error == WebError::None; }
};

using WebCallback = std::function<void(const WebAnswer&)>;
using WebRequestId = std::uint64_t;  // 0 is never a request

class Web {
 public:
  static constexpr std::size_t kTextCap = std::size_t{256} << 10;   // texts and JSON
  static constexpr std::size_t kPictureCap = std::size_t{4} << 20;  // pictures

  static WebRequestId Send(WebRequest request, WebCallback done);
  static WebRequestId Get(const std::string& url, WebCallback done, double timeoutSeconds = 10,
                          std::size_t maxBytes = kTextCap);
  static WebRequestId PostForm(const std::string& url, std::vector<std::pair<std::string, std::string>> form,
                               WebCallback done, double timeoutSeconds = 10);
  static WebRequestId PostJson(const std::string& url, std::string json, WebCallback done, double timeoutSeconds = 10);

  // The request ends now and its callback never runs. False when it had already ended.
  static bool Cancel(WebRequestId id);
  static void CancelAll();

  // Advances every request and runs the callbacks of those that ended (and the deferred calls).
  static void Poll();
  // Starts curl and its TLS library on a thread of their own, so the first request does not pay
  // for them on the main thread. Optional; the first request waits for it if it is still running.
  static void Prepare();
  // Runs fn at the next Poll: for answers that are known at once but must not arrive inside the call.
  static void Defer(std::function<void()> fn);
  // Requests started and not yet answered.
  static int Pending();

  // The authorities to trust instead of the system's ("" = the system's). Read from
  // SAFFRON_CA_FILE at the first request unless set here.
  static void SetCAFile(const std::string& path);

  // Tests: sees every request as it starts ({} removes it).
  static void SetObserver(std::function<void(const WebRequest&)> observer);
};

}  // namespace platform
