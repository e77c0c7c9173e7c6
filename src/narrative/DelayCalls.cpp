#include "narrative/DelayCalls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace GameEvents {

void EventMAnager::Awake() { instance = this; }

void EventMAnager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void EventMAnager::Start() {
  eng::Log::Info(std::to_string(eng::Time::time));
  DelayCall(
      5, [] { eng::Log::Info("---- " + std::to_string(eng::Time::time)); }, *this);
}

void EventMAnager::Update() {
  // An authored step outside this range would either spin or fire calls a frame late.
  const float step = std::clamp(std::isfinite(fixedStep) ? fixedStep : 0.02f, 0.005f, 0.1f);
  // A long frame runs all its steps now (the engine caps a frame at a tenth of a second), so a
  // call never drifts later than the step it is due on.
  pending_ += eng::Time::deltaTime;
  while (pending_ >= step) {
    pending_ -= step;
    Tick(step);
  }
}

void EventMAnager::DelayCall(float _time, std::function<void()> _action) {
  events.push_back({_time, std::move(_action), {}, false});
  ++count;
}

void EventMAnager::DelayCall(float _time, std::function<void()> _action, const eng::Object& owner) {
  events.push_back({_time, std::move(_action), owner.LifeToken(), true});
  ++count;
}

void EventMAnager::Tick(float step) {
  for (int i = int(events.size()) - 1; i >= 0; --i) {
    if (i >= int(events.size())) continue;  // an action cleared the list
    events[i].time -= step;
    if (!(events[i].time < 0)) continue;
    EventDelay due = std::move(events[i]);
    events.erase(events.begin() + i);
    count = int(events.size());
    if (due.owned && due.owner.expired()) continue;
    if (due.Action) due.Action();
  }
}

}  // namespace GameEvents
