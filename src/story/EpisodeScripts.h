#pragma once
// Episode scripts: the few story steps that points, jobs and triggers cannot express, one small
// component each (E01_… for episode 1 and so on). The scene's values list them under `Scripts`
// (each episode's file under assets/scenes/Story_City/ appends its own):
//
//   {"Script": "E01_StartMessage", "Values": {"StartEvent": "E01_StartMessage_Start", ...}}
//
// BuildEpisodeScripts makes City/Scripts/<Script> for each entry and lets the script's maker add
// its component, reading its fields through the fields. A script offers its operations as story
// operations named "<Script>.<Operation>" (e.g. "E01_C13.OnEnd") for as long as it lives, so a
// job's `Operation` or an event trigger's `CustomEvent` binds it to its moment of the story.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneValues.h"
#include "engine/Signal.h"
#include "narrative/StoryOperations.h"

namespace story {

// One entry of `Scripts`: its fields, read under "Scripts/<k>/Values/".
struct ScriptFields {
  const eng::SceneValues& values;
  std::string at;  // "Scripts/<k>/Values/"
  std::string Text(const std::string& key, const std::string& def = "") const { return values.Text(at + key, def); }
  float Number(const std::string& key, float def, float min, float max) const {
    return values.Number(at + key, def, min, max);
  }
  int Int(const std::string& key, int def, int min, int max) const { return values.Int(at + key, def, min, max); }
  bool Flag(const std::string& key, bool def) const { return values.Flag(at + key, def); }
  std::vector<std::string> Texts(const std::string& key) const;  // a list of strings; empty when absent
};

using ScriptMaker = std::function<void(eng::GameObject* holder, const ScriptFields& fields)>;
// The story events a script can raise, read from its fields. The authored-story check holds every
// checkpoint's saved events against what the points, triggers and scripts can raise.
using ScriptEvents = std::function<std::vector<std::string>(const ScriptFields& fields)>;

// Makes a script known by name; the episodes' Register… functions call it. A script that gives no
// `raises` is taken to raise the events its fields name under a key with "Event" in it, except
// keys that begin with "Start" (a condition, not an outcome): EndEvent, m_endEvent, EventChangeKamal.
void AddScript(const std::string& name, ScriptMaker make, ScriptEvents raises = {});
bool HasScript(const std::string& name);
// What the named script raises with these fields; empty for an unknown script.
std::vector<std::string> ScriptRaises(const std::string& name, const ScriptFields& fields);

// One per file of scripts, so each episode's scripts are written side by side.
void RegisterEpisode1Scripts();
void RegisterEpisode2Scripts();
void RegisterEpisode3Scripts();
void RegisterCinematicScripts();

// Raises a story event unless it already stands (AddEvent(name, false)); true when raised now.
bool RaiseEventOnce(const std::string& name);

// Marks a story episode (0-based, as in the menu's list) done: the one mark the menu's list ticks.
// False, with one error line, when there is no such episode or no episode list.
bool MarkEpisodeDone(int index);

// Builds every entry of the scene's `Scripts` under parent/Scripts; an unknown script is one error
// line and is left out. Returns how many were made.
int BuildEpisodeScripts(eng::Scene& scene, eng::GameObject* parent);

// For a script's component: registers "<script>.<operation>" while the returned connection lives.
[[nodiscard]] eng::Connection OfferOperation(const std::string& script, const std::string& operation,
                                             std::function<void()> run);

}  // namespace story
