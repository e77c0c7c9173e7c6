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

// A thick UI arrow in one of four directions ("left", "right", "up", "down"), pulsing in place.
GameObject* UiArrow(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, const std::string& dir, float len) {
  GameObject* g = Node(parent, name, anchor, pos, {len, len});
  g->AddComponent<eng::Animator>("Animations/TutorialPulse");
  bool horizontal = dir == "left" || dir == "right";
  float sign = (dir == "right" || dir == "down") ? 1.0f : -1.0f;  // towards the tip, in screen axes
  float rot = dir == "up" ? 0 : dir == "down" ? 180 : dir == "left" ? 90 : -90;
  auto along = [&](float d) { return horizontal ? Vec2{d * sign, 0} : Vec2{0, d * sign}; };
  auto box = [&](float a, float b) { return horizontal ? Vec2{a, b} : Vec2{b, a}; };  // (length, thickness)
  Picture(Node(g, "RimShaft", {0.5f, 0.5f}, along(-len * 0.2f), box(len * 0.62f, len * 0.36f)), "shape:roundrect", Color::White(), false);
  GameObject* rimHead = Node(g, "RimHead", {0.5f, 0.5f}, along(len * 0.2f), {len * 0.66f, len * 0.56f});
  Picture(rimHead, "shape:triangle", Color::White(), false);
  rimHead->transform.localRotation = rot;
  Picture(Node(g, "Shaft", {0.5f, 0.5f}, along(-len * 0.2f), box(len * 0.54f, len * 0.24f)), "shape:roundrect", kPointer, false);
  GameObject* head = Node(g, "Head", {0.5f, 0.5f}, along(len * 0.22f), {len * 0.52f, len * 0.42f});
  Picture(head, "shape:triangle", kPointer, false);
  head->transform.localRotation = rot;
  return g;
}

// One text page: a card with the chef's face, the typed text and an OK button with a pointing
// hand, and optionally an arrow from the card's edge towards what the page talks about.
TotorialPage* BuildPage(GameObject* canvas, const TutorialBuild& v, int n, eng::AudioClip* click, const std::string& chefFace,
                        float timePerLetter) {
  std::string key = "pages/page" + std::to_string(n) + "/";
  Vec2 pos = v.V(key + "position", {0, -120});
  Vec2 size = v.V(key + "size", {660, 230});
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
    UiArrow(root, "Pointer", {0.5f, 0.5f}, at, pointer, 78);
  }

  GameObject* inner = Card(root, "Card", size, kPaper, kPaperEdge);

  // The chef on the right, where a Persian reader starts.
  GameObject* face = Node(inner, "Chef", {1, 0}, {-22, 22}, {104, 104});
  Picture(face, "shape:circle", Rgb(255, 226, 160), false);
  Picture(Node(face, "Face", {0.5f, 0.5f}, {0, 0}, {84, 84}), chefFace, Color::White(), false);
  std::string icon = v.S(key + "icon", "");
  if (!icon.empty()) Picture(Node(inner, "Icon", {1, 1}, {-40, -24}, {70, 70}), icon, Color::White(), false);

  // Right-aligned lines, typed from the right as a Persian reader reads; the OK row sits below.
  auto* txt = Label(inner, "Text", "", int(v.F(key + "fontSize", 28)), {0, 0}, {24, 14}, {size.x - 160, size.y - 90},
                    kTitle, false);
  txt->alignment = eng::Text::HAlign::Right;
  txt->verticalAlignment = eng::Text::VAlign::Top;
  txt->lineSpacing = 0.74f;
  page->txt = txt;

  eng::Button* ok = Button(inner, "Ok", {0, 1}, {28, -14}, {170, 60}, kGo, Persian("باشه"), 30, [page] { page->DeActive(); });
  // Right of the button, pointing left at it, its fingertip at the button's edge.
  GameObject* hand = Node(ok->gameObject(), "Hand", {1, 0.5f}, {36, 0}, {60, 60});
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
  canvas->AddComponent<eng::Canvas>()->sortOrder = 20;  // over the shift's screen, under the wallet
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
  GameObject* walk = Node(b.canvas, "ArrowPlayer", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  walk->GetComponent<eng::RectTransform>()->Stretch();
  WalkButtons(walk, [tp] { tp->GotoLeft(); }, [tp] { tp->DonotMoveLeft(); }, [tp] { tp->GoToRight(); },
              [tp] { tp->DonotMoveRight(); });
  b.tut->ArrowPlayer = walk;
}

void BuildEdgeArrows(TutorialBuild& b) {
  b.tut->rightArrow = UiArrow(b.canvas, "RightArrow", {1, 0.5f}, {-70, 0}, "right", 96);
  b.tut->leftArrow = UiArrow(b.canvas, "LeftArrow", {0, 0.5f}, {70, 0}, "left", 96);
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
  const Vec2 size = b.V("taskLine/size", {420, 78});
  GameObject* task = Node(b.canvas, "TaskText", {1, 0}, b.V("taskLine/position", {-24, 40}), size);
  auto* ttt = task->AddComponent<TaskTextTutorial>();
  ttt->an = task->AddComponent<eng::Animator>("Animations/TaskTextTutorial");
  ttt->taskText = b.Strings("taskText", 4);
  ttt->timeText = b.F("taskLine/timeText", 0.8f);
  GameObject* box = Node(task, "Box", {0.5f, 0.5f}, {0, 0}, size);
  box->GetComponent<eng::RectTransform>()->Stretch();
  Picture(box, "shape:roundrect", Smoked(0.88f), false);
  ttt->txt = Label(box, "Text", "", 32, {0.5f, 0.5f}, {30, 0}, {330, 70}, Rgb(255, 226, 120), true);
  ttt->objTasktext = box;
  GameObject* taskArrow = Node(task, "Arrow", {0, 0.5f}, {44, 0}, {54, 54});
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
  eng::Button* skip = Button(b.canvas, "Skip", {0.5f, 1}, {0, -14}, {300, 54}, Smoked(0.8f), "", 0, [tut] { tut->StartGame(); });
  Label(skip->gameObject(), "Caption", Persian("رد شدن از آموزش"), 26, {0.5f, 0.5f}, {22, 0}, {230, 48}, Color::White(), true);
  Picture(Node(skip->gameObject(), "Icon", {0, 0.5f}, {30, 0}, {34, 34}), "emoji:⏭️", Color::White(), false);
}

}  // namespace tutorial
