#include "restaurant/ShiftScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Core.h"
#include "core/MainManager.h"
#include "core/MathHelper.h"
#include "economy/CoinSystem.h"
#include "economy/CoinVisualizer.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "restaurant/Clickable.h"
#include "restaurant/Market.h"
#include "restaurant/Player.h"
#include "restaurant/Stations.h"
#include "restaurant/TutorialLink.h"
#include "restaurant/VoicePlayer.h"

namespace {

void SetActive(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

void SetText(eng::Text* t, const std::string& s) {
  if (t) t->text = s;
}

void ShowWallet(bool show) {
  if (auto* w = CoinSystem::Instance())
    w->SetState(show ? CoinSystem::VisibilityState::IsShowen : CoinSystem::VisibilityState::IsHidden);
}

// Where the wallet's coin board is on screen (the flying coins land there).
eng::Vec2 WalletCoinPosition() {
  if (auto* w = CoinSystem::Instance()) {
    eng::Rect tr;
    if (w->CoinPos && w->CoinPos->ScreenRect(tr)) return {tr.x + tr.w / 2, tr.y + tr.h / 2};
  }
  return {110, 40};
}

}  // namespace

// ---------------------------------------------------------------- Ui

std::string Ui::FormatClock(float t) {
  int minutes = 0, seconds = 0;
  if (t > 0) {
    minutes = int(std::floor(t / 60));
    seconds = int(std::floor(std::fmod(t, 60.0f)));
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d", minutes, seconds);
  return buf;
}

// Built by appending: GCC 12 warns (-Wrestrict, falsely) about "literal" + std::string here.
std::string Ui::PriceText(int price) {
  std::string s = " ﻪﻜﺳ ";
  s += saffron::MathHelper::GetStringWithComma(price);
  s += " ﺎﺑ ﺪﯾﺮﺧ ";
  return s;
}

// The screen's set-up runs when the scene is built, before any first frame: the shift's own start
// (which opens the start panel) may run before or after this component's first frame.
void Ui::Awake() {
  for (auto* g : {panelStart, panelDampokhtak, panelHud, panelPause, objNameItem, confirmationEndGame, imageBuyingItem,
                  panelBlack})
    SetActive(g, false);
  if (endGamePanel) SetActive(endGamePanel->gameObject(), false);
  if (blackPanel) blackPanel->ActiveHidePanel();
}

void Ui::Update() {
  Market* m = Market::instance;
  if (!m) return;
  if (m->isPlaying && !m->pause) SetText(txtTime, FormatClock(m->RemainingTime()));
  if (buyButton) buyButton->interactable = !m->LuckBuying;
  if (eng::Input::GetKeyDown("escape")) OnEscape();
}

// Esc closes what is on top: the shop's views, the announcement, or the start screen itself (the
// back control); during a shift it pauses, and on a paused shift it resumes (or, with the end
// confirmation open, closes that).
void Ui::OnEscape() {
  Market* m = Market::instance;
  if (!m || leaving) return;
  auto shown = [](eng::GameObject* g) { return g && g->activeInHierarchy(); };
  if (shown(panelStart)) {
    if (shown(imageBuyingItem))
      DoNotBuyingItem();
    else if (shown(notAvalableItem))
      DeActiveNotAvalableItem();
    else
      BackFromStart();
  } else if (shown(panelDampokhtak)) {
    ActivePanelStart();
  } else if (m->isPlaying) {
    if (shown(confirmationEndGame))
      SetActive(confirmationEndGame, false);
    else if (m->pause)
      DoNotPauseGame();
    else
      DoPauseGame();
  }
}

void Ui::BackFromStart() {
  Market* m = Market::instance;
  if (!m || m->LuckBuying || leaving) return;
  MainManager* mm = MainManager::Instance();
  if (!mm) return;
  leaving = true;
  mm->BackFromMarket();
}

bool Ui::start() const { return Market::instance && Market::instance->isPlaying; }

bool Ui::delivery() const {
  Market* m = Market::instance;
  return m && m->player && m->player->delivery;
}

float Ui::timeLeft() const { return Market::instance ? Market::instance->RemainingTime() : 0; }

void Ui::StartGamePlay() {
  if (Market::instance && Market::instance->player) Market::instance->player->Rest(true);
  MainManager* mm = MainManager::Instance();
  if (mm && mm->IsDampokhtakAvailble() && !mm->IsDampokhtakShowed()) {
    mm->SetIsDampokhtakShowed(true);
    SetActive(panelDampokhtak, true);
  } else {
    SetActive(panelStart, true);
  }
  ShowWallet(true);
}

void Ui::ActivePanelStart() {
  SetActive(panelDampokhtak, false);
  SetActive(panelStart, true);
  ShowWallet(true);
}

void Ui::StartGame() {
  SetActive(panelStart, false);
  SetActive(panelHud, true);
  ShowWallet(false);
  if (Market::instance) Market::instance->StartGame();
}

void Ui::ShowOffer(Item* item) {
  SetText(nameItem, item->name);
  SetText(PriceItem, PriceText(item->PriceAddItem()));
  // The offer view shows the station's own food picture when it has one.
  if (mainImageBuyingItem) {
    if (auto* img = mainImageBuyingItem->GetComponent<eng::Image>()) {
      if (auto* food = item->Food()) {
        img->SetSprite(food->sprite);
        img->color = food->TintColor();
      }
    }
  }
}

void Ui::IsBuyingItem() {
  Market* m = Market::instance;
  if (!m) return;
  if (!m->itemManager || m->itemManager->notAvailableItem.empty()) {
    SetActive(mainStart, false);
    SetActive(notAvalableItem, true);
    return;
  }
  Item* offer = m->IsBuyingItem(m->bigSizeCamera, m->smallSizeCamera);
  if (!offer) {
    SetActive(mainStart, false);
    SetActive(notAvalableItem, true);
    return;
  }
  SetActive(mainStart, false);
  SetActive(imageBuyingItem, true);
  ShowOffer(offer);
}

void Ui::DoBuyingItem() {
  Market* m = Market::instance;
  if (!m || m->LuckBuying) return;
  m->DoBuyingItem([w = eng::Weak<Ui>(this)](Item* item) {
    if (Ui* ui = w.get()) ui->AcceptDoBuying(item);
  });
}

void Ui::AcceptDoBuying(Item* item) {
  if (!item) {
    if (Market::instance) Market::instance->DoNotBuyingItem();
    SetActive(mainStart, false);
    SetActive(notAvalableItem, true);
    SetActive(imageBuyingItem, false);
    return;
  }
  ShowOffer(item);
}

void Ui::DoNotBuyingItem() {
  Market* m = Market::instance;
  if (!m || m->LuckBuying) return;
  m->DoNotBuyingItem();
  SetActive(mainStart, true);
  SetActive(imageBuyingItem, false);
}

void Ui::DeActiveNotAvalableItem() {
  SetActive(notAvalableItem, false);
  SetActive(mainStart, true);
}

void Ui::OrderDelivery() {
  Market* m = Market::instance;
  if (!m || m->throwAway) return;
  m->OrderDelivery();
}

void Ui::RecycleBin() {
  Market* m = Market::instance;
  if (!m || delivery()) return;
  m->StartCoroutine(m->DoThrowAway());
}

void Ui::ActiveRecycleBin() { SetActive(buttonRecycleBin, true); }
void Ui::DeActiveRecycleBin() { SetActive(buttonRecycleBin, false); }

void Ui::ActiveOrderDelivery(bool active) {
  if (active) SetActive(buttonOrderDelivery, true);
}

void Ui::DeActiveOrderDelivery() { SetActive(buttonOrderDelivery, false); }

void Ui::ShowAddCoin(int numberCoin) {
  SetActive(showAddCoin, true);
  if (AudioCoin) AudioCoin->Play();
  std::string text = "+";
  text += saffron::MathHelper::GetStringWithComma(numberCoin);
  SetText(txtShowAddCoin, text);
  if (anButyCoins) anButyCoins->SetTrigger("EnableCoin");
}

void Ui::ShowNameItem(const std::string& name, eng::Vec2 screenPos) {
  SetActive(objNameItem, true);
  SetText(itemName, name);
  if (!trNameItem) return;
  // The pop-up floats above the pressed point in the world; the UI rect follows it on screen.
  eng::Camera* cam = eng::Camera::Main();
  if (!cam) return;
  float raise = Market::instance ? Market::instance->posYItemName : 0;
  eng::Vec2 world = cam->ScreenToWorld(screenPos);
  world.y += raise;
  eng::Vec2 screen = cam->WorldToScreen(world);
  if (auto* rt = trNameItem->GetComponent<eng::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};  // centred over the point
    // Always on screen: with no room above the finger (the order sheet is near the top edge), the
    // name goes just below the held picture instead, clear of the finger and of a page beside it.
    const eng::Vec2 half = rt->sizeDelta * 0.5f;
    const float margin = 8, frameW = float(eng::Engine::Config().width), frameH = float(eng::Engine::Config().height);
    if (screen.y - half.y < margin) screen = {screenPos.x, screenPos.y + half.y + 40};
    screen.x = std::clamp(screen.x, half.x + margin, frameW - half.x - margin);
    screen.y = std::clamp(screen.y, half.y + margin, frameH - half.y - margin);
    rt->SetAnchoredPosition(screen);
  } else {
    trNameItem->transform.localPosition = screen;
  }
}

void Ui::HideNameItem() { SetActive(objNameItem, false); }

bool Ui::IsNameItemActive() const { return objNameItem && objNameItem->activeSelf(); }

void Ui::DoPauseGame() {
  if (Market::instance) Market::instance->DoPauseGame();
  SetActive(panelPause, true);
  SetActive(confirmationEndGame, false);
}

void Ui::DoNotPauseGame() {
  if (Market::instance) Market::instance->DoNotPauseGame();
  SetActive(panelPause, false);
  SetActive(confirmationEndGame, false);
}

void Ui::ConfirmationEndGame() { SetActive(confirmationEndGame, true); }

void Ui::RestartByPause() {
  SetActive(panelPause, false);
  if (Market* m = Market::instance) m->StartCoroutine(m->EndGame(0));
  SetActive(confirmationEndGame, false);
}

void Ui::GameOver(int coin) {
  SetText(txtTime, "0");
  SetActive(panelHud, false);
  // The wallet is shown before the payout so its board counts the takings in.
  ShowWallet(true);
  if (endGamePanel) endGamePanel->Active(coin);
  std::string salary = "ﻪﻜﺳ ";
  salary += saffron::MathHelper::GetStringWithComma(coin);
  SetText(txtSalary, salary);
  if (MainManager* mm = MainManager::Instance()) mm->OnPlayedMarketGame();
}

void Ui::ReStart() {
  if (blackPanel) blackPanel->Active();
  if (Market* m = Market::instance) m->StartCoroutine(m->ReStart());
  SetActive(confirmationEndGame, false);
}

void Ui::GoToStory() {
  if (MainManager* mm = MainManager::Instance()) mm->PlayStory();
}

void Ui::DeActivePanelGameOver() {
  if (endGamePanel) endGamePanel->DeActive();
}

void Ui::ChangeDesign() {
  Market* m = Market::instance;
  if (!m) return;
  if (changeDesign) {
    m->changeDesign = true;
    changeDesign = false;
    for (auto* g : m->NewMarket) SetActive(g, true);
    for (auto* g : m->oldMarket) SetActive(g, false);
  } else {
    m->changeDesign = false;
    changeDesign = true;
    for (auto* g : m->NewMarket) SetActive(g, false);
    for (auto* g : m->oldMarket) SetActive(g, true);
  }
  if (MainManager* mm = MainManager::Instance()) mm->SetMarketDesign(m->changeDesign);
}

// ---------------------------------------------------------------- EndGamePanel

void EndGamePanel::Active(int c) {
  coin = c;
  gameObject()->SetActive(true);
  // The takings are credited as the panel opens, once: leaving the panel at once, restarting or
  // closing the game during the coins' flight can then neither lose nor repeat the payment.
  if (!paid && coin > 0) {
    paid = true;
    if (MainManager* mm = MainManager::Instance()) {
      mm->AddCoin(coin);
    } else {
      eng::Log::Error("EndGamePanel: no MainManager, the shift's " + std::to_string(coin) + " coins were not paid");
    }
  }
  if (coin <= 0) return;
  Invoke("FlyCoins", 0.5f, [this] { FlyCoins(); });
}

void EndGamePanel::DeActive() { gameObject()->SetActive(false); }

void EndGamePanel::FlyCoins() {
  if (!_coinRect) return;
  // Coins fly from the takings to the wallet's board; only a picture: the coins are already in.
  eng::RectTransform* from = _coinRect->GetComponent<eng::RectTransform>();
  eng::Rect fr;
  if (!from || !from->ScreenRect(fr)) return;
  eng::Vec2 start{fr.x + fr.w / 2, fr.y + fr.h / 2};
  CoinSystem* wallet = CoinSystem::Instance();
  if (CoinVisualizer* v = CoinVisualizer::Instance(); v && wallet && wallet->CoinPos) {
    v->ShowCoinFromUI("reward", start, wallet->CoinPos, 5, nullptr);
    return;
  }
  // Without the wallet's visualiser, the panel's own coin pictures make the flight.
  if (flightCoins.empty()) return;
  eng::Vec2 target = WalletCoinPosition();
  for (int i = 0; i < 5; ++i) {
    eng::GameObject* c = i < int(flightCoins.size()) ? flightCoins[i] : nullptr;
    if (!c) continue;
    auto* rt = c->GetComponent<eng::RectTransform>();
    if (!rt) continue;
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->SetAnchoredPosition(start);
    c->SetActive(false);
    float delay = 0.12f * i;
    eng::Tween::Float(
        c, 0, 1, 0.55f,
        [rt, start, target, c](float f) {
          c->SetActive(f < 1);
          rt->SetAnchoredPosition({start.x + (target.x - start.x) * f, start.y + (target.y - start.y) * f});
        })
        .SetDelay(delay)
        .SetEase(eng::Ease::InQuad)
        .SetUnscaled();
  }
}
