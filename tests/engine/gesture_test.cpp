// Finger gestures: drags from the mouse, from touches and from scripts reach listeners alike.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/Automation.h"
#include "engine/AutomationInput.h"
#include "engine/Canvas.h"
#include "engine/Gestures.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

// What a listener heard, one entry a finger update.
struct Heard {
  long long id;
  Vec2 delta;
  bool down, up, overUI, primary;
};

class GestureTest : public testsupport::RenderTest {
 protected:
  std::vector<Heard> heard;
  int downs = 0, ups = 0;
  Connection onUpdate, onDown, onUp;

  void SetUp() override {
    RenderTest::SetUp();
    onUpdate = Gestures::onFingerUpdate.Connect([this](const FingerUpdate& u) {
      heard.push_back({u.finger.id, u.finger.ScaledDelta(), u.finger.down, u.finger.up, u.startedOverUI, u.primary});
    });
    onDown = Gestures::onFingerDown.Connect([this](const FingerUpdate&) { ++downs; });
    onUp = Gestures::onFingerUp.Connect([this](const FingerUpdate&) { ++ups; });
  }
  void TearDown() override {
    Automation::SetHooks({});
    RenderTest::TearDown();
  }

  Vec2 Total(long long id) const {
    Vec2 t;
    for (const Heard& h : heard)
      if (h.id == id) t = t + h.delta;
    return t;
  }

  // A canvas with one button-sized image at the top left (x 0..200, y 0..100).
  void BuildControl() {
    LoadScene([](Scene&) {
      auto* cv = GameObject::Create("Canvas");
      cv->AddComponent<Canvas>();
      auto* b = GameObject::Create("Shot", cv);
      b->AddComponent<RectTransform>()->Place({0, 0}, {100, 50}, {200, 100});
      b->AddComponent<Image>();
    });
    Step();
  }
};

TEST_F(GestureTest, AScriptedDragAddsUpToTheWholeDragInSmallSteps) {
  BuildControl();
  Automation::SetHooks(PresentationAutomationHooks());
  Automation::LoadLines({"drag 400 300 700 150 1"});
  for (int i = 0; i < 60 && !Automation::Finished(); ++i) {
    Automation::Tick();
    Step();
  }
  Step();
  ASSERT_TRUE(Automation::Finished());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  ASSERT_GT(heard.size(), 20u);  // a second of frames, not one jump
  EXPECT_TRUE(heard.front().down);
  EXPECT_TRUE(heard.back().up);
  Vec2 total = Total(Finger::kMouse);
  EXPECT_NEAR(total.x, 300, 1e-3);
  EXPECT_NEAR(total.y, -150, 1e-3);
  // Steady: every middle step is a frame's share of the drag.
  for (size_t i = 2; i + 2 < heard.size(); ++i) {
    EXPECT_NEAR(heard[i].delta.x, 300.f / 30.f, 0.6f) << i;
    EXPECT_TRUE(heard[i].primary && !heard[i].overUI);
  }
  EXPECT_EQ(Input::Fingers().size(), 0u);
}

// The same hand movement as a mouse and as a touch: the same updates, frame by frame.
TEST_F(GestureTest, MouseAndTouchGiveTheSameUpdates) {
  BuildControl();
  const Vec2 path[] = {{500, 400}, {520, 390}, {560, 370}, {560, 370}, {610, 360}};
  auto play = [&](bool touch) {
    heard.clear();
    for (size_t i = 0; i < std::size(path); ++i) {
      PointerPhase ph = i == 0 ? PointerPhase::Down : PointerPhase::Move;
      touch ? Input::InjectFinger(ph, 7, path[i].x, path[i].y) : Input::InjectPointer(ph, path[i].x, path[i].y);
      Step();
    }
    touch ? Input::InjectFinger(PointerPhase::Up, 7, 640, 350) : Input::InjectPointer(PointerPhase::Up, 640, 350);
    Step();
    Step();
    return heard;
  };
  std::vector<Heard> mouse = play(false), touch = play(true);
  ASSERT_EQ(mouse.size(), std::size(path) + 1);
  ASSERT_EQ(touch.size(), mouse.size());
  for (size_t i = 0; i < mouse.size(); ++i) {
    EXPECT_EQ(mouse[i].id, Finger::kMouse);
    EXPECT_EQ(touch[i].id, 7);
    EXPECT_EQ(touch[i].delta, mouse[i].delta) << i;
    EXPECT_EQ(touch[i].down, mouse[i].down) << i;
    EXPECT_EQ(touch[i].up, mouse[i].up) << i;
  }
  EXPECT_EQ(Total(7), (Vec2{140, -50}));
}

// A device's touch comes from SDL twice: as a finger, and as mouse events SDL makes from it for
// the pointer. The pointer follows; the drag is counted once.
TEST_F(GestureTest, ATouchFromSdlIsOneFingerAndStillMovesThePointer) {
  BuildControl();
  auto send = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 42;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
    SDL_Event m{};
    bool press = type != SDL_FINGERMOTION;
    if (press) {
      m.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      m.button.which = SDL_TOUCH_MOUSEID;
      m.button.button = SDL_BUTTON_LEFT;
      m.button.x = int(x * 1280);
      m.button.y = int(y * 720);
    } else {
      m.type = SDL_MOUSEMOTION;
      m.motion.which = SDL_TOUCH_MOUSEID;
      m.motion.x = int(x * 1280);
      m.motion.y = int(y * 720);
    }
    SDL_PushEvent(&m);
  };
  send(SDL_FINGERDOWN, 0.5f, 0.5f);
  Step();
  ASSERT_EQ(Input::Fingers().size(), 1u);
  EXPECT_EQ(Input::Fingers()[0].id, 42);
  EXPECT_TRUE(Input::GetPointerDown());
  send(SDL_FINGERMOTION, 0.75f, 0.5f);
  Step();
  EXPECT_EQ(Input::Fingers().size(), 1u);
  EXPECT_NEAR(Input::PointerPosition().x, 960, 1);
  send(SDL_FINGERUP, 0.75f, 0.5f);
  Step();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_NEAR(Total(42).x, 320, 1);
  EXPECT_EQ(Total(Finger::kMouse), (Vec2{}));
}

TEST_F(GestureTest, OnlyThePrimaryFingerOffTheControlsDrags) {
  BuildControl();
  // First finger lands on the control: marked, and it drags nothing.
  Input::InjectFinger(PointerPhase::Down, 1, 100, 50);
  Step();
  Input::InjectFinger(PointerPhase::Move, 1, 300, 200);
  Step();
  EXPECT_TRUE(heard.back().overUI);  // still marked once it has left the control
  EXPECT_EQ(Gestures::OneFingerDelta(), (Vec2{}));
  // A second finger is not the primary one while the first stays.
  Input::InjectFinger(PointerPhase::Down, 2, 600, 400);
  Step();
  Input::InjectFinger(PointerPhase::Move, 2, 650, 400);
  Step();
  EXPECT_FALSE(heard.back().primary);
  EXPECT_EQ(Gestures::OneFingerDelta(), (Vec2{}));
  // Once the first lifts, the second leads.
  Input::InjectFinger(PointerPhase::Up, 1, 300, 200);
  Step();
  Step();
  Input::InjectFinger(PointerPhase::Move, 2, 690, 410);
  Step();
  EXPECT_TRUE(heard.back().primary);
  EXPECT_EQ(Gestures::OneFingerDelta(), (Vec2{40, 10}));
}

// A down and an up of one finger in the same poll still make two frames, as with the pointer.
TEST_F(GestureTest, AQuickTouchStillHasADownFrameAndAnUpFrame) {
  BuildControl();
  Input::InjectFinger(PointerPhase::Down, 3, 500, 500);
  Input::InjectFinger(PointerPhase::Up, 3, 520, 500);
  Step();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  Step();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(Total(3), (Vec2{20, 0}));
}

}  // namespace
