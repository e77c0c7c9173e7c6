/*
 * Shows a customer's order as lines of names and pictures, tracks which parts are still missing
 * and reads those aloud. The same Order template feeds both sides: FinalOrders turns its filled
 * slots into visible lines, while OrderReport marks its empty slots as already received.
 * OrderDescriber then takes the current report from Market, queues a clip for each part not yet
 * received and steps through the queue from Update. Pressing a line goes through Market to show
 * the food's name until release.
 */
#include "restaurant/OrderList.h"

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "restaurant/VoicePlayer.h"
#include "restaurant/Customer.h"
#include "restaurant/Market.h"
#include "restaurant/Order.h"

namespace {

// Foods that share a glyph are told apart by their tint.
void ShowFood(eng::SpriteRenderer* sr, const DataFood::FoodStructure& food, const std::string& sprite) {
  if (!sr) return;
  // MakeOrderList disables the kebab renderer for an order without kebab, so it has to be enabled
  // again here or the next kebab would stay invisible.
  sr->SetEnabled(true);
  sr->SetSprite(sprite);
  sr->color = food.TintColor();
}

void ClearImage(eng::SpriteRenderer* sr) {
  if (sr) sr->SetSprite("");
}

// The line object and its item are checked separately, so a list wired with just one of them still
// works.
void ShowLine(eng::GameObject* line, ItemFinalOrder* item, const std::string& name) {
  if (line) line->SetActive(true);
  if (item) item->name = name;
}

}  // namespace

// ---- ItemFinalOrder ---------------------------------------------------------------------------

void ItemFinalOrder::MouseDown() {
  posMouse = eng::Input::PointerPosition();
  if (Market::instance) Market::instance->ShowItemName(name, posMouse);
}

void ItemFinalOrder::MouseUp() {
  if (Market::instance) Market::instance->HideItemName();
}

// ---- FinalOrders ------------------------------------------------------------------------------

void FinalOrders::Awake() {
  // The string must match the event name in the hide clip, or the list would never be switched off
  // after the animation.
  gameObject()->AddMessageHandler("DeActive", [this] { DeActive(); });
}

// Fills the lines but leaves the list object itself to Active. Empty slots are skipped, not
// hidden, so the lines of the previous order must have been switched off by DeActive first. A null
// order is stored and changes nothing on screen.
void FinalOrders::MakeOrderList(Order* o) {
  order = o;
  if (!o) return;
  if (o->mainFood) {
    ShowLine(objectMainFood, itemMainFood, o->mainFood->text);
    ShowFood(srMainFood, *o->mainFood, o->mainFood->spriteForTray);
  }
  if (o->stew) {
    ShowLine(objectStew, itemStew, o->stew->text);
    ShowFood(srStew, *o->stew, o->stew->spriteForTray);
  }
  if (o->drinks) {
    ShowLine(objectDrink, itemDrink, o->drinks->text);
    ShowFood(srDrink, *o->drinks, o->drinks->spriteOrderList);
  }
  if (o->withFood) {
    ShowLine(objectWithFood, itemWithFood, o->withFood->text);
    ShowFood(srWithFood, *o->withFood, o->withFood->spriteForTray);
  }
  // A kebab has no line of its own: its name and picture join the rice line. This must follow the
  // rice block, which overwrites the name and would drop the kebab's part.
  if (o->kebab) {
    // Texts are stored in visual order, so the kebab goes first to read after the rice.
    if (itemMainFood) itemMainFood->name = o->kebab->text + " " + itemMainFood->name;
    ShowFood(srKebab, *o->kebab, o->kebab->spriteForTray);
  } else if (srKebab) {
    srKebab->SetEnabled(false);
  }
  for (ItemFinalOrder* line : {itemMainFood, itemStew, itemDrink, itemWithFood})
    if (line) line->pos = line->gameObject()->position();
}

void FinalOrders::Active() { gameObject()->SetActive(true); }

void FinalOrders::Hide() {
  // The hide clip ends with the "DeActive" event; without a running animator the list goes at once.
  if (an && an->isActiveAndEnabled() && an->controller())
    an->SetTrigger("Hide");
  else
    DeActive();
}

// Reached from the clip's end event or straight from Hide. Switching off every line here is what
// lets MakeOrderList turn on just the ones it needs.
void FinalOrders::DeActive() {
  gameObject()->SetActive(false);
  for (eng::GameObject* line : {objectMainFood, objectStew, objectDrink, objectWithFood})
    if (line) line->SetActive(false);
  for (eng::SpriteRenderer* sr : {srMainFood, srStew, srDrink, srWithFood, srKebab}) ClearImage(sr);
}

// ---- OrderReport ------------------------------------------------------------------------------

void OrderReport::GetOrder(Order* o) {
  // CheckOrder only ever sets flags to true, so the previous order's results must be cleared
  // before it runs.
  receiveMainFood = receiveStew = receiveDrink = receiveWithFood = receiveKebab = false;
  order = o;
  CheckOrder();
}

// A slot the order leaves empty counts as received. With rice and a drink ordered, stew, side dish
// and kebab turn true at once, and the other two stay false until delivered.
void OrderReport::CheckOrder() {
  if (!order) return;
  if (!order->mainFood) receiveMainFood = true;
  if (!order->stew) receiveStew = true;
  if (!order->drinks) receiveDrink = true;
  if (!order->withFood) receiveWithFood = true;
  if (!order->kebab) receiveKebab = true;
}

// ---- OrderDescriber ---------------------------------------------------------------------------

void OrderDescriber::Play() {
  Market* m = Market::instance;
  Customer* c = (m && m->customerManager) ? m->customerManager->customer : nullptr;
  // A reading under way is not restarted by another press, and nothing is read before the
  // customer's order has started.
  if (!c || !c->startOrder || isPlaying || !_source) return;
  if (m->pause) return;  // the pause panel silences every voice; the reader waits for the shift too

  if (m->voicePlayer) m->voicePlayer->Stop();
  _index = 0;
  isPlaying = true;
  _clips.clear();
  _report = m->GetCurerntOrderReport();

  // Without a report the customer's own order is read in full, since every received argument below
  // is then false.
  Order* o = _report ? _report->order : c->order;
  if (o) {
    auto add = [this](const DataFood::FoodStructure* food, bool received) {
      if (food && !received && !food->audio.empty()) _clips.push_back(eng::AudioClip::Load(food->audio));
    };
    bool r = _report != nullptr;
    add(o->mainFood, r && _report->receiveMainFood);
    // Queued right after the rice so the two are spoken together, as they share a line in the
    // list.
    add(o->kebab, r && _report->receiveKebab);
    add(o->stew, r && _report->receiveStew);
    add(o->withFood, r && _report->receiveWithFood);
    add(o->drinks, r && _report->receiveDrink);
  }
  _source->Stop();
  playNext();
}

// Starts the clip at _index, or ends the reading when the queue is used up. With two clips,
// indexes 0 and 1 play and index 2 clears both flags, so Play accepts a press again. An empty
// queue ends at once in the same way.
void OrderDescriber::playNext() {
  if (_source && _index < int(_clips.size())) {
    _source->clip = _clips[_index];
    _source->Play();
    isPlayingClip = true;
  } else {
    isPlaying = false;
    isPlayingClip = false;
  }
}

void OrderDescriber::Update() {
  if (eng::Input::GetKeyDown("O")) Play();
  // isPlayingClip tells a clip that has just finished from a source that is merely idle; without
  // it the index would advance every frame.
  if (isPlayingClip && _source && !_source->isPlaying()) {
    isPlayingClip = false;
    ++_index;
    playNext();
  }
}
