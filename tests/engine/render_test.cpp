// Drawing: what ends up on screen, where, and what is cached between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Textures.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

// "سلام دوست من" in presentation forms, stored in visual order (left to right as drawn).
const char* kPersian = "ﻦﻣ ﺖﺳﻭﺩ ﻡﻼﺳ";
const Color kBackground{0.1f, 0.2f, 0.3f, 1};

class RenderScene : public testsupport::RenderTest {
 protected:
  GameObject* canvas = nullptr;
  Text* text = nullptr;
  Image* emoji = nullptr;
  SpriteRenderer* sprite = nullptr;

  void BuildSample() {
    LoadScene([this](Scene&) {
      auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
      cam->orthographicSize = 5;
      cam->backgroundColor = kBackground;
      auto* ball = GameObject::Create("Ball");
      ball->transform.localPosition = {-5, 0};
      sprite = ball->AddComponent<SpriteRenderer>(Sprite("shape:circle"));
      sprite->size = {2, 2};
      sprite->color = {1, 0.5f, 0, 1};

      canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      auto* label = GameObject::Create("Label", canvas);
      label->AddComponent<RectTransform>()->Place({0.5f, 0}, {0, 40}, {800, 120});  // 40 px below the top edge
      text = label->AddComponent<Text>(kPersian, 56);
      auto* pic = GameObject::Create("Rice", canvas);
      pic->AddComponent<RectTransform>()->Place({1, 0.5f}, {-60, 0}, {200, 200});
      emoji = pic->AddComponent<Image>(Sprite("emoji:🍚"));
      emoji->preserveAspect = true;
    });
  }

  static bool IsBackground(Pixel p) {
    auto near = [](uint8_t v, float f) { return std::abs(int(v) - int(f * 255 + 0.5f)) <= 2; };
    return near(p.r, kBackground.r) && near(p.g, kBackground.g) && near(p.b, kBackground.b);
  }
  // How many pixels of the rect are not background.
  static int Inked(const Rect& r) {
    int n = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x)
        if (!IsBackground(Renderer::ReadPixel(x, y))) ++n;
    return n;
  }
};

TEST_F(RenderScene, PersianTextEmojiAndSpriteLandInTheirRects) {
  BuildSample();
  const FramePixels& px = Capture();
  ASSERT_EQ(px.width, 1280);
  ASSERT_EQ(px.height, 720);
  if (const char* dir = std::getenv("SAFFRON_SHOTS")) Renderer::SaveScreenshot(std::string(dir) + "/render_sample.png");

  Rect textRect, emojiRect, spriteRect;
  ASSERT_TRUE(text->ScreenRect(textRect));
  ASSERT_TRUE(emoji->ScreenRect(emojiRect));
  ASSERT_TRUE(sprite->ScreenRect(spriteRect));
  EXPECT_NEAR(spriteRect.x, 640 - 6 * 72, 0.5f);  // world -6..-4 at 72 px a unit
  EXPECT_NEAR(spriteRect.w, 144, 0.5f);

  // Each element leaves ink inside its own rect.
  EXPECT_GT(Inked(textRect), 2000);
  EXPECT_GT(Inked(emojiRect), 10000);
  Pixel centre = Renderer::ReadPixel(int(spriteRect.x + 72), int(spriteRect.y + 72));
  EXPECT_EQ(centre.r, 255);
  EXPECT_NEAR(centre.g, 128, 2);
  EXPECT_EQ(centre.b, 0);
  // The emoji keeps its colours (it is not tinted white like glyphs).
  Pixel mid = Renderer::ReadPixel(int(emojiRect.x + emojiRect.w / 2), int(emojiRect.y + emojiRect.h * 0.75f));
  EXPECT_FALSE(mid.r == mid.g && mid.g == mid.b) << int(mid.r) << "," << int(mid.g) << "," << int(mid.b);

  // Everything else is background: the strips between and around the elements.
  EXPECT_EQ(Inked({0, textRect.y + textRect.h + 2, 1280, emojiRect.y - textRect.y - textRect.h - 4}), 0);
  EXPECT_EQ(Inked({0, emojiRect.y + emojiRect.h + 2, 1280, 720 - emojiRect.y - emojiRect.h - 2}), 0);
  EXPECT_EQ(Inked({0, 0, std::min(textRect.x, spriteRect.x) - 2, 720}), 0);
  EXPECT_EQ(Inked({spriteRect.x + spriteRect.w + 2, textRect.y + textRect.h,
                   emojiRect.x - spriteRect.x - spriteRect.w - 4, 720 - textRect.y - textRect.h}), 0);
}

}  // namespace
