#pragma once
// Timed routines as C++20 coroutines, owned by a component (Component::StartCoroutine):
//
//   Routine Blink(SpriteRenderer* s) {
//     for (int i = 0; i < 3; ++i) { s->SetAlpha(0); co_await Wait(0.2f); s->SetAlpha(1); co_await NextFrame(); }
//   }
//
// A routine runs synchronously until its first co_await. It ends silently when its owner is
// disabled or destroyed. Routine is move-only and destroys its frame when destroyed.
#include <coroutine>
#include <functional>
#include <string>

namespace eng {

class Routine {
 public:
  struct promise_type {
    std::function<bool()> ready;  // resume when true; empty = resume next frame
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::string owner;  // for the log line of an escaped exception
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool done() const { return !h_ || h_.done(); }
  // Resumes when its wait is over; returns false once finished.
  bool Step();
  bool IsReady() const;
  void SetOwnerName(const std::string& n) {
    if (h_) h_.promise().owner = n;
  }

 private:
  void Reset() {
    if (h_) {
      h_.destroy();
      h_ = {};
    }
  }
  std::coroutine_handle<promise_type> h_;
};

// Awaitables.
struct WaitCondition {
  std::function<bool()> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().ready = ready; }
  void await_resume() const noexcept {}
};
WaitCondition Wait(float seconds);          // scaled engine time
WaitCondition WaitUnscaled(float seconds);  // ignores the time scale (pause screens)
WaitCondition NextFrame();
WaitCondition Until(std::function<bool()> predicate);

}  // namespace eng
