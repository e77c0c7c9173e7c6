#pragma once
// The components that switch the story scene by its events (EventManager.h):
//
//   EventTrigger         per named event: switch objects, play a conversation or run authored
//                        calls. Reads the registry once on its first frame, then follows events
//                        raised by play (new ones, and repeats for entries with EvenInUpdate).
//   EventTriggerBetween  objects on (or off) from one event until another. Re-reads the registry
//                        on every enable and follows the checkpoint restore as well as play.
//   EventTrigger_Multi   the same span, opened when all of several events stand and closed when
//                        all of several others do. First frame, then play.
//
// The plain and multi triggers read the registry on their first frame, so the story's restore
// (StoryData::Start) has to have run by then: StoryData asks to start early (ExecutionOrder), and
// the engine runs a frame's Start calls by that order, whatever order the builder made them in.
//
// Objects are held weakly: one destroyed meanwhile (or never found by the builder) is skipped.
// BuildEventTriggers (EventTriggerValues.h) makes these from a scene's values.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"
#include "narrative/StoryOperations.h"

namespace GameEvents {

enum class EventTypes { ActivateObjects = 0, Conversation = 1, CustomEvent = 2 };

using ObjectList = std::vector<eng::Weak<eng::GameObject>>;

class EventTrigger : public eng::Component {
 public:
  struct EventClass {
    std::string Name;
    bool EvenInUpdate = false;  // also react when the event is raised again
    EventTypes Type = EventTypes::ActivateObjects;
    ObjectList Objects;                  // ActivateObjects
    bool GoActive = true;                // the objects' state while the event stands
    std::string Conversation;            // Conversation: the conversation asset's resource path
    std::vector<StoryCall> CustomEvent;  // CustomEvent: run in order
  };
  std::vector<EventClass> Events;

  void Start() override;  // first-frame check, then listens
  void DoThisEvent(const EventClass& ec);

 private:
  void OnEvent(const std::string& name, bool repeated);
  std::string Where(const EventClass& ec) const;
  eng::Connection onNew_, onUpdate_;
};

class EventTriggerBetween : public eng::Component {
 public:
  struct EventClass {
    std::string StartName;
    std::string EndName;
    bool Start_JustCheckInStart = false;  // a start raised live does not switch; enable and restore do
    ObjectList Objects;
    bool GoActive = true;  // inside the span; outside it the opposite
  };
  EventClass Event;

  void OnEnable() override;  // checks the registry, then listens to all three notifications
  void Start() override;     // the same, once, if the registry was not awake at the first enable
  void OnDisable() override;
  void DoThisEvent(const EventClass& ec, bool positive);

 private:
  void Listen();
  void OnEvent(const std::string& name, bool isAuto);
  eng::Connection onNew_, onUpdate_, onStart_;
};

class EventTrigger_Multi : public eng::Component {
 public:
  struct EventClassMulti {
    std::vector<std::string> StartName;  // all must stand for the span to open
    std::vector<std::string> EndName;    // all standing closes it (an empty list: never opens)
    ObjectList Objects;
    bool GoActive = true;
  };
  EventClassMulti Event;

  void Start() override;
  void DoThisEvent(const EventClassMulti& ec, bool positive);
  bool IsPositive() const;

 private:
  eng::Connection onNew_, onUpdate_;
};

}  // namespace GameEvents
