/*
 * Runs one shift from scene start to the game-over screen and judges what the cook carries against
 * the customer's order. StartUp shows the tutorial or wakes the cook, stations and start menu;
 * StartGame stamps the clock, and Update counts down until it launches EndGame. For a delivery,
 * CheckItem shows ticks and counts mistakes, CheckOrderForDelivery prices the ticks, and HandOver
 * brings out the coin or costs patience, so HandOver relies on what CheckItem left behind.
 * AddCoinMarket later pays the sum kept in purchasePriceOfItems. The station shop works on one
 * offer at a time, held in item.
 */
#include "restaurant/Market.h"

#include <cmath>
#include <string>

#include "core/MainManager.h"
#include "core/MathHelper.h"
#include "core/MessageBox.h"
#include "economy/CoinSystem.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "restaurant/ShiftVoices.h"
#include "restaurant/VoicePlayer.h"
#include "platform/Preferences.h"
#include "restaurant/Coin.h"
#include "restaurant/Customer.h"
#include "restaurant/Order.h"
#include "restaurant/OrderList.h"
#include "restaurant/Player.h"
#include "restaurant/RecycleBin.h"
#include "restaurant/ShiftCamera.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftTexts.h"
#include "restaurant/Stations.h"

using eng::Time;

namespace {
// One tick for each part of an order: rice with its kebab, stew, drink, side dish. The ticks
// vector and the array in CheckOrderForDelivery follow this same order.
constexpr int kTickCount = 4;
}

// ---- Lifecycle --------------------------------------------------------------------------------

void Market::Awake() {
  instance = this;
  // Losing the window mid-shift pauses it exactly as the pause button does, panel included.
  focusListener_ = eng::Engine::AddFocusListener([self = eng::Weak<Market>(this)](bool focused) {
    // The listener holds only a weak reference, so a focus change that arrives after this object
    // is gone finds null and does nothing.
    Market* m = self.get();
    if (!m || focused || !m->isPlaying || m->pause) return;
    if (m->ui)
      m->ui->DoPauseGame();
    else
      m->DoPauseGame();
  });
}

// The static pointer is cleared only while it still names this object; if another Market has
// already taken it in its own Awake, that one stays reachable.
void Market::OnDestroy() {
  focusListener_.Disconnect();
  if (instance == this) instance = nullptr;
}

// With a tutorial root but no MainManager the answer is false, so StartUp shows the tutorial.
bool Market::IsTutorialPlayed() const {
  if (!tutorial) return true;
  MainManager* mm = MainManager::Instance();
  return mm && mm->IsTutorialPlayed();
}

// Returns true on the tutorial path as well, but there the cook, the stations and the start menu
// are left unstarted.
bool Market::StartUp() {
  if (!SceneController::StartUp()) return false;
  eng::Log::Info("Start everything...");
  AvailableCustomer = false;
  if (tutorial) tutorial->SetActive(false);
  // A false answer implies that tutorial is set, since IsTutorialPlayed returns true without one;
  // that is why the branch uses the pointer unchecked.
  if (!IsTutorialPlayed()) {
    tutorial->SetActive(true);
    return true;
  }
  // Clearing the pointer along with the object makes every later IsTutorialPlayed call return true
  // without asking MainManager.
  if (tutorial) {
    eng::GameObject::Destroy(tutorial);
    tutorial = nullptr;
  }
  if (player) player->Active();
  if (itemManager) itemManager->ActiveItemsAfterTutorial();
  if (ui) ui->StartGamePlay();
  return true;
}

void Market::OnEnvironmentLoad(float limitLefCamera, float limitRightCamera, float limitLeftPlayer,
                               float limitRightPlayer) {
  // Both looks are hidden first and one is shown further down, so the result does not depend on
  // which objects the scene left active.
  for (auto* g : NewMarket)
    if (g) g->SetActive(false);
  for (auto* g : oldMarket)
    if (g) g->SetActive(false);

  if (player) {
    player->SetLimit(limitLeftPlayer, limitRightPlayer);
    player->PointStart();
  }
  if (camera) {
    camera->SetAreaCamera();
    camera->SetLimit(limitLefCamera, limitRightCamera);
    if (player) camera->StartPos(player->gameObject()->position());
  }

  // The stations settle the unlock state first (the story's rice dish is re-locked when the story
  // has not opened it), so the servable orders never name a food whose station is hidden.
  if (itemManager) {
    itemManager->CheckAvailableItem();
    itemManager->CheckNotAvailableItem();
  }
  if (customerManager) customerManager->CheckOrder();

  MainManager* mm = MainManager::Instance();
  bool newLook = mm && mm->ShowsNewLookMarket();
  for (auto* g : newLook ? NewMarket : oldMarket)
    if (g) g->SetActive(true);
  // The design switch starts from the look on show, so its first press always changes it.
  changeDesign = newLook;
  if (ui) ui->changeDesign = !newLook;

  // The constructor set ManualBlackPageHiding, so the page is lifted here, once the limits,
  // stations and look are settled.
  HideBlackPage();
}

// Starts the shift from a clean order state: tick marks and report flags are cleared before
// customers are started.
void Market::StartGame() {
  DeActiveTicks();
  if (player) {
    player->Active();
    player->Rest(false);
  }
  if (itemManager) itemManager->ActiveItemsAfterTutorial();
  for (MainFood* food : mainFoods)
    if (food) food->AvailableItem();

  countOfAddItem = 0;
  // The bonus grows with the number of stations added. With MainCountNotAvailable at 6 and 4 still
  // locked, countOfAddItem is 2 and, at a percentage of 0.1, coinCoefficient becomes 0.2.
  if (itemManager) countOfAddItem = itemManager->MainCountNotAvailable - itemManager->countNotAvailableItem();
  if (countOfAddItem < 0) countOfAddItem = 0;  // a hand-edited counter never takes coins away
  coinCoefficient = percentage * float(countOfAddItem);

  isPlaying = true;
  pause = false;
  if (customerManager) customerManager->StartGame();
  // GameTimer holds the moment the shift began, not a countdown; RemainingTime derives the time
  // left from it.
  GameTimer = Time::time;
  if (endGamePanel) endGamePanel->DeActive();
}

// Can go below zero, which is the signal Update waits for. During a pause the result stays fixed,
// because it is taken from the stored elapsed time and not from the running clock.
float Market::RemainingTime() const {
  if (pause) return GameTime - pauseTime;
  return GameTime - (Time::time - GameTimer);
}

void Market::Update() {
  if (!isPlaying || pause) return;
  float remaining = RemainingTime();
  if (remaining < 0) {
    float bell = 0;
    // The bell takes over the source's clip, and its length becomes the delay before the game-over
    // steps. Without a source or a bell the delay is zero.
    if (marketSfx) {
      if (bellClip) {
        marketSfx->clip = bellClip;
        bell = bellClip->length();
      }
      marketSfx->Play();
    }
    StartCoroutine(EndGame(bell));
    return;
  }
  // The ticking starts when the time left drops to the ticking clip's length.
  if (marketSfx && marketSfx->clip && marketSfx->clip->length() >= remaining && remaining >= 1 &&
      !marketSfx->isPlaying()) {
    // The isPlaying test above keeps the sound and the clock's trigger from restarting on each
    // frame, and the lower bound of one second keeps them from starting again right at the end.
    marketSfx->Play();
    if (anClock) anClock->SetTrigger("EndTime");
  }
}

void Market::DoPauseGame() {
  if (pause) return;  // a second pause would overwrite the stored clock
  pause = true;
  if (voicePlayer) voicePlayer->CheckIsPlaying();
  // Despite its name, pauseTime is the play time used up so far, not the moment of the pause.
  pauseTime = Time::time - GameTimer;
  if (customerManager && customerManager->customer) customerManager->customer->DoPauseGame();
}

void Market::DoNotPauseGame() {
  if (!pause) return;
  // Moves the start forward by the length of the pause. Started at 10 and paused at 40, pauseTime
  // is 30; resumed at 100, GameTimer becomes 70, so 30 seconds still count as used.
  GameTimer = Time::time - pauseTime;
  if (customerManager && customerManager->customer) customerManager->customer->DoNotPauseGame();
  pause = false;
}

// Sends the customer out at the end of the shift: one already walking out just speeds up; one that
// is waiting turns round where it stands, unless the cook is on the way to serve it.
void Market::SendCustomerOut() {
  Customer* c = customerManager ? customerManager->customer : nullptr;
  if (!c) return;
  if (!c->active) {
    // Already on its way out; a figure that has gone, or stands at the door, is left alone.
    if (c->move && c->gameObject()->activeSelf()) AvailableCustomer = true;
    return;
  }
  // The customer stays at the counter for a delivery under way; EndGame calls this method again
  // once that delivery is over.
  if (player && player->delivery) return;
  c->DeActiveObject(c->gameObject()->position(), c->startPoint, false);
  c->startOrder = false;  // walking out, it waits for nothing
  AvailableCustomer = true;
  c->move = true;
}

eng::Routine Market::EndGame(float time) {
  if (!isPlaying) co_return;  // one end per shift: the game-over screen pays the tally once
  // Cleared before the first wait, so a second EndGame started meanwhile leaves at once and Update
  // stops counting.
  isPlaying = false;
  if (ui && ui->txtTime) ui->txtTime->text = std::string(1, '0');
  if (finalOrders) finalOrders->Hide();
  if (customerManager) customerManager->HideImagePatience();
  if (voicePlayer) voicePlayer->EndGame();
  if (ui && ui->panelHud) ui->panelHud->SetActive(false);

  SendCustomerOut();
  co_await eng::Wait(time);

  // A delivery on its way at the bell is finished first, so the coin it earns is still collected.
  // The cap only guards against a cook that never arrives.
  double waitFrom = Time::time;
  co_await eng::Until([this, waitFrom] { return !(player && player->delivery) || Time::time - waitFrom > 15; });

  // The second pass catches a customer the first one left in place for the cook.
  SendCustomerOut();
  // A coin still on show is paid before the tally is read, so the game-over total includes it.
  AddCoinMarket();
  int tally = (coinManager && coinManager->coinMarket) ? coinManager->coinMarket->coin : 0;
  if (ui) ui->GameOver(tally);
}

// Loads the whole scene again after a second, so no field of this object has to be reset by hand.
eng::Routine Market::ReStart() {
  co_await eng::Wait(1);
  eng::SceneManager::LoadScene("Market");
}

// Also true before the first StartGame, since isPlaying starts out false. After the bell it stays
// false until a delivery under way is done.
bool Market::IsEndGame() const { return !isPlaying && !(player && player->delivery); }

// Has an effect only in builds that define SAFFRON_DEV; elsewhere the body is empty.
void Market::ClearData() {
#ifdef SAFFRON_DEV
  platform::PlayerPrefs::DeleteAll();
  eng::Log::Info("ClearData: every preference deleted");
#endif
}

// ---- Payment ----------------------------------------------------------------------------------

void Market::AddCoinMarket() {
  // A shown coin stands for a delivery not yet paid. The amount comes from purchasePriceOfItems,
  // which CheckItem and CheckOrderForDelivery both reset, so the coin has to be collected before
  // the next tray is judged.
  if (!coin || !coin->IsShown()) return;
  int amount = ChangeCoin(purchasePriceOfItems);
  if (coinManager && coinManager->coinMarket) coinManager->coinMarket->AddCoin(amount);
  if (ui) ui->ShowAddCoin(amount);
  coin->Recive();
}

// Adds the station bonus, rounded down to whole coins. With coinCoefficient at 0.3, a price of 45
// gives 13.5, so 13 is added and the result is 58.
int Market::ChangeCoin(int coin) const {
  // The small margin keeps 0.3 x 40 from truncating to 11 when the float lands just below 12.
  return coin + int(std::floor(coinCoefficient * float(coin) + 1e-4f));
}

void CoinMarket::AddCoin(int number) {
  coin += number;
  if (txtCoinMarket) txtCoinMarket->text = saffron::MathHelper::GetStringWithComma(coin);
}

void Environment::Start() {
  if (Market::instance)
    Market::instance->OnEnvironmentLoad(limitLeftCamera, limitRightCamera, limitLeftPlayer, limitRightPlayer);
}

// ---- Station shop -----------------------------------------------------------------------------

namespace {
// Until the shop window exists the wallet cannot offer more coins, so a refused purchase says why.
void TellNotEnoughCoins() {
  if (CoinSystem::ShowShopTab) return;  // the shop window answers instead
  if (MessageBox* box = MessageBox::Instance())
    box->ShowMessage(shifttexts::kNotEnoughCoinsLine1, shifttexts::kNotEnoughCoinsLine2);
}
}  // namespace

// Offers the front of the locked list and remembers it in item. Since item is cleared first, a
// null result also means that DoBuyingItem has nothing to buy.
Item* Market::IsBuyingItem(float startSize, float endSize) {
  item = nullptr;
  if (!itemManager || itemManager->notAvailableItem.empty()) return nullptr;
  Item* offer = itemManager->notAvailableItem.front();
  if (!offer) return nullptr;
  if (camera) camera->StartAutoMove(offer->gameObject()->position(), startSize, endSize);
  offer->gameObject()->SetActive(true);
  if (offer->an) offer->an->SetBool("Buying", true);
  item = offer;
  return offer;
}

void Market::DoBuyingItem(std::function<void(Item*)> func) {
  // LuckBuying is the lock against a double purchase. It is held from the press until the payment
  // is refused or the next offer is up.
  if (LuckBuying || !item) return;
  LuckBuying = true;
  // The payment's answer may come after the scene has gone, so both the market and the station are
  // held weakly and looked up again in the callback.
  eng::Weak<Item> bought(item);
  eng::Weak<Market> self(this);
  auto onResult = [self, bought, func = std::move(func)](bool ok) {
    Market* m = self.get();
    if (!m) return;
    Item* it = bought.get();
    if (!ok || !it) {
      m->LuckBuying = false;
      if (!ok) TellNotEnoughCoins();
      return;
    }
    if (it->an) it->an->SetBool("Buying", false);
    if (it->audio && m->itemManager && m->itemManager->clipBuyingItem)
      it->audio->PlayOneShot(m->itemManager->clipBuyingItem);
    if (it->_animation) it->_animation->Bounce();
    m->MakeParticle(it->gameObject()->position());
    if (m->itemManager) {
      // The station has to leave the locked list before NextOffer runs, because IsBuyingItem takes
      // the front of that list and would offer the same one again.
      m->itemManager->RemoveNotAvailableItem(it);
      m->itemManager->AddAvailableItem(it);
    }
    it->DoBuyingItem();
    // Repeated after the lists have changed, so the servable orders take the new station into
    // account.
    if (m->customerManager) m->customerManager->CheckOrder();
    m->Invoke("NextOffer", 2, [m, func] {
      // Start and end size are equal, so the camera moves to the next station without zooming. The
      // callback receives null when no locked station is left.
      Item* next = m->IsBuyingItem(m->smallSizeCamera, m->smallSizeCamera);
      if (func) func(next);
      // Released last, so presses during the two seconds between offers are ignored.
      m->LuckBuying = false;
    });
  };
  MainManager* mm = MainManager::Instance();
  if (!mm) {
    // A missing manager takes the same path as a refused payment, which frees the lock and may
    // show the message.
    onResult(false);
    return;
  }
  mm->UseCoin(item->PriceAddItem(), onResult);
}

// Withdraws the current offer: the camera returns to its start point and zooms back out, and the
// station is hidden again but stays in the locked list.
void Market::DoNotBuyingItem() {
  if (camera) camera->StartAutoMove(camera->StartPoint, smallSizeCamera, bigSizeCamera);
  if (item) {
    item->gameObject()->SetActive(false);
    if (item->_animation) item->_animation->Bounce();
    if (item->an) item->an->SetBool("Buying", false);
    if (ui && ui->anUiMenuStart) ui->anUiMenuStart->SetEnabled(true);
    if (item->audio && itemManager && itemManager->clipBuyingItem)
      item->audio->PlayOneShot(itemManager->clipBuyingItem);
  }
  // Without an offer, a later DoBuyingItem returns before any coins are asked for.
  item = nullptr;
}

void Market::MakeParticle(eng::Vec2 position) {
  if (!ParticlePrefab) return;
  eng::GameObject* fx = ParticlePrefab(position);
  if (!fx) return;
  // The effect may be destroyed by something else within its two seconds, so the timer checks that
  // it still exists.
  eng::Weak<eng::GameObject> weak(fx);
  Invoke("DestroyParticle", 2, [weak] {
    if (eng::GameObject* g = weak.get()) eng::GameObject::Destroy(g);
  });
}

// ---- Forwarding -------------------------------------------------------------------------------

void Market::SelectObject(Item* it) {
  // Station picks outside a running shift, or during a pause, are dropped here.
  if (isPlaying && !pause && player) player->CheckForChoiceItem(it);
}

void Market::ShowItemName(const std::string& name, eng::Vec2 screenPosition) {
  if (ui) ui->ShowNameItem(name, screenPosition);
}

void Market::HideItemName() {
  if (ui) ui->HideNameItem();
}

bool Market::IsShowItemActive() const { return ui && ui->IsNameItemActive(); }

void Market::OrderDelivery() {
  if (player) player->DeliveryOfOrder();
}

void Market::Smoke() {
  // The tray empties under the cloud; without a smoke effect it empties at once. (The tutorial's
  // own tray is emptied by the smoke's event itself.)
  if (tray && !SmokeController::CleansTutorialTray()) {
    if (smoke) {
      tray->EmptyUnderSmoke(false);
    } else {
      tray->DoEmptyTheTray();
    }
  }
  if (!smoke) return;
  if (smoke->activeSelf()) smoke->SetActive(false);  // a second puff restarts the cloud and its events
  smoke->SetActive(true);
}

void Market::AngryCustomer() {
  if (player && player->playerVoice) player->playerVoice->Play(PlayerVoice::State::AngryCustomer);
}

void Market::AngryCustomerLeave() {
  if (player && player->playerVoice) player->playerVoice->Play(PlayerVoice::State::AngryCustomerLeave);
}

void Market::ComingCustomer() {
  if (player && player->playerVoice) player->playerVoice->Play(PlayerVoice::State::ArriveCustomer);
}

void Market::OnPlayerMove(eng::Vec2 position) {
  if (!customerManager || !trDesk) return;
  // Only the horizontal distance counts. With distanceOfDisk at 6, a cook 7 units from the desk
  // gets BigPatience, and one at exactly 6 gets SmallPatience.
  if (std::fabs(trDesk->position().x - position.x) > distanceOfDisk)
    customerManager->BigPatience();
  else
    customerManager->SmallPatience();
}

// ---- Orders and matching ----------------------------------------------------------------------

Order* Market::CurrentOrder() const {
  // The order held by the customer wins; choiceOrder is used only while there is none.
  if (customerManager && customerManager->customer && customerManager->customer->order)
    return customerManager->customer->order;
  return customerManager ? customerManager->choiceOrder : nullptr;
}

void Market::GetOrder(Order* order) {
  if (finalOrders) finalOrders->MakeOrderList(order);
  if (orderReport) orderReport->GetOrder(order);
}

void Market::ActiveOrder() {
  if (finalOrders) finalOrders->Active();
  if (ui) ui->ActiveOrderDelivery(choiceItem);
  // HandOver judges the tray only while this flag is set.
  deliveryOrder = true;
}

void Market::DeActiveOrder() {
  if (ui) ui->DeActiveOrderDelivery();
  if (finalOrders) finalOrders->Hide();
  DeActiveTicks();
  deliveryOrder = false;
}

void Market::DeActiveTicks() {
  for (auto* t : ticks)
    if (t) t->SetActive(false);
  // The report flags go together with the ticks, because GetCurerntOrderReport only sets them and
  // never clears one.
  if (orderReport) {
    orderReport->receiveMainFood = orderReport->receiveStew = orderReport->receiveDrink = false;
    orderReport->receiveWithFood = orderReport->receiveKebab = false;
  }
}

// A missing tick object reads as not shown, so an ordered part needs its object in the scene to
// count as delivered.
bool Market::IsTickShown(int i) const { return i >= 0 && i < int(ticks.size()) && ticks[i] && ticks[i]->activeSelf(); }

void Market::ShowTick(int i) {
  if (i >= 0 && i < int(ticks.size()) && ticks[i]) ticks[i]->SetActive(true);
  ++indexSound;  // a tick shown again by a later trip still counts for this delivery
}

// Judges only what the cook carries now. The counters restart, but ticks stay, so an order can be
// completed over several trips.
void Market::CheckItem() {
  indexSound = purchasePriceOfItems = PriceOfItems = wrongItem = index = 0;
  getOrder = false;
  Order* o = CurrentOrder();
  if (!o || !player) return;
  const Player& c = *player;

  // Rice, judged together with its kebab: the plate earns its tick only when both are right.
  if (c.mainFood && c.mainFood != o->mainFood) {
    ++wrongItem;
  } else if (o->mainFood && c.mainFood == o->mainFood) {
    // Right rice alone is not enough: a missing or different kebab makes the plate a mistake and
    // leaves its tick off.
    if (o->kebab) {
      if (c.kebab == o->kebab)
        ShowTick(0);
      else
        ++wrongItem;
    } else {
      if (c.kebab)
        ++wrongItem;
      else
        ShowTick(0);
    }
  }
  // An empty slot is never a mistake; the ordered dish just stays without a tick. The drink and
  // side dish below follow the same rule.
  if (c.stew && c.stew != o->stew)
    ++wrongItem;
  else if (o->stew && c.stew == o->stew)
    ShowTick(1);
  if (c.drinks && c.drinks != o->drinks)
    ++wrongItem;
  else if (o->drinks && c.drinks == o->drinks)
    ShowTick(2);
  if (c.withFood && c.withFood != o->withFood)
    ++wrongItem;
  else if (o->withFood && c.withFood == o->withFood)
    ShowTick(3);
  // A kebab never counts without its rice.
  if (c.kebab && (c.kebab != o->kebab || !c.mainFood)) ++wrongItem;
}

// An order is complete when all four parts are either ticked or not ordered. Rice at 30 and stew
// at 20, both ticked, with no drink or side, give index 4 and a price of 50. When it returns
// false, purchasePriceOfItems holds only the ticked parts.
bool Market::CheckOrderForDelivery() {
  index = 0;
  purchasePriceOfItems = 0;
  getOrder = false;
  Order* o = CurrentOrder();
  if (!o) return false;

  if (IsTickShown(0)) {
    ++index;
    if (o->mainFood) purchasePriceOfItems += o->mainFood->purchasePrice;
    if (o->kebab) purchasePriceOfItems += o->kebab->purchasePrice;
  } else if (!o->mainFood && !o->kebab) {
    ++index;
  }
  // Listed in tick order from 1 on, hence the i - 1 below.
  const DataFood::FoodStructure* others[] = {o->stew, o->drinks, o->withFood};
  for (int i = 1; i < kTickCount; ++i) {
    const DataFood::FoodStructure* food = others[i - 1];
    if (IsTickShown(i)) {
      ++index;
      if (food) purchasePriceOfItems += food->purchasePrice;
    } else if (!food) {
      ++index;
    }
  }
  if (index == kTickCount) {
    getOrder = true;
    PriceOfItems = purchasePriceOfItems;
    return true;
  }
  return false;
}

bool Market::checkSound() {
  Customer* c = customerManager ? customerManager->customer : nullptr;
  bool complete = CheckOrderForDelivery();
  // Besides a complete order, two cases count: patience has run out, or the trip brought a mistake
  // and nothing right. A wrong drink beside the right stew leaves indexSound at 1 and so does not
  // count. CheckItem must have run first.
  goCustomer = complete || (c && c->amountPatience <= 0) || (wrongItem > 0 && indexSound == 0);
  return goCustomer;
}

void Market::HandOver() {
  Customer* c = customerManager ? customerManager->customer : nullptr;
  if (deliveryOrder && c) {
    // A correct but incomplete tray meets neither branch: its ticks stay and the order remains
    // open for another trip.
    if (CheckOrderForDelivery()) {
      getOrder = false;
      if (coin) coin->ActiveCoin();
      // Must come before ReciveItems starts, since it sets the waitTimeHandOver passed to it.
      ToGoCustomer();
      // Clears the ticks, so it has to follow the check that reads them; the price in
      // purchasePriceOfItems is kept for the coin.
      DeActiveOrder();
      if (customerManager) customerManager->HideImagePatience();
      if (c->isActiveAndEnabled()) c->StartCoroutine(c->ReciveItems(false, waitTimeHandOver));
    } else if (wrongItem > 0) {
      // customerManager needs no test here, because c was read from it. The voice line below is
      // kept for trips that brought nothing right.
      c->LowOffPatience(customerManager->AmountLowPatience);
      if (indexSound == 0 && c->npcVoice) c->npcVoice->Play(NpcVoice::State::WrongItem);
    }
  }
  if (player) player->DoThrowAway();
  if (ui) {
    ui->DeActiveRecycleBin();
    ui->DeActiveOrderDelivery();
  }
  choiceItem = false;
}

void Market::ToGoCustomer() {
  goCustomer = false;
  Customer* c = customerManager ? customerManager->customer : nullptr;
  if (!c) return;
  goCustomer = true;
  // Either the cook or the customer speaks, with even odds, so the two lines do not overlap. The
  // wait is zero when the chosen speaker has no voice.
  if (eng::Random::Value() < 0.5f) {
    waitTimeHandOver = (player && player->playerVoice) ? player->playerVoice->Play1(PlayerVoice::State::Give) : 0;
  } else {
    waitTimeHandOver = c->npcVoice ? c->npcVoice->Play1(NpcVoice::State::Leave) : 0;
  }
}

OrderReport* Market::GetCurerntOrderReport() {
  if (!orderReport) return nullptr;
  // Tick 0 stands for rice and kebab together, so both flags are set even when the order has no
  // kebab.
  if (IsTickShown(0)) orderReport->receiveMainFood = orderReport->receiveKebab = true;
  if (IsTickShown(1)) orderReport->receiveStew = true;
  if (IsTickShown(2)) orderReport->receiveDrink = true;
  if (IsTickShown(3)) orderReport->receiveWithFood = true;
  return orderReport;
}

// ---- Serving ----------------------------------------------------------------------------------

void Market::ChoiceItem(Item* it) {
  if (player && player->an) player->an->SetTrigger("SelectItem");
  choiceItem = true;
  if (tray) tray->ActiveSpriteFood(it);
  if (ui) {
    ui->ActiveRecycleBin();
    Customer* c = customerManager ? customerManager->customer : nullptr;
    if (c) ui->ActiveOrderDelivery(c->arrive);
  }
}

void Market::DoNotChoiceItem(Item* it, eng::Color color) {
  if (tray) tray->DoAnAddItem(it, color);
}

eng::Routine Market::DoThrowAway() {
  // Stays true for the 0.27 seconds of the wait at the end, marking that a throw is in progress.
  throwAway = true;
  if (player) player->DoThrowAway(true);
  if (ui) {
    ui->DeActiveRecycleBin();
    ui->DeActiveOrderDelivery();
  }
  choiceItem = false;
  if (recycleBin) recycleBin->ActiveAnimator();
  if (ui && ui->AudioRecycleBin) ui->AudioRecycleBin->Play();
  if (tray && tray->FullTray) {
    if (player && player->playerVoice) player->playerVoice->Play(PlayerVoice::State::RecycleBin);
    Smoke();
    // Smoke has to run first: it may leave the emptying pending under the cloud, and only then can
    // this test tell whether to extend it to the dishes or empty the tray directly.
    if (tray->IsEmptyPending())
      tray->EmptyUnderSmoke(true);  // the bin takes the dishes too
    else if (!SmokeController::CleansTutorialTray())
      tray->DoEmptyTheTray(true);
    if (player) player->ActiveAnRecycleBin();
  } else if (tray) {
    tray->DoEmptyTheTray(true);  // nothing to hide under a cloud: an empty plate or bowl goes at once
  }
  if (player && recycleBin) {
    // The cook is turned toward the bin only when it faces the other way.
    bool binOnRight = recycleBin->gameObject()->position().x > player->gameObject()->position().x;
    if (binOnRight != player->FacingRight()) player->Face(binOnRight);
  }
  co_await eng::Wait(0.27f);
  throwAway = false;
}
