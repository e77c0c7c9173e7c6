/*
 * Builds trigger components on objects already in a scene from an authored JSON list, and returns
 * how many it made. The list overload of BuildEventTriggers finds each entry's object, then hands
 * the entry to the builder for its "Kind". A single Reader is passed along; it holds the scene for
 * lookups and the name of the record being read, so that each error says where it arose. A bad
 * entry is reported and left out, and the loop goes on with the next.
 */
#include "narrative/EventTriggerValues.h"

#include "core/DataReader.h"
#include "engine/Scene.h"
#include "narrative/EventTriggers.h"

namespace GameEvents {

namespace {

using datareader::Where;
using nlohmann::json;

// Whoever moves to another record must update at.record first, or errors name the wrong entry. The
// scene is held by reference and must outlive the reader.
struct Reader {
  eng::Scene& scene;
  Where at;

  void Error(const std::string& field, const std::string& problem) const { datareader::Error(at, field, problem); }

  // Paths that are not found are dropped, so the result can be shorter than the authored list; the
  // order of the others is kept.
  ObjectList Objects(const json& item) const {
    ObjectList out;
    std::vector<std::string> paths;
    datareader::ReadStrings(item, "Objects", paths, at);
    for (const std::string& p : paths) {
      eng::GameObject* go = StoryOperations::FindObjectIn(scene, p);
      if (!go)
        Error("Objects", "names \"" + p + "\", which is not in the scene; left out");
      else
        out.emplace_back(go);
    }
    return out;
  }

  // Accepts a name or its position in kNames, so "Conversation" and 1 mean the same. The position
  // is cast straight to EventTypes, so kNames must stay in the enum's order. A missing "Type"
  // succeeds and leaves out as the caller set it; 3 or 1.0 is refused.
  bool Type(const json& item, EventTypes& out) const {
    auto it = item.find("Type");
    if (it == item.end()) return true;
    static const char* const kNames[] = {"ActivateObjects", "Conversation", "CustomEvent"};
    for (int i = 0; i < 3; ++i) {
      if ((it->is_string() && it->get<std::string>() == kNames[i]) ||
          (it->is_number_integer() && it->get<int>() == i)) {
        out = EventTypes(i);
        return true;
      }
    }
    Error("Type", "is " + it->dump() + ", not ActivateObjects, Conversation or CustomEvent; the entry is left out");
    return false;
  }

  std::vector<StoryCall> Calls(const json& item) const {
    std::vector<StoryCall> out;
    const json* list = datareader::FindList(item, "CustomEvent", at);
    if (!list) return out;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& c = (*list)[i];
      StoryCall call;
      // "Do" is required and must not be empty; "Target" is optional, and a call without one is
      // kept.
      if (!c.is_object() || !datareader::ReadString(c, "Do", call.Do, at) || call.Do.empty()) {
        Error("CustomEvent[" + std::to_string(i) + "]", "names no operation (\"Do\"); left out");
        continue;
      }
      datareader::ReadString(c, "Target", call.Target, at);
      out.push_back(std::move(call));
    }
    return out;
  }
};

// The component is added before its events are read, so an entry with no usable "Events" still
// leaves a trigger with an empty list and counts as one.
int BuildPlain(eng::GameObject* go, const json& item, Reader& r) {
  auto* t = go->AddComponent<EventTrigger>();
  const json* list = datareader::FindList(item, "Events", r.at);
  if (!list) return 1;
  // The outer name is kept so that each pass builds on it afresh, giving
  // "EventTriggers[2].Events[0]" and then "EventTriggers[2].Events[1]". Appending to r.at.record
  // itself would pile up the suffixes.
  const std::string record = r.at.record;
  for (size_t i = 0; i < list->size(); ++i) {
    r.at.record = record + ".Events[" + std::to_string(i) + "]";
    const json& e = (*list)[i];
    if (!e.is_object()) {
      r.Error("", "is not an object; left out");
      continue;
    }
    EventTrigger::EventClass ec;
    datareader::ReadString(e, "Name", ec.Name, r.at);
    datareader::ReadBool(e, "EvenInUpdate", ec.EvenInUpdate, r.at);
    datareader::ReadBool(e, "GoActive", ec.GoActive, r.at);
    if (!r.Type(e, ec.Type)) continue;
    ec.Objects = r.Objects(e);
    datareader::ReadString(e, "Conversation", ec.Conversation, r.at);
    ec.CustomEvent = r.Calls(e);
    t->Events.push_back(std::move(ec));
  }
  r.at.record = record;
  return 1;
}

// The returned pointer refers into item and is valid only while item is. On null the callers
// return 0 before adding a component, so the object stays unchanged.
const json* SpanOf(const json& item, Reader& r) {
  auto it = item.find("Event");
  if (it == item.end() || !it->is_object()) {
    r.Error("Event", "is missing or not an object; the trigger is left out");
    return nullptr;
  }
  return &*it;
}

int BuildBetween(eng::GameObject* go, const json& item, Reader& r) {
  const json* e = SpanOf(item, r);
  if (!e) return 0;
  EventTriggerBetween::EventClass ec;
  datareader::ReadString(*e, "StartName", ec.StartName, r.at);
  datareader::ReadString(*e, "EndName", ec.EndName, r.at);
  datareader::ReadBool(*e, "Start_JustCheckInStart", ec.Start_JustCheckInStart, r.at);
  datareader::ReadBool(*e, "GoActive", ec.GoActive, r.at);
  ec.Objects = r.Objects(*e);
  // Filled before it wakes (the builder is running), so its first enable checks the real span.
  go->AddComponent<EventTriggerBetween>()->Event = std::move(ec);
  return 1;
}

// Unlike the Between kind, "StartName" and "EndName" are read here as lists of names.
int BuildMulti(eng::GameObject* go, const json& item, Reader& r) {
  const json* e = SpanOf(item, r);
  if (!e) return 0;
  EventTrigger_Multi::EventClassMulti ec;
  datareader::ReadStrings(*e, "StartName", ec.StartName, r.at);
  datareader::ReadStrings(*e, "EndName", ec.EndName, r.at);
  datareader::ReadBool(*e, "GoActive", ec.GoActive, r.at);
  ec.Objects = r.Objects(*e);
  go->AddComponent<EventTrigger_Multi>()->Event = std::move(ec);
  return 1;
}

}  // namespace

int BuildEventTriggers(eng::Scene& scene, const std::string& key) {
  const json* list = eng::SceneValueNode(scene, key);
  if (!list) return 0;
  // The file name built here serves as the source named in error messages; the values come from
  // the node already found.
  return BuildEventTriggers(scene, *list, "scenes/" + scene.name() + ".json");
}

int BuildEventTriggers(eng::Scene& scene, const json& list, const std::string& source) {
  Reader r{scene, {source, "EventTriggers"}};
  if (!list.is_array()) {
    r.Error("", "is not a list; no triggers built");
    return 0;
  }
  int made = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    r.at.record = "EventTriggers[" + std::to_string(i) + "]";
    const json& item = list[i];
    if (!item.is_object()) {
      r.Error("", "is not an object; left out");
      continue;
    }
    std::string path, kind;
    datareader::ReadString(item, "Object", path, r.at);
    datareader::ReadString(item, "Kind", kind, r.at);
    // The object is looked up before the kind is judged, so an entry wrong in both reports only
    // its object.
    eng::GameObject* go = StoryOperations::FindObjectIn(scene, path);
    if (!go) {
      r.Error("Object", "names \"" + path + "\", which is not in the scene; the trigger is left out");
      continue;
    }
    if (kind == "EventTrigger")
      made += BuildPlain(go, item, r);
    else if (kind == "EventTriggerBetween")
      made += BuildBetween(go, item, r);
    else if (kind == "EventTrigger_Multi")
      made += BuildMulti(go, item, r);
    else
      r.Error("Kind", "is \"" + kind + "\", not EventTrigger, EventTriggerBetween or EventTrigger_Multi; left out");
  }
  return made;
}

}  // namespace GameEvents
