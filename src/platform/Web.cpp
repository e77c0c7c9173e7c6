/*
 * Runs HTTP requests side by side on one curl multi handle, moved along by the thread that calls
 * Send and Poll. Send builds a Transfer, files it in the live map under its id and starts it. Poll
 * drives the transfers, turns ended ones into answers with Classify, releases them and then runs
 * their callbacks. Send never calls the completion callback itself: even a request that could not
 * be created reports through the deferred list. The shared state has no lock, so calls belong on
 * one thread; only curl's start-up may run elsewhere, and Multi joins it first.
 */
#include "platform/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unordered_map>

#include "engine/Log.h"

namespace platform {

const char* ToString(WebError e) {
  switch (e) {
    case WebError::None: return "None";
    case WebError::NoConnection: return "NoConnection";
    case WebError::ServerNotAvailable: return "ServerNotAvailable";
    case WebError::Other: return "Other";
  }
  return "Other";
}

namespace {

// curl keeps raw pointers to this object and to postBody, so it must stay at one address until
// Release. The map holds it by unique_ptr, which keeps it in place when the map grows.
struct Transfer {
  WebRequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  std::string body;
  WebCallback done;
};

struct WebState {
  CURLM* multi = nullptr;
  WebRequestId nextId = 1;
  std::unordered_map<WebRequestId, std::unique_ptr<Transfer>> live;
  std::vector<std::function<void()>> deferred;
  std::string caFile;
  bool caFileSet = false;
  std::function<void(const WebRequest&)> observer;
};

WebState& State() {
  static WebState s;
  return s;
}

std::thread& Preparing() {
  static std::thread t;
  return t;
}

CURLM* Multi() {
  WebState& s = State();
  // Waits for a start-up begun by Prepare; the join also makes the handle written there visible
  // here. Without Prepare, curl starts on this thread.
  if (Preparing().joinable()) Preparing().join();
  if (!s.multi) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    s.multi = curl_multi_init();
  }
  return s.multi;
}

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // A body of exactly maxBytes still fits. With a limit of 1000 and 900 held, a chunk of 200 is
  // refused whole.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

std::string Lower(std::string s) {
  // The unsigned char matters, as std::tolower is undefined for negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string UrlEncode(CURL* easy, const std::string& s) {
  char* e = curl_easy_escape(easy, s.data(), static_cast<int>(s.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

WebAnswer Classify(Transfer& t, CURLcode code) {
  WebAnswer a;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  a.status = status;
  // Tested before the general errors, because a refusal by OnData arrives as a plain write error
  // and would hide the reason.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    a.error = WebError::Other;
    a.message = "the answer is larger than " + std::to_string(t.maxBytes) + " bytes";
    return a;
  }
  if (code != CURLE_OK) {
    a.message = Lower(curl_easy_strerror(code));
    switch (code) {
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY: a.error = WebError::NoConnection; break;
      case CURLE_COULDNT_CONNECT: a.error = WebError::ServerNotAvailable; break;
      default: a.error = WebError::Other; break;
    }
    return a;
  }
  // 404 is grouped with the 5xx codes, while 403, for example, falls through to Other below.
  if (status == 404 || status >= 500) {
    a.error = WebError::ServerNotAvailable;
    a.message = status == 404 ? "not found (404)" : "server error (" + std::to_string(status) + ")";
    return a;
  }
  // Redirects are not followed, so a 302 ends up here. Only a 2xx answer gets its body passed on.
  if (status < 200 || status >= 300) {
    a.error = WebError::Other;
    a.message = "http status " + std::to_string(status);
    return a;
  }
  a.body = std::move(t.body);
  return a;
}

void Release(Transfer& t) {
  if (t.easy) {
    // The handle must leave the multi before it is cleaned up, and the header list is freed last
    // because the handle refers to it. The nulls make a second call do nothing.
    curl_multi_remove_handle(Multi(), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  if (t.headers) {
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }
}

}  // namespace

WebRequestId Web::Send(WebRequest request, WebCallback done) {
  WebState& s = State();
  CURLM* multi = Multi();
  // The environment is read once, and not at all if SetCAFile was called earlier.
  if (!s.caFileSet) {
    const char* env = std::getenv("SAFFRON_CA_FILE");
    s.caFile = env ? env : "";
    s.caFileSet = true;
  }
  // Must come before the form or body is moved out of the request below.
  if (s.observer) s.observer(request);

  auto t = std::make_unique<Transfer>();
  t->id = s.nextId++;
  t->maxBytes = request.maxBytes;
  t->done = std::move(done);
  t->easy = curl_easy_init();
  const WebRequestId id = t->id;
  if (!t->easy) {
    // The id is returned but never enters the live map, so Cancel does not find it; the callback
    // runs at a later Poll.
    Defer([cb = std::move(t->done)] {
      WebAnswer a;
      a.error = WebError::Other;
      a.message = "the request could not be made";
      if (cb) cb(a);
    });
    return id;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
  // Kept between 0.1 and 120 s: a timeout of 0 becomes 100 ms, one of 300 becomes 120000 ms.
  const double timeout = std::clamp(request.timeoutSeconds, 0.1, 120.0);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout * 1000));
  // Lets curl refuse early when the server states a size that is too large; OnData counts the
  // bytes that really arrive.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "saffron");
  if (request.method == WebRequest::Method::Post) {
    if (!request.form.empty()) {
      std::string body;
      for (const auto& [k, v] : request.form) {
        if (!body.empty()) body += '&';
        // Keys and values are escaped one by one, so an & or = inside them cannot split a pair: a
        // = "x&y" becomes a=x%26y.
        body += UrlEncode(e, k) + "=" + UrlEncode(e, v);
      }
      t->postBody = std::move(body);
      t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
    } else {
      t->postBody = std::move(request.body);
      t->headers = curl_slist_append(t->headers, ("Content-Type: " + request.contentType).c_str());
    }
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // curl does not copy these bytes, which is why the body was moved into the Transfer first.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
    // No "Expect: 100-continue" round trip for small bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  }
  // Stores the id rather than a pointer; Poll looks it up in the live map.
  curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
  curl_multi_add_handle(multi, e);
  s.live.emplace(id, std::move(t));
  // Starts the connection now, so the first answer can arrive by the next frame.
  int running = 0;
  // A transfer that ends already here is still collected by Poll, so done does not run before the
  // caller has the id.
  curl_multi_perform(multi, &running);
  return id;
}

WebRequestId Web::Get(const std::string& url, WebCallback done, double timeoutSeconds, std::size_t maxBytes) {
  WebRequest r;
  r.url = url;
  r.timeoutSeconds = timeoutSeconds;
  r.maxBytes = maxBytes;
  return Send(std::move(r), std::move(done));
}

WebRequestId Web::PostForm(const std::string& url, std::vector<std::pair<std::string, std::string>> form,
                           WebCallback done, double timeoutSeconds) {
  WebRequest r;
  r.method = WebRequest::Method::Post;
  r.url = url;
  r.form = std::move(form);
  r.timeoutSeconds = timeoutSeconds;
  r.maxBytes = kTextCap;
  return Send(std::move(r), std::move(done));
}

WebRequestId Web::PostJson(const std::string& url, std::string json, WebCallback done, double timeoutSeconds) {
  WebRequest r;
  r.method = WebRequest::Method::Post;
  r.url = url;
  r.body = std::move(json);
  r.timeoutSeconds = timeoutSeconds;
  r.maxBytes = kTextCap;
  return Send(std::move(r), std::move(done));
}

bool Web::Cancel(WebRequestId id) {
  WebState& s = State();
  auto it = s.live.find(id);
  if (it == s.live.end()) return false;
  // The callback is destroyed with the Transfer and does not run.
  Release(*it->second);
  s.live.erase(it);
  return true;
}

void Web::CancelAll() {
  // Joined even when nothing was sent, since destroying a std::thread that is still joinable ends
  // the program.
  if (Preparing().joinable()) Preparing().join();
  WebState& s = State();
  for (auto& [id, t] : s.live) Release(*t);
  s.live.clear();
  s.deferred.clear();
}

void Web::Poll() {
  WebState& s = State();
  if (!s.deferred.empty()) {
    // Moved out first, because a call may Defer again; the new entry then waits for the next Poll.
    auto calls = std::move(s.deferred);
    s.deferred.clear();
    for (auto& fn : calls) {
      if (fn) fn();
    }
  }
  if (s.live.empty()) return;
  CURLM* multi = Multi();
  int running = 0;
  curl_multi_perform(multi, &running);
  // Collect first: a callback may start or cancel requests.
  std::vector<std::pair<WebCallback, WebAnswer>> ended;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    const auto id = static_cast<WebRequestId>(reinterpret_cast<std::uintptr_t>(priv));
    auto it = s.live.find(id);
    if (it == s.live.end()) continue;
    // The result must be read before Release, because msg is no longer valid once its handle
    // leaves the multi.
    WebAnswer a = Classify(*it->second, msg->data.result);
    ended.emplace_back(std::move(it->second->done), std::move(a));
    Release(*it->second);
    s.live.erase(it);
  }
  for (auto& [cb, a] : ended) {
    if (cb) cb(a);
  }
}

void Web::Prepare() {
  if (State().multi || Preparing().joinable()) return;
  // curl and its TLS library start up here, off the main thread; the first request joins it.
  Preparing() = std::thread([] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    State().multi = curl_multi_init();
  });
}

void Web::Defer(std::function<void()> fn) { State().deferred.push_back(std::move(fn)); }

int Web::Pending() { return static_cast<int>(State().live.size()); }

void Web::SetCAFile(const std::string& path) {
  State().caFile = path;
  State().caFileSet = true;
}

void Web::SetObserver(std::function<void(const WebRequest&)> observer) { State().observer = std::move(observer); }

}  // namespace platform
