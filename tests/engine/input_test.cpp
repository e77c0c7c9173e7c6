// Pointer and keys through the real input queue, and UI dispatch against world dispatch.
#include <gtest/gtest.h>

#include "engine/Automation.h"
#include "engine/AutomationInput.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/PointerEvents.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

// Scene code's own world dispatch, as the shift's camera does it: UI first, then colliders.
class WorldTapper : public Component {
 public:
  // Goes up only for a press that passes the UI check and lands on a collider, while presses
  // counts every pointer-down frame; the gap between the two is what the UI took or what met
  // nothing.
  int hits = 0;
  int presses = 0;
  void Update() override {
    if (!Input::GetPointerDown()) return;
    ++presses;
    if (Input::IsPointerOverUI()) return;
    // The pointer is in screen pixels and colliders are in world units, so the point goes through
    // the main camera first. A scene with a WorldTapper needs a Camera in it.
    if (Physics2D::OverlapPoint(Camera::Main()->ScreenToWorld(Input::PointerPosition()))) ++hits;
  }
};

// Tells a tap from a hold when the pointer comes up.
class HoldReader : public Component {
 public:
  // The limit itself counts as a hold: exactly 0.5 s raises holds, anything shorter raises taps.
  static constexpr float kHold = 0.5f;
  int taps = 0, holds = 0;
  float lastHold = 0;
  void Update() override {
    if (!Input::GetPointerUp()) return;
    // Read on the up frame itself, because one frame later HoldTime is back to 0.
    lastHold = Input::HoldTime();
    (lastHold >= kHold ? holds : taps)++;
  }
};

class PointerTest : public testsupport::RenderTest {
 protected:
  // Both pointers belong to the scene last built by BuildButtonOverCollider and are set anew by
  // each build. The clicks count is not reset by a build.
  Button* button = nullptr;
  WorldTapper* tapper = nullptr;
  int clicks = 0;

  // A world box filling the screen's centre, with a button over its right half.
  void BuildButtonOverCollider() {
    LoadScene([this](Scene&) {
      GameObject::Create("Camera")->AddComponent<Camera>();
      auto* box = GameObject::Create("Counter");
      box->AddComponent<SpriteRenderer>(Sprite("shape:rect"))->size = {10, 6};
      box->AddComponent<BoxCollider2D>();
      tapper = box->AddComponent<WorldTapper>();
      auto* cv = GameObject::Create("Canvas");
      cv->AddComponent<Canvas>();
      auto* b = GameObject::Create("Start", cv);
      // Spans x 700 to 900, so at height 350 a tap at x 800 is on the button and one at x 400
      // meets only the box behind it.
      b->AddComponent<RectTransform>()->Place({0, 0}, {700, 300}, {200, 100});
      b->AddComponent<Image>();
      button = b->AddComponent<Button>();
      button->onClick.AddListener([this] { ++clicks; });
      auto* label = GameObject::Create("Label", b);
      label->AddComponent<RectTransform>()->Stretch();
      label->AddComponent<Text>("ﻉﻭﺮﺷ", 30);  // labels do not catch presses themselves
    });
    // One frame runs before any input, so the components have started by the time a test presses.
    Step();
  }
};

TEST_F(PointerTest, TapOnAButtonOverAColliderReachesOnlyTheButton) {
  BuildButtonOverCollider();
  Tap(800, 350);  // on the button, which sits over the counter
  EXPECT_EQ(clicks, 1);
  // Shows that the press did reach the world component, which then stood back for the UI; hits
  // alone would also be 0 if no press had come at all.
  EXPECT_EQ(tapper->presses, 1);
  EXPECT_EQ(tapper->hits, 0);
  Tap(400, 350);  // on the counter only
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tapper->hits, 1);
  Tap(50, 50);  // on nothing
  EXPECT_EQ(tapper->hits, 1);
  EXPECT_EQ(tapper->presses, 3);
}

TEST_F(PointerTest, ClickNeedsTheReleaseOverTheSameButton) {
  BuildButtonOverCollider();
  int pressed = 0, released = 0;
  button->onPressed.AddListener([&] { ++pressed; });
  button->onReleased.AddListener([&] { ++released; });
  // Press leaves the pointer down, so the pressed state and the shrunken image can be read before
  // the release.
  Press(800, 350);
  EXPECT_TRUE(button->IsPressed());
  Rect r;
  ASSERT_TRUE(button->gameObject()->GetComponent<Image>()->ScreenRect(r));
  EXPECT_LT(r.w, 200);  // pressed feedback shrinks it
  Release(300, 600);    // slid off before letting go
  EXPECT_EQ(pressed, 1);
  // onReleased pairs with onPressed wherever the pointer comes up; only onClick depends on the
  // place of the release.
  EXPECT_EQ(released, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerTest, ButtonsIgnorePressesWhenNotInteractableOrNotBlocking) {
  struct Case {
    const char* what;
    bool buttonInteractable, groupInteractable, groupBlocks;
    int clicks, worldHits;
  };
  // Being not interactable costs the click but still shields the world. Only blocksRaycasts =
  // false lets the press through, so that row alone has a world hit.
  const Case cases[] = {
      {"plain", true, true, true, 1, 0},
      {"button off: still covers the world", false, true, true, 0, 0},
      {"group not interactable", true, false, true, 0, 0},
      {"group lets rays through", true, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    BuildButtonOverCollider();
    button->interactable = c.buttonInteractable;
    // The group sits on the canvas, the button's parent, so its settings have to reach the button
    // from above.
    auto* group = button->gameObject()->parent()->AddComponent<CanvasGroup>();
    group->interactable = c.groupInteractable;
    group->blocksRaycasts = c.groupBlocks;
    // The fixture's count outlives the scene and must be zeroed for each case; tapper is new with
    // each build, so its hits already start at 0.
    clicks = 0;
    Tap(800, 350);
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_EQ(tapper->hits, c.worldHits) << c.what;
    // Each case gets a freshly started engine with no scenes registered. Until the next build sets
    // them again, button and tapper must not be used. This also runs after the last case, so the
    // test ends with an engine running.
    Engine::Shutdown();
    SceneManager::ClearRegistry();
    Engine::Init({.headless = true});
  }
}

TEST_F(PointerTest, HoldIsToldApartFromATap) {
  HoldReader* reader = nullptr;
  LoadScene([&](Scene&) { reader = GameObject::Create("Reader")->AddComponent<HoldReader>(); });
  Tap(100, 100);
  EXPECT_EQ(reader->taps, 1);
  // A tap goes down in one frame and up in the next, so it is held for exactly one headless step.
  EXPECT_NEAR(reader->lastHold, Engine::kHeadlessStep, 1e-4f);
  Press(100, 100);
  StepSeconds(0.6f);
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_GT(Input::HoldTime(), HoldReader::kHold);
  Release(100, 100);
  EXPECT_EQ(reader->holds, 1);
  EXPECT_EQ(reader->taps, 1);
  // The release comes in a frame after the 0.6 s of holding, and that frame's time counts too.
  EXPECT_GT(reader->lastHold, 0.6f);
  Step();
  EXPECT_EQ(Input::HoldTime(), 0);  // nothing held any more
}

TEST_F(PointerTest, PressAndReleaseArrivingTogetherStillMakeATap) {
  BuildButtonOverCollider();
  Input::InjectPointer(PointerPhase::Down, 800, 350);
  Input::InjectPointer(PointerPhase::Up, 800, 350);
  // Both events are queued, but a frame takes only one edge of the pointer: the down now, the up
  // in the next Step, and the click comes with the up.
  Step();
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_FALSE(Input::GetPointerUp());
  Step();
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DragReportsItsDeltaAndCancelsTheButtonUnderIt) {
  DragListener* drag = nullptr;
  // This clicks hides the fixture's; the scene here has its own button.
  int begins = 0, ends = 0, clicks = 0;
  Vec2 summed;
  LoadScene([&](Scene&) {
    auto* cv = GameObject::Create("Canvas");
    cv->AddComponent<Canvas>();
    auto* list = GameObject::Create("Credits", cv);
    list->AddComponent<RectTransform>()->Stretch();
    list->AddComponent<Image>()->color = {0, 0, 0, 0};  // invisible, still catches presses
    // The listener is on the parent of the button that gets the press, so the drag has to find its
    // way up from Entry to Credits.
    drag = list->AddComponent<DragListener>();
    auto* b = GameObject::Create("Entry", list);
    b->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 100});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  });
  drag->onBeginDrag.AddListener([&](const PointerEvent&) { ++begins; });
  drag->onDrag.AddListener([&](const PointerEvent& e) { summed += e.delta; });
  drag->onEndDrag.AddListener([&](const PointerEvent&) { ++ends; });
  Press(640, 360);
  Move(640, 355);  // within the threshold: still a press on the button
  EXPECT_EQ(begins, 0);
  Move(640, 330);
  EXPECT_EQ(begins, 1);
  // DragDelta is measured from the press point, so it includes the 5 pixels moved before the drag
  // began: 330 - 360 = -30.
  EXPECT_NEAR(Input::DragDelta().y, -30, 1e-4f);
  Move(650, 300);
  Release(650, 280);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(clicks, 0);  // the drag took the press away from the button
  // The deltas after the drag began add up to the movement since it began.
  EXPECT_NEAR(summed.x, 10, 1e-4f);
  // Counted from y 355, where the pointer stood before the move that began the drag: -25 to 330,
  // -30 to 300 and -20 with the release at 280 make -75. DragDelta, from the press at 360, gives
  // -80.
  EXPECT_NEAR(summed.y, -75, 1e-4f);
  EXPECT_NEAR(Input::DragDelta().y, -80, 1e-4f);
}

TEST_F(PointerTest, ToggleFlipsOnClickAndShowsItsCheck) {
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  GameObject* knob = nullptr;
  std::vector<bool> changes;
  LoadScene([&](Scene&) {
    auto* cv = GameObject::Create("Canvas");
    cv->AddComponent<Canvas>();
    auto* t = GameObject::Create("Music", cv);
    t->AddComponent<RectTransform>()->Place({0, 0}, {100, 100}, {60, 60});
    t->AddComponent<Image>();
    toggle = t->AddComponent<Toggle>();
    auto* c = GameObject::Create("Check", t);
    c->AddComponent<RectTransform>()->Stretch(10, 10, 10, 10);
    check = c->AddComponent<Image>();
    check->raycastTarget = false;
    knob = GameObject::Create("Knob", c);  // held by the check mark: shown with it
    knob->AddComponent<RectTransform>()->Stretch();
    knob->AddComponent<Image>();
    // The toggle shows its state in two ways: it enables or disables this image, and switches the
    // objects under it on or off. Knob has an image of its own, which disabling the check's image
    // alone would leave visible.
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
  });
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Step();
  EXPECT_FALSE(check->enabled());
  EXPECT_FALSE(knob->activeSelf());
  Tap(130, 130);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  EXPECT_TRUE(knob->activeSelf());
  Tap(130, 130);
  // One report for each tap, carrying the new value.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(check->enabled());
  EXPECT_FALSE(knob->activeSelf());
}

TEST_F(PointerTest, KeysByNameWithOneEdgeAFrame) {
  LoadScene([](Scene&) {});
  // Key names ignore case: sent as "X", read below as "x".
  Input::InjectKey("X", true);
  Step();
  EXPECT_TRUE(Input::GetKeyDown("x"));
  EXPECT_TRUE(Input::GetKey("x"));
  Step();
  EXPECT_FALSE(Input::GetKeyDown("x"));
  EXPECT_TRUE(Input::GetKey("x"));
  // A quick key press: down this frame, up the next; what came after it waits its turn.
  Input::InjectKey("escape", true);
  Input::InjectKey("escape", false);
  // Although x has no other edge in this frame, its up stays queued behind escape's up. So x still
  // reads as held after the first Step, and both keys come up in the second.
  Input::InjectKey("x", false);
  Step();
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::GetKey("x"));
  Step();
  EXPECT_TRUE(Input::GetKeyUp("escape"));
  EXPECT_TRUE(Input::GetKeyUp("x"));
  EXPECT_FALSE(Input::GetKey("escape"));
  EXPECT_FALSE(Input::GetKey("x"));
}

TEST_F(PointerTest, TypedTextLastsOneFrameAndScriptsTypeIt) {
  LoadScene([](Scene&) {});
  Input::InjectText("1");
  Input::InjectText("ب3");
  Step();
  EXPECT_EQ(Input::InputString(), "1ب3");  // all of a frame's text, in order
  EXPECT_FALSE(Input::GetKeyDown("1"));    // text is not a key press
  Step();
  EXPECT_EQ(Input::InputString(), "");
  // Text queued behind a second edge of a key waits with it.
  Input::InjectKey("x", true);
  // The down takes the first frame, so this up and the text behind it arrive together in the
  // second.
  Input::InjectKey("x", false);
  Input::InjectText("2");
  Step();
  EXPECT_EQ(Input::InputString(), "");
  Step();
  EXPECT_EQ(Input::InputString(), "2");
  Automation::SetHooks(PresentationAutomationHooks());
  // The first line types everything after the command, its inner space included; the second has
  // nothing to type and counts as an error.
  Automation::LoadLines({"type 2 3", "type"});
  std::string seen;
  // The frame limit ends the loop even if the script never finishes.
  for (int i = 0; i < 5 && !Automation::Finished(); ++i) {
    Automation::Tick();
    Step();
    // Gathered after every Step, since the text is gone one frame later.
    seen += Input::InputString();
  }
  EXPECT_EQ(seen, "2 3");
  EXPECT_EQ(Automation::ErrorCount(), 1);  // the bare "type"
  Automation::SetHooks({});
}

TEST_F(PointerTest, FocusEventsReachTheEngine) {
  LoadScene([](Scene&) {});
  std::vector<bool> seen;
  Connection focus = Engine::AddFocusListener([&](bool f) { seen.push_back(f); });
  Input::InjectFocus(false);
  Step();
  EXPECT_FALSE(Engine::IsFocused());
  Input::InjectFocus(true);
  Step();
  EXPECT_TRUE(Engine::IsFocused());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  // The listener writes to the local seen, so it is cut off before seen goes out of scope.
  focus.Disconnect();
}

}  // namespace

namespace {

TEST_F(PointerTest, AutomationTapsByPathThroughTheRealInputPath) {
  BuildButtonOverCollider();
  Automation::SetHooks(PresentationAutomationHooks());
  Automation::LoadLines({"tap Canvas/Start", "tap Counter", "key x"});
  bool sawX = false;
  for (int i = 0; i < 10 && !Automation::Finished(); ++i) {
    Automation::Tick();
    Step();
    // The down edge shows for a single frame, so it is remembered across the loop.
    sawX = sawX || Input::GetKeyDown("x");
  }
  EXPECT_EQ(clicks, 1);
  // The tap on Counter must also land clear of the button, or clicks would be 2 and hits 0.
  EXPECT_EQ(tapper->hits, 1);  // "Counter" has nothing on a canvas: found through its sprite
  EXPECT_TRUE(sawX);
  // The dump knows where drawn things are and what texts say.
  auto dump = Automation::Dump();
  // Stays false if the label is not in the dump at all, in which case the checks inside the loop
  // would never run.
  bool labelled = false;
  for (auto& o : dump["objects"])
    if (o["path"] == "Canvas/Start/Label") {
      labelled = o["text"] == "ﻉﻭﺮﺷ";
      // The label stretches over its parent, so it reports the button's left edge and width.
      EXPECT_EQ(o["rect"][0].get<float>(), 700);
      EXPECT_EQ(o["rect"][2].get<float>(), 200);
    }
  EXPECT_TRUE(labelled);
  Automation::SetHooks({});
}

}  // namespace
