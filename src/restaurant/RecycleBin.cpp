/*
 * Starts the throw-away when the bin is pressed and clears the tray when the smoke clip says so.
 * The press hands over to a coroutine on the Market; later the clip's events reach
 * SmokeController, which empties either the tutorial's tray or the shift's and then hides the
 * smoke.
 */
#include "restaurant/RecycleBin.h"

#include "core/MainManager.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "restaurant/Market.h"
#include "restaurant/Player.h"
#include "restaurant/Stations.h"
#include "restaurant/TutorialLink.h"

// ---------- RecycleBin ----------

void RecycleBin::onClickDown() {
  Market* m = Market::instance;
  if (!m || !m->isPlaying) return;
  // A press is ignored while the left walk button is held.
  if (m->player && m->player->goToLeft) return;
  m->StartCoroutine(m->DoThrowAway());
}

void RecycleBin::ActiveAnimator() {
  if (ActiveAn) return;
  Market* m = Market::instance;
  eng::Animator* current = (m && m->changeDesign) ? newAn : oldAn;
  if (current) current->SetTrigger("ThrowAway");
  MainManager* mm = MainManager::Instance();
  eng::Animator* look = (mm && mm->IsNewLookMarket()) ? newAn : oldAn;
  if (look) look->SetTrigger("ThrowAway");
}

// ---------- SmokeController ----------

void SmokeController::Awake() {
  if (!smoke) smoke = gameObject();
  // The smoke clip's events arrive on the object that carries its animator.
  auto listen = [this](eng::GameObject* on) {
    on->AddMessageHandler("CleanItem", [this] { CleanItem(); });
    on->AddMessageHandler("HideSmoke", [this] { HideSmoke(); });
  };
  listen(gameObject());
  // When both are the same object, a second registration would add the handlers twice.
  if (smoke != gameObject()) listen(smoke);
}

bool SmokeController::CleansTutorialTray() {
  Market* m = Market::instance;
  // Also requires the tutorial's callback to be set, so CleanItem can call it without a test of
  // its own.
  return m && !m->IsTutorialPlayed() && TutorialLink::Get().deActiveObjTray;
}

void SmokeController::CleanItem() {
  Market* m = Market::instance;
  if (CleansTutorialTray()) {
    TutorialLink::Get().deActiveObjTray();
    return;
  }
  if (m && m->tray) m->tray->ApplyPendingEmpty();
}

void SmokeController::HideSmoke() {
  if (smoke) smoke->SetActive(false);
}
