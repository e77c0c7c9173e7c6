#pragma once
// Story triggers authored as a scene's values: which object carries which trigger, the events,
// the objects they switch (paths from the scene's roots) and the calls they run (StoryOperations.h).
//
//   "EventTriggers": [
//     {"Object": "Street/Triggers", "Kind": "EventTrigger", "Events": [
//        {"Name": "Ep1_Talk_End", "Type": "ActivateObjects", "Objects": ["Street/Shop/Sign"], "GoActive": true},
//        {"Name": "Ep1_Door", "Type": "Conversation", "Conversation": "Conversations/Ep1_Door"},
//        {"Name": "Ep1_Bell", "EvenInUpdate": true, "Type": "CustomEvent",
//         "CustomEvent": [{"Do": "Activate", "Target": "Street/Car"}, {"Do": "AddEvent", "Target": "car_came"}]}]},
//     {"Object": "Street/Bus", "Kind": "EventTriggerBetween", "Event":
//        {"StartName": "a", "EndName": "b", "Start_JustCheckInStart": true, "Objects": ["Street/Bus/Stop"], "GoActive":
//        true}},
//     {"Object": "Street/Gate", "Kind": "EventTrigger_Multi", "Event":
//        {"StartName": ["a", "b"], "EndName": ["c"], "Objects": ["Street/Gate/Open"], "GoActive": true}}
//   ]
//
// "Type" is the name or its number (0, 1, 2). Missing fields keep their defaults. A wrong field,
// an unknown kind or type, or a path that finds no object logs one error line naming the file
// and the item, and that part is left out; the rest is built. Call it from a scene's builder after
// the objects are made (inactive ones are found too).
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Scene;
}

namespace GameEvents {

// Adds the triggers listed under `key` of the scene's values; the number of components added.
int BuildEventTriggers(eng::Scene& scene, const std::string& key = "EventTriggers");
// The same from a list given directly; `source` names it in error lines.
int BuildEventTriggers(eng::Scene& scene, const nlohmann::json& list, const std::string& source);

}  // namespace GameEvents
