// The static layer: scenery under a StaticBatch drawn from one cached picture must look exactly
// like drawing it sprite by sprite, keep its place among dynamic sprites, and be made again when
// anything in it changes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"
#include "engine/StaticBatch.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

const Color kWall{0.9f, 0.85f, 0.75f, 1};
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

class StaticLayer : public testsupport::RenderTest {
 protected:
  Camera* cam = nullptr;
  StaticBatch* batch = nullptr;
  SpriteRenderer* tile = nullptr;  // static, bottom: red square left of centre
  SpriteRenderer* hero = nullptr;  // dynamic, order 0: blue, over the tile's right half
  SpriteRenderer* sign = nullptr;  // static but above the hero: green, over the hero's top
  GameObject* scenery = nullptr;

  SpriteRenderer* Add(GameObject* parent, const char* key, Vec2 pos, Vec2 size, Color c, int order) {
    auto* g = GameObject::Create(key, parent);
    g->transform.localPosition = pos;
    auto* sr = g->AddComponent<SpriteRenderer>(Sprite(key));
    sr->size = size;
    sr->color = c;
    sr->sortingOrder = order;
    return sr;
  }

  void SetUp() override {
    RenderTest::SetUp();
    LoadScene([this](Scene&) {
      auto* camObj = GameObject::Create("Camera");
      cam = camObj->AddComponent<Camera>();
      cam->backgroundColor = kWall;
      scenery = GameObject::Create("Scenery");
      batch = scenery->AddComponent<StaticBatch>();
      tile = Add(scenery, "shape:rect", {-1, 0}, {2, 2}, kRed, -10);
      // Soft edges, part transparency, rotation, a mirrored one and one hanging off the left edge:
      // the cases where a cached picture could differ from direct drawing.
      Add(scenery, "shape:circle", {3.3f, 1.1f}, {1.7f, 1.3f}, {0.2f, 0.6f, 0.3f, 1}, -9);
      Add(scenery, "shape:roundrect", {3.0f, 0.9f}, {2.1f, 1.05f}, {0.9f, 0.9f, 0.2f, 0.55f}, -8);
      Add(scenery, "shape:triangle", {-4.2f, -2.3f}, {1.3f, 1.1f}, {0.5f, 0.1f, 0.6f, 1}, -8)
          ->gameObject()
          ->transform.localRotation = 27;
      Add(scenery, "shape:roundrect", {-9.1f, 2.7f}, {1.9f, 1.2f}, {0.1f, 0.3f, 0.8f, 0.8f}, -7)->flipX = true;
      Add(scenery, "shape:circle", {5.9f, -3.37f}, {0.73f, 0.41f}, {0.3f, 0.3f, 0.3f, 0.4f}, -7);
      hero = Add(nullptr, "shape:rect", {0, 0}, {1, 1}, kBlue, 0);
      sign = Add(scenery, "shape:rect", {0, 0.5f}, {1, 0.5f}, kGreen, 5);
    });
  }

  // The frame drawn sprite by sprite, with the batch off, then the batch back on.
  FramePixels Direct() {
    batch->SetEnabled(false);
    FramePixels px = Capture();
    batch->SetEnabled(true);
    return px;
  }
  void ExpectSameAsDirect(const char* when) {
    FramePixels cached = Capture();
    EXPECT_GT(Renderer::StaticSpritesLastFrame(), 0) << when;
    FramePixels direct = Direct();
    ASSERT_EQ(cached.rgba.size(), direct.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < cached.rgba.size(); ++i) differing += cached.rgba[i] != direct.rgba[i];
    EXPECT_EQ(differing, 0u) << when;
  }
  static bool Is(Pixel p, Color c) {
    auto b = [](float v) { return uint8_t(v * 255 + 0.5f); };
    return p.r == b(c.r) && p.g == b(c.g) && p.b == b(c.b);
  }
};

TEST_F(StaticLayer, DrawsTheSameAsSpriteBySpriteAndKeepsItsPlaceAmongDynamicSprites) {
  ExpectSameAsDirect("first frame");
  Capture();
  // The leading run only: the sign sits above the dynamic hero, so it is drawn on its own.
  EXPECT_EQ(Renderer::StaticSpritesLastFrame(), 6);
  EXPECT_TRUE(Is(Renderer::ReadPixel(640 - 108, 360), kRed));       // the tile (x = -1.5)
  EXPECT_TRUE(Is(Renderer::ReadPixel(640 + 20, 360 + 20), kBlue));  // the hero over the tile
  EXPECT_TRUE(Is(Renderer::ReadPixel(640, 360 - 30), kGreen));      // the sign over the hero
  EXPECT_TRUE(Is(Renderer::ReadPixel(640 + 150, 360 + 100), kWall));

  // A zoom and a pan to a fraction of a pixel: exact again once the camera rests.
  cam->orthographicSize = 4.3f;
  ExpectSameAsDirect("zoomed");
  cam->gameObject()->transform.localPosition = {0.3137f, -0.1711f};
  Capture();  // moving: the old picture, moved to the nearest pixel
  ExpectSameAsDirect("at rest after a pan");
}

TEST_F(StaticLayer, BakesAgainOnlyWhenAStaticSpriteOrTheZoomChanges) {
  Capture();
  int bakes = Renderer::StaticLayerBakes();
  Capture();
  hero->gameObject()->transform.localPosition = {0.25f, 0};  // dynamic: no new picture
  Capture();
  EXPECT_EQ(Renderer::StaticLayerBakes(), bakes);
  cam->gameObject()->transform.localPosition = {1.0f, 0};  // a pan of exactly 72 pixels
  Capture();
  Capture();
  EXPECT_EQ(Renderer::StaticLayerBakes(), bakes);
  cam->gameObject()->transform.localPosition = {0, 0};

  struct Change {
    const char* what;
    std::function<void()> apply;
    Color expectAtTile;  // at the tile's left half (x = -1.5)
  };
  Change changes[] = {
      {"colour", [&] { tile->color = kGreen; }, kGreen},
      {"sprite", [&] { tile->SetSprite("shape:circle"); }, kGreen},
      {"size",
       [&] {
         tile->SetSprite("shape:rect"), tile->size = {0.5f, 0.5f};
       },
       kWall},
      {"position",
       [&] {
         tile->size = {2, 2}, tile->gameObject()->transform.localPosition = {-1.2f, 0};
       },
       kGreen},
      {"hidden", [&] { tile->gameObject()->SetActive(false); }, kWall},
      {"shown", [&] { tile->gameObject()->SetActive(true); }, kGreen},
      {"disabled", [&] { tile->SetEnabled(false); }, kWall},
      {"enabled", [&] { tile->SetEnabled(true); }, kGreen},
      {"scaled",
       [&] {
         tile->gameObject()->transform.localScale = {0.2f, 1};
       },
       kWall},
      {"parent moved",
       [&] {
         tile->gameObject()->transform.localScale = {1, 1}, scenery->transform.localPosition = {0, 3};
       },
       kWall},
      {"zoom",
       [&] {
         scenery->transform.localPosition = {0, 0}, cam->orthographicSize = 5.5f;
       },
       kGreen},
  };
  for (const Change& c : changes) {
    bakes = Renderer::StaticLayerBakes();
    c.apply();
    Capture();
    EXPECT_EQ(Renderer::StaticLayerBakes(), bakes + 1) << c.what;
    float ppu = cam->PixelsPerUnit();
    EXPECT_TRUE(Is(Renderer::ReadPixel(int(640 - 1.5f * ppu), 360), c.expectAtTile)) << c.what;
    Capture();
    EXPECT_EQ(Renderer::StaticLayerBakes(), bakes + 1) << c.what << ": baked again without a change";
  }
}

TEST_F(StaticLayer, SpritesMarkedStaticOutsideABatchJoinTheLayer) {
  batch->SetEnabled(false);
  Capture();
  EXPECT_EQ(Renderer::StaticSpritesLastFrame(), 0);
  tile->isStatic = true;
  Capture();
  EXPECT_EQ(Renderer::StaticSpritesLastFrame(), 1);
  EXPECT_TRUE(Is(Renderer::ReadPixel(640 - 108, 360), kRed));
}

}  // namespace
