#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/AvatarRig.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// A two-part face: a mouth that opens on the "mouth" track and eyes that shut on the "blink" track,
// with a brow the "face" track turns. Each track's file animates only its own part.
class AvatarRigTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    oldRoot_ = Resources::Root();
    dir_ = std::filesystem::temp_directory_path() / ("saffron_rig_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Rig");
    Resources::SetRoot(dir_.string());
    Write("Rig/Mouth.json", R"({"states": [{"name": "closed", "clip": "closed"}, {"name": "talking", "clip": "talking"}],
      "clips": {"closed": {"length": 0.2, "curves": [{"path": "Head/Mouth", "property": "scale.y", "keys": [[0, 0]]}]},
                "talking": {"length": 1, "curves": [{"path": "Head/Mouth", "property": "scale.y", "keys": [[0, 0], [1, 1]]}]}}})");
    Write("Rig/Face.json", R"({"defaultState": "normal",
      "states": [{"name": "normal", "clip": "normal"}, {"name": "angry", "clip": "angry"}],
      "clips": {"normal": {"length": 0.5, "curves": [{"path": "Head/Brow", "property": "rotation", "keys": [[0, 0]]}]},
                "angry": {"length": 0.5, "curves": [{"path": "Head/Brow", "property": "rotation", "keys": [[0, -20]]}]}}})");
    Write("Rig/Blink.json", R"({"states": [{"name": "open", "clip": "open"}, {"name": "blink", "clip": "blink"}],
      "clips": {"open": {"length": 0.2, "curves": [{"path": "Head/Eyes", "property": "scale.y", "keys": [[0, 1]]}]},
                "blink": {"length": 0.2, "curves": [{"path": "Head/Eyes", "property": "scale.y", "keys": [[0, 1], [0.1, 0], [0.2, 1]]}]}}})");
    SceneManager::Register("T", [](Scene&) {});
    SceneManager::LoadSceneNow("T");
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    Log::SetSink({});
    Resources::SetRoot(oldRoot_);
    std::filesystem::remove_all(dir_);
    EngineTest::TearDown();
  }
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir_ / path) << text; }

  AvatarRig* MakeRig() {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* g = GameObject::Create("Avatar", canvas);
    auto* rig = g->AddComponent<AvatarRig>(Vec2{200, 300});
    const Color skin = Color::FromHex("#eab38a"), dark = Color::FromHex("#2a1810");
    EXPECT_TRUE(rig->AddGroup("Head", {120, 140}, {0, -60}));
    EXPECT_TRUE(rig->AddPart("Head/Face", "shape:circle", skin, {120, 140}, {0, 0}));
    EXPECT_TRUE(rig->AddGroup("Head/Eyes", {80, 20}, {0, -10}));
    EXPECT_TRUE(rig->AddPart("Head/Brow", "shape:roundrect", dark, {30, 6}, {-20, -30}));
    EXPECT_TRUE(rig->AddPart("Head/Mouth", "shape:halfcircle", dark, {40, 20}, {0, 30}));
    EXPECT_TRUE(rig->AddTrack("mouth", "Rig/Mouth"));
    EXPECT_TRUE(rig->AddTrack("face", "Rig/Face"));
    EXPECT_TRUE(rig->AddTrack("blink", "Rig/Blink"));
    return rig;
  }
  float Scale(AvatarRig* rig, const char* part) { return rig->Part(part)->transform.localScale.y; }
  float Turn(AvatarRig* rig, const char* part) { return rig->Part(part)->transform.localRotation; }

  std::filesystem::path dir_;
  std::string oldRoot_;
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(AvatarRigTest, TracksPlayIndependently) {
  AvatarRig* rig = MakeRig();
  Step();
  EXPECT_EQ(rig->CurrentAnimation("face"), "normal");  // each track starts in its default state
  EXPECT_EQ(rig->CurrentAnimation("mouth"), "closed");

  ASSERT_TRUE(rig->SetAnimation("mouth", "talking", true));
  StepSeconds(0.5f);
  float opened = Scale(rig, "Head/Mouth");
  EXPECT_NEAR(opened, 0.5f, 0.05f);

  // A face change mid-sentence leaves the mouth where it was and keeps it moving.
  ASSERT_TRUE(rig->SetAnimation("face", "angry", true));
  Step();
  EXPECT_FLOAT_EQ(Turn(rig, "Head/Brow"), -20);
  EXPECT_NEAR(Scale(rig, "Head/Mouth"), opened + 1 / 30.f, 0.01f);
  EXPECT_EQ(rig->CurrentAnimation("mouth"), "talking");

  // So does a blink; and the blink does not touch the brow.
  ASSERT_TRUE(rig->SetAnimation("blink", "blink", false));
  StepSeconds(0.1f);
  EXPECT_LT(Scale(rig, "Head/Eyes"), 0.1f);
  EXPECT_FLOAT_EQ(Turn(rig, "Head/Brow"), -20);
  EXPECT_EQ(rig->CurrentAnimation("mouth"), "talking");
  EXPECT_TRUE(errors.empty());
}

TEST_F(AvatarRigTest, LoopOrOnceIsTheCallersChoice) {
  AvatarRig* rig = MakeRig();
  // The file says nothing about looping; the call decides. Once: holds the last frame.
  ASSERT_TRUE(rig->SetAnimation("mouth", "talking", false));
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(Scale(rig, "Head/Mouth"), 1);
  EXPECT_FALSE(rig->IsLooping("mouth"));
  // Looping: a second pass starts over.
  ASSERT_TRUE(rig->SetAnimation("mouth", "talking", true));
  StepSeconds(1.5f);
  EXPECT_NEAR(Scale(rig, "Head/Mouth"), 0.5f, 0.05f);
  EXPECT_TRUE(rig->IsLooping("mouth"));
  // Setting the same animation again starts it from the beginning.
  ASSERT_TRUE(rig->SetAnimation("mouth", "talking", true));
  Step();
  EXPECT_NEAR(Scale(rig, "Head/Mouth"), 0, 0.05f);
}

TEST_F(AvatarRigTest, UnknownNamesAreRefusedAndKeepWhatPlays) {
  AvatarRig* rig = MakeRig();
  ASSERT_TRUE(rig->SetAnimation("face", "angry", true));
  Step();
  struct Case {
    const char* track;
    const char* name;
  } cases[] = {{"face", "furious"}, {"face", ""}, {"hair", "angry"}, {"face", "angry@once"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.track) + "/" + c.name);
    EXPECT_FALSE(rig->SetAnimation(c.track, c.name, true));
    Step();
    EXPECT_EQ(rig->CurrentAnimation("face"), "angry");
    EXPECT_FLOAT_EQ(Turn(rig, "Head/Brow"), -20);
  }
  // One line each, not one a frame.
  for (int i = 0; i < 3; ++i) rig->SetAnimation("face", "furious", true);
  EXPECT_EQ(errors.size(), 4u);

  // Parts: a missing parent or a taken name is refused, not silently put elsewhere.
  EXPECT_EQ(rig->AddGroup("Hat/Brim"), nullptr);
  EXPECT_EQ(rig->AddGroup("Head/Brow"), nullptr);
  // A track whose file is missing or has no states is refused.
  Write("Rig/Empty.json", R"({"states": []})");
  EXPECT_FALSE(rig->AddTrack("hair", "Rig/Missing"));
  EXPECT_FALSE(rig->AddTrack("hair", "Rig/Empty"));
  EXPECT_FALSE(rig->HasTrack("hair"));
}

TEST_F(AvatarRigTest, BlinkingRunsByItselfAtRandomGaps) {
  Random::Seed(7);
  AvatarRig* rig = MakeRig();
  rig->AutoPlay("blink", "blink", 2.0f, 4.0f);
  // Record when the eyes start closing over a minute of frames.
  std::vector<float> closes;
  bool shut = false;
  for (int f = 0; f < 30 * 60; ++f) {
    Step();
    bool now = Scale(rig, "Head/Eyes") < 0.5f;
    if (now && !shut) closes.push_back(f / 30.f);
    shut = now;
  }
  ASSERT_GE(closes.size(), 12u);  // about one every 3 s
  ASSERT_LE(closes.size(), 30u);
  std::vector<float> gaps;
  for (size_t i = 1; i < closes.size(); ++i) gaps.push_back(closes[i] - closes[i - 1]);
  float lo = *std::min_element(gaps.begin(), gaps.end()), hi = *std::max_element(gaps.begin(), gaps.end());
  EXPECT_GE(lo, 2.0f);
  EXPECT_LE(hi, 4.0f + 0.2f + 0.1f);  // the gap, the blink itself, a frame or so
  EXPECT_GT(hi - lo, 0.5f);            // not a metronome
  EXPECT_FALSE(rig->IsLooping("blink"));  // each blink plays once

  // A hidden avatar's clock stands still; back on screen it goes on.
  float next = rig->NextAutoIn("blink");
  rig->gameObject()->SetActive(false);
  StepSeconds(10);
  rig->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(rig->NextAutoIn("blink"), next);
  rig->StopAuto("blink");
  EXPECT_LT(rig->NextAutoIn("blink"), 0);
}

TEST_F(AvatarRigTest, DoubleBlinksFollowAtOnce) {
  Random::Seed(3);
  AvatarRig* rig = MakeRig();
  rig->AutoPlay("blink", "blink", 3.0f, 3.0f, 1.0f);  // every play doubled
  std::vector<float> closes;
  bool shut = false;
  for (int f = 0; f < 30 * 8; ++f) {
    Step();
    bool now = Scale(rig, "Head/Eyes") < 0.5f;
    if (now && !shut) closes.push_back(f / 30.f);
    shut = now;
  }
  ASSERT_GE(closes.size(), 2u);
  EXPECT_LT(closes[1] - closes[0], 0.5f);
}
