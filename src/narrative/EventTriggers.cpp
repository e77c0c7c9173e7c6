/*
 * Switches scene objects and runs story calls as named events come to stand in the EventManager
 * registry. Each trigger first brings its objects in line with the registry and only then
 * subscribes, so an event already standing is handled by that first read and later ones by the
 * callbacks. The connections kept as members hold the subscriptions. Where an authored name is
 * compared with an incoming one, it is normalized first.
 */
#include "narrative/EventTriggers.h"

#include "engine/Log.h"
#include "narrative/EventManager.h"

namespace GameEvents {

namespace {

void SetObjects(const ObjectList& objects, bool active) {
  // A copy: switching an object on can build or change other triggers' lists.
  const ObjectList copy = objects;  // NOLINT(performance-unnecessary-copy-initialization)
  for (const auto& o : copy)
    if (eng::GameObject* go = o.get()) go->SetActive(active);
}

// Without a registry nothing stands, so callers need no null check of their own.
bool Stands(const std::string& name) {
  EventManager* registry = EventManager::Instance();
  return registry && registry->IsExistEvent(name);
}

// Every name of the list stands; an empty list does.
bool AllStand(const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (!Stands(EventManager::Normalize(n))) return false;
  return true;
}

EventManager* RegistryFor(const eng::Component& c) {
  EventManager* registry = EventManager::Instance();
  if (!registry)
    eng::Log::Error(c.TypeName() + " " + c.gameObject()->Path() + ": no EventManager in the scene; it stays as built");
  return registry;
}

}  // namespace

// ---- EventTrigger ----

std::string EventTrigger::Where(const EventClass& ec) const {
  return "EventTrigger " + gameObject()->Path() + ", event \"" + ec.Name + "\"";
}

// An entry whose event does not stand yet puts its objects in the opposite state: with GoActive
// true they start switched off. Conversation and custom entries do nothing until their event
// comes.
void EventTrigger::Start() {
  EventManager* registry = RegistryFor(*this);
  if (!registry) return;
  for (size_t i = 0; i < Events.size(); ++i) {
    const EventClass ec = Events[i];
    // Whatever the type: custom calls run again on every start of the scene while their event stands.
    if (registry->IsExistEvent(ec.Name))
      DoThisEvent(ec);
    else if (ec.Type == EventTypes::ActivateObjects)
      SetObjects(ec.Objects, !ec.GoActive);
  }
  onNew_ = registry->AddOnAddNewTriggerEvent([this](const std::string& n, bool) { OnEvent(n, false); });
  onUpdate_ = registry->AddOnUpdateTriggerEvent([this](const std::string& n, bool) { OnEvent(n, true); });
}

void EventTrigger::OnEvent(const std::string& name, bool repeated) {
  // Entries by index over a copy of each: a call may raise further events that come back here.
  for (size_t i = 0; i < Events.size(); ++i) {
    // A repeat reaches only entries that ask for it; a new event reaches every entry of that name,
    // so several entries may share one.
    if (repeated && !Events[i].EvenInUpdate) continue;
    if (EventManager::Normalize(Events[i].Name) != name) continue;
    const EventClass ec = Events[i];
    DoThisEvent(ec);
  }
}

void EventTrigger::DoThisEvent(const EventClass& ec) {
  switch (ec.Type) {
    case EventTypes::CustomEvent: StoryOperations::RunAll(ec.CustomEvent, this, Where(ec)); break;
    case EventTypes::Conversation: StoryOperations::Run({"Conversation", ec.Conversation}, this, Where(ec)); break;
    case EventTypes::ActivateObjects: SetObjects(ec.Objects, ec.GoActive); break;
  }
}

// ---- EventTriggerBetween ----

void EventTriggerBetween::OnEnable() {
  // Built before the registry woke (objects wake in tree order): Start tries again.
  if (EventManager::Instance()) Listen();
}

void EventTriggerBetween::Start() {
  // A live connection means OnEnable has listened already; listening again would apply the state
  // twice.
  if (!onStart_.Connected() && RegistryFor(*this)) Listen();
}

// Needs a registry, which both callers check. With start "a" and end "b" both standing the span
// counts as over, so the objects get the state outside it.
void EventTriggerBetween::Listen() {
  EventManager* registry = EventManager::Instance();
  DoThisEvent(Event, Stands(Event.StartName) && !Stands(Event.EndName));
  onNew_ = registry->AddOnAddNewTriggerEvent([this](const std::string& n, bool a) { OnEvent(n, a); });
  onUpdate_ = registry->AddOnUpdateTriggerEvent([this](const std::string& n, bool a) { OnEvent(n, a); });
  onStart_ = registry->AddOnStartTriggerEvent([this](const std::string& n, bool a) { OnEvent(n, a); });
}

// Events raised while disabled are missed here; the next OnEnable reads the registry again and
// makes up for them.
void EventTriggerBetween::OnDisable() {
  onNew_.Disconnect();
  onUpdate_.Disconnect();
  onStart_.Disconnect();
}

void EventTriggerBetween::OnEvent(const std::string& name, bool isAuto) {
  if (name == EventManager::Normalize(Event.StartName)) {
    if (Stands(Event.EndName)) return;  // the span is over already
    if (isAuto || !Event.Start_JustCheckInStart) DoThisEvent(Event, true);
  } else if (name == EventManager::Normalize(Event.EndName)) {
    DoThisEvent(Event, false);
  }
}

void EventTriggerBetween::DoThisEvent(const EventClass& ec, bool positive) {
  SetObjects(ec.Objects, positive ? ec.GoActive : !ec.GoActive);
}

// ---- EventTrigger_Multi ----

bool EventTrigger_Multi::IsPositive() const { return AllStand(Event.StartName) && !AllStand(Event.EndName); }

void EventTrigger_Multi::Start() {
  EventManager* registry = RegistryFor(*this);
  if (!registry) return;
  DoThisEvent(Event, IsPositive());
  // Any event may complete either list, so the whole condition is read again each time, whatever
  // the name. With start a, b and end c: positive once both a and b stand, negative again once c
  // does.
  onNew_ = registry->AddOnAddNewTriggerEvent([this](const std::string&, bool) { DoThisEvent(Event, IsPositive()); });
  onUpdate_ = registry->AddOnUpdateTriggerEvent([this](const std::string&, bool) { DoThisEvent(Event, IsPositive()); });
}

void EventTrigger_Multi::DoThisEvent(const EventClassMulti& ec, bool positive) {
  SetObjects(ec.Objects, positive ? ec.GoActive : !ec.GoActive);
}

}  // namespace GameEvents
