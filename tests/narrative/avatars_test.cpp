#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/AvatarRig.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "narrative/Avatars.h"
#include "narrative/Cast.h"
#include "support/RenderFixture.h"

using namespace eng;
using namespace Conversation;

namespace {

class AvatarsTest : public testsupport::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Cast::ResetForTests();
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    Log::SetSink({});
    RenderTest::TearDown();
  }
  std::vector<std::string> errors;
};

// Every face and mouth of every cast member, on screen: a look that lacks a part a track animates
// is an error line from the animator, and a look that draws nothing is a blank cell.
TEST_F(AvatarsTest, EveryCastMemberDrawsAndPlaysEveryAnimation) {
  std::vector<std::string> ids;
  for (auto& id : Cast::Get().Ids())
    if (id != Cast::kNarrator) ids.push_back(id);
  ASSERT_GE(ids.size(), 8u);
  std::vector<AvatarRig*> rigs;
  const int perRow = 7;
  const float cellW = 1280.f / perRow, cellH = 360;
  LoadScene([&](Scene&) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* bg = GameObject::Create("Bg", canvas);
    bg->AddComponent<RectTransform>()->Stretch();
    bg->AddComponent<Image>()->color = Color::FromHex("#3b2a4a");
    for (size_t i = 0; i < ids.size(); ++i) {
      auto* cell = GameObject::Create("Cell" + std::to_string(i), canvas);
      cell->AddComponent<RectTransform>()->Place({0, 0}, {cellW * (i % perRow), cellH * (i / perRow)}, {cellW, cellH});
      cell->GetComponent<RectTransform>()->pivot = {0, 0};
      AvatarRig* rig = BuildAvatar(ids[i], cell);
      ASSERT_NE(rig, nullptr);
      rig->gameObject()->transform.localScale = {cellW / kAvatarWidth * 0.95f, cellW / kAvatarWidth * 0.95f};
      rigs.push_back(rig);
    }
  });
  const char* faces[] = {"normal", "happy", "smile", "angry", "sad", "fear", "surprised"};
  for (size_t i = 0; i < rigs.size(); ++i) {
    EXPECT_TRUE(rigs[i]->SetAnimation(kTrackFace, faces[i % 7], true));
    EXPECT_TRUE(rigs[i]->SetAnimation(kTrackMouth, i % 2 ? "talking" : "closed", true));
  }
  StepSeconds(0.4f);
  for (auto* rig : rigs)
    for (const char* f : faces) ASSERT_TRUE(rig->SetAnimation(kTrackFace, f, true)) << f;
  Step();
  for (size_t i = 0; i < rigs.size(); ++i) rigs[i]->SetAnimation(kTrackFace, faces[i % 7], true);
  StepSeconds(0.3f);
  if (const char* shot = std::getenv("SAFFRON_AVATAR_SHOT")) Renderer::SaveScreenshot(shot);
  const FramePixels& px = Capture();
  const Pixel bg = Renderer::ReadPixel(2, 2);
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    // The face's middle is skin, not the background.
    int x = int(cellW * (i % perRow) + cellW / 2), y = int(cellH * (i / perRow) + cellH * 0.36f);
    Pixel p = Renderer::ReadPixel(x, y);
    EXPECT_FALSE(p.r == bg.r && p.g == bg.g && p.b == bg.b);
  }
  (void)px;
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AvatarsTest, AnUnknownCharacterIsAStrangerNotACrash) {
  AvatarRig* rig = nullptr;
  LoadScene([&](Scene&) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    rig = BuildAvatar("nobody", canvas);
  });
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->SetAnimation(kTrackFace, "angry", true));
  StepSeconds(0.2f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nobody"), std::string::npos);
}

}  // namespace
