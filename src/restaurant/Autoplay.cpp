/*
 * Plays a shift one decision at a time: Update waits out thinkTime, answers a panel that covers
 * the shift, and with nothing in the way calls Serve. Serve is a small state machine: it waits for
 * the cook to finish the last press, asks NextStation what the order still lacks, then taps that
 * station or holds a walk button towards it. When nothing is lacking it presses delivery. Between
 * decisions it keeps the phase, the plan for the current order and which inputs are still held
 * down.
 */
#include "restaurant/Autoplay.h"

#include "core/MainManager.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneValues.h"
#include "engine/Time.h"
#include "restaurant/Coin.h"
#include "restaurant/Customer.h"
#include "restaurant/Market.h"
#include "restaurant/Order.h"
#include "restaurant/OrderList.h"
#include "restaurant/Player.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/Stations.h"

namespace {
bool Shown(const eng::GameObject* g) { return g && g->activeInHierarchy(); }

eng::GameObject* Child(eng::GameObject* g, const std::string& name) { return g ? g->FindInDescendants(name) : nullptr; }

bool Ticked(const Market* m, int i) { return i < int(m->ticks.size()) && m->ticks[i] && m->ticks[i]->activeSelf(); }

constexpr float kScreenW = 1280, kScreenH = 720;
}  // namespace

void Autoplay::Start() {
  if (eng::Scene* s = gameObject()->scene()) {
    const eng::SceneValues values(*s);
    mistakeChance = values.Number("Autoplay/mistakeChance", mistakeChance, 0, 1);
    thinkTime = values.Number("Autoplay/thinkTime", thinkTime, 0, 10);
  }
  nextThink_ = eng::Time::time + thinkTime;
}

void Autoplay::Tap(eng::Vec2 p) {
  eng::Input::InjectPointer(eng::PointerPhase::Down, p.x, p.y);
  eng::Input::InjectPointer(eng::PointerPhase::Up, p.x, p.y);
}

// True means the press was sent, not that the button did anything; a hidden or null object gives
// false.
bool Autoplay::TapObject(eng::GameObject* g) {
  if (!Shown(g)) return false;
  eng::Rect r;
  auto* rt = g->GetComponent<eng::RectTransform>();
  if (!rt || !rt->ScreenRect(r)) return false;
  Tap({r.x + r.w / 2, r.y + r.h / 2});
  return true;
}

bool Autoplay::TapWorld(eng::GameObject* g) {
  eng::Camera* cam = eng::Camera::Main();
  if (!cam || !Shown(g)) return false;
  eng::Vec2 p = cam->WorldToScreen(g->position());
  // Keeps taps away from the screen's edges: x must lie in 60..1220 and y in 170..550. A station
  // at x 1230 gives false, and Serve then walks towards it.
  if (p.x < 60 || p.x > kScreenW - 60 || p.y < 170 || p.y > kScreenH - 170) return false;
  Tap(p);
  return true;
}

// Sends the Up to the point where the Down went, which is why walkButton_ is stored.
void Autoplay::ReleaseWalk() {
  if (!holdingWalk_) return;
  eng::Input::InjectPointer(eng::PointerPhase::Up, walkButton_.x, walkButton_.y);
  holdingWalk_ = false;
}

Item* Autoplay::StationFor(const void* food) const {
  Market* m = Market::instance;
  if (!food || !m || !m->itemManager) return nullptr;
  for (Item* it : m->itemManager->availableItem)
    if (it && it->Food() == food && Shown(it->gameObject())) return it;
  return nullptr;
}

// Serve has already checked the player, the managers and the customer, which are used here
// unchecked. Null means that nothing is lacking or that the wanted station is not on show.
Item* Autoplay::NextStation(bool& wantMistake) {
  wantMistake = false;
  Market* m = Market::instance;
  Player* p = m->player;
  Order* o = m->customerManager->customer->order;
  if (!o) return nullptr;
  std::vector<Item*> all;
  m->itemManager->gameObject()->GetComponentsInChildren(all);
  auto dish = [&](bool plate) -> Item* {
    for (Item* it : all)
      if ((plate ? it->IsPlateStation() : it->IsBowlStation()) && Shown(it->gameObject())) return it;
    return nullptr;
  };
  // A part is wanted while the order has it, its tick is off and the cook does not carry it; rice
  // and kebab share tick 0.
  bool rice = o->mainFood && !Ticked(m, 0) && !p->mainFood;
  bool kebab = o->kebab && !Ticked(m, 0) && !p->kebab;
  bool stew = o->stew && !Ticked(m, 1) && !p->stew;
  bool drink = o->drinks && !Ticked(m, 2) && !p->drinks;
  bool side = o->withFood && !Ticked(m, 3) && !p->withFood;

  // Now and then a hurried cook grabs the wrong drink or side dish.
  if (mistakePlanned_ && !mistakeMade_) {
    // A wrong food goes only into a slot the cook has empty. If the order has no drink, any drink
    // counts as wrong.
    if (!p->drinks) {
      for (Drinks* d : m->itemManager->AvalaibleDrinks) {
        if (d != o->drinks)
          if (Item* it = StationFor(d)) return wantMistake = true, it;
      }
    }
    if (!p->withFood) {
      for (WithFood* w : m->itemManager->AvalaibleWithFoods) {
        if (w != o->withFood)
          if (Item* it = StationFor(w)) return wantMistake = true, it;
      }
    }
  }
  // The plate must be in hand before rice or kebab, and the bowl before stew; each call names one
  // station.
  if ((rice || kebab) && p->plate.empty()) return dish(true);
  if (rice) return StationFor(o->mainFood);
  if (kebab) return StationFor(o->kebab);
  if (stew && p->bowl.empty()) return dish(false);
  if (stew) return StationFor(o->stew);
  if (drink) return StationFor(o->drinks);
  if (side) return StationFor(o->withFood);
  return nullptr;
}

void Autoplay::Serve() {
  Market* m = Market::instance;
  Player* p = m->player;
  CustomerManager* cm = m->customerManager;
  if (!p || !cm || !m->itemManager) return;
  double now = eng::Time::time;
  float inPhase = now - phaseStart_;
  auto enter = [&](Phase ph) {
    phase_ = ph;
    phaseStart_ = now;
  };
  switch (phase_) {
    case Phase::Walking:
      // Walk until the wanted station is well inside the view.
      if (inPhase < 0.25f && holdingWalk_) return;
      // The hold is checked once per decision: with thinkTime 0.35 it ends at the next one, with
      // 0.1 at about the third. Control then goes on below, so the station is tried again at once.
      ReleaseWalk();
      enter(Phase::Idle);
      break;
    case Phase::WaitWalk:
      if (p->GetTarget && inPhase < 8) return;
      enter(Phase::Idle);
      break;
    case Phase::WaitDelivery:
      if (p->delivery && inPhase < 10) return;
      ++deliveries;
      enter(Phase::Idle);
      break;
    default: break;
  }
  if (p->GetTarget || p->delivery || m->throwAway) return;
  Customer* c = cm->customer;
  if (!c || !c->arrive || !c->startOrder || !c->order) {
    // Between customers: collect a coin left on the counter now and then.
    if (m->coin && m->coin->IsShown() && eng::Random::Value() < 0.5f) TapWorld(m->coin->gameObject());
    return;
  }
  if (plannedFor_ != c->order) {
    plannedFor_ = c->order;
    // Rolled when the order is first seen, so mistakeChance is per order, not per food.
    mistakePlanned_ = eng::Random::Value() < mistakeChance;
    mistakeMade_ = false;
    // Now and then listen to the order first (the loudspeaker on the order list).
    if (m->finalOrders && eng::Random::Value() < 0.3f)
      if (TapWorld(Child(m->finalOrders->gameObject(), "Reader"))) return;
  }
  bool mistake = false;
  if (Item* next = NextStation(mistake)) {
    if (TapWorld(next->gameObject())) {
      if (mistake) {
        // Marked once the tap was sent; a wrong station out of view is walked to first and stays
        // planned.
        mistakeMade_ = true;
        ++mistakes;
      }
      enter(Phase::WaitWalk);
      return;
    }
    // Off screen: hold the walk button towards it for a moment.
    eng::GameObject* hud = m->ui->panelHud;
    bool right = next->gameObject()->position().x > p->gameObject()->position().x;
    eng::GameObject* button = Child(hud, right ? "WalkRight" : "WalkLeft");
    eng::Rect r;
    auto* rt = button ? button->GetComponent<eng::RectTransform>() : nullptr;
    if (rt && rt->ScreenRect(r)) {
      walkButton_ = {r.x + r.w / 2, r.y + r.h / 2};
      eng::Input::InjectPointer(eng::PointerPhase::Down, walkButton_.x, walkButton_.y);
      holdingWalk_ = true;
      enter(Phase::Walking);
    }
    return;
  }
  if (p->CarriesFood() && TapObject(m->ui->buttonOrderDelivery)) enter(Phase::WaitDelivery);
}

void Autoplay::Update() {
  double now = eng::Time::time;
  if (now < nextThink_) return;
  nextThink_ = now + thinkTime;
  Market* m = Market::instance;
  if (!m || !m->ui) return;
  ::Ui* ui = m->ui;

  // A tutorial on screen is skipped.
  if (m->tutorial && Shown(m->tutorial)) {
    // Down on one decision and Up on the next, so the key is pressed afresh until the tutorial
    // goes.
    eng::Input::InjectKey("x", !tutorialKeyDown_);
    tutorialKeyDown_ = !tutorialKeyDown_;
    return;
  }
  // The tutorial can vanish between the Down and the Up; without this the key would stay held.
  if (tutorialKeyDown_) {
    eng::Input::InjectKey("x", false);
    tutorialKeyDown_ = false;
  }

  if (ui->endGamePanel && Shown(ui->endGamePanel->gameObject())) {
    ReleaseWalk();
    // The first sight of the panel does the counting and puts the next decision off by 1.5
    // seconds; the button is pressed on a later one, so the takings are added once per panel.
    if (!endCounted_) {
      endCounted_ = true;
      ++shiftsEnded;
      if (m->coinManager && m->coinManager->coinMarket) coinsTallied += m->coinManager->coinMarket->coin;
      nextThink_ = now + 1.5f;  // look at the takings first
      return;
    }
    const bool fromStory = MainManager::Instance() && !MainManager::Instance()->MarketFromMenu;
    if (backToStory && fromStory && TapObject(Child(ui->endGamePanel->gameObject(), "Story"))) return;
    TapObject(Child(ui->endGamePanel->gameObject(), "Restart"));
    return;
  }
  endCounted_ = false;  // the next game-over panel is the next shift's
  if (Shown(ui->panelDampokhtak)) {
    TapObject(Child(ui->panelDampokhtak, "Ok"));
    return;
  }
  if (Shown(ui->confirmationEndGame)) {
    TapObject(Child(ui->confirmationEndGame, "No"));
    return;
  }
  if (Shown(ui->panelPause)) {
    TapObject(Child(ui->panelPause, "Resume"));
    return;
  }
  if (Shown(ui->notAvalableItem)) {
    TapObject(Child(ui->notAvalableItem, "Back"));
    return;
  }
  if (Shown(ui->imageBuyingItem)) {
    TapObject(Child(ui->imageBuyingItem, "Close"));
    return;
  }
  // Counts the change from not playing to playing. The panels above return before this line, so
  // wasPlaying_ keeps its value while they show and closing one does not count as a new shift.
  if (m->isPlaying && !wasPlaying_) ++shiftsStarted;
  wasPlaying_ = m->isPlaying;
  if (Shown(ui->panelStart) && Shown(ui->mainStart) && !m->isPlaying) {
    TapObject(Child(ui->mainStart, "StartButton"));
    return;
  }
  // A shift can stop while a walk button is held, so it is let go here.
  if (!m->isPlaying) {
    ReleaseWalk();
    return;
  }
  Serve();
}
