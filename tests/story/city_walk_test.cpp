// Walking, the walking range, blocks, places and the camera, on the real street through input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "narrative/StoryData.h"
#include "story/city_fixture.h"

namespace citytest {
namespace {

// Held arrow keys and held on-screen buttons walk the same way and stop at the range's ends with
// the walk animation off and the facing kept.
TEST_F(CityTest, WalkingStopsAtTheLimitsWithTheWalkAnimationOff) {
  OpenCity();
  struct Case {
    const char* name;
    const char* key;
    const char* button;
    bool right;
  } cases[] = {{"right arrow", "right", nullptr, true},
               {"left arrow", "left", nullptr, false},
               {"right button", nullptr, "CityCanvas/Controls/Right", true},
               {"left button", nullptr, "CityCanvas/Controls/Left", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float start = X();
    if (c.key) {
      eng::Input::InjectKey(c.key, true);
      StepSeconds(0.5f);
      EXPECT_TRUE(Walking());
      EXPECT_NE(X(), start);
      StepSeconds(25);  // far more than the street is long
    } else {
      PressDown(c.button);
      StepSeconds(0.5f);
      EXPECT_TRUE(Walking());
      StepSeconds(25);
    }
    Story_CharacterMove* w = Walker();
    const float step = w->MyDriver->StepValue * eng::Engine::kHeadlessStep;
    if (c.right) {
      EXPECT_LE(X(), w->limitMaxX);
      EXPECT_GT(X(), w->limitMaxX - step);
    } else {
      EXPECT_GE(X(), w->limitMinX);
      EXPECT_LT(X(), w->limitMinX + step);
    }
    EXPECT_FALSE(Walking());
    EXPECT_EQ(w->MyDriver->MyTransform->transform.localScale.x, c.right ? 1.f : -1.f);
    if (c.key)
      Key(c.key, false);
    else
      Release(c.button);
    EXPECT_FALSE(w->goLeft || w->goRight);
  }
}

// Only one direction walks at a time; the second press is ignored until the first is let go.
TEST_F(CityTest, ASecondDirectionWhileTheFirstIsHeldDoesNothing) {
  OpenCity();
  eng::Input::InjectKey("right", true);
  Step();
  eng::Input::InjectKey("left", true);
  StepSeconds(0.5f);
  EXPECT_TRUE(Walker()->goRight);
  EXPECT_FALSE(Walker()->goLeft);
  eng::Input::InjectKey("right", false);
  eng::Input::InjectKey("left", false);
  Step();
  EXPECT_FALSE(Walker()->goRight || Walker()->goLeft);
}

// An auto-walk ends at its target whatever the frame's length, also when the target lies past the
// walking range (it stops at the range's edge) and when a frame is a half-second hitch.
TEST_F(CityTest, AnAutoWalkAlwaysEnds) {
  OpenCity();
  struct Case {
    const char* name;
    float target;
    float frame;  // seconds per frame while walking
  } cases[] = {
      {"near, normal frames", 2, 1 / 30.f},   {"far, half-second hitches", 12, 0.5f},      {"left, hitches", -20, 0.5f},
      {"past the right edge", 500, 1 / 30.f}, {"past the left edge, hitches", -500, 0.5f}, {"own position", 0, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Places()->SetEnv(0);
    int ended = 0;
    Game()->PlayerGoToPos({c.target, 0}, [&] { ++ended; });
    for (int i = 0; i < 2000 && !ended; ++i) eng::Engine::Frame(c.frame);
    EXPECT_EQ(ended, 1);
    const float want = std::clamp(c.target, Walker()->limitMinX, Walker()->limitMaxX);
    EXPECT_NEAR(X(), want, 0.3f);
    EXPECT_FALSE(Game()->PlayerGoingToPos);
    EXPECT_FALSE(Walker()->isAutoMove || Walker()->goLeft || Walker()->goRight);
    Step(3);
    EXPECT_EQ(ended, 1) << "the end runs once";
    EXPECT_FALSE(Walking());
  }
}

// While an auto-walk runs the controls ignore presses, and the walk still ends at its target.
TEST_F(CityTest, TheControlsIgnorePressesDuringAnAutoWalk) {
  OpenCity();
  bool ended = false;
  Game()->PlayerGoToPos({X() + 4, 0}, [&] { ended = true; });
  eng::Input::InjectKey("left", true);
  StepSeconds(0.3f);
  EXPECT_TRUE(Walker()->goRight);
  EXPECT_FALSE(Walker()->goLeft);
  eng::Input::InjectKey("left", false);
  ASSERT_TRUE(StepUntil([&] { return ended; }, 5));
}

// Each place puts the character at the spawn point for the place it came from, or at its own
// default when it has none; the checkpoint's environment is where the scene opens.
TEST_F(CityTest, SpawnPointsAreChosenByThePreviousEnvironment) {
  OpenCity();
  struct Case {
    int from, to;
    float x;  // from Story_City.json
  } cases[] = {{2, 0, 6}, {1, 0, -14}, {3, 0, 24}, {0, 0, -2.8f}, {0, 1, -5}, {0, 3, -17}, {2, 1, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    Places()->SetEnv(c.from);
    Places()->SetEnv(c.to);
    EXPECT_FLOAT_EQ(X(), c.x);
    EXPECT_EQ(Places()->LastEnv, c.from);
    EXPECT_EQ(Places()->CurrentEnv, c.to);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Find("City/Env" + std::to_string(i)) != nullptr, i == c.to);
    // Indoors the character takes its coat off; the street and the bazaar keep it on.
    const bool coat = c.to == 0 || c.to == 3;
    EXPECT_EQ(Find("Character/Body/Coat") != nullptr, coat);
    EXPECT_EQ(Find("Character/Body/Indoors") != nullptr, !coat);
  }
}

TEST_F(CityTest, TheCheckpointsEnvironmentIsWhereTheStreetOpens) {
  OpenCity(1, 4);  // episode 2, "a few moments later": the bazaar
  EXPECT_EQ(Places()->CurrentEnv, 3);
  EXPECT_TRUE(Find("City/Env3"));
  EXPECT_FALSE(Find("City/Env0"));
}

// A block narrows the walk while its object is active: it pushes a character that stands past it,
// and switching it off gives the place's own range back.
TEST_F(CityTest, ABlockPushesTheCharacterAndItsRemovalRestoresTheLimits) {
  OpenCity();
  Places()->SetEnv(1);
  Places()->SetEnv(0);  // at -14, left of the road works at -10
  ASSERT_FLOAT_EQ(X(), -14);
  eng::GameObject* block = eng::Automation::FindPath("City/Env0/Blocks");
  ASSERT_NE(block, nullptr);
  eng::GameObject* works = nullptr;
  for (auto* ch : block->children())
    if (ch->name() == "RoadWorks") works = ch;
  ASSERT_NE(works, nullptr);
  works->SetActive(true);
  EXPECT_FLOAT_EQ(X(), -10);
  EXPECT_FLOAT_EQ(Walker()->limitMinX, -10);
  HoldKey("left", 1);
  EXPECT_GE(X(), -10);
  works->SetActive(false);
  EXPECT_FLOAT_EQ(Walker()->limitMinX, -28);
  EXPECT_FLOAT_EQ(Walker()->limitMaxX, 28);
  HoldKey("left", 1);
  EXPECT_LT(X(), -12);
}

// The camera never shows past the place's camera limits, at the street's ends, in a place
// narrower than the view (where the left limit wins) and while a profile zooms in or out.
TEST_F(CityTest, TheCameraStaysInsideThePlacesLimits) {
  OpenCity();
  Story_Camera* cam = Cam();
  ASSERT_GT(cam->width, 0);
  const float measured = cam->width;
  cam->Profiles.push_back({{0, 1}, 6.5f});  // shows more than the view measured at start
  auto camX = [&] { return cam->Camera->position().x; };
  auto shown = [&] { return 2 * cam->MyCamera->orthographicSize * cam->MyCamera->Aspect(); };
  struct Case {
    const char* name;
    int env;
    const char* key;
    int profile;
  } cases[] = {{"street, right end", 0, "right", 0},
               {"street, left end", 0, "left", 0},
               {"street, right end, zoomed in", 0, "right", 1},
               {"street, left end, zoomed out", 0, "left", 2},
               {"bazaar, right end, zoomed out", 3, "right", 2},
               {"house, narrower than the view", 1, "right", 0},
               {"house, zoomed in", 1, "left", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cam->CurrentProfile = c.profile;
    Places()->SetEnv(c.env);
    Story_Env* env = Places()->GetEnv();
    for (int i = 0; i < 40; ++i) {
      HoldKey(c.key, 0.5f);
      const float half = std::max(measured, shown()) / 2;
      if (env->RightLimit - env->LeftLimit >= 2 * half) {
        ASSERT_GE(camX() - shown() / 2, env->LeftLimit - 1e-3f);
        ASSERT_LE(camX() + shown() / 2, env->RightLimit + 1e-3f);
      } else {
        ASSERT_NEAR(camX(), env->LeftLimit + half, 1e-3f);
      }
    }
    EXPECT_FLOAT_EQ(cam->width, measured) << "measured once, whatever the zoom";
  }
  cam->CurrentProfile = 0;
  cam->Profiles.pop_back();
}

TEST_F(CityTest, ChangingProfileWrapsAndTheZoomFollows) {
  OpenCity();
  Story_Camera* cam = Cam();
  ASSERT_EQ(cam->Profiles.size(), 2u);
  cam->ChangePorfile();
  EXPECT_EQ(cam->CurrentProfile, 1);
  StepSeconds(4);
  EXPECT_NEAR(cam->MyCamera->orthographicSize, cam->Profiles[1].Zoom, 0.05f);
  cam->ChangePorfile();
  EXPECT_EQ(cam->CurrentProfile, 0);
}

}  // namespace
}  // namespace citytest

namespace citytest {
namespace {

// A checkpoint with its own x places the character there in whichever place it enters, keeping
// the place's height.
TEST_F(CityTest, ACheckpointsOwnXWinsOverTheSpawnPoint) {
  OpenCity();
  auto& cp = StoryData::Instance()->Episodes[0].CheckPoints[0];
  cp.SpawnCustomPos = true;
  cp.CustomX = 7;
  Places()->SetEnv(2);
  Places()->SetEnv(0);
  EXPECT_FLOAT_EQ(X(), 7);
  EXPECT_FLOAT_EQ(Walker()->Position().y, -2.2f);
  cp.SpawnCustomPos = false;
  Game()->RefreshEnv();
  EXPECT_FLOAT_EQ(X(), -2.8f) << "back to the street's own default";
}

}  // namespace
}  // namespace citytest

#ifdef SAFFRON_DEV
namespace citytest {
namespace {

// Development builds: typing a digit jumps to a place (1 is the street).
TEST_F(CityTest, DevelopmentKeysJumpBetweenThePlaces) {
  OpenCity();
  for (auto [typed, env] : {std::pair{"3", 2}, {"4", 3}, {"2", 1}, {"1", 0}}) {
    eng::Input::InjectText(typed);
    Step();
    EXPECT_EQ(Places()->CurrentEnv, env) << typed;
  }
}

}  // namespace
}  // namespace citytest
#endif
