// The authored story checked against itself: every event a checkpoint's saved list restores must be
// one the story can raise — a point's job (its end trigger), a trigger's or a job's AddEvent call, a
// side scene's or the photo game's end event, a walker's arrival, or a script's declared events —
// so the checkpoint data and the points never drift apart. Read over the street's values with every
// included episode file, as the game reads them.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "narrative/EventManager.h"
#include "narrative/StoryData.h"
#include "story/EpisodeScripts.h"
#include "support/EngineFixture.h"

namespace {

using GameEvents::EventManager;
using nlohmann::json;

// What the story can raise, found anywhere in a values tree: end triggers of jobs (a side-scene job
// never adds its own), end events of side scenes, the photo game and walkers, AddEvent calls.
// `Scripts` entries are skipped: their events are what each script declares.
void CollectRaised(const json& j, std::set<std::string>& out) {
  if (j.is_array()) {
    for (const json& v : j) CollectRaised(v, out);
    return;
  }
  if (!j.is_object()) return;
  auto text = [&j](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (std::string e = text("EndTrigger"); !e.empty() && text("Type") != "ShowAdditive")
    out.insert(EventManager::Normalize(e));
  if (std::string e = text("EndEvent"); !e.empty()) out.insert(EventManager::Normalize(e));
  if (text("Do") == "AddEvent" && !text("Target").empty()) out.insert(EventManager::Normalize(text("Target")));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "Scripts") CollectRaised(it.value(), out);
}

// The side scenes the street's points open (their values are files of their own).
void CollectSideScenes(const json& j, std::set<std::string>& out) {
  if (j.is_array())
    for (const json& v : j) CollectSideScenes(v, out);
  if (!j.is_object()) return;
  if (j.value("Type", "") == "ShowAdditive" && j.contains("AdditiveScene") && j["AdditiveScene"].is_string())
    out.insert(j["AdditiveScene"].get<std::string>());
  for (auto it = j.begin(); it != j.end(); ++it) CollectSideScenes(it.value(), out);
}

struct StoryWorld {
  json values;                            // the street's values, includes folded in
  json life;                              // the street's life (its walkers)
  std::vector<json> sideScenes;           // the values of the side scenes its points open
  std::vector<std::string> scriptEvents;  // what the listed scripts declare
  StoryAsset story;
};

// Each problem as a line naming the episode, the checkpoint and the event.
std::vector<std::string> CheckStory(const StoryWorld& w) {
  std::set<std::string> raised;
  CollectRaised(w.values, raised);
  CollectRaised(w.life, raised);
  for (const json& side : w.sideScenes) CollectRaised(side, raised);
  for (const std::string& e : w.scriptEvents) raised.insert(EventManager::Normalize(e));
  std::vector<std::string> problems;
  for (const StoryData::Episode& ep : w.story.Episodes) {
    if (!ep.Data) {
      problems.push_back(ep.Name + ": no checkpoint data");
      continue;
    }
    std::set<std::string> listed;
    for (const CheckPointData::CPD& d : ep.Data->Datas) {
      const int count = int(ep.CheckPoints.size());
      std::string where = ep.Name + " checkpoint " + std::to_string(d.CheckPointIndex);
      if (d.CheckPointIndex < 0 || d.CheckPointIndex >= count) {
        problems.push_back(where + ": the episode has " + std::to_string(count) + " checkpoints");
        continue;
      }
      where += " (" + ep.CheckPoints[size_t(d.CheckPointIndex)].Name + ")";
      for (const std::string& e : d.Events) {
        const std::string n = EventManager::Normalize(e);
        if (!raised.count(n))
          problems.push_back(where + ": '" + e + "' is restored, but nothing in the story raises it");
        // The recording keeps an event once per episode, under the checkpoint it was first raised in.
        if (!listed.insert(n).second) problems.push_back(where + ": '" + e + "' is listed twice in the episode");
      }
    }
  }
  return problems;
}

class StoryDataCheckTest : public testsupport::EngineTest {};

TEST_F(StoryDataCheckTest, EveryRestoredEventIsOneTheStoryRaises) {
  StoryWorld w;
  // The street's values as the game folds them, and what its scripts declare with their fields.
  eng::SceneManager::Register("Story_City", [&w](eng::Scene& s) {
    w.values = s.values();
    eng::SceneValues values(s);
    const json* list = eng::SceneValueNode(s, "Scripts");
    for (size_t k = 0; list && list->is_array() && k < list->size(); ++k) {
      const std::string at = "Scripts/" + std::to_string(k) + "/";
      const std::string name = values.Text(at + "Script", "");
      EXPECT_TRUE(story::HasScript(name)) << name;
      for (const std::string& e : story::ScriptRaises(name, story::ScriptFields{values, at + "Values/"}))
        w.scriptEvents.push_back(e);
    }
  });
  eng::SceneManager::LoadSceneNow("Story_City");
  ASSERT_TRUE(w.values.contains("Points")) << "the episode files were not included";
  if (auto life = eng::Resources::LoadJson("scenes/Story_CityLife")) w.life = *life;
  std::set<std::string> sides;
  CollectSideScenes(w.values, sides);
  for (const std::string& name : sides) {
    auto side = eng::Resources::LoadJson("scenes/" + name);
    EXPECT_TRUE(side.has_value()) << "a point opens " << name << ", which has no values";
    if (side) w.sideScenes.push_back(*side);
  }
  ASSERT_TRUE(StoryAsset::Load("DataBases/Story/Story", w.story));
  ASSERT_FALSE(w.story.Episodes.empty());
  for (const std::string& p : CheckStory(w)) ADD_FAILURE() << p;
  EXPECT_EQ(eng::Log::ErrorCount(), 0) << "the story's files read cleanly";
}

// The check itself: a misspelt event, one listed twice and an entry past the episode's end are
// each reported; an event raised by a job, a trigger's call, a side scene or a script passes.
TEST_F(StoryDataCheckTest, AMisspeltEventIsReported) {
  StoryWorld w;
  w.values = json::parse(R"({
    "Points": [{"Jobs": [{"Type": "Conversation", "EndTrigger": "Talk_End"},
                         {"Type": "ShowAdditive", "EndTrigger": "Door_End"}]}],
    "EventTriggers": [{"Events": [{"CustomEvent": [{"Do": "AddEvent", "Target": "Bell"}]}]}],
    "SideScenes": [{"Jobs": [{"EndEvent": "Garden_End"}]}],
    "Scripts": [{"Script": "X", "Values": {"EndEvent": "Only_If_Declared"}}]})");
  w.sideScenes = {
      json::parse(R"({"Story_CustomScene": {"Job": {"StartEvent": "Talk_End", "EndEvent": "Recipe_End"}}})")};
  w.scriptEvents = {"Shift_End"};
  StoryData::Episode ep;
  ep.Name = "Episode1";
  ep.CheckPoints.resize(2);
  ep.CheckPoints[0].Name = "Start";
  ep.CheckPoints[1].Name = "Next";
  ep.Data = std::make_shared<CheckPointData>();
  ep.Data->Datas = {{"Episode1_C_0", 0, {"talk_end", " Bell", "Recipe_End", "Garden_End", "Shift_End"}},
                    {"Episode1_C_1", 1, {"Talk_Edn", "Door_End", "Only_If_Declared", "Bell"}},
                    {"Episode1_C_7", 7, {"Talk_End"}}};
  w.story.Episodes.push_back(ep);
  const std::vector<std::string> problems = CheckStory(w);
  const std::vector<std::string> expected = {
      "Episode1 checkpoint 1 (Next): 'Talk_Edn' is restored, but nothing in the story raises it",
      "Episode1 checkpoint 1 (Next): 'Door_End' is restored, but nothing in the story raises it",
      "Episode1 checkpoint 1 (Next): 'Only_If_Declared' is restored, but nothing in the story raises it",
      "Episode1 checkpoint 1 (Next): 'Bell' is listed twice in the episode",
      "Episode1 checkpoint 7: the episode has 2 checkpoints"};
  EXPECT_EQ(problems, expected);
}

}  // namespace
