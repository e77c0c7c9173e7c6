// The scroll view: what lies outside its mask is neither drawn nor pressed, and a drag moves its
// list between the top and the bottom.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "support/RenderFixture.h"

namespace {

using namespace eng;

class ScrollView : public testsupport::RenderTest {
 protected:
  // A 400x200 view at (100, 100) over a list of five 100 px rows (a gap of 0), the first red.
  void Build() {
    LoadScene([this](Scene&) {
      auto* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<RectTransform>()->Stretch();
      canvas->AddComponent<Canvas>();
      view = GameObject::Create("View", canvas);
      view->AddComponent<RectTransform>()->Place({0, 0}, {100, 100}, {400, 200});
      view->AddComponent<Image>()->color = Color::Clear();
      view->AddComponent<RectMask2D>();
      scroll = view->AddComponent<ScrollRect>();
      auto* list = GameObject::Create("List", view);
      list->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {400, 500});
      scroll->content = list;
      for (int i = 0; i < 5; ++i) {
        auto* row = GameObject::Create("Row" + std::to_string(i), list);
        row->AddComponent<RectTransform>()->Place({0, 0}, {0, i * 100.f}, {400, 100});
        row->AddComponent<Image>()->color = i == 0 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
        row->AddComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
      }
    });
    Step();
  }
  GameObject* view = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollView, OnlyWhatIsInsideTheMaskIsDrawnOrPressed) {
  Build();
  Capture();
  EXPECT_EQ(Renderer::ReadPixel(300, 150).r, 255) << "the first row shows";
  EXPECT_EQ(Renderer::ReadPixel(300, 250).b, 255) << "the second too";
  Pixel below = Renderer::ReadPixel(300, 350);  // the fourth row, outside the view
  EXPECT_FALSE(below.b == 255 && below.r == 0) << "a row below the mask is not drawn";
  Tap(300, 350);
  EXPECT_TRUE(clicked.empty()) << "nor pressed";
  Tap(300, 250);
  EXPECT_EQ(clicked, std::vector<int>{1});

  // Half a row into the view: drawn only up to the mask's edge.
  scroll->SetOffset(150);
  Capture();
  EXPECT_EQ(Renderer::ReadPixel(300, 102).b, 255);
  Pixel above = Renderer::ReadPixel(300, 98);
  EXPECT_FALSE(above.b == 255 && above.r == 0) << "the row cut at the top edge";
}

TEST_F(ScrollView, ADragMovesTheListWithinItsEnds) {
  Build();
  EXPECT_FLOAT_EQ(scroll->Range(), 300);
  // A finger moving up by 120 shows rows further down; a press that became a drag clicks nothing.
  Press(300, 250);
  Move(300, 200);
  Move(300, 130);
  Release(300, 130);
  EXPECT_FLOAT_EQ(scroll->Offset(), 120);
  EXPECT_TRUE(clicked.empty());
  // Past the bottom it stops at the last row; past the top at the first.
  scroll->SetOffset(1000);
  EXPECT_FLOAT_EQ(scroll->Offset(), 300);
  Tap(300, 250);
  EXPECT_EQ(clicked, std::vector<int>{4});
  scroll->SetOffset(-50);
  EXPECT_FLOAT_EQ(scroll->Offset(), 0);
}

}  // namespace
