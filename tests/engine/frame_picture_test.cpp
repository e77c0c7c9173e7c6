// A picture of the frame as it stands: drawn now, cut out, and drawn again as a picture.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Textures.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

class FramePictureTest : public testsupport::RenderTest {};

TEST_F(FramePictureTest, APartOfTheFrameBecomesAPictureOfItsOwn) {
  Image* shown = nullptr;
  LoadScene([&](Scene&) {
    auto* cv = GameObject::Create("Canvas");
    cv->AddComponent<Canvas>();
    auto* left = GameObject::Create("Red", cv);
    left->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {640, 720});
    left->AddComponent<Image>()->color = {1, 0, 0, 1};
    auto* right = GameObject::Create("Green", cv);
    right->AddComponent<RectTransform>()->Place({1, 0}, {0, 0}, {640, 720});
    right->AddComponent<Image>()->color = {0, 1, 0, 1};
    auto* over = GameObject::Create("Picture", cv);
    over->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {320, 180});
    shown = over->AddComponent<Image>();
    over->SetActive(false);
  });
  Step();
  ASSERT_TRUE(Renderer::CaptureNow());
  const FramePixels& px = Renderer::LastFrame();
  ASSERT_EQ(px.width, 1280);
  // The right half, from its top: all green.
  const uint8_t* at = px.rgba.data() + size_t(640) * 4;
  const Texture* t = Textures::LoadFromPixels("photo:test", at, 640, 720, px.width * 4);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 640);
  EXPECT_EQ(t->height, 720);
  EXPECT_FALSE(t->placeholder);

  // Shown over the red half, it reads green.
  shown->SetSprite("photo:test");
  shown->gameObject()->SetActive(true);
  Capture();
  Pixel p = Renderer::ReadPixel(100, 100);
  EXPECT_LT(p.r, 30);
  EXPECT_GT(p.g, 220);

  // Bad sizes make nothing.
  EXPECT_EQ(Textures::LoadFromPixels("photo:bad", at, 0, 10, 4), nullptr);
  EXPECT_EQ(Textures::LoadFromPixels("photo:bad", at, 10, 10, 8), nullptr);  // a row shorter than its width
}

}  // namespace
