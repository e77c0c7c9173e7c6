#pragma once
// A stand-in for the menu's web seam: records every request and answers it only when the test
// says so (or at once from a table of canned answers by address).
#include <deque>
#include <map>
#include <string>

#include "menu/OnlineCalls.h"
#include "platform/Backend.h"

namespace testsupport {

class FakeWeb {
 public:
  struct Request {
    std::string method, url;
    onlinecalls::Form form;
    onlinecalls::Done done;
  };

  FakeWeb() {
    platform::Services::SetBaseUrl("https://services.test");
    onlinecalls::Transport t;
    t.get = [this](const std::string& url, std::size_t, onlinecalls::Done d) { Take({"GET", url, {}, std::move(d)}); };
    t.postForm = [this](const std::string& url, const onlinecalls::Form& f, onlinecalls::Done d) {
      Take({"POST", url, f, std::move(d)});
    };
    onlinecalls::Set(std::move(t));
  }
  ~FakeWeb() {
    onlinecalls::Reset();
    platform::Services::SetBaseUrl("");
  }
  FakeWeb(const FakeWeb&) = delete;
  FakeWeb& operator=(const FakeWeb&) = delete;

  // Answers every later request to `url` at once (next frame's worth of work is the caller's).
  void Serve(const std::string& url, onlinecalls::Reply reply) { canned_[url] = std::move(reply); }
  // Answers the oldest waiting request.
  void Answer(onlinecalls::Reply reply) {
    ASSERT_FALSE(waiting.empty()) << "no request is waiting";
    Request r = std::move(waiting.front());
    waiting.pop_front();
    if (r.done) r.done(reply);
  }
  void AnswerBody(const std::string& body) { Answer({onlinecalls::Failure::None, body, ""}); }

  std::deque<Request> waiting;
  std::vector<std::string> asked;  // "METHOD url", in order

 private:
  void Take(Request r) {
    asked.push_back(r.method + " " + r.url);
    if (auto it = canned_.find(r.url); it != canned_.end()) {
      if (r.done) r.done(it->second);
      return;
    }
    waiting.push_back(std::move(r));
  }
  std::map<std::string, onlinecalls::Reply> canned_;
};

}  // namespace testsupport
