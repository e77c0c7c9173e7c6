// The vertical list: children stacked by their own heights, inactive ones left out, the stack
// placed by the alignment, and a fitting group growing with its content.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/VerticalLayout.h"
#include "support/EngineFixture.h"

using namespace eng;

// Builds a list of fixed size with three children of different heights, steps the engine so that
// the layout runs, and compares the children's screen rectangles with positions worked out by
// hand. One list goes through three set-ups in turn, so each block starts from the state the block
// before it left.
class VerticalLayoutTest : public testsupport::EngineTest {};

TEST_F(VerticalLayoutTest, StacksActiveChildrenByHeightAndAlignment) {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>()->Stretch();
  auto* list = GameObject::Create("List", canvas);
  list->AddComponent<RectTransform>()->Place({0, 0}, {100, 50}, {400, 300});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  group->paddingTop = 5;
  float heights[] = {40, 60, 80};
  std::vector<GameObject*> kids;
  for (float h : heights) {
    auto* k = GameObject::Create("Item", list);
    k->AddComponent<RectTransform>()->sizeDelta = {120, h};
    kids.push_back(k);
  }
  kids[1]->SetActive(false);  // left out, no gap
  Step();
  auto top = [](GameObject* g) {
    Rect r;
    g->GetComponent<RectTransform>()->ScreenRect(r);
    return r;
  };
  // The list's top at 50 plus the padding of 5 gives 55; the third child lands at 105, directly
  // after the first.
  EXPECT_FLOAT_EQ(top(kids[0]).y, 55);
  EXPECT_FLOAT_EQ(top(kids[2]).y, 55 + 40 + 10);
  EXPECT_FLOAT_EQ(top(kids[0]).x + top(kids[0]).w / 2, 300) << "centred";
  EXPECT_FLOAT_EQ(group->PreferredHeight(), 5 + 40 + 10 + 80);

  group->childAlignment = VerticalLayoutGroup::Alignment::MiddleCenter;
  kids[1]->SetActive(true);
  Step();
  // The 20 is two gaps between three active children. That makes 205, so 95 of the 300 is spare
  // and the first child starts at 50 + 5 + 47.5 = 102.5.
  float content = 5 + 40 + 60 + 80 + 20;
  EXPECT_FLOAT_EQ(top(kids[0]).y, 50 + 5 + (300 - content) / 2);
  EXPECT_FLOAT_EQ(top(kids[1]).y, top(kids[0]).y + 50);

  group->fitHeight = true;
  group->controlChildWidth = true;
  Step();
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->sizeDelta.y, content);
  EXPECT_FLOAT_EQ(top(kids[2]).w, 400);
}
