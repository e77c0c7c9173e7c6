// Turned UI rectangles: children follow, hit tests use the turned shape, drawings turn.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Text.h"
#include "engine/UIEvents.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

class UiRotation : public testsupport::RenderTest {
 protected:
  GameObject* arrow = nullptr;
  GameObject* tip = nullptr;
  void SetUp() override {
    RenderTest::SetUp();
    LoadScene([this](Scene&) {
      auto* cv = GameObject::Create("Canvas");
      cv->AddComponent<Canvas>();
      // A long bar 400x40 centred at (640, 360), with a square tip at its right end.
      arrow = GameObject::Create("Arrow", cv);
      arrow->AddComponent<RectTransform>()->Place({0, 0}, {640, 360}, {400, 40})->pivot = {0.5f, 0.5f};
      arrow->AddComponent<Image>()->color = {1, 0, 0, 1};
      tip = GameObject::Create("Tip", arrow);
      tip->AddComponent<RectTransform>()->Place({1, 0.5f}, {0, 0}, {60, 60});
      tip->AddComponent<Image>()->color = {0, 1, 0, 1};
      auto* label = GameObject::Create("Label", arrow);
      label->AddComponent<RectTransform>()->Stretch();
      label->AddComponent<Text>("ABC", 30)->color = {0, 0, 1, 1};
    });
  }
};

TEST_F(UiRotation, ChildrenHitTestsAndDrawingsTurnWithTheirParent) {
  Rect r;
  ASSERT_TRUE(tip->GetComponent<RectTransform>()->ScreenRect(r));
  EXPECT_NEAR(r.Center().x, 810, 0.01f);  // upright: the tip ends at the right end
  arrow->transform.localRotation = 90;    // counter-clockwise: the right end goes up
  ASSERT_TRUE(tip->GetComponent<RectTransform>()->ScreenRect(r));
  EXPECT_NEAR(r.Center().x, 640, 0.01f);
  EXPECT_NEAR(r.Center().y, 360 - 200 + 30, 0.01f);  // the tip's pivot is its right edge's middle

  // Hits follow the turned shapes: the upright bar's far end is empty now, the turned bar is not.
  struct Case {
    Vec2 at;
    const char* want;
  } cases[] = {{{800, 360}, ""}, {{640, 300}, "Arrow"}, {{640, 170}, "Tip"}, {{640, 100}, ""}};
  for (const Case& c : cases) {
    Graphic* g = UIEvents::Raycast(c.at);
    EXPECT_EQ(g ? g->name() : std::string(), c.want) << c.at.x << "," << c.at.y;
  }

  Capture();
  auto px = [](int x, int y) { return Renderer::ReadPixel(x, y); };
  EXPECT_GT(px(640, 290).r, 200);  // the bar, standing up
  EXPECT_LT(px(800, 360).r, 50);   // nothing where it lay
  EXPECT_GT(px(640, 170).g, 200);  // the tip above it
  // The text turned with it: its ink lies along the standing bar, within the bar's width.
  int ink = 0, stray = 0;
  for (int y = 300; y < 420; ++y)
    for (int x = 560; x < 720; ++x) {
      Pixel p = px(x, y);
      if (p.b > 150 && p.r < 100) (std::abs(x - 640) <= 22 ? ink : stray)++;
    }
  EXPECT_GT(ink, 50);
  EXPECT_EQ(stray, 0);
}

}  // namespace
