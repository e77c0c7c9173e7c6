/*
 * Draws the kitchen pieces and on-screen controls from simple shapes and emoji. World pieces
 * become children of the object passed in and, apart from fixed-size parts such as the tray board,
 * scale with `size`. Their drawing orders rise from station stands through cook, tray and customer
 * to the smoke, so a new piece needs a number that fits this sequence. The screen controls only
 * report presses through the callbacks they are given.
 */
#include "restaurant/ShiftPieces.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "restaurant/Look.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;

namespace shiftpieces {

namespace {
// Screen layout of the shared controls, in reference pixels.
// Patience: the customer's face in a white circle at the left end of a bar, under the clock.
constexpr Vec2 kPatiencePos{0, 122};  // centre, below the top edge
// Wide enough for the 88 pixel face circle and the 284 pixel bar back side by side, with 8 to
// spare.
constexpr Vec2 kPatienceSize{380, 90};
constexpr Vec2 kPatienceBarBackSize{284, 36};
// Smaller than its back by 14 by 12, which leaves a border of 7 at the ends and 6 above and below.
constexpr Vec2 kPatienceBarSize{270, 24};
constexpr float kPatienceBarBackAlpha = 0.85f;
constexpr Vec2 kHeadFrameSize{88, 88};
constexpr Vec2 kHeadSize{68, 68};
// Walk buttons in the bottom-left corner, held down to walk.
constexpr Vec2 kWalkButtonSize{130, 130};
constexpr Vec2 kWalkLeftPos{20, -20};
// 20 of margin, 130 of button and a gap of 20 put the second button at 170; change this along with
// the button size.
constexpr Vec2 kWalkRightPos{170, -20};
constexpr Vec2 kWalkArrowSize{84, 84};
constexpr float kWalkButtonAlpha = 0.7f;
// The deliver button in the bottom-right corner: a bell over its caption.
constexpr Vec2 kDeliverPos{-20, -20};
// The same height and corner margin as the walk buttons, so the controls line up across the bottom
// of the screen.
constexpr Vec2 kDeliverSize{170, 130};
constexpr Vec2 kDeliverIconPos{0, -14};
constexpr Vec2 kDeliverIconSize{64, 64};
constexpr Vec2 kDeliverCaptionPos{0, -22};  // from the button's bottom edge
constexpr Vec2 kDeliverCaptionSize{160, 36};
constexpr int kDeliverCaptionText = 26;
}  // namespace

void StationStand(GameObject* g, float size, Stand kind) {
  // Every measure is a share of `size`: for a food 2 units large the board is 2.1 wide and 0.4
  // tall, centred 0.84 below the station. It has order 2, and what stands on it has order 3.
  WorldShape(g, "Stand", {0, -size * 0.42f}, {size * 1.05f, size * 0.2f}, kWoodDark, 2, "shape:roundrect");
  switch (kind) {
    // The board drawn above is the whole stand.
    case Stand::Board: break;
    case Stand::Pot:
      WorldShape(g, "Pot", {0, -size * 0.2f}, {size * 0.95f, size * 0.45f}, kSteel, 3, "shape:roundrect");
      break;
    case Stand::Grill:
      // Five coals centred on the station. They are 0.18 of `size` apart and 0.14 wide, so a gap
      // of 0.04 shows between neighbours, and the row stays narrower than the board.
      for (int i = -2; i <= 2; ++i)
        WorldShape(g, "Coal", {i * size * 0.18f, -size * 0.3f}, {size * 0.14f, size * 0.14f}, kEmber, 3,
                   "shape:circle");
      break;
    case Stand::PlateStack:
      WorldShape(g, "Stack", {0, -size * 0.18f}, {size * 0.9f, size * 0.28f}, kChina, 3, "shape:roundrect");
      break;
  }
}

void CookFigure(GameObject* cook, const std::string& face, float size) {
  // Just above the figure's lower edge at -0.5 of `size`, and one order below the body so that the
  // feet cover it. Its width follows the figure while its height is fixed.
  WorldSprite(cook, "Shadow", "shape:circle", {0, -size * 0.47f}, {size * 0.7f, 0.25f}, 9, kShadow);
  WorldSprite(cook, "Body", face, {0, 0}, {size, size}, 10);
}

void TrayBoard(GameObject* tray) {
  // Orders 20 and 21 lie above the cook's 10 and below the customer's 25; the rim is slightly
  // wider and overlaps the board's lower part.
  WorldShape(tray, "Board", {0, -0.05f}, {3.5f, 0.3f}, kTrayWood, 20, "shape:roundrect");
  WorldShape(tray, "Rim", {0, -0.2f}, {3.7f, 0.12f}, kTrayRim, 21, "shape:roundrect");
}

GameObject* TraySmoke(GameObject* tray) {
  GameObject* smoke = GameObject::Create("Smoke", tray);
  smoke->transform.localPosition = {0, 0.6f};
  WorldSprite(smoke, "Cloud", "emoji:💨", {0, 0}, {2.2f, 1.6f}, 30);
  // The animator sits on the returned object, so a SmokeController must be on that object or have
  // it as `smoke` to receive the clip's events.
  smoke->AddComponent<eng::Animator>("Animations/Smoke");
  return smoke;
}

void CustomerFigure(GameObject* g, const std::string& face, float size) {
  WorldSprite(g, "Body", face, {0, 0}, {size, size}, 25);
  // The mark's place follows the figure's size, towards its upper right, but the mark itself is
  // always 0.7 units large.
  WorldSprite(g, "Anger", "emoji:💢", {size * 0.35f, size * 0.45f}, {0.7f, 0.7f}, 26)->SetActive(false);
}

PatienceBox Patience(GameObject* parent, const std::string& face) {
  PatienceBox p{};
  p.root = Node(parent, "Patience", {0.5f, 0}, kPatiencePos, kPatienceSize);
  GameObject* barBack = Node(p.root, "BarBack", {1, 0.5f}, {0, 0}, kPatienceBarBackSize);
  Picture(barBack, "shape:roundrect", Smoked(kPatienceBarBackAlpha), false);
  // A child of the back, so it moves with it; the returned image lets the caller show the patience
  // left.
  p.bar = Picture(Node(barBack, "Bar", {0.5f, 0.5f}, {0, 0}, kPatienceBarSize), "shape:rect", kPatienceBar, false);
  GameObject* headFrame = Node(p.root, "HeadFrame", {0, 0.5f}, {0, 0}, kHeadFrameSize);
  p.headFrame = Picture(headFrame, "shape:circle", Color::White(), false);
  p.head = Node(headFrame, "Head", {0.5f, 0.5f}, {0, 0}, kHeadSize);
  p.headPicture = Picture(p.head, face, Color::White(), false);
  return p;
}

void WalkButtons(GameObject* parent, std::function<void()> leftDown, std::function<void()> leftUp,
                 std::function<void()> rightDown, std::function<void()> rightUp) {
  // Captures by reference, which is fine because it runs only within this call. The callbacks are
  // moved into the button's listeners and so outlive it.
  auto hold = [&](const std::string& n, Vec2 pos, const std::string& glyph, std::function<void()> press,
                  std::function<void()> release) {
    // No click handler: a walk lasts from press to release, and a click would come only once at
    // the end.
    eng::Button* b = Button(parent, n, {0, 1}, pos, kWalkButtonSize, Smoked(kWalkButtonAlpha), "", 0, nullptr);
    Picture(Node(b->gameObject(), "Arrow", {0.5f, 0.5f}, {0, 0}, kWalkArrowSize), glyph, Color::White(), false);
    b->onPressed.AddListener(std::move(press));
    b->onReleased.AddListener(std::move(release));
  };
  hold("WalkLeft", kWalkLeftPos, "emoji:⬅️", std::move(leftDown), std::move(leftUp));
  hold("WalkRight", kWalkRightPos, "emoji:➡️", std::move(rightDown), std::move(rightUp));
}

eng::Button* DeliverButton(GameObject* parent, const std::string& name, std::function<void()> onClick) {
  eng::Button* b = Button(parent, name, {1, 1}, kDeliverPos, kDeliverSize, kGo, "", 0, std::move(onClick));
  // The icon sits a little above the centre to make room for the caption, since y grows downwards
  // here.
  Picture(Node(b->gameObject(), "Icon", {0.5f, 0.5f}, kDeliverIconPos, kDeliverIconSize), "emoji:🛎️",
          Color::White(), false);
  Label(b->gameObject(), "Caption", Persian("تحویل"), kDeliverCaptionText, {0.5f, 1}, kDeliverCaptionPos,
        kDeliverCaptionSize, Color::White(), true);
  return b;
}

}  // namespace shiftpieces
