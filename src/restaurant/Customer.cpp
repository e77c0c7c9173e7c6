/*
 * Drives the customers of a shift in a loop. MakeCustomerAndOrder picks an order and a figure and
 * calls ActiveObject; Update moves the figure with AdvanceWalk, and on arrival StartOrder starts
 * the patience clock. ReciveItems (served) or EndPatience (time ran out) sends it back, and when
 * that walk ends during a running shift AdvanceWalk calls MakeCustomerAndOrder again. The figure
 * works out the patience left, and the manager's IsEndPatience turns that fraction into the bar
 * and the angry reaction.
 */
#include "restaurant/Customer.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "core/SavedValues.h"
#include "platform/Preferences.h"
#include "restaurant/CustomerData.h"
#include "restaurant/Market.h"
#include "restaurant/Order.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftVoices.h"
#include "restaurant/Stations.h"

using eng::Time;

namespace {

const eng::Color kBarGreen{0.30f, 0.82f, 0.30f, 1};
const eng::Color kBarYellow{1.0f, 0.84f, 0.10f, 1};
const eng::Color kBarRed{0.93f, 0.20f, 0.15f, 1};
const char* kIndexFirstOrderKey = "Tutorial_indexFirstOrder";

template <class T>
T* Draw(const std::vector<T*>& list) {
  if (list.empty()) return nullptr;
  return list[eng::Random::Range(0, int(list.size()))];
}

// An empty slot counts as unlocked, so an order without a stew is not refused for it.
bool Unlocked(const DataFood::FoodStructure* f) { return !f || f->isBuy(); }

}  // namespace

// ---- Customer ---------------------------------------------------------------------------------

bool Customer::start() const { return Market::instance && Market::instance->isPlaying; }
bool Customer::pause() const { return Market::instance && Market::instance->pause; }

void Customer::AngryCustomer() {
  if (an) an->SetBool("Angry", true);
}
void Customer::IdleCustomer() {
  if (an) an->SetBool("Angry", false);
}
void Customer::WalkCustomer() {
  if (an) an->SetBool("Walk", true);
}
void Customer::DonotWalkCustomer() {
  if (an) an->SetBool("Walk", false);
}
void Customer::ChangeDirection() { gameObject()->transform.localScale.x = -gameObject()->transform.localScale.x; }

void Customer::Orient(bool faceRight) {
  bool right = gameObject()->transform.localScale.x > 0;
  if (right != faceRight) ChangeDirection();
}

void Customer::ActiveObject(Order* o, eng::Vec2 from, eng::Vec2 to, bool act) {
  if (active) return;
  order = o;
  startPoint = from;
  endPoint = to;
  active = act;
  t = f = 0;
  gameObject()->SetPosition(from);
  gameObject()->SetActive(true);
  if (customerManager) addTimePatience = customerManager->addTimePatience;
  // Longer orders get more time: with a base of 30, 5 per item and 3 items the customer waits 45
  // seconds. Outside a running shift the former value stays.
  if (start() && o) timePatience = CustomerData::Instance().timePatience + addTimePatience * float(o->CountItems());
  move = true;
  WalkCustomer();
}

// Does nothing unless the figure is active. It leaves move alone; ReciveItems and EndPatience set
// it right after the call.
void Customer::DeActiveObject(eng::Vec2 from, eng::Vec2 to, bool act) {
  if (!active) return;
  startPoint = from;
  endPoint = to;
  active = act;
  t = f = 0;  // a walk-in cut short turns round from where it stands
  WalkCustomer();
}

void Customer::StartOrder() {
  if (customerManager) customerManager->ShowImagePatience();
  startOrder = true;
  amountPatience = 1;
  timerPatience = Time::time;
}

// Moving the start back makes more time seem to have passed: 10 seconds waited and an amount of 5
// count as 15.
void Customer::LowOffPatience(float amount) { timerPatience -= amount; }

// Stores the time already waited, and DoNotPauseGame sets the start that far back from the new
// present. Started at 100 and paused at 112 stores 12; resumed at 150 the start becomes 138, so
// the pause costs no patience.
void Customer::DoPauseGame() { pauseTime = Time::time - timerPatience; }
void Customer::DoNotPauseGame() { timerPatience = Time::time - pauseTime; }

void Customer::AdvanceWalk() {
  Market* m = Market::instance;
  t += Time::deltaTime;
  // The fraction of the walk done; a timeArrive of zero arrives at once.
  f = timeArrive > 0 ? t / timeArrive : 1;
  arrive = false;
  gameObject()->SetPosition(eng::Vec2::Lerp(startPoint, endPoint, eng::Clamp01(f)));
  if (f < 1) return;

  if (m && m->AvailableCustomer) {
    m->AvailableCustomer = false;
    DonotWalkCustomer();
    return;
  }
  // The walk is over before anything below can start the next one.
  move = false;
  DonotWalkCustomer();
  t = f = 0;
  if (active) {
    arrive = true;
    if (eng::Random::Value() < 0.5f && npcVoice)
      npcVoice->Play(NpcVoice::State::arrive);
    else if (m)
      m->ComingCustomer();
    StartOrder();
    if (m) {
      m->ActiveOrder();
      m->AddCoinMarket();  // a coin the previous customer left is collected now
    }
  } else {
    // Hidden before the next customer is made: with a single figure in the list the same one is
    // chosen again, and hiding it afterwards would undo its ActiveObject.
    gameObject()->SetActive(false);
    if (m && m->isPlaying && customerManager) customerManager->MakeCustomerAndOrder();
  }
}

void Customer::Update() {
  Market* m = Market::instance;
  if (!m || !m->IsTutorialPlayed()) return;

  if (m->AvailableCustomer) {
    // The shift is over: the figure walks out at twice the pace.
    if (gameObject()->transform.localScale.x > 0) ChangeDirection();
    WalkCustomer();
    if (move) {
      AdvanceWalk();
      // The first step may have ended the walk, so move is asked again before the second, which
      // gives the double pace.
      if (move) {
        Orient(active);
        AdvanceWalk();
      }
    }
  } else if (!start() || pause()) {
    DonotWalkCustomer();
    return;
  } else if (move) {
    Orient(active);
    AdvanceWalk();
  }

  // Patience drains only while the shift runs: after the bell nobody storms out of a shut shop.
  if (startOrder && start()) {
    float elapsed = Time::time - timerPatience;
    if (elapsed > timePatience) {
      // Cleared before the coroutine starts, or the next frames would start it again. The points
      // are swapped because the figure walks back.
      startOrder = false;
      StartCoroutine(EndPatience(endPoint, startPoint, false));
    } else {
      // With 40 seconds of patience, 10 waited give 0.75. Below 0.005, here the last 0.2 seconds,
      // the bar is shown empty.
      amountPatience = timePatience > 0 ? 1 - elapsed / timePatience : 0;
      if (amountPatience < 0.005f) amountPatience = 0;
      if (customerManager) customerManager->IsEndPatience(amountPatience);
    }
  }
}

eng::Routine Customer::ReciveItems(bool act, float /*time*/) {
  Market* m = Market::instance;
  float wait = m ? m->waitTimeHandOver : 0;
  if (m && m->IsTutorialPlayed() && customerManager) customerManager->AddIndexFiestOrders();
  IdleCustomer();
  // Cleared before the wait, so patience cannot run out during the hand-over.
  startOrder = false;
  co_await eng::Wait(wait);
  DeActiveObject(endPoint, startPoint, act);
  move = true;
}

eng::Routine Customer::EndPatience(eng::Vec2 start, eng::Vec2 end, bool act) {
  Market* m = Market::instance;
  // A complete order on the counter is being handed over; that hand-over sends the customer off.
  if (m && m->CheckOrderForDelivery()) co_return;
  if (eng::Random::Value() < 0.5f && npcVoice) {
    // The result of Play1 is used as the wait before the figure leaves; the other branch waits 0.
    TimeDialog = npcVoice->Play1(NpcVoice::State::AngryLeave);
  } else {
    if (m) m->AngryCustomerLeave();
    TimeDialog = 0;
  }
  if (m) m->DeActiveOrder();
  if (customerManager) customerManager->HideImagePatience();
  co_await eng::Wait(TimeDialog);
  DeActiveObject(start, end, act);
  move = true;
}

// ---- CustomerManager --------------------------------------------------------------------------

// Counts the first orders served, 0 up to all of them; past the last one it stops counting.
int CustomerManager::indexFirstOrder() const {
  return saved::PlainInt(kIndexFirstOrderKey, 0, {0, int(FirstOrders.size())});
}
void CustomerManager::SetIndexFirstOrder(int v) { platform::PlayerPrefs::SetInt(kIndexFirstOrderKey, v); }
void CustomerManager::AddIndexFiestOrders() {
  const int served = indexFirstOrder();
  if (served < int(FirstOrders.size())) SetIndexFirstOrder(served + 1);
}

void CustomerManager::Shuffle(std::vector<Customer*>& array) {
  for (int i = int(array.size()) - 1; i > 0; --i) {
    int r = eng::Random::Range(0, i);  // 0..i-1: every figure changes place
    std::swap(array[r], array[i]);
  }
}

bool CustomerManager::IsServable(const Order* o) {
  if (!o) return false;
  if (!Unlocked(o->mainFood) || !Unlocked(o->stew) || !Unlocked(o->drinks) || !Unlocked(o->withFood) ||
      !Unlocked(o->kebab))
    return false;
  // A kebab is only ever served on a plate with its rice.
  if (o->kebab && !o->mainFood && !o->mainFoodRandomize) return false;
  return true;
}

// Foods are tested as they stand now, so a later unlock reaches orderList at the next call. While
// orderList is empty, MakeCustomerAndOrder uses FallbackOrder.
void CustomerManager::CheckOrder() {
  Shuffle(customers);
  orderList.clear();
  previusOrders.clear();  // indices into the old list mean nothing in the new one
  for (int i = int(orders.size()) - 1; i >= 0; --i)
    if (IsServable(orders[i])) orderList.push_back(orders[i]);
}

// Rice is drawn first because stew and kebab come from its own lists; without rice, randomized
// ones become null. The draw is written into the Order itself and replaced the next time that
// order comes up.
void CustomerManager::FillRandom(Order* o) const {
  Market* m = Market::instance;
  ItemManager* im = m ? m->itemManager : nullptr;
  static const std::vector<MainFood*> kNoRice;
  static const std::vector<Drinks*> kNoDrinks;
  static const std::vector<WithFood*> kNoSides;
  // A randomized slot with nothing unlocked to draw from stays empty instead of keeping a stale food.
  if (o->mainFoodRandomize) o->mainFood = Draw(im ? im->AvalaibleMainfoods : kNoRice);
  if (o->stewRandomize) o->stew = o->mainFood ? Draw(o->mainFood->listAllowChoiceStew) : nullptr;
  if (o->kebabRandomize) o->kebab = o->mainFood ? Draw(o->mainFood->listAllowChoiceKebab) : nullptr;
  if (o->drinkRandomize) o->drinks = Draw(im ? im->AvalaibleDrinks : kNoDrinks);
  if (o->withFoodRandomize) o->withFood = Draw(im ? im->AvalaibleWithFoods : kNoSides);
}

// One Order component is made on first use and emptied on each call. Rice comes first, with a
// kebab if its list has one; a drink, a side and a stew are tried in turn while nothing was found.
// With nothing unlocked the result is an empty order, not null.
Order* CustomerManager::FallbackOrder() {
  if (!fallbackOrder) fallbackOrder = gameObject()->AddComponent<Order>();
  Order* o = fallbackOrder;
  o->mainFood = nullptr;
  o->stew = nullptr;
  o->drinks = nullptr;
  o->withFood = nullptr;
  o->kebab = nullptr;
  Market* m = Market::instance;
  ItemManager* im = m ? m->itemManager : nullptr;
  if (im) {
    o->mainFood = Draw(im->AvalaibleMainfoods);
    if (o->mainFood) o->kebab = Draw(o->mainFood->listAllowChoiceKebab);
    if (!o->mainFood) o->drinks = Draw(im->AvalaibleDrinks);
    if (!o->mainFood && !o->drinks) o->withFood = Draw(im->AvalaibleWithFoods);
    if (!o->mainFood && !o->drinks && !o->withFood) o->stew = Draw(im->AvalaibleStews);
  }
  if (o->CountItems() == 0) eng::Log::Error("CustomerManager: the kitchen has no unlocked food to order");
  return o;
}

void CustomerManager::MakeCustomerAndOrder() {
  Order* o = nullptr;
  // ReciveItems moves this index on, not this method, so a first order whose customer left
  // unserved comes again. Past the list's end the random orders take over.
  int first = indexFirstOrder();
  if (first >= 0 && first < int(FirstOrders.size()) && FirstOrders[first]) {
    o = FirstOrders[first];
  } else {
    FormerOrder = choiceOrder;
    if (!orderList.empty()) {
      int count = int(orderList.size());
      int b = eng::Random::Range(0, count);
      auto used = [this](int v) {
        return std::find(previusOrders.begin(), previusOrders.end(), v) != previusOrders.end();
      };
      // previusOrders holds the indices used in this cycle: with 3 orders, draws of 2, 0 and 1
      // fill it and it is emptied. After 101 redraws a repeat is accepted, so the loop ends.
      for (int tries = 0; used(b) && tries < 101; ++tries) b = eng::Random::Range(0, count);
      previusOrders.push_back(b);
      if (int(previusOrders.size()) >= count) previusOrders.clear();  // a new cycle begins
      o = orderList[b];
      FillRandom(o);
    }
    // Nothing servable (or the draw left the order empty): order what the open stations make.
    if (!o || o->CountItems() == 0) o = FallbackOrder();
  }

  choiceOrder = o;
  if (Market::instance) Market::instance->GetOrder(o);

  if (customers.empty()) {
    eng::Log::Error("CustomerManager: no customer figures in the scene");
    return;
  }
  FormerCustomer = customer;
  if (indexCustomer < 0 || indexCustomer >= int(customers.size())) indexCustomer = 0;
  customer = customers[indexCustomer];
  if (imageHeadCustomer && customer) imageHeadCustomer->SetSprite(customer->imageHead);
  indexCustomer = (indexCustomer + 1) % int(customers.size());
  if (customer) customer->ActiveObject(choiceOrder, startPointCustomer, endPointCustomer, true);
}

// Here f is the time spent in the current colour blend and t its full length, half the patience; a
// t of zero counts as a finished blend.
void CustomerManager::IsEndPatience(float amount) {
  float dt = Time::deltaTime;
  float patience = customer ? customer->timePatience : 0;
  if (imagePatience) imagePatience->fillAmount = amount;
  auto speedAt = [this](size_t i) { return i < speedAnHeadCustomer.size() ? speedAnHeadCustomer[i] : 0.f; };
  auto fraction = [this] { return t > 0 ? eng::Clamp01(f / t) : 1.f; };

  // Exactly 1 is the reset, which HideImagePatience sends too; index 0 arms the angry step again.
  if (amount == 1) {
    if (anHeadCustomer) anHeadCustomer->SetFloat("Speed", speedAt(0));
    index = 0;
    speedAnHead = 0;
    f = 0;
    if (imagePatience) imagePatience->color = kBarGreen;
    if (imagePatienceHead) imagePatienceHead->color = eng::Color::White();
  }
  // With 40 seconds of patience t is 20, so after 10 seconds the bar is halfway from green to
  // yellow.
  if (amount > 0.5f && amount < 1) {
    t = patience * 0.5f;
    f += dt;
    if (imagePatience) imagePatience->color = eng::Color::Lerp(kBarGreen, kBarYellow, fraction());
  }
  // Setting index and type below keeps this from running again on the next frame; f restarts, so
  // the blend to red counts from here.
  if (amount <= TimeAngry && index == 0 && customer && customer->type != Customer::state::Angry) {
    f = 0;
    if (imagePatience) imagePatience->color = kBarYellow;
    customer->AngryCustomer();
    if (eng::Random::Value() < 0.5f && customer->npcVoice)
      customer->npcVoice->Play(NpcVoice::State::Angry);
    else if (Market::instance)
      Market::instance->AngryCustomer();
    customer->type = Customer::state::Angry;
    index = 1;
  }
  if (amount > 0 && amount <= 0.5f) {
    // The weight runs from 0 at half patience to 1 at none: an amount of 0.25 gives 0.5, midway
    // between entries 0 and 2. A missing entry counts as 0.
    speedAnHead = eng::Lerp(speedAt(0), speedAt(2), 1 - 2 * amount);
    if (anHeadCustomer) anHeadCustomer->SetFloat("Speed", speedAnHead);
    t = patience * 0.5f;
    f += dt;
    if (imagePatience) imagePatience->color = eng::Color::Lerp(kBarYellow, kBarRed, fraction());
    if (imagePatienceHead) imagePatienceHead->color = eng::Color::Lerp(eng::Color::White(), kBarRed, fraction());
  }
}

void CustomerManager::ShowImagePatience() {
  if (objPatience) objPatience->SetActive(true);
}

// The reset leaves the bar full and green for the next time it is shown.
void CustomerManager::HideImagePatience() {
  IsEndPatience(1);
  if (objPatience) objPatience->SetActive(false);
}

void CustomerManager::BigPatience() {
  if (AnObjPatience) AnObjPatience->SetBool("Big", true);
}

void CustomerManager::SmallPatience() {
  if (AnObjPatience) AnObjPatience->SetBool("Big", false);
}
