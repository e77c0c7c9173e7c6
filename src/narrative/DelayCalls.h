#pragma once
// EventMAnager: the story's delayed calls, counted in fixed steps of time so a call lands on the
// same step whatever the frame rate. One instance in the story scene (EventMAnager::Instance()).
// (The file is not named after the class: EventMAnager.h and EventManager.h would be one file on
// a case-blind file system.)
//
// Update feeds the frame's scaled time into its own accumulator and runs as many whole steps as it
// holds, rather than riding the engine's FixedUpdate: that one drops time past its cap of steps a
// frame, and a story call must not drift later after a hitch. Scaled time: a paused game (time
// scale 0) or a disabled component holds every pending call. Tick is one step, for tests.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace GameEvents {

class EventMAnager : public eng::Component {
 public:
  struct EventDelay {
    float time = 0;  // seconds remaining
    std::function<void()> Action;
    std::weak_ptr<char> owner;  // when owned, the call is dropped once its owner is gone
    bool owned = false;
  };

  std::vector<EventDelay> events;
  int count = 0;            // pending entries
  float fixedStep = 0.02f;  // seconds per step, an editor value (used within 0.005..0.1)

  static EventMAnager* Instance() { return instance; }
  void Awake() override;
  void Start() override;  // logs the time, and again five seconds later
  void Update() override;
  void OnDestroy() override;

  // Runs _action once after _time seconds of fixed-step time: on the first step at which the
  // remaining time drops below zero (so DelayCall(0, f) runs f on the next step).
  void DelayCall(float _time, std::function<void()> _action);
  // The same, dropped silently if owner is destroyed first (a side scene that unloads, say).
  void DelayCall(float _time, std::function<void()> _action, const eng::Object& owner);

  // One fixed step: ticks the pending calls newest first; calls added meanwhile wait for the next step.
  void Tick(float step);

 private:
  double pending_ = 0;  // scaled time not yet stepped
  static inline EventMAnager* instance = nullptr;
};

}  // namespace GameEvents
