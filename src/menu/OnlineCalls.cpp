#include "menu/OnlineCalls.h"

#include "engine/Engine.h"

namespace onlinecalls {
namespace {

// Until a web layer is wired in, every request fails as having no connection, one frame later.
Transport Offline() {
  Transport t;
  t.get = [](const std::string&, Done done) {
    eng::Engine::CallDeferred([done] {
      if (done) done({Failure::NoConnection, "", "could not resolve host"});
    });
  };
  t.postForm = [](const std::string&, const Form&, Done done) {
    eng::Engine::CallDeferred([done] {
      if (done) done({Failure::NoConnection, "", "could not resolve host"});
    });
  };
  return t;
}

std::string g_base;

void FailLater(Done done) {
  eng::Engine::CallDeferred([done] {
    if (done) done({Failure::NoConnection, "", "could not resolve host: no services address"});
  });
}

Transport& Current() {
  static Transport t = Offline();
  return t;
}

}  // namespace

Transport& Web() { return Current(); }
void Set(Transport t) { Current() = std::move(t); }
void Reset() { Current() = Offline(); }

void SetServicesBase(const std::string& base) {
  g_base = base;
  while (!g_base.empty() && g_base.back() == '/') g_base.pop_back();
}

std::string ServiceUrl(const std::string& path) { return g_base.empty() ? std::string() : g_base + path; }

void Get(const std::string& url, Done done) {
  if (url.empty()) return FailLater(std::move(done));
  if (Current().get) Current().get(url, std::move(done));
}
void PostForm(const std::string& url, const Form& form, Done done) {
  if (url.empty()) return FailLater(std::move(done));
  if (Current().postForm) Current().postForm(url, form, std::move(done));
}

}  // namespace onlinecalls
