/*
 * Sends the menu's web requests through one replaceable transport and hands the outcome back as a
 * Reply. Get and PostForm first sort out an empty address, which gets a deferred failure, and pass
 * the rest to the current transport. The default transport converts each platform answer with
 * FromWeb before the caller's callback sees it.
 */
#include "menu/OnlineCalls.h"

#include "platform/Web.h"

namespace onlinecalls {
namespace {

Reply FromWeb(const platform::WebAnswer& a) {
  Reply r;
  switch (a.error) {
    case platform::WebError::None: r.failure = Failure::None; break;
    case platform::WebError::NoConnection: r.failure = Failure::NoConnection; break;
    case platform::WebError::ServerNotAvailable: r.failure = Failure::ServerNotAvailable; break;
    case platform::WebError::Other: r.failure = Failure::Other; break;
  }
  r.body = a.body;
  r.error = a.message;
  return r;
}

Transport Real() {
  Transport t;
  t.get = [](const std::string& url, std::size_t maxBytes, Done done) {
    platform::Web::Get(
        url,
        [done = std::move(done)](const platform::WebAnswer& a) {
          if (done) done(FromWeb(a));
        },
        10, maxBytes);
  };
  t.postForm = [](const std::string& url, const Form& form, Done done) {
    platform::Web::PostForm(url, form, [done = std::move(done)](const platform::WebAnswer& a) {
      if (done) done(FromWeb(a));
    });
  };
  return t;
}

// Deferred so that the caller's own code finishes before done runs, just as with a real request
// that fails.
void FailLater(Done done) {
  platform::Web::Defer([done = std::move(done)] {
    if (done) done({Failure::NoConnection, "", "could not resolve host: no services address"});
  });
}

Transport& Current() {
  // Built on first use; Set and Reset assign into this same object, so a reference from Web()
  // stays valid across them.
  static Transport t = Real();
  return t;
}

}  // namespace

Transport& Web() { return Current(); }
void Set(Transport t) { Current() = std::move(t); }
void Reset() { Current() = Real(); }

void Get(const std::string& url, Done done, std::size_t maxBytes) {
  if (url.empty()) return FailLater(std::move(done));
  if (Current().get) Current().get(url, maxBytes, std::move(done));
}
void PostForm(const std::string& url, const Form& form, Done done) {
  if (url.empty()) return FailLater(std::move(done));
  if (Current().postForm) Current().postForm(url, form, std::move(done));
}

}  // namespace onlinecalls
