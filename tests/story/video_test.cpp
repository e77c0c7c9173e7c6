// The cinematics' scripts in the real game: the opening before the first story start (once), the
// new look in the dining room, and episode 1's closing with and without its clips.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Renderer.h"

#include "core/MainManager.h"
#include "narrative/Episodes.h"
#include "narrative/EventManager.h"
#include "narrative/StoryOperations.h"
#include "narrative/VideoPlayerSystem.h"
#include "platform/VideoPlayer.h"
#include "story/CinematicScripts.h"
#include "story/city_fixture.h"
#include "support/VideoClips.h"

namespace citytest {
namespace {

using GameEvents::EventManager;
using testsupport::VideoClips;

// Plays the cinematics inside the running game and judges them by what they leave behind: the clip
// on the shared video player, recorded events, the episode's done flag and the current scene. The
// helpers look their objects up afresh on every call, since the tests move between scenes and a
// kept pointer could go stale. The tests step frames until a state is reached, then check it, so
// the order of taps and steps is part of what they prove.
class CinematicScripts : public CityTest {
 protected:
  VideoPlayerSystem* Video() { return VideoPlayerSystem::Instance(); }
  bool EpisodeOneDone() { return Episodes::Instance()->GameEpisodes.at(0).IsDone(); }
  // Searches from the scripts' parent in two steps because the closing may still be switched off
  // when a test asks for it. Gives null if the parent, the object or its component is missing, so
  // callers assert before using it.
  story::E01_EndCinematic* Closing() {
    eng::GameObject* g = eng::Automation::FindPath("City/Scripts");
    g = g ? g->Find("E01_EndCinematic", true) : nullptr;
    return g ? g->GetComponent<story::E01_EndCinematic>() : nullptr;
  }
};

TEST_F(CinematicScripts, TheOpeningPlaysBeforeTheFirstStoryStartOnly) {
  Boot("Core");
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
  StepSeconds(1);
  MainManager::Instance()->PlayStory();
  ASSERT_TRUE(StepUntil([&] { return Find("Intro") != nullptr; }, 5));
  ASSERT_TRUE(StepUntil([&] { return Video()->IsActive; }, 3));
  EXPECT_EQ(Video()->MyPlayer->clip, "Videos/E01_Opening");
  EXPECT_FALSE(Find("Intro/Canvas/EndText")) << "the prompt waits for the clip's end";
  ASSERT_TRUE(StepUntil([&] { return Find("Intro/Canvas/EndText") != nullptr; }, 40));
  if (const char* shot = std::getenv("SAFFRON_VIDEO_SHOT")) eng::Renderer::SaveScreenshot(std::string(shot) + "_prompt.png");
  EXPECT_FALSE(Video()->IsActive);
  // The clip's end alone does not mark the opening as seen; the tap on the prompt does, and that
  // mark is what lets the later start skip it.
  EXPECT_FALSE(MainManager::Instance()->IsShowIntro());
  ASSERT_TRUE(Tap("Intro/Canvas/EndText"));
  EXPECT_TRUE(MainManager::Instance()->IsShowIntro());
  ASSERT_TRUE(StepUntil([] { return Story_GamePlay::Instance() != nullptr; }, 5));
  // The next start goes straight to the street.
  MainManager::Instance()->GoToMenu_SelectEpisode();
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
  MainManager::Instance()->PlayStory();
  ASSERT_TRUE(StepUntil([] { return Story_GamePlay::Instance() != nullptr; }, 5));
  EXPECT_FALSE(Find("Intro"));
  // Only errors that mention Video fail the test; any others logged on the way are let through.
  for (const auto& e : errors_) EXPECT_EQ(e.find("Video"), std::string::npos) << e;
}

TEST_F(CinematicScripts, TheNewLookFreezesForItsClipThenBringsTheClosing) {
  OpenCity(0, 5);
  ASSERT_TRUE(Game()->CanMove());
  ASSERT_TRUE(Find("City/Env2/Points/E01_Celebrate")) << "the dining room's point is out";
  // To look at it: SAFFRON_VIDEO_SHOT=/tmp/x saves the dining room and the clip as <x>_room.png, <x>_clip.png.
  const char* shot = std::getenv("SAFFRON_VIDEO_SHOT");
  if (shot) eng::Renderer::SaveScreenshot(std::string(shot) + "_room.png");
  ASSERT_TRUE(GameEvents::StoryOperations::Run({"E01_C19.OnEnd", ""}, nullptr, "test"));
  EXPECT_TRUE(MainManager::Instance()->IsNewLookMarket());
  EXPECT_FALSE(Game()->CanMove());
  ASSERT_TRUE(Video()->IsActive);
  EXPECT_TRUE(Video()->IsSkipable());
  // The result is ignored on purpose: what counts is that, after this repeat, a single Skip still
  // leads on to the closing.
  GameEvents::StoryOperations::Run({"E01_C19.OnEnd", ""}, nullptr, "test");  // again while it plays
  StepSeconds(2.5f);
  ASSERT_TRUE(Tap("Core/Video/Screen/Tap"));
  if (shot) eng::Renderer::SaveScreenshot(std::string(shot) + "_clip.png");
  ASSERT_TRUE(Tap("Core/Video/Screen/Skip"));
  EXPECT_TRUE(EventManager::Instance()->IsExistEvent("E01_C19_End"));
  EXPECT_FALSE(Find("City/Env2/Points/E01_Celebrate"));
  // The event is recorded as soon as Skip is tapped, but the closing is given one frame to follow.
  Step();
  ASSERT_NE(Closing(), nullptr);
  EXPECT_TRUE(Closing()->gameObject()->activeSelf()) << "the closing follows the new look";
  ASSERT_TRUE(Video()->IsActive);
  EXPECT_EQ(Video()->MyPlayer->clip, "Videos/E01_Closing");
  EXPECT_FALSE(Video()->IsSkipable());
}

// The closing plays its clips in order and then closes the episode; without clips (or with clips
// that are missing) it closes the episode at once.
TEST_F(CinematicScripts, TheClosingWithAndWithoutClips) {
  const std::string good = VideoClips::Get().good, missing = VideoClips::Get().missing;
  struct Case {
    const char* what;
    std::vector<std::string> clips;
    int errors;
    float seconds;  // how long until the episode is done
  };
  // The second missing name gets a suffix so the two differ, and each costs one error. The last
  // case plays one clip twice within 4 seconds.
  const Case cases[] = {{"no clips", {}, 0, 0}, {"two missing clips", {missing, missing + "2"}, 2, 0},
                        {"two clips", {good, good}, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenCity(0, 5);
    errors_.clear();
    // The case before left the episode done; without this reset the wait below would end on its
    // first check.
    Episodes::Instance()->GameEpisodes.at(0).SetIsDone(false);
    story::E01_EndCinematic* closing = Closing();
    ASSERT_NE(closing, nullptr);
    // The clips must be set before the object is switched on, which starts the closing.
    closing->Clips = c.clips;
    std::vector<std::string> played;
    closing->gameObject()->SetActive(true);
    const double from = eng::Time::unscaledTime;
    ASSERT_TRUE(StepUntil(
        [&] {
          // Runs once per frame, so an entry is added only when it differs from the last. The
          // index is joined to the name because both clips are the same: the name alone would
          // merge them into one entry, while this gives good0, then good1.
          if (Video()->IsActive && (played.empty() || played.back() != Video()->MyPlayer->clip + std::to_string(closing->index)))
            played.push_back(Video()->MyPlayer->clip + std::to_string(closing->index));
          return EpisodeOneDone();
        },
        10));
    EXPECT_NEAR(eng::Time::unscaledTime - from, c.seconds, 0.2);
    EXPECT_EQ(int(errors_.size()), c.errors);
    if (c.seconds > 0) {
      EXPECT_EQ(played, (std::vector<std::string>{good + "0", good + "1"})) << "in order, each once";
      EXPECT_FALSE(Video()->IsSkipable());
    }
    EXPECT_TRUE(EventManager::Instance()->IsExistEvent("E01_EndMessage_End")) << "the episode's close runs";
    ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu; }, 5)) << "then the episode list";
  }
}

}  // namespace
}  // namespace citytest
