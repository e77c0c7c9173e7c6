// Cameras: bounds, following, profiles, and several cameras in one frame.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

class CameraTest : public testsupport::RenderTest {};

TEST_F(CameraTest, BoundsKeepTheViewInsideWhateverTheSize) {
  Camera* cam = nullptr;
  LoadScene([&](Scene&) { cam = GameObject::Create("Camera")->AddComponent<Camera>(); });
  cam->useBounds = true;
  struct Case {
    const char* what;
    Rect bounds;
    float size, alignX, atX;
    float wantX;
  } cases[] = {
      // size 5: the view is 10 high, 17.78 wide (half 8.89)
      {"inside", {-50, 0, 100, 0}, 5, 0.5f, 3, 3},
      {"past the right edge", {-50, 0, 100, 0}, 5, 0.5f, 48, 50 - 8.8889f},
      {"past the left edge", {-50, 0, 100, 0}, 5, 0.5f, -60, -50 + 8.8889f},
      {"zoomed out to size 8", {-50, 0, 100, 0}, 8, 0.5f, 48, 50 - 14.2222f},
      {"narrower than the view: centred", {0, 0, 4, 0}, 5, 0.5f, 30, 2},
      {"narrower, left edge first", {0, 0, 4, 0}, 5, 0, 30, 8.8889f},
  };
  for (const Case& c : cases) {
    cam->bounds = c.bounds;
    cam->orthographicSize = c.size;
    cam->narrowAlign.x = c.alignX;
    cam->gameObject()->transform.localPosition = {c.atX, 7};
    EXPECT_NEAR(cam->ViewCentre().x, c.wantX, 1e-3f) << c.what;
    EXPECT_FLOAT_EQ(cam->ViewCentre().y, 7) << c.what;  // no height: y is free
    Rect v = cam->WorldView();
    if (c.bounds.w >= v.w) {
      EXPECT_GE(v.x, c.bounds.x - 1e-3f) << c.what;
      EXPECT_LE(v.x + v.w, c.bounds.x + c.bounds.w + 1e-3f) << c.what;
    }
    // The mappings agree with the clamped view.
    Vec2 s = cam->WorldToScreen({c.wantX, 7});
    EXPECT_NEAR(s.x, 640, 0.01f) << c.what;
    EXPECT_NEAR(cam->ScreenToWorld({640, 360}).x, c.wantX, 1e-3f) << c.what;
  }
}

TEST_F(CameraTest, FollowEasesToTheTargetAndProfilesBlend) {
  Camera* cam = nullptr;
  CameraFollow* follow = nullptr;
  GameObject* hero = nullptr;
  LoadScene([&](Scene&) {
    hero = GameObject::Create("Hero");
    auto* g = GameObject::Create("Camera");
    cam = g->AddComponent<Camera>();
    cam->useBounds = true;
    cam->bounds = {-20, 0, 40, 0};
    follow = g->AddComponent<CameraFollow>();
    follow->target = hero;
    follow->offset = {0, 1};
    follow->followSpeed = 3;
    follow->profiles = {{"Near", 3, {0, 0.5f}, 6}, {"Far", 7, {0, 2}, 2}};
  });
  Step();  // Start snaps
  EXPECT_FLOAT_EQ(cam->gameObject()->position().x, 0);
  EXPECT_FLOAT_EQ(cam->gameObject()->position().y, 1);
  hero->transform.localPosition = {4, 0};
  Step();
  float x1 = cam->gameObject()->position().x;
  EXPECT_NEAR(x1, 4 * 3 / 30.f, 1e-4f);  // one frame of lag at speed 3
  StepSeconds(4);
  EXPECT_NEAR(cam->gameObject()->position().x, 4, 0.01f);
  // Near the right bound the follow stops where the view meets it.
  hero->transform.localPosition = {19, 0};
  StepSeconds(4);
  EXPECT_NEAR(cam->gameObject()->position().x, 20 - 8.8889f, 1e-3f);

  EXPECT_FALSE(follow->SetProfile("Missing"));
  ASSERT_TRUE(follow->SetProfile("Far", 1));
  EXPECT_EQ(follow->CurrentProfile(), "Far");
  StepSeconds(0.5f);
  EXPECT_GT(follow->size, 5);
  EXPECT_LT(follow->size, 7);
  // Zooming out near the bound: the view is pulled in every frame, never past 20.
  for (int i = 0; i < 60; ++i) {
    Step();
    Rect v = cam->WorldView();
    ASSERT_LE(v.x + v.w, 20 + 1e-3f) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(follow->size, 7);
  EXPECT_NEAR(cam->orthographicSize, 7, 0.05f);
  EXPECT_FLOAT_EQ(follow->offset.y, 2);
  follow->SetProfile("Near", 0);  // at once
  follow->Snap();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
  EXPECT_FLOAT_EQ(cam->gameObject()->position().y, 0.5f);
}

TEST_F(CameraTest, CamerasDrawByDepthInTheirViewportWithTheirLayers) {
  LoadScene([](Scene&) {
    auto* main = GameObject::Create("Main")->AddComponent<Camera>();
    main->backgroundColor = {0, 0, 0, 1};
    main->cullingMask = 1u << 0;
    auto* side = GameObject::Create("Side");
    side->transform.localPosition = {100, 0};
    auto* sc = side->AddComponent<Camera>();
    sc->depth = 1;
    sc->viewport = {0.5f, 0, 0.5f, 0.5f};  // top-right quarter
    sc->backgroundColor = {0, 0, 1, 1};
    sc->cullingMask = 1u << 3;
    // A red square on layer 0 at the origin, a green one on layer 3 where the side camera looks.
    auto* red = GameObject::Create("Red");
    auto* r = red->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
    r->size = {40, 40};
    r->color = {1, 0, 0, 1};
    auto* green = GameObject::Create("Green");
    green->SetLayer(3);
    green->transform.localPosition = {100, 0};
    auto* g = green->AddComponent<SpriteRenderer>(Sprite("shape:rect"));
    g->size = {2, 2};
    g->color = {0, 1, 0, 1};
  });
  Capture();
  auto at = [](int x, int y) {
    Pixel p = Renderer::ReadPixel(x, y);
    return (p.r > 200 ? 'r' : '.') + std::string(p.g > 200 ? "g" : ".") + (p.b > 200 ? "b" : ".");
  };
  EXPECT_EQ(at(100, 600), "r..");  // the main camera's red fills the frame outside the quarter
  EXPECT_EQ(at(960, 180), ".g.");  // the side camera's centre: green only, over its blue
  EXPECT_EQ(at(1270, 10), "..b");  // its own background, not the red below
  EXPECT_EQ(at(630, 10), "r..");   // just left of its viewport: clipped
  EXPECT_EQ(Camera::Main()->name(), "Main");
}

}  // namespace
