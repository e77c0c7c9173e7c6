// Drawing: what ends up on screen, where, and what is cached between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Fonts.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextRaster.h"
#include "engine/Textures.h"
#include "engine/Tween.h"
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
                   emojiRect.x - spriteRect.x - spriteRect.w - 4, 720 - textRect.y - textRect.h}),
            0);
}

}  // namespace

namespace {

using RenderTest = testsupport::RenderTest;

TEST_F(RenderTest, UnchangedTextsAreNotRasterisedAgain) {
  Text* label = nullptr;
  LoadScene([&](Scene&) {
    auto* cv = GameObject::Create("Canvas");
    cv->AddComponent<Canvas>();
    for (int i = 0; i < 5; ++i) {
      auto* g = GameObject::Create(std::string("T").append(std::to_string(i)), cv);
      g->AddComponent<RectTransform>()->Place({0.5f, 0}, {0, 60.f * float(i)}, {600, 50});
      label = g->AddComponent<Text>("ﻡﻼﺳ 🍚 " + std::to_string(i), 30);
    }
  });
  Capture();
  int rasters = Text::RasterCount(), textures = Textures::LoadCount();
  EXPECT_GE(rasters, 5);
  for (int i = 0; i < 10; ++i) Capture();
  EXPECT_EQ(Text::RasterCount(), rasters);
  EXPECT_EQ(Textures::LoadCount(), textures);

  // Colour and alpha are applied at draw time; the picture stays.
  label->color = {1, 0, 0, 0.5f};
  Capture();
  EXPECT_EQ(Text::RasterCount(), rasters);
  // A new string, size or boldness makes one new picture, once.
  label->text = "ﺏﻮﺧ";
  Capture();
  Capture();
  EXPECT_EQ(Text::RasterCount(), rasters + 1);
  label->bold = true;
  Capture();
  EXPECT_EQ(Text::RasterCount(), rasters + 2);
}

TEST_F(RenderTest, FadingATextWithATweenDrawsItFainterWithoutRasterising) {
  Text* label = nullptr;
  LoadScene([&](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    auto* cv = GameObject::Create("Canvas");
    cv->AddComponent<Canvas>();
    auto* g = GameObject::Create("Title", cv);
    g->AddComponent<RectTransform>()->Stretch();
    label = g->AddComponent<Text>("████", 120);  // solid blocks: easy to sample
  });
  Capture();
  int rasters = Text::RasterCount();
  Pixel full = Renderer::ReadPixel(640, 360);
  Tween::Fade(label->gameObject(), 0.5f, 0.2f);
  StepSeconds(0.3f);
  Capture();
  Pixel half = Renderer::ReadPixel(640, 360);
  EXPECT_NEAR(label->color.a, 0.5f, 1e-3f);
  EXPECT_EQ(full.r, 255);
  EXPECT_NEAR(half.r, 128, 3);
  EXPECT_EQ(Text::RasterCount(), rasters);
}

TEST_F(RenderTest, HeadlessFramesDrawOnlyWhenAsked) {
  LoadScene([](Scene&) { GameObject::Create("Camera")->AddComponent<Camera>(); });
  Step();  // the first frame always draws
  long drawn = Renderer::FramesDrawn();
  Step(10);
  EXPECT_EQ(Renderer::FramesDrawn(), drawn);
  Capture();
  EXPECT_EQ(Renderer::FramesDrawn(), drawn + 1);
}

TEST_F(RenderTest, ScreenshotIsWrittenAfterTheNextDrawnFrame) {
  LoadScene([](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    auto* g = GameObject::Create("Box");
    auto* sr = g->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
    sr->size = {2, 2};
    sr->color = {1, 0, 0, 1};
  });
  Step(3);
  auto path = std::filesystem::temp_directory_path() / ("saffron_shot_" + std::to_string(::getpid()) + ".png");
  std::filesystem::remove(path);
  Renderer::RequestScreenshot(path.string());
  EXPECT_FALSE(std::filesystem::exists(path));  // nothing until that frame is drawn
  Step();
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
  // The saved frame is the drawn one: red box in the middle on blue.
  Pixel mid = Renderer::ReadPixel(640, 360), corner = Renderer::ReadPixel(5, 5);
  EXPECT_EQ(mid.r, 255);
  EXPECT_EQ(mid.b, 0);
  EXPECT_EQ(corner.b, 255);
  EXPECT_EQ(corner.r, 0);
  // The file decodes back into a picture of the frame's size (downloaded pictures take this path too).
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Texture* back = Textures::LoadFromMemory("shot", bytes.data(), bytes.size());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->width, 1280);
  EXPECT_EQ(back->height, 720);
  EXPECT_FALSE(back->placeholder);
  std::filesystem::remove(path);
  EXPECT_EQ(Textures::LoadFromMemory("broken", "not a picture", 13), nullptr);
}

TEST_F(RenderTest, MissingPictureDrawsPlaceholderAndComplainsOnce) {
  int errors = 0;
  Log::SetSink([&](LogLevel l, const std::string&) { errors += l == LogLevel::Error; });
  LoadScene([](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject::Create("Ghost")->AddComponent<SpriteRenderer>(Sprite("Art/Not/There"))->size = {3, 3};
  });
  for (int i = 0; i < 3; ++i) Capture();
  Log::SetSink({});
  EXPECT_EQ(errors, 1);
  // Magenta or black checker around the centre, never the camera's background.
  int magenta = 0;
  for (int x = 560; x < 720; x += 4) {
    Pixel p = Renderer::ReadPixel(x, 330);
    magenta += p.r == 255 && p.g == 0 && p.b == 255;
  }
  EXPECT_GT(magenta, 10);
}

// Two overlapping squares: which colour is on top.
TEST_F(RenderTest, SpritesSortByLayerThenOrderThenTreeOrder) {
  struct Case {
    int layerA, orderA, layerB, orderB;
    bool aOnTop;  // A is created first
  };
  const Case cases[] = {
      {0, 0, 0, 0, false},  // tie: later in the tree wins
      {0, 5, 0, 0, true},   // order in layer
      {1, 0, 0, 9, true},   // layer beats order
      {-1, 3, 0, 0, false},
  };
  for (const Case& c : cases) {
    SpriteRenderer *a = nullptr, *b = nullptr;
    LoadScene([&](Scene&) {
      GameObject::Create("Camera")->AddComponent<Camera>();
      a = GameObject::Create("A")->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
      b = GameObject::Create("B")->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
      a->size = b->size = {2, 2};
      a->color = {1, 0, 0, 1};
      b->color = {0, 1, 0, 1};
      a->sortingLayer = c.layerA;
      a->sortingOrder = c.orderA;
      b->sortingLayer = c.layerB;
      b->sortingOrder = c.orderB;
    });
    Capture();
    Pixel p = Renderer::ReadPixel(640, 360);
    EXPECT_EQ(p.r == 255, c.aOnTop) << c.layerA << "/" << c.orderA << " vs " << c.layerB << "/" << c.orderB;
    SceneManager::ClearRegistry();
  }
}

TEST_F(RenderTest, CanvasesDrawAfterTheWorldBySortOrderAndGroupsFade) {
  Image *low = nullptr, *high = nullptr;
  CanvasGroup* group = nullptr;
  LoadScene([&](Scene&) {
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    auto* world = GameObject::Create("World")->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
    world->size = {10, 10};
    world->sortingLayer = 1000;  // still below every canvas
    // The canvas created first has the higher sort order, so it must still come out on top.
    auto* top = GameObject::Create("Top");
    top->AddComponent<Canvas>()->sortOrder = 5;
    group = top->AddComponent<CanvasGroup>();
    auto* bottom = GameObject::Create("Bottom");
    bottom->AddComponent<Canvas>()->sortOrder = 1;
    auto* hi = GameObject::Create("Hi", top);
    hi->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    high = hi->AddComponent<Image>();
    high->color = {0, 0, 1, 1};
    auto* lo = GameObject::Create("Lo", bottom);
    lo->AddComponent<RectTransform>()->Stretch();
    low = lo->AddComponent<Image>();
    low->color = {0, 1, 0, 1};
  });
  Capture();
  EXPECT_EQ(Renderer::ReadPixel(640, 360).b, 255);  // high canvas
  EXPECT_EQ(Renderer::ReadPixel(100, 100).g, 255);  // low canvas covers the world sprite
  group->alpha = 0;
  Capture();
  Pixel p = Renderer::ReadPixel(640, 360);
  EXPECT_EQ(p.g, 255);
  EXPECT_EQ(p.b, 0);
}

TEST_F(RenderTest, FilledImagesShowTheirFillAmount) {
  struct Case {
    Image::FillMethod method;
    Image::Origin origin;
    float amount;
    Vec2 filled, empty;  // points as fractions of the 200x200 rect
  };
  using M = Image::FillMethod;
  using O = Image::Origin;
  const Case cases[] = {
      {M::Horizontal, O::Left, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
      {M::Horizontal, O::Right, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
      {M::Vertical, O::Bottom, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
      {M::Radial360, O::Top, 0.25f, {0.7f, 0.3f}, {0.3f, 0.7f}},  // quarter sweep: top-right only
      {M::Radial360, O::Top, 0.75f, {0.3f, 0.7f}, {0.3f, 0.3f}},  // three quarters: all but top-left
  };
  for (const Case& c : cases) {
    Image* img = nullptr;
    LoadScene([&](Scene&) {
      auto* cv = GameObject::Create("Canvas");
      cv->AddComponent<Canvas>();
      auto* g = GameObject::Create("Fill", cv);
      g->AddComponent<RectTransform>()->Place({0, 0}, {100, 100}, {200, 200});
      img = g->AddComponent<Image>();
      img->type = Image::Type::Filled;
      img->fillMethod = c.method;
      img->fillOrigin = c.origin;
      img->fillAmount = c.amount;
    });
    Capture();
    auto at = [](Vec2 f) { return Renderer::ReadPixel(int(100 + f.x * 200), int(100 + f.y * 200)); };
    EXPECT_EQ(at(c.filled).r, 255) << int(c.method) << " " << c.amount;
    EXPECT_NE(at(c.empty).r, 255) << int(c.method) << " " << c.amount;
    SceneManager::ClearRegistry();
  }
}

TEST(TextLayout, RightToLeftWrapKeepsTheFirstWordsOnTheFirstLine) {
  // Measuring needs the fonts but no window; they are closed again whatever the outcome.
  struct CloseFonts {
    ~CloseFonts() { Fonts::Shutdown(); }
  } closeFonts;
  TextStyle st;
  st.size = 30;
  st.wrapWidth = MeasureText("ﺖﺳﻭﺩ ﻡﻼﺳ", st).x + 1;
  // Visual order: the sentence starts at the right end ("ﻡﻼﺳ" = the first word).
  auto lines = LayoutLines("ﻦﻣ ﺖﺳﻭﺩ ﻡﻼﺳ", st);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ﺖﺳﻭﺩ ﻡﻼﺳ");
  EXPECT_EQ(lines[1], "ﻦﻣ");
  st.wrapWidth = MeasureText("two", st).x + 1;
  auto latin = LayoutLines("one two three", st);
  ASSERT_EQ(latin.size(), 3u);
  EXPECT_EQ(latin[0], "one");
  // Explicit breaks, and a word wider than the width gets a line of its own rather than vanishing.
  st.wrapWidth = 0;
  EXPECT_EQ(LayoutLines("a\nb\n\nc", st).size(), 4u);
  st.wrapWidth = 10;
  EXPECT_EQ(LayoutLines("unbreakable", st), std::vector<std::string>{"unbreakable"});
}

}  // namespace
