// What the renderer keeps between frames: an unchanged frame is not drawn again, and the cached
// pictures (the unchanged bottom of the frame, static UI, stretched copies) give exactly the
// pixels of drawing everything one by one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/RenderDevice.h"
#include "engine/SpriteRenderer.h"
#include "engine/StaticBatch.h"
#include "engine/Text.h"
#include "engine/Textures.h"
#include "engine/Tween.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

class FrameCache : public testsupport::RenderTest {
 protected:
  Camera* cam = nullptr;
  SpriteRenderer* ball = nullptr;
  SpriteRenderer* tile = nullptr;  // static scenery
  Text* label = nullptr;
  Image* box = nullptr;
  Image* street = nullptr;             // static UI at the bottom
  StaticBatch* streetBatch = nullptr;  // the static UI's or the scenery's

  Image* Add(GameObject* parent, const char* name, const char* key, Rect r, Color c) {
    auto* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>()->Place({0, 0}, {r.x, r.y}, {r.w, r.h});
    auto* img = g->AddComponent<Image>(Sprite(key));
    img->color = c;
    return img;
  }

  void SetUp() override {
    RenderTest::SetUp();
    Renderer::SetSkipUnchangedFrames(true);
  }

  // World sprites and UI over them, as the shift draws.
  void BuildWorld() {
    LoadScene([this](Scene&) {
      cam = GameObject::Create("Camera")->AddComponent<Camera>();
      cam->backgroundColor = {0.9f, 0.85f, 0.75f, 1};
      auto* scenery = GameObject::Create("Scenery");
      streetBatch = scenery->AddComponent<StaticBatch>();
      auto* t = GameObject::Create("Tile", scenery);
      tile = t->AddComponent<SpriteRenderer>(Sprite("shape:roundrect"));
      tile->size = {3, 2};
      tile->sortingOrder = -10;
      auto* b = GameObject::Create("Ball");
      b->transform.localPosition = {2, 0};
      ball = b->AddComponent<SpriteRenderer>(Sprite("shape:circle"));
      ball->size = {1.5f, 1.5f};
      ball->color = {1, 0.5f, 0, 1};
      auto* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      box = Add(canvas, "Box", "shape:roundrect", {100, 100, 300, 120}, {0.2f, 0.4f, 0.8f, 0.7f});
      auto* l = GameObject::Create("Label", canvas);
      l->AddComponent<RectTransform>()->Place({0, 0}, {100, 300}, {400, 80});
      label = l->AddComponent<Text>("ﻡﻼﺳ 12", 40);
    });
  }

  // A menu: a static street of fills, soft shapes, an emoji and a text, a card and a text above.
  void BuildMenu() {
    LoadScene([this](Scene&) {
      auto* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      auto* s = GameObject::Create("Street", canvas);
      s->AddComponent<RectTransform>()->Stretch();
      streetBatch = s->AddComponent<StaticBatch>();
      street = Add(s, "Sky", "shape:rect", {0, 0, 1280, 400}, {0.9f, 0.5f, 0.2f, 1});
      Add(s, "Road", "shape:rect", {0, 400, 1280, 320}, {0.3f, 0.3f, 0.3f, 1});
      Add(s, "Glow", "shape:circle", {950.5f, 50.25f, 200, 200}, {1, 0.95f, 0.8f, 0.35f});
      Add(s, "Haze", "shape:rect", {0, 380, 1280, 40}, {1, 1, 1, 0.3f});
      Add(s, "Shop", "shape:roundrect", {-40, 300, 330, 260}, {0.8f, 0.6f, 0.4f, 1});
      Add(s, "Fruit", "emoji:🍉", {60, 420, 46, 46}, Color::White())->preserveAspect = true;
      auto* sign = GameObject::Create("Sign", s);
      sign->AddComponent<RectTransform>()->Place({0, 0}, {40, 250}, {250, 40});
      sign->AddComponent<Text>("ﯽﺷﻭﺮﻓ ﻩﻮﯿﻣ", 30);
      box = Add(canvas, "Card", "shape:roundrect", {400, 300, 480, 300}, {1, 0.95f, 0.85f, 0.94f});
      auto* l = GameObject::Create("Title", canvas);
      l->AddComponent<RectTransform>()->Place({0, 0}, {400, 20}, {480, 120});
      label = l->AddComponent<Text>("ﻥﺍﺮﻔﻋﺯ", 96);
    });
  }

  // One frame as a window draws it (headless runs draw only when asked).
  void Frame() {
    Engine::RequestDraw();
    Step();
  }
  long Drawn() const { return Renderer::FramesDrawn(); }
};

TEST_F(FrameCache, AnUnchangedFrameIsNotDrawnAndAnyChangeIsDrawn) {
  BuildWorld();
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  std::vector<Change> changes{
      {"a sprite moves", [&] { ball->gameObject()->transform.localPosition.x += 0.01f; }},
      {"a text changes", [&] { label->text = "ﻡﻼﺳ 13"; }},
      {"a colour changes", [&] { box->color.a = 0.5f; }},
      {"the camera pans", [&] { cam->gameObject()->transform.localPosition.x += 1; }},
      {"the clear colour changes",
       [&] {
         cam->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
       }},
      {"the camera zooms", [&] { cam->orthographicSize = 4; }},
      {"the camera's bounds pull the view in",
       [&] {
         cam->useBounds = true;
         cam->bounds = {-5, -100, 40, 200};
       }},
      {"a UI rectangle turns", [&] { box->gameObject()->transform.localRotation = 10; }},
      {"a sprite is mirrored", [&] { ball->gameObject()->transform.localScale.x = -1; }},
      {"a second camera opens",
       [&] {
         auto* c2 = GameObject::Create("Viewfinder")->AddComponent<Camera>();
         c2->depth = 1;
         c2->viewport = {0.6f, 0.1f, 0.3f, 0.3f};
       }},
      {"the second camera moves", [&] { Camera::All().back()->gameObject()->transform.localPosition.x += 0.5f; }},
      {"static scenery changes",
       [&] {
         tile->color = {0.5f, 1, 0.5f, 1};
       }},
      {"a picture is reloaded", [&] { Textures::Unload("shape:circle"); }},
      {"an object goes", [&] { ball->gameObject()->SetActive(false); }},
  };
  Frame();
  for (const Change& c : changes) {
    Frame();
    Frame();
    long before = Drawn(), skipped = Renderer::FramesSkipped();
    Frame();
    EXPECT_EQ(Drawn(), before) << "idle before: " << c.what;
    EXPECT_EQ(Renderer::FramesSkipped(), skipped + 1) << c.what;
    c.apply();
    Frame();
    EXPECT_EQ(Drawn(), before + 1) << c.what;
  }
}

TEST_F(FrameCache, AnimationsKeepDrawingAndStopWhenDone) {
  BuildWorld();
  Frame();
  Tween::Move(ball->gameObject(), {4, 1}, 0.5f);
  long before = Drawn();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Drawn(), before + 10);  // every frame of the move
  for (int i = 0; i < 10; ++i) Frame();
  before = Drawn();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Drawn(), before);
}

TEST_F(FrameCache, ScreenshotsCapturesAndWindowEventsAlwaysDraw) {
  BuildWorld();
  Frame();
  Frame();
  long before = Drawn();
  const FramePixels& px = Capture();
  EXPECT_EQ(Drawn(), before + 1);
  EXPECT_FALSE(px.empty());
  std::string path = ::testing::TempDir() + "/idle_shot.png";
  Renderer::RequestScreenshot(path);
  Frame();
  EXPECT_EQ(Drawn(), before + 2);
  EXPECT_TRUE(std::filesystem::exists(path));
  Renderer::Invalidate();  // an exposed or resized window
  Frame();
  EXPECT_EQ(Drawn(), before + 3);
  Frame();
  EXPECT_EQ(Drawn(), before + 3);
}

// Scenery from the static layer under a dim cover over the whole frame, as the shift's start screen:
// once nothing changes, the whole frame is one picture and nothing is baked again.
TEST_F(FrameCache, AnUnchangedWorldUnderACoverComesFromOnePicture) {
  Renderer::SetSkipUnchangedFrames(false);
  BuildWorld();
  Add(box->gameObject()->parent(), "Cover", "shape:rect", {0, 0, 1280, 720}, {0, 0, 0, 0.5f});
  for (int i = 0; i < 4; ++i) Frame();
  int bakes = Renderer::StaticLayerBakes();
  for (int i = 0; i < 6; ++i) {
    Frame();
    EXPECT_EQ(Renderer::DrawCallsLastFrame(), 1) << "frame " << i;
  }
  EXPECT_EQ(Renderer::StaticLayerBakes(), bakes);
}

// A panel parked outside the frame (the wallet above it) draws nothing, and its pictures are made
// only when it comes in: the first frame does not rasterise what it cannot show.
TEST_F(FrameCache, PicturesOutsideTheFrameAreMadeWhenTheyComeIn) {
  BuildWorld();
  auto* parked = Add(box->gameObject()->parent(), "Parked", "emoji:🦚", {600, -120, 60, 60}, Color::White());
  auto* tilted = Add(box->gameObject()->parent(), "Tilted", "emoji:🦜", {-70, 300, 60, 60}, Color::White());
  tilted->gameObject()->transform.localRotation = 45;  // its corner reaches into the frame
  Frame();
  EXPECT_FALSE(Textures::IsLoaded("emoji:🦚"));
  EXPECT_TRUE(Textures::IsLoaded("emoji:🦜"));
  parked->gameObject()->transform.localPosition.y = 20;
  Frame();
  EXPECT_TRUE(Textures::IsLoaded("emoji:🦚"));
  EXPECT_GT(Renderer::DrawCallsLastFrame(), 0);
}

// Every cached path against drawing one by one: the first frame after loading has no picture
// yet (nothing static, no earlier frame, no stretched copy), the later ones use all of them.
TEST_F(FrameCache, CachedPicturesMatchDrawingOneByOne) {
  Renderer::SetSkipUnchangedFrames(false);
  for (bool menu : {true, false}) {
    if (menu)
      BuildMenu();
    else
      BuildWorld();
    streetBatch->SetEnabled(false);
    std::vector<uint8_t> direct = Capture().rgba;
    streetBatch->SetEnabled(true);
    int bakes = Renderer::StaticLayerBakes();
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_GT(Renderer::StaticLayerBakes(), bakes);
    if (!menu) {
      EXPECT_GT(gfx::ScaledCopies(), 0);  // the menu comes whole from one picture
    }
    EXPECT_TRUE(Capture().rgba == direct);
    // A change under the cached part shows.
    if (street)
      street->color = {0.1f, 0.6f, 0.9f, 1};
    else
      tile->color = {0.1f, 0.6f, 0.9f, 1};
    Frame();
    Pixel p = street ? Renderer::ReadPixel(5, 5) : Pixel{};
    Capture();
    if (street) {
      EXPECT_NE(Renderer::ReadPixel(5, 5).r, p.r);
    }
    street = nullptr;
    streetBatch = nullptr;
  }
}

}  // namespace
