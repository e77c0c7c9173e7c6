/*
 * Runs a coroutine one wait at a time: co_await stores a wait's condition in the promise, IsReady
 * polls it, and Step resumes up to the next wait. Step doesn't test the condition, so the caller
 * asks IsReady first.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Routine of " + owner + " failed: " + e.what());
  } catch (...) {
    Log::Error("Routine of " + owner + " failed with an unknown exception");
  }
}

bool Routine::IsReady() const {
  if (!h_ || h_.done()) return false;
  auto& p = h_.promise();
  return !p.ready || p.ready();
}

bool Routine::Step() {
  if (!h_ || h_.done()) return false;
  // Cleared before resuming, since the next co_await inside resume() stores its own condition here
  // and a later clear would wipe it.
  h_.promise().ready = nullptr;
  h_.resume();
  return !h_.done();
}

WaitCondition Wait(float seconds) {
  double until = Time::time + seconds;
  return {[until] { return Time::time >= until; }};
}

WaitCondition WaitUnscaled(float seconds) {
  double until = Time::unscaledTime + seconds;
  return {[until] { return Time::unscaledTime >= until; }};
}

WaitCondition NextFrame() {
  long frame = Time::frameCount;
  return {[frame] { return Time::frameCount > frame; }};
}

WaitCondition Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace eng
