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
  auto it = std::find(Events.begin(), Events.end(), eventName);
  if (it != Events.end()) {
    Raise(OnUpdateTriggerEvent, Normalize(eventName), isAuto);
    return;
  }
  Events.push_back(eventName);
  if (StoryData* story = StoryData::Instance()) story->AddEvent(eventName);
  std::string name = Normalize(eventName);
  if (isAuto) Raise(OnStartTriggerEvent, name, true);
  else Raise(OnAddNewTriggerEvent, name, false);
}

bool EventManager::IsExistEvent(const std::string& name) const { return GetEvent(name).has_value(); }

std::optional<std::string> EventManager::GetEvent(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  std::string want = Normalize(name);
  for (const std::string& e : Events)
    if (Normalize(e) == want) return e;
  return std::nullopt;
}

void EventManager::Raise(const Subscribers& subs, const std::string& name, bool isAuto) {
  // Walk a snapshot of the ids: a subscriber may subscribe, unsubscribe or raise another event.
  // One removed during the pass is not called; one added during it waits for the next event.
  std::vector<int> ids;
  for (auto& [id, fn] : subs) ids.push_back(id);
  for (int id : ids) {
    auto it = subs.find(id);
    if (it == subs.end()) continue;
    TriggerEventDelegate fn = it->second;  // the call may erase the entry
    fn(name, isAuto);
  }
}

int EventManager::Subscribe(Subscribers& subs, TriggerEventDelegate fn) {
  int id = nextId_++;
  subs[id] = std::move(fn);
  return id;
}

int EventManager::AddOnAddNewTriggerEvent(TriggerEventDelegate fn) { return Subscribe(OnAddNewTriggerEvent, std::move(fn)); }
void EventManager::RemoveOnAddNewTriggerEvent(int id) { OnAddNewTriggerEvent.erase(id); }
int EventManager::AddOnUpdateTriggerEvent(TriggerEventDelegate fn) { return Subscribe(OnUpdateTriggerEvent, std::move(fn)); }
void EventManager::RemoveOnUpdateTriggerEvent(int id) { OnUpdateTriggerEvent.erase(id); }
int EventManager::AddOnStartTriggerEvent(TriggerEventDelegate fn) { return Subscribe(OnStartTriggerEvent, std::move(fn)); }
void EventManager::RemoveOnStartTriggerEvent(int id) { OnStartTriggerEvent.erase(id); }

}  // namespace GameEvents
