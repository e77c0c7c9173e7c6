#pragma once
// The registry of named story events: a flat list of names raised by play (job ends, conversation
// ends, episode script steps), rebuilt from the saved checkpoint when the story scene starts.
// One instance in the story scene, reached through EventManager::Instance().
//
// Names compare loosely everywhere (trimmed, lower-cased), AddEvent's duplicate test included: a
// name raised again in another letter case is a repeat, and the list keeps the first spelling.
// Notifications are delivered synchronously inside AddEvent, in subscription order, and always
// carry the stored name trimmed and lower-cased. A subscriber may raise another event.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"

namespace GameEvents {

class EventManager : public eng::Component {
 public:
  using TriggerEventDelegate = std::function<void(const std::string& eventName, bool isAuto)>;

  // The raised events in the order raised, each as its raiser wrote it.
  std::vector<std::string> Events;
  std::vector<std::string> ShowEvents;  // a copy for inspection (development builds)

  static EventManager* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  void Update() override;  // development builds: key A copies Events into ShowEvents

  // Raises an event: appends it when new (and offers it to the story's recording), else repeats it
  // (OnUpdateTriggerEvent), also when only its letter case or surrounding blanks differ.
  void AddEvent(const std::string& eventName, bool isAuto);
  // False for an empty name; otherwise whether any stored event matches loosely.
  bool IsExistEvent(const std::string& name) const;
  // The first stored event matching loosely, as stored; nullopt when none.
  std::optional<std::string> GetEvent(const std::string& name) const;

  // --- Notifications: a subscriber is called while the returned connection lives ---
  // A new event raised by play.
  [[nodiscard]] eng::Connection AddOnAddNewTriggerEvent(TriggerEventDelegate fn);
  // An event already in the list raised again.
  [[nodiscard]] eng::Connection AddOnUpdateTriggerEvent(TriggerEventDelegate fn);
  // A new event added by the restore of a checkpoint.
  [[nodiscard]] eng::Connection AddOnStartTriggerEvent(TriggerEventDelegate fn);

  // The loose form every comparison uses.
  static std::string Normalize(const std::string& name);

 private:
  // A subscriber may subscribe, unsubscribe or raise another event while it is called; one
  // removed during a pass is not called, one added during it waits for the next event.
  eng::Signal<const std::string&, bool> OnAddNewTriggerEvent, OnUpdateTriggerEvent, OnStartTriggerEvent;
  static inline EventManager* _refrence = nullptr;
};

}  // namespace GameEvents
