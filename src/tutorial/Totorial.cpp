/*
 * Drives the tutorial as a chain of callbacks: each page receives the step to run when it is done,
 * and the steps between pages wait for the customer's walk, a station tap or the hand-over.
 * typeSelectItem is the shared step: a station tap sends the cook off and advances it, and
 * PickingUpItem reads it to learn what was just collected. Pages and picking alternate, with
 * permissionToMove and the tap colliders closed while a page explains and opened again by its
 * continuation. The last page, or a skip, ends in StartGame, which runs once and hands over to the
 * shift.
 */
#include "tutorial/Totorial.h"

#include <algorithm>
#include <cmath>

#include "core/MainManager.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"
#include "restaurant/Customer.h"
#include "restaurant/Market.h"
#include "restaurant/OrderList.h"
#include "restaurant/Player.h"
#include "restaurant/ShiftCamera.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/Stations.h"
#include "restaurant/TutorialLink.h"
#include "tutorial/TaskTextTutorial.h"
#include "tutorial/TotorialPage.h"
#include "tutorial/TotorialPlayer.h"

namespace {

// Unset references are skipped, and SetActive is called only on a real change, so repeating a call
// with the same value does nothing.
void Show(eng::GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

void Tap(eng::Collider2D* c, bool on) {
  if (c) c->SetEnabled(on);
}

// The sign of the x scale tells the facing: positive is right, negative is left, and zero counts
// as neither.
bool Faces(const Customer* c, bool right) {
  float sx = c->gameObject()->transform.localScale.x;
  return right ? sx > 0 : sx < 0;
}

}  // namespace

// The callbacks put into TutorialLink capture this object, so they must not outlive it; OnDestroy
// clears them.
void Totorial::Awake() {
  instance = this;
  TutorialLink& link = TutorialLink::Get();
  link.deActiveObjTray = [this] { DeActiveObjTray(); };
  link.cook = [this]() -> eng::GameObject* { return totorialPlayer ? totorialPlayer->gameObject() : nullptr; };
}

void Totorial::OnDestroy() {
  // Only the current instance clears the link. An older one destroyed after a newer has woken
  // would otherwise wipe the newer one's callbacks.
  if (instance == this) {
    instance = nullptr;
    TutorialLink::Get() = {};
  }
}

// ---- Start ------------------------------------------------------------------------------------

void Totorial::Start() {
  MainManager* mm = MainManager::Instance();
  // On a profile that has played it, nothing is set up and running_ stays false, so Update and the
  // station taps do nothing.
  if (!mm || mm->IsTutorialPlayed()) return;
  running_ = true;
  Market* m = Market::instance;

  // 1. The tutorial's stations take the place of the shift's three basic ones.
  Tap(colliderPlate, false);
  Tap(colliderRice, false);
  Tap(colliderRoastChicken, false);
  ActiveItems();
  if (m && m->itemManager) m->itemManager->DeActiveItemsAfterTutorial();
  if (camera) camera->SetAreaCamera();
  Show(shiftTray, false);  // the tutorial cook carries its own tray

  // 2. Every page closed, with no continuation held yet.
  for (TotorialPage* p : {page1, page2, page3, page4, page5, page6, page7, page8})
    if (p) p->RunFunction();

  // 3.
  Show(GiveButton, false);
  Show(objPatience, false);
  Show(ArrowPlayer, false);
  Show(rightArrow, false);
  Show(leftArrow, false);
  Show(downArrow, false);
  Show(objPlate, false);
  Show(objRice, false);
  Show(objRoastChicken, false);
  Show(smoke, false);
  if (ButtonOfGive) ButtonOfGive->interactable = false;
  if (customer) customer->gameObject()->SetActive(false);

  // 4.
  ShowPage(page1, 0, [this] { ShowPage(page2, 1, [this] { ActiveCustomer(); }); });
}

// Opens a page with texts[text] and passes it the step that follows; an index outside the list
// gives an empty text.
void Totorial::ShowPage(TotorialPage* page, int text, std::function<void()> then) {
  std::string s = text >= 0 && text < int(texts.size()) ? texts[text] : std::string();
  if (!page) {
    // A page missing from the scene must not stall the walk-through.
    eng::Log::Error("Totorial: page for text " + std::to_string(text) + " is missing");
    if (then) then();
    return;
  }
  page->Active(s, std::move(then));
}

// ---- Every frame ------------------------------------------------------------------------------

void Totorial::Update() {
  if (!running_ || ended_) return;
  if (eng::Input::GetKeyDown("x")) {
    StartGame();
    return;
  }
  if (!moveCustomer || !customer) return;
  t += eng::Time::deltaTime;
  // A walk lasts one second, with t as its progress: at t = 0.25 the customer is a quarter of the
  // way. The clamp makes a late frame, say t = 1.02, land exactly on the end point.
  float k = std::clamp(t, 0.0f, 1.0f);
  // activeCustomer gives the direction: true walks in from start to end, false walks back out.
  eng::Vec2 from = activeCustomer ? startPosCustomer : endPosCustomer;
  eng::Vec2 to = activeCustomer ? endPosCustomer : startPosCustomer;
  customer->gameObject()->SetPosition(eng::Vec2::Lerp(from, to, k));
  if (t >= 1) {
    // t is zeroed and the walk switched off before the arrival step runs, so the next walk begins
    // at its start point.
    t = 0;
    moveCustomer = false;
    if (activeCustomer)
      OnCustomerArrived();
    else
      OnCustomerLeft();
  }
}

// ---- The customer -----------------------------------------------------------------------------

void Totorial::ActiveCustomer() {
  if (!customer) return;
  // The customer is placed before being shown, so it does not appear where the scene left it.
  customer->gameObject()->SetPosition(startPosCustomer);
  customer->gameObject()->SetActive(true);
  activeCustomer = true;
  customer->WalkCustomer();
  moveCustomer = true;
  if (Faces(customer, false)) customer->ChangeDirection();
}

void Totorial::OnCustomerArrived() {
  customer->DonotWalkCustomer();
  if (finalOrders) {
    finalOrders->Active();
    finalOrders->MakeOrderList(order);
  }
  Show(objPatience, true);
  // The pages run from the outside in, with texts 2, 13, 3 and 4, and the innermost continuation
  // hands control to the player.
  ShowPage(page1, 2, [this] {
    ShowPage(page6, 13,
             [this] { ShowPage(page3, 3, [this] { ShowPage(page4, 4, [this] { DoActiveArrowPlayer(); }); }); });
  });
}

// The reverse of ActiveCustomer: clearing activeCustomer makes Update swap the two end points, and
// the customer is turned only if it still faces right.
void Totorial::DeActiveCustomer() {
  if (!customer) return;
  activeCustomer = false;
  moveCustomer = true;
  customer->WalkCustomer();
  if (Faces(customer, true)) customer->ChangeDirection();
}

void Totorial::OnCustomerLeft() {
  customer->DonotWalkCustomer();
  customer->gameObject()->SetActive(false);
  // Closing texts 9 to 12 run one after another, and finishing the last one starts the real shift.
  ShowPage(page1, 9, [this] {
    ShowPage(page7, 10, [this] { ShowPage(page8, 11, [this] { ShowPage(page1, 12, [this] { StartGame(); }); }); });
  });
}

// ---- Picking ----------------------------------------------------------------------------------

void Totorial::DoActiveArrowPlayer() {
  if (taskTextTutorial) taskTextTutorial->Avtive(0);
  Show(ArrowPlayer, true);
  // Only the plate opens here. Start switched all three colliders off, and rice and chicken open
  // in their own steps.
  Tap(colliderPlate, true);
  if (totorialPlayer) totorialPlayer->permissionToMove = true;
  SetPosDownArrow();
  IsCheckPosArrow();  // the arrows are right from the first frame the cook may move
}

void Totorial::SetPosDownArrow() {
  // The step's number is the index into targetDownArrow. Give has no station, and a list that is
  // too short leaves the arrow where it was.
  int i = int(typeSelectItem);
  if (!downArrow || typeSelectItem == TypeOfGame::Give || i >= int(targetDownArrow.size())) return;
  downArrow->SetPosition(targetDownArrow[i]);
}

void Totorial::GetTargetToPlayer() {
  if (!totorialPlayer) return;
  totorialPlayer->ChangeMoveSpeed();
  eng::GameObject* spot = nullptr;
  switch (typeSelectItem) {
    case TypeOfGame::plate: spot = trPlate; break;
    case TypeOfGame::rice: spot = trRice; break;
    case TypeOfGame::RoastChicken: spot = trRoastChicken; break;
    case TypeOfGame::Give: return;
  }
  if (spot) totorialPlayer->GetTarget(spot->position());
}

void Totorial::HideGuideArrows() {
  Show(rightArrow, false);
  Show(downArrow, false);
  // The left arrow goes too: a page must not sit under an arrow pointing off screen.
  Show(leftArrow, false);
}

// Called once the cook has reached a station. The tap already advanced typeSelectItem, so each
// case names the next item while showing the one just collected: after the plate tap the step is
// rice, and objPlate appears on the tray. The cook may not move again until the page's
// continuation allows it.
void Totorial::PickingUpItem() {
  if (totorialPlayer) totorialPlayer->permissionToMove = false;
  switch (typeSelectItem) {
    case TypeOfGame::rice:  // at the plate
      Show(objPlate, true);
      HideGuideArrows();
      Tap(colliderPlate, false);
      if (taskTextTutorial) taskTextTutorial->DeActive();
      ShowPage(page1, 5, [this] { PickingupRice(); });
      break;
    case TypeOfGame::RoastChicken:  // at the rice
      Show(objRice, true);
      if (taskTextTutorial) taskTextTutorial->DeActive();
      HideGuideArrows();
      Tap(colliderRoastChicken, false);
      Tap(colliderRice, false);
      ShowPage(page1, 6, [this] { PickingupRoastChicken(); });
      break;
    case TypeOfGame::Give:  // at the roast chicken
      if (taskTextTutorial) taskTextTutorial->DeActive();
      Show(objRoastChicken, true);
      HideGuideArrows();
      Tap(colliderRoastChicken, false);
      Show(ArrowPlayer, false);
      ShowPage(page1, 7, [this] { ShowGiveButton(); });
      break;
    // The step is still plate until the first valid tap, so nothing has been collected yet.
    case TypeOfGame::plate: break;
  }
}

void Totorial::PickingupRice() {
  // This is only a first setting: IsCheckPosArrow below decides from the camera's position which
  // arrows stay.
  Show(rightArrow, true);
  if (taskTextTutorial) taskTextTutorial->Avtive(1);
  SetPosDownArrow();
  if (totorialPlayer) totorialPlayer->permissionToMove = true;
  Tap(colliderRice, true);
  IsCheckPosArrow();
}

void Totorial::PickingupRoastChicken() {
  Show(rightArrow, true);
  if (taskTextTutorial) taskTextTutorial->Avtive(2);
  if (totorialPlayer) totorialPlayer->permissionToMove = true;
  SetPosDownArrow();
  Tap(colliderRoastChicken, true);
  IsCheckPosArrow();
}

// The button is visible while page5 explains it but stays dead, as Start left it, until the page's
// continuation makes it interactable.
void Totorial::ShowGiveButton() {
  ShowPage(page5, 8, [this] { ActiveGiveButtun(); });
  Show(GiveButton, true);
}

void Totorial::ActiveGiveButtun() {
  if (taskTextTutorial) taskTextTutorial->Avtive(3);
  if (ButtonOfGive) ButtonOfGive->interactable = true;
}

// ---- What the cook reports --------------------------------------------------------------------

eng::GameObject* Totorial::NextStation() const {
  switch (typeSelectItem) {
    case TypeOfGame::plate: return trPlate;
    case TypeOfGame::rice: return trRice;
    case TypeOfGame::RoastChicken: return trRoastChicken;
    case TypeOfGame::Give: return nullptr;
  }
  return nullptr;
}

// Compares the next station with the camera's horizontal view. With the camera at 2 and halfWidth
// 5 the view spans -3 to 7: a station at 0 shows the down arrow alone, one at -4 the left arrow
// alone, and one at 7 both the right and the down arrow.
void Totorial::IsCheckPosArrow() {
  if (typeSelectItem == TypeOfGame::Give) return;
  eng::GameObject* station = NextStation();
  float x = station ? station->position().x : 0;
  float c = camera ? camera->gameObject()->position().x : 0;
  float h = camera ? camera->halfWidth : 0;
  Show(rightArrow, x >= c + h);
  Show(leftArrow, x < c - h);
  Show(downArrow, !(x < c - h));
}

void Totorial::OnPlayerMove() {
  Market* m = Market::instance;
  if (!anPatience || !totorialPlayer || !m || !m->trDesk) return;
  // Only the horizontal distance to the desk counts; the patience display turns "Big" once the
  // cook is farther away than distanceOfDisk.
  float dx = std::fabs(totorialPlayer->gameObject()->position().x - m->trDesk->position().x);
  anPatience->SetBool("Big", dx > m->distanceOfDisk);
}

void Totorial::IsHandOver() {
  if (taskTextTutorial) taskTextTutorial->DeActive();
  Show(smoke, true);
  Show(GiveButton, false);
  Show(TickOrder, true);
}

// Clears the order and patience displays. It does not start the walk out: moveCustomer is set by
// DeActiveCustomer.
void Totorial::DoHandOver() {
  activeCustomer = false;
  Show(objPatience, false);
  if (finalOrders) finalOrders->Hide();
}

// Empties the tutorial tray's pictures; also reachable from outside through TutorialLink.
void Totorial::DeActiveObjTray() {
  Show(objPlate, false);
  Show(objRice, false);
  Show(objRoastChicken, false);
}

void Totorial::ActiveItems() {
  Show(plate, true);
  Show(rice, true);
  Show(roastChicken, true);
}

void Totorial::DeactiveItems() {
  Show(plate, false);
  Show(rice, false);
  Show(roastChicken, false);
}

// ---- The end: over to the real shift ----------------------------------------------------------

void Totorial::StartGame() {
  if (ended_) return;  // X and the skip button in one frame, or the last page after a skip
  ended_ = true;
  // From here IsRunning is false, so station taps are ignored during the hand-over to the shift.
  running_ = false;
  Market* m = Market::instance;

  // 1.
  for (eng::GameObject* s : {plate, rice, roastChicken})
    if (s) eng::GameObject::Destroy(s);
  if (m && m->player) m->player->Active();
  if (m && m->itemManager) m->itemManager->ActiveItemsAfterTutorial();
  // Cancels the cook's hand-over waits with it: nothing of the tutorial runs after this frame.
  if (totorialPlayer) totorialPlayer->DeActive();
  DeactiveItems();

  // Whatever the skip left half-done goes with the tutorial: its order off the counter, its tick
  // cleared, the shift's tray back in front of the real cook and the camera at its start.
  if (finalOrders) {
    // Only the tutorial's own order is removed; a different order already on the counter keeps its
    // place.
    if (finalOrders->order == order) finalOrders->order = nullptr;
    if (finalOrders->gameObject()->activeSelf()) finalOrders->DeActive();
  }
  if (m) m->DeActiveTicks();
  Show(TickOrder, false);
  Show(shiftTray, true);
  if (camera) camera->gameObject()->SetPosition(camera->StartPoint);

  // 2.
  if (m && m->ui) m->ui->StartGamePlay();

  // 3.
  Tap(colliderPlate, true);
  Tap(colliderRice, true);
  Tap(colliderRoastChicken, true);
  // Saved on a skip as well as on a full run, so Start returns early the next time.
  if (MainManager* mm = MainManager::Instance()) mm->SetIsTutorialPlayed(true);
  eng::Log::Info("Totorial: played; the shift starts");
  // The market's pointer is dropped before the object is destroyed, and only if it points here, so
  // it is not left dangling.
  if (m && m->tutorial == gameObject()) m->tutorial = nullptr;
  eng::GameObject::Destroy(gameObject());
}
