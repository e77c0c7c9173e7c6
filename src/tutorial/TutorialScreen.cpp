// The tutorial's screen: the customer's patience, the walk buttons, the arrows at the screen's
// edges, the hand-over button, the task line, the eight text pages and the skip button.
#include <string>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "restaurant/Look.h"
#include "restaurant/ShiftPieces.h"
#include "tutorial/TaskTextTutorial.h"
#include "tutorial/Totorial.h"
#include "tutorial/TotorialPage.h"
#include "tutorial/TotorialPlayer.h"
#include "tutorial/TutorialBuild.h"

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using namespace uikit;
using namespace look;
using namespace shiftpieces;

namespace tutorial {
namespace {

// Screen layout of the tutorial, in reference pixels (1280 x 720). A page's place, size and text
// size come from the scene's values; these are the defaults and the card's inner layout.
constexpr int kCanvasOrder = 20;  // over the shift's screen, under the wallet
constexpr Vec2 kScreen{1280, 720};
constexpr Vec2 kPagePos{0, -120};
constexpr Vec2 kPageSize{660, 230};
constexpr float kPageText = 28;
constexpr float kPagePointerLength = 78;
// The chef's face in the card's top-right corner, where a Persian reader starts.
constexpr Vec2 kChefPos{-22, 22};
constexpr Vec2 kChefSize{104, 104};
constexpr Vec2 kChefFaceSize{84, 84};
constexpr Vec2 kPageIconPos{-40, -24};  // from the bottom-right corner
constexpr Vec2 kPageIconSize{70, 70};
// The text fills the card but for the chef's column and the OK row.
constexpr Vec2 kPageTextPos{24, 14};
constexpr Vec2 kPageTextInset{160, 90};
constexpr float kPageLineSpacing = 0.74f;
constexpr Vec2 kOkPos{28, -14};  // from the bottom-left corner
constexpr Vec2 kOkSize{170, 60};
constexpr int kOkText = 30;
constexpr Vec2 kHandPos{36, 0};  // right of the OK button
constexpr Vec2 kHandSize{60, 60};
// Arrows at the screen's edges pointing where the cook should walk.
constexpr float kEdgeArrowInset = 70;
constexpr float kEdgeArrowLength = 96;
// The task line in the top-right corner: an arrow at its left, the task beside it.
constexpr Vec2 kTaskPos{-24, 40};
constexpr Vec2 kTaskSize{420, 78};
constexpr float kTaskAlpha = 0.88f;
constexpr Vec2 kTaskTextPos{30, 0};
constexpr Vec2 kTaskTextSize{330, 70};
constexpr int kTaskText = 32;
constexpr Vec2 kTaskArrowPos{44, 0};
constexpr Vec2 kTaskArrowSize{54, 54};
// The skip button along the bottom edge.
constexpr Vec2 kSkipPos{0, -14};
constexpr Vec2 kSkipSize{300, 54};
constexpr float kSkipAlpha = 0.8f;
constexpr Vec2 kSkipCaptionPos{22, 0};
constexpr Vec2 kSkipCaptionSize{230, 48};
constexpr int kSkipText = 26;
constexpr Vec2 kSkipIconPos{30, 0};
constexpr Vec2 kSkipIconSize{34, 34};

// A thick UI arrow in one of four directions ("left", "right", "up", "down"), pulsing in place.
GameObject* UiArrow(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, const std::string& dir,
                    float len) {
  GameObject* g = Node(parent, name, anchor, pos, {len, len});
  g->AddComponent<eng::Animator>("Animations/TutorialPulse");
  bool horizontal = dir == "left" || dir == "right";
  float sign = (dir == "right" || dir == "down") ? 1.0f : -1.0f;  // towards the tip, in screen axes
  float rot = dir == "up" ? 0 : dir == "down" ? 180 : dir == "left" ? 90 : -90;
  auto along = [&](float d) { return horizontal ? Vec2{d * sign, 0} : Vec2{0, d * sign}; };
  auto box = [&](float a, float b) { return horizontal ? Vec2{a, b} : Vec2{b, a}; };  // (length, thickness)
  Picture(Node(g, "RimShaft", {0.5f, 0.5f}, along(-len * 0.2f), box(len * 0.62f, len * 0.36f)), "shape:roundrect",
          Color::White(), false);
  GameObject* rimHead = Node(g, "RimHead", {0.5f, 0.5f}, along(len * 0.2f), {len * 0.66f, len * 0.56f});
  Picture(rimHead, "shape:triangle", Color::White(), false);
  rimHead->transform.localRotation = rot;
  Picture(Node(g, "Shaft", {0.5f, 0.5f}, along(-len * 0.2f), box(len * 0.54f, len * 0.24f)), "shape:roundrect",
          kPointer, false);
  GameObject* head = Node(g, "Head", {0.5f, 0.5f}, along(len * 0.22f), {len * 0.52f, len * 0.42f});
  Picture(head, "shape:triangle", kPointer, false);
  head->transform.localRotation = rot;
  return g;
}

// One text page: a card with the chef's face, the typed text and an OK button with a pointing
// hand, and optionally an arrow from the card's edge towards what the page talks about.
TotorialPage* BuildPage(GameObject* canvas, const TutorialBuild& v, int n, eng::AudioClip* click,
                        const std::string& chefFace, float timePerLetter) {
  std::string key = "pages/page" + std::to_string(n) + "/";
  Vec2 pos = v.V(key + "position", kPagePos);
  Vec2 size = v.V(key + "size", kPageSize);
  GameObject* root = Node(canvas, "Page" + std::to_string(n), {0.5f, 0.5f}, pos, size);
  root->AddComponent<eng::CanvasGroup>();  // the show and hide clips fade the whole page
  auto* page = root->AddComponent<TotorialPage>();
  page->an = root->AddComponent<eng::Animator>("Animations/TotorialPage");
  page->audio = root->AddComponent<eng::AudioSource>();
  page->audio->clip = click;
  page->TimeLeftForText = v.F(key + "TimeLeftForText", timePerLetter);

  std::string pointer = v.S(key + "pointer", "");
  if (!pointer.empty()) {
    Vec2 at = v.V(key + "pointerAt", {0, 0});  // relative to the card's centre
    UiArrow(root, "Pointer", {0.5f, 0.5f}, at, pointer, kPagePointerLength);
  }

  GameObject* inner = Card(root, "Card", size, kPaper, kPaperEdge);

  // The chef on the right, where a Persian reader starts.
  GameObject* face = Node(inner, "Chef", {1, 0}, kChefPos, kChefSize);
  Picture(face, "shape:circle", Rgb(255, 226, 160), false);
  Picture(Node(face, "Face", {0.5f, 0.5f}, {0, 0}, kChefFaceSize), chefFace, Color::White(), false);
  std::string icon = v.S(key + "icon", "");
  if (!icon.empty()) Picture(Node(inner, "Icon", {1, 1}, kPageIconPos, kPageIconSize), icon, Color::White(), false);

  // Right-aligned lines, typed from the right as a Persian reader reads; the OK row sits below.
  auto* txt = Label(inner, "Text", "", int(v.F(key + "fontSize", kPageText)), {0, 0}, kPageTextPos,
                    size - kPageTextInset, kTitle, false);
  txt->alignment = eng::Text::HAlign::Right;
  txt->verticalAlignment = eng::Text::VAlign::Top;
  txt->lineSpacing = kPageLineSpacing;
  page->txt = txt;

  eng::Button* ok =
      Button(inner, "Ok", {0, 1}, kOkPos, kOkSize, kGo, Persian("باشه"), kOkText, [page] { page->DeActive(); });
  // Right of the button, pointing left at it, its fingertip at the button's edge.
  GameObject* hand = Node(ok->gameObject(), "Hand", {1, 0.5f}, kHandPos, kHandSize);
  Picture(hand, "emoji:👈", Color::White(), false);
  hand->AddComponent<eng::Animator>("Animations/TutorialPulse");
  page->obj_Ok = ok->gameObject();
  ok->gameObject()->SetActive(false);
  root->SetActive(false);
  return page;
}

}  // namespace

void BuildCanvas(TutorialBuild& b) {
  GameObject* canvas = GameObject::Create("Canvas", b.root);
  canvas->AddComponent<eng::Canvas>()->sortOrder = kCanvasOrder;
  canvas->AddComponent<eng::RectTransform>()->Stretch();
  b.canvas = canvas;
}

// Where the shift shows it; the tutorial customer waits for ever.
void BuildPatience(TutorialBuild& b) {
  PatienceBox patience = Patience(b.canvas, b.guestFace);
  b.tut->objPatience = patience.root;
  b.tut->anPatience = patience.root->AddComponent<eng::Animator>("Animations/Patience");
  patience.root->SetActive(false);
}

// Shown while the cook may walk.
void BuildWalkButtons(TutorialBuild& b) {
  TotorialPlayer* tp = b.player;
  GameObject* walk = Node(b.canvas, "ArrowPlayer", {0.5f, 0.5f}, {0, 0}, kScreen);
  walk->GetComponent<eng::RectTransform>()->Stretch();
  WalkButtons(
      walk, [tp] { tp->GotoLeft(); }, [tp] { tp->DonotMoveLeft(); }, [tp] { tp->GoToRight(); },
      [tp] { tp->DonotMoveRight(); });
  b.tut->ArrowPlayer = walk;
}

void BuildEdgeArrows(TutorialBuild& b) {
  b.tut->rightArrow = UiArrow(b.canvas, "RightArrow", {1, 0.5f}, {-kEdgeArrowInset, 0}, "right", kEdgeArrowLength);
  b.tut->leftArrow = UiArrow(b.canvas, "LeftArrow", {0, 0.5f}, {kEdgeArrowInset, 0}, "left", kEdgeArrowLength);
}

// Where the shift's deliver button is.
void BuildGiveButton(TutorialBuild& b) {
  TotorialPlayer* tp = b.player;
  eng::Button* give = DeliverButton(b.canvas, "Give", [tp] { tp->DeliveryOfOrder(); });
  b.tut->ButtonOfGive = give;
  b.tut->GiveButton = give->gameObject();
}

// The task line with its arrow towards the kitchen.
void BuildTaskLine(TutorialBuild& b) {
  const Vec2 size = b.V("taskLine/size", kTaskSize);
  GameObject* task = Node(b.canvas, "TaskText", {1, 0}, b.V("taskLine/position", kTaskPos), size);
  auto* ttt = task->AddComponent<TaskTextTutorial>();
  ttt->an = task->AddComponent<eng::Animator>("Animations/TaskTextTutorial");
  ttt->taskText = b.Strings("taskText", 4);
  ttt->timeText = b.F("taskLine/timeText", 0.8f);
  GameObject* box = Node(task, "Box", {0.5f, 0.5f}, {0, 0}, size);
  box->GetComponent<eng::RectTransform>()->Stretch();
  Picture(box, "shape:roundrect", Smoked(kTaskAlpha), false);
  ttt->txt = Label(box, "Text", "", kTaskText, {0.5f, 0.5f}, kTaskTextPos, kTaskTextSize, Rgb(255, 226, 120), true);
  ttt->objTasktext = box;
  GameObject* taskArrow = Node(task, "Arrow", {0, 0.5f}, kTaskArrowPos, kTaskArrowSize);
  Picture(taskArrow, "emoji:👇", Color::White(), false);
  taskArrow->AddComponent<eng::Animator>("Animations/TutorialPulse");
  ttt->objArrow = taskArrow;
  b.tut->taskTextTutorial = ttt;
}

void BuildPages(TutorialBuild& b) {
  Totorial* tut = b.tut;
  const float perLetter = b.F("TimeLeftForText", 0.04f);
  TotorialPage** pages[] = {&tut->page1, &tut->page2, &tut->page3, &tut->page4,
                            &tut->page5, &tut->page6, &tut->page7, &tut->page8};
  for (int i = 0; i < 8; ++i) *pages[i] = BuildPage(b.canvas, b, i + 1, b.clickClip, b.chefFace, perLetter);
}

// Leaving the walk-through at any step: low in the middle, below the cook, where no page goes.
void BuildSkip(TutorialBuild& b) {
  Totorial* tut = b.tut;
  eng::Button* skip =
      Button(b.canvas, "Skip", {0.5f, 1}, kSkipPos, kSkipSize, Smoked(kSkipAlpha), "", 0, [tut] { tut->StartGame(); });
  Label(skip->gameObject(), "Caption", Persian("رد شدن از آموزش"), kSkipText, {0.5f, 0.5f}, kSkipCaptionPos,
        kSkipCaptionSize, Color::White(), true);
  Picture(Node(skip->gameObject(), "Icon", {0, 0.5f}, kSkipIconPos, kSkipIconSize), "emoji:⏭️", Color::White(),
          false);
}

}  // namespace tutorial
