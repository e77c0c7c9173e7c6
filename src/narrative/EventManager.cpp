#include "narrative/EventManager.h"

#include <algorithm>
#include <cctype>

#include "engine/Input.h"
#include "narrative/StoryData.h"

namespace GameEvents {

void EventManager::Awake() { _refrence = this; }

void EventManager::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

void EventManager::Update() {
#ifdef SAFFRON_DEV
  if (eng::Input::GetKeyDown("a")) ShowEvents = Events;
#endif
}

std::string EventManager::Normalize(const std::string& name) {
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto b = std::find_if_not(name.begin(), name.end(), isSpace);
  auto e = std::find_if_not(name.rbegin(), std::string::const_reverse_iterator(b), isSpace).base();
  std::string out(b, e);
  // ASCII only: Persian letters have no case, and bytes of multi-byte letters must stay intact.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

void EventManager::AddEvent(const std::string& eventName, bool isAuto) {
  // The duplicate test is as loose as every query: "Door_Open" raised after "door_open" is the
  // same event to every trigger, so it is a repeat, not a second entry with a second "new" call.
  const std::string name = Normalize(eventName);
  const bool repeat =
      std::any_of(Events.begin(), Events.end(), [&](const std::string& e) { return Normalize(e) == name; });
  if (repeat) {
    OnUpdateTriggerEvent.Invoke(name, isAuto);
    return;
  }
  Events.push_back(eventName);
  if (StoryData* story = StoryData::Instance()) story->AddEvent(eventName);
  // Signal::Invoke calls a copy of the subscriber list: a subscriber may raise further events
  // (re-entering here) or switch triggers on and off, which subscribes and unsubscribes them.
  if (isAuto)
    OnStartTriggerEvent.Invoke(name, true);
  else
    OnAddNewTriggerEvent.Invoke(name, false);
}

bool EventManager::IsExistEvent(const std::string& name) const { return GetEvent(name).has_value(); }

std::optional<std::string> EventManager::GetEvent(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  std::string want = Normalize(name);
  for (const std::string& e : Events)
    if (Normalize(e) == want) return e;
  return std::nullopt;
}

eng::Connection EventManager::AddOnAddNewTriggerEvent(TriggerEventDelegate fn) {
  return OnAddNewTriggerEvent.Connect(std::move(fn));
}
eng::Connection EventManager::AddOnUpdateTriggerEvent(TriggerEventDelegate fn) {
  return OnUpdateTriggerEvent.Connect(std::move(fn));
}
eng::Connection EventManager::AddOnStartTriggerEvent(TriggerEventDelegate fn) {
  return OnStartTriggerEvent.Connect(std::move(fn));
}

}  // namespace GameEvents
