/*
 * Checks how a story position, an episode and a checkpoint within it, is saved, read back and
 * turned into the list of events raised so far. The fixture loads a scene with an event registry
 * and a story of three small episodes whose event names and spawn positions encode their place, so
 * expected values can be worked out from the position. Tests that start from a save write its two
 * integers first, then call the story or step a frame so that it starts, and compare the store,
 * the registry and the notifications heard. The last tests load the story from its data files,
 * without the fixture.
 */
#include "narrative/StoryData.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "core/UserData.h"
#include "engine/Scene.h"
#include "narrative/Episodes.h"
#include "narrative/EventManager.h"
#include "platform/Preferences.h"
#include "support/TempStore.h"
#include "support/EngineFixture.h"

using GameEvents::EventManager;

namespace {

// A story of `counts[i]` checkpoints per episode; episode i records "e<i>c<k>" at checkpoint k.
std::vector<StoryData::Episode> MakeStory(const std::vector<int>& counts) {
  std::vector<StoryData::Episode> eps;
  for (size_t i = 0; i < counts.size(); ++i) {
    StoryData::Episode e;
    // Names count from one while the event names count from zero: "Episode1" holds "e0c0".
    e.Name = "Episode" + std::to_string(i + 1);
    e.CheckPoints.resize(counts[i]);
    // Episode 2, checkpoint 1 gives 21. The values stay distinct as long as an episode has at most
    // ten checkpoints.
    for (int k = 0; k < counts[i]; ++k) e.CheckPoints[k].CustomX = float(10 * i + k);
    e.Data = std::make_shared<CheckPointData>();
    e.Data->Name = e.Name;
    for (int k = 0; k < counts[i]; ++k)
      e.Data->Datas.push_back({e.Name + "_C_" + std::to_string(k),
                               k,
                               {std::string("e").append(std::to_string(i)).append("c").append(std::to_string(k))}});
    eps.push_back(std::move(e));
  }
  return eps;
}

class StoryDataTest : public testsupport::EngineTest {
 protected:
  // The store is opened before the scene loads, and the subscriptions come after the load because
  // the scene callback is what sets registry and story. Loading does not yet restore the save:
  // that happens in the first Step, so a test can still call Save before it.
  void SetUp() override {
    EngineTest::SetUp();
    store_.Open("story");
    eng::SceneManager::Register("Story", [this](eng::Scene&) {
      auto* go = eng::GameObject::Create("Story");
      registry = go->AddComponent<EventManager>();
      story = go->AddComponent<StoryData>();
      // The save name is the prefix of the stored keys, as in T_Story_CurrentEpisode; Save and
      // Saved spell it out and must change with it.
      story->SaveName = "T";
      story->Episodes = MakeStory({2, 3, 2});
    });
    ASSERT_TRUE(eng::SceneManager::LoadSceneNow("Story"));
    // Start and add notifications go to separate lists, so a test can tell restored events from
    // newly raised ones.
    onStart = registry->AddOnStartTriggerEvent([this](const std::string& n, bool isAuto) { started.push_back(n); });
    onAdd = registry->AddOnAddNewTriggerEvent([this](const std::string& n, bool) { added.push_back(n); });
  }
  // The scene goes first and the store last, so the store is still open while the base class tears
  // down.
  void TearDown() override {
    EngineTest::TearDown();
    store_.Close();
  }
  // Writes past the story, straight into the store, which lets a test save positions the story
  // does not have.
  void Save(int e, int c) {
    UserData::SetInt("T_Story_CurrentEpisode", e);
    UserData::SetInt("T_Story_CurrentCheckPoint", c);
  }
  // Reads the raw store without the story's clamping; -1 marks a value that was not saved, as 0 is
  // a valid position.
  StoryPosition Saved() const {
    return {UserData::GetInt("T_Story_CurrentEpisode", -1), UserData::GetInt("T_Story_CurrentCheckPoint", -1)};
  }

  testsupport::TempStore store_;
  EventManager* registry = nullptr;
  StoryData* story = nullptr;
  std::vector<std::string> started, added;
  eng::Connection onStart, onAdd;
};

using Events = std::vector<std::string>;

TEST_F(StoryDataTest, RebuildingAPositionTakesEarlierEpisodesWholeAndEarlierCheckpointsOfThisOne) {
  EXPECT_EQ(story->GetEpisodeEvents(0, 0), Events{}) << "a fresh install starts with nothing raised";
  // The current checkpoint's own event is left out: at checkpoint 2 of episode 1 the list stops at
  // e1c1.
  EXPECT_EQ(story->GetEpisodeEvents(1, 2), (Events{"e0c0", "e0c1", "e1c0", "e1c1"}));

  // Entries out of order and past the episode's end: below the checkpoint counts, in asset order;
  // once the episode is behind, everything counts.
  story->Episodes[2].Data->Datas = {{"x", 5, {"late"}}, {"x", 2, {"two", "two"}}, {"x", 0, {"zero"}}};
  // Position 3 lets through indexes 2 and 0 but not 5. The repeated "two" stays, since this list
  // is not reduced to distinct names; the registry does that in Play.
  EXPECT_EQ(story->GetEpisodeEvents(2, 3), (Events{"e0c0", "e0c1", "e1c0", "e1c1", "e1c2", "two", "two", "zero"}));
  EXPECT_EQ(story->Episodes[2].GetAllEvents(), (Events{"late", "two", "two", "zero"}));
}

TEST_F(StoryDataTest, PlayReplacesTheRegistryAndRestoresWithStartNotificationsOnly) {
  registry->Events = {"authored on the component"};
  // The two names are equal once trimmed and lower-cased.
  story->Episodes[1].Data->Datas[0].Events = {"  Met_Kamal ", "met_kamal"};
  story->Play(1, 1);
  EXPECT_EQ(Saved(), (StoryPosition{1, 1}));
  EXPECT_EQ(story->CurrentEpisodeD, 1);
  EXPECT_EQ(story->CurrentCheckPointD, 1);
  EXPECT_EQ(registry->Events, (Events{"e0c0", "e0c1", "  Met_Kamal "})) << "one event in two spellings: the first kept";
  // Subscribers hear the trimmed, lower-case name, while the registry keeps the spelling it met
  // first.
  EXPECT_EQ(started, (Events{"e0c0", "e0c1", "met_kamal"}));
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(registry->IsExistEvent("MET_KAMAL"));

  // Nothing lies before the story's start, so the events of the previous Play must be gone.
  story->Play(0, 0);
  EXPECT_TRUE(registry->Events.empty());
}

TEST_F(StoryDataTest, StartRestoresTheSavedCheckpoint) {
  Save(2, 1);
  Step();
  // Six events for position 2:1, which is 2 of the first episode, 3 of the second and 1 of the
  // third.
  EXPECT_EQ(registry->Events, (Events{"e0c0", "e0c1", "e1c0", "e1c1", "e1c2", "e2c0"}));
  EXPECT_FLOAT_EQ(story->GetSpawnPos(), 21);
}

TEST_F(StoryDataTest, ReachCheckPointAdvancesWithinAndAcrossEpisodesAndStopsAtTheEnd) {
  std::vector<StoryPosition> reached;
  eng::Connection onReach = story->AddOnReachCheckPoint([&](int e, int c) { reached.push_back({e, c}); });
  struct Case {
    StoryPosition from, to;
    bool end;
  };
  const Case cases[] = {
      {{0, 0}, {0, 1}, false}, {{0, 1}, {1, 0}, false},  // past an episode's last checkpoint: the next episode's start
      {{1, 2}, {2, 0}, false}, {{2, 0}, {2, 1}, true},
      {{2, 1}, {2, 1}, true},  // the story's final checkpoint: stays, still notifies
  };
  for (const Case& c : cases) {
    Save(c.from.episode, c.from.checkpoint);
    reached.clear();
    story->ReachCheckPoint(false);
    EXPECT_EQ(Saved(), c.to) << c.from.episode << ":" << c.from.checkpoint;
    EXPECT_EQ(story->CurrentEpisodeD, c.to.episode);
    EXPECT_EQ(story->CurrentCheckPointD, c.to.checkpoint);
    // One notification for each call, even when the position stays where it was.
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0], c.to);
    // Being at the final checkpoint is what counts, so the advance from 2:0 to 2:1 already reports
    // the end.
    EXPECT_EQ(story->IsEnd(), c.end);
  }
  EXPECT_TRUE(registry->Events.empty()) << "the usual advance leaves the registry alone";
  Save(0, 1);
  // With true the registry is rebuilt for the position reached, here 1:0, which takes in the whole
  // first episode and nothing of the second.
  story->ReachCheckPoint(true);
  EXPECT_EQ(registry->Events, (Events{"e0c0", "e0c1"}));
}

TEST_F(StoryDataTest, SavedPositionsOutsideTheStoryAreReadClamped) {
  struct Case {
    StoryPosition saved, read;
  };
  // A checkpoint is clamped within its episode if that episode exists. If it doesn't, the saved
  // checkpoint is ignored: -1:1 reads as the story's start and not 0:1, and 7:0 as its last
  // checkpoint and not 2:0.
  const Case cases[] = {
      {{1, 2}, {1, 2}},
      {{1, 99}, {1, 2}},
      {{0, -4}, {0, 0}},
      {{-1, 1}, {0, 0}},
      {{7, 0}, {2, 1}},  // a save from a longer story: the end of this one
      {{INT32_MAX, INT32_MIN}, {2, 1}},
  };
  for (const Case& c : cases) {
    Save(c.saved.episode, c.saved.checkpoint);
    EXPECT_EQ(story->CurrentEpisode(), c.read.episode) << c.saved.episode << ":" << c.saved.checkpoint;
    EXPECT_EQ(story->CurrentCheckPoint(), c.read.checkpoint) << c.saved.episode << ":" << c.saved.checkpoint;
    EXPECT_FLOAT_EQ(story->GetSpawnPos(), float(10 * c.read.episode + c.read.checkpoint));
  }
  Save(9, 9);
  story->ReachCheckPoint(false);
  // The advance starts from the clamped position, which is the end, and writes that back over the
  // 9:9.
  EXPECT_EQ(Saved(), (StoryPosition{2, 1}));
  EXPECT_TRUE(story->IsEnd());
  Save(9, 9);
  Step();
  EXPECT_EQ(Saved(), (StoryPosition{2, 1})) << "the start repairs the save to the position it plays";
  EXPECT_EQ(registry->Events.size(), 6u);
}

TEST_F(StoryDataTest, DebugPositionIsReadWhileWritesStillReachTheStore) {
  story->IsDebug = true;
  story->CurrentEpisodeD = 1;
  story->CurrentCheckPointD = 2;
  Save(0, 0);
  EXPECT_EQ(story->CurrentEpisode(), 1);
  EXPECT_EQ(story->CurrentCheckPoint(), 2);
  // The step is taken from the debug position 1:2, giving 2:0; from the saved 0:0 it would have
  // given 0:1.
  story->ReachCheckPoint(false);
  EXPECT_EQ(Saved(), (StoryPosition{2, 0}));
  EXPECT_EQ(story->CurrentEpisode(), 2);
}

TEST_F(StoryDataTest, NewEventsAreRecordedUnderTheCurrentCheckpointWhileRecording) {
  Save(1, 2);
  CheckPointData& data = *story->Episodes[1].Data;
  registry->AddEvent("not recorded", false);
  EXPECT_EQ(data.Datas.size(), 3u);
  data.Recording = true;
  // The asset now knows the event under checkpoint 1 while the save stands at 2, so the next call
  // shows that the search covers the asset's other checkpoints too.
  data.Datas = {{"Episode2_C_1", 1, {"Talk_End"}}};
  registry->AddEvent("talk_end ", false);  // new to the registry, already held by the asset
  EXPECT_EQ(data.Datas.size(), 1u);
  EXPECT_EQ(data.Datas[0].Events, Events{"Talk_End"});

  // No entry exists for 4, so one is made and named from the asset's name and the index; the
  // second call joins it. The index is not held to the episode's three checkpoints.
  data.AddEvent(4, "Photo");
  data.AddEvent(4, "Photo2");
  data.AddEvent(1, "More");
  ASSERT_EQ(data.Datas.size(), 2u);
  EXPECT_EQ(data.Datas[0].Events, (Events{"Talk_End", "More"}));
  EXPECT_EQ(data.Datas[1].Name, "Episode2_C_4");
  EXPECT_EQ(data.Datas[1].CheckPointIndex, 4);
  EXPECT_EQ(data.Datas[1].Events, (Events{"Photo", "Photo2"}));

  registry->AddEvent("Shot", false);
  // The new entry takes the saved checkpoint, 2, and goes to the back behind the one for 4:
  // entries are kept in order of arrival, not sorted by index.
  EXPECT_EQ(data.Datas.back().CheckPointIndex, 2);
  EXPECT_EQ(data.Datas.back().Events, Events{"Shot"});
}

TEST_F(StoryDataTest, RegistryKeepsEachExactNameOnceAndNotifiesLowerCased) {
  std::vector<std::pair<std::string, bool>> updated;
  eng::Connection onUpdate = registry->AddOnUpdateTriggerEvent([&](const std::string& n, bool isAuto) {
    updated.push_back({n, isAuto});
  });
  registry->AddEvent(" Door_Open", false);
  registry->AddEvent(" Door_Open", true);
  EXPECT_EQ(registry->Events, Events{" Door_Open"});
  EXPECT_EQ(added, Events{"door_open"});
  // Adding a name for the first time sends no update; the single one here comes from the repeated
  // call and carries that call's flag.
  ASSERT_EQ(updated.size(), 1u);
  EXPECT_EQ(updated[0], (std::pair<std::string, bool>{"door_open", true}));

  registry->AddEvent("DOOR_open", false);  // differs only in case and spacing: the same event
  EXPECT_EQ(registry->Events, Events{" Door_Open"});
  EXPECT_EQ(added, Events{"door_open"});
  ASSERT_EQ(updated.size(), 2u);
  EXPECT_EQ(updated[1], (std::pair<std::string, bool>{"door_open", false}));
  // The lookup ignores case and outer spaces but returns the name as it was stored.
  EXPECT_EQ(registry->GetEvent("DOOR_OPEN "), " Door_Open");
  EXPECT_FALSE(registry->GetEvent("window").has_value());
  EXPECT_FALSE(registry->IsExistEvent(""));

  // A subscriber that raises another event re-enters AddEvent; one removed mid-pass is skipped.
  int second = 0;
  eng::Connection counting;
  eng::Connection raising = registry->AddOnAddNewTriggerEvent([&](const std::string& n, bool) {
    // Raising "b" calls this same subscriber again, and the check on the name keeps it from going
    // round without end.
    if (n == "a") {
      // Disconnecting comes before the nested event; the other way round, the pass for "b" would
      // still reach the counter and second would be 1.
      counting.Disconnect();
      registry->AddEvent("b", false);
    }
  });
  counting = registry->AddOnAddNewTriggerEvent([&](const std::string&, bool) { ++second; });
  registry->AddEvent("a", false);
  EXPECT_EQ(registry->Events.back(), "b");
  EXPECT_EQ(second, 0);
}

TEST_F(StoryDataTest, EpisodesOffersNewAtAnUnlockPointAndMarksTheFirstDoneOnceTheSecondIsReached) {
  auto* e = eng::GameObject::Create("Episodes")->AddComponent<Episodes>();
  // The same save name as the story's, so Save sets the position this component reads.
  e->SaveName = "T";
  e->CheckPointCounts = {2, 3, 2};
  for (int i = 0; i < 3; ++i)
    e->GameEpisodes.push_back({"E" + std::to_string(i), "name" + std::to_string(i), i, 0, i, 0, 2, 0});

  Save(2, 0);  // the third episode's start, which the last entry also names as the end
  Episodes::EpisodeState s = e->GetCurrentEpisode();
  EXPECT_TRUE(s.IsNew);
  EXPECT_FALSE(s.IsLastEpisode);
  EXPECT_EQ(s.episodeIndex, 2);
  EXPECT_EQ(s.FarsiName, "name2");
  // In the middle of an episode nothing new is offered, but that episode's index and name are
  // still reported.
  Save(1, 1);
  s = e->GetCurrentEpisode();
  EXPECT_FALSE(s.IsNew);
  EXPECT_EQ(s.episodeIndex, 1);
  EXPECT_EQ(s.FarsiName, "name1");

  struct Case {
    StoryPosition saved;
    bool firstDone;
  };
  for (Case c : {Case{{0, 1}, false}, Case{{1, 0}, true}, Case{{1, 2}, false}, Case{{2, 1}, true}}) {
    // The done flag outlasts a pass, so it is cleared before the next position is tried.
    e->GameEpisodes[0].SetIsDone(false);
    Save(c.saved.episode, c.saved.checkpoint);
    // Repeated calls must look at the save again: the later cases depend on it, although the first
    // pass has already run this.
    e->FirstInit();
    EXPECT_EQ(e->GameEpisodes[0].IsDone(), c.firstDone) << c.saved.episode << ":" << c.saved.checkpoint;
  }
  EXPECT_TRUE(e->IsFirstInited());
}

TEST(StoryAssetTest, TheAuthoredStoryHasThreeEpisodesWithStartsAndPersianNames) {
  StoryAsset a;
  ASSERT_TRUE(StoryAsset::Load("DataBases/Story/Story", a));
  ASSERT_EQ(a.Episodes.size(), 3u);
  ASSERT_EQ(a.GameEpisodes.size(), 3u);
  for (size_t i = 0; i < a.Episodes.size(); ++i) {
    EXPECT_FALSE(a.Episodes[i].CheckPoints.empty());
    ASSERT_TRUE(a.Episodes[i].Data);
    EXPECT_FALSE(a.Episodes[i].Data->Datas.empty()) << "episode " << i << " restores no events";
    const auto& g = a.GameEpisodes[i];
    EXPECT_EQ(g["Name"], a.Episodes[i].Name);
    EXPECT_EQ(g["UnlockEpisodeIndex"], int(i));
    std::string farsi = g["FarsiName"];
    ASSERT_FALSE(farsi.empty());
    // In UTF-8 the presentation forms start with byte 0xEF, while plain Arabic letters start with
    // 0xD8 to 0xDB. The cast matters because char may be signed.
    EXPECT_EQ(uint8_t(farsi[0]), 0xEF) << "stored shaped, in presentation forms";
  }
  const auto& last = a.GameEpisodes.back();
  EXPECT_EQ(last["EndEpisodeIndex"], 2);
  // The end is stored as an index, so adding a checkpoint to the third episode means updating this
  // entry as well.
  EXPECT_EQ(last["EndCheckpointIndex"], int(a.Episodes[2].CheckPoints.size()) - 1);
}

TEST(StoryAssetTest, MissingOrBrokenStoryLoadsNothing) {
  StoryAsset a;
  EXPECT_FALSE(StoryAsset::Load("DataBases/Story/NoSuchStory", a));
  EXPECT_TRUE(a.Episodes.empty());
  auto data = CheckPointData::Load("DataBases/Story/CheckPoints/NoSuchEpisode");
  // Unlike the story, a checkpoint file that cannot be found still yields an object, empty and
  // named after the last part of the path.
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->Datas.empty());
  EXPECT_EQ(data->Name, "NoSuchEpisode");
}

}  // namespace
