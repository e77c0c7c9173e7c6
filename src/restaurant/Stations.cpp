/*
 * Runs the kitchen stations and the tray they fill. A press on a station becomes either a tap,
 * which goes to Market's SelectObject, or a hold, which shows the station's name. The tray puts a
 * food in its slot only when that slot is free and the needed plate or bowl is out, and answers
 * with a flash or a ghost dish. ItemManager rebuilds the lists of unlocked stations and trims the
 * list of those still for sale to a saved count. Bounces and flashes are chains of tweens, each
 * behind a flag that drops new requests until the chain ends.
 */
#include "restaurant/Stations.h"

#include <algorithm>

#include "core/MainManager.h"
#include "engine/Animatable.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "core/SavedValues.h"
#include "platform/Preferences.h"
#include "restaurant/Market.h"
#include "restaurant/Player.h"
#include "restaurant/Ghost.h"

namespace {

constexpr const char* kCountNotAvailableKey = "CountNotAvailableItem";

// The station's food in picking order: rice, stew, kebab, drink, side dish.
DataFood::FoodStructure* PickFood(const Item* item) {
  // Kebab comes before drinks and side dishes here but last in Item::Food(), so the two agree only
  // while a station with a kebab carries neither of those. AddAvailableItem uses this same order.
  if (item->mainFood) return item->mainFood;
  if (item->stew) return item->stew;
  if (item->kebab) return item->kebab;
  if (item->drinks) return item->drinks;
  if (item->withFood) return item->withFood;
  return nullptr;
}

// A slot counts as taken when its sprite name is not empty. SetSlot with a null food writes an
// empty name, and that is what frees the slot.
bool HoldsSprite(const eng::SpriteRenderer* sr) { return sr && !sr->sprite.empty(); }

// Shows a food in a tray slot (or clears it). Foods that share a glyph are told apart by their tint,
// which a running colour flash returns to when it ends.
void SetSlot(eng::SpriteRenderer* sr, TrayItem* slot, const DataFood::FoodStructure* food) {
  if (!sr) return;
  sr->SetSprite(food ? food->spriteForTray : std::string());
  eng::Color tint = food ? food->TintColor() : eng::Color::White();
  ItemAnimation* anim = slot ? slot->_animation : nullptr;
  // The resting tint is stored even during a flash, because ChangeColor reads it only when its
  // fade back begins. Writing the sprite's colour directly at that moment would fight the running
  // tween.
  if (anim) anim->restColor = tint;
  if (!anim || !anim->isColoring) sr->color = tint;
}

bool Shown(const eng::GameObject* obj) { return obj && obj->activeSelf(); }

void Show(eng::GameObject* obj) {
  if (obj && !obj->activeSelf()) obj->SetActive(true);
}

void Flash(TrayItem* slot, eng::Color color) {
  if (slot) slot->IsNotSelect(color);
}

// The tint of whatever the object draws: an animatable colour target when it has one, else its sprite.
eng::Color ReadColor(const eng::GameObject* obj) {
  if (auto* t = obj->GetComponent<eng::ColorTarget>()) return t->GetColor();
  if (auto* sr = obj->GetComponent<eng::SpriteRenderer>()) return sr->color;
  return eng::Color::White();
}

void WriteColor(eng::GameObject* obj, eng::Color c) {
  if (auto* t = obj->GetComponent<eng::ColorTarget>()) {
    t->SetColor(c);
    return;
  }
  if (auto* sr = obj->GetComponent<eng::SpriteRenderer>()) sr->color = c;
}

// Fully transparent white: the start and the end of ChangeColorWithAlpha.
constexpr eng::Color kClearWhite{1, 1, 1, 0};

}  // namespace

// ---------- ItemAnimation ----------

void ItemAnimation::Init() {
  // The scale is captured only once, at first use. Reading it again during a bounce would take an
  // enlarged size as the resting one, and the object would grow with every bounce.
  if (isInit) return;
  _gameObject = gameObject();
  scale = _gameObject->transform.localScale;
  isInit = true;
}

namespace {

// Runs `steps` one after another; each returns the tween it started. Whatever the reason the chain
// stops (finished, or a tween killed), `done` runs once, so a flag guarding the chain never sticks.
struct Chain {
  // Steps are functions rather than tweens, so a step's tween is created only when the one before
  // it has completed.
  std::vector<std::function<eng::Tween()>> steps;
  std::function<void()> done;
};

// By value: a step's end may drop the last other owner while `done` runs.
void RunChain(std::shared_ptr<Chain> chain, size_t i) {  // NOLINT(performance-unnecessary-value-param)
  // Running past the last step is the normal finish: with three steps the calls go 0, 1, 2, and
  // the call with 3 runs `done`. An empty chain therefore finishes at once.
  if (i >= chain->steps.size()) {
    if (chain->done) chain->done();
    return;
  }
  chain->steps[i]().OnEnd([chain, i](eng::TweenEnd why) {
    if (why == eng::TweenEnd::Completed) {
      RunChain(chain, i + 1);
    } else if (why == eng::TweenEnd::Killed && chain->done) {
      chain->done();
    }
  });
}

eng::Tween ScaleTo(eng::GameObject* obj, eng::Vec2 to, float seconds, float delay = 0) {
  return eng::Tween::Scale(obj, to, seconds).SetDelay(delay);
}

eng::Tween ColorTo(eng::GameObject* obj, eng::Color to, float seconds, float delay = 0) {
  // The start colour is read when the tween begins, after its delay.
  auto from = std::make_shared<eng::Color>();
  // The tween's callback cannot change its by-value captures, so the start colour and this flag
  // live behind shared pointers and persist from one tick to the next.
  auto started = std::make_shared<bool>(false);
  return eng::Tween::Float(obj, 0, 1, seconds,
                           [obj, to, from, started](float t) {
                             if (!*started) {
                               *from = ReadColor(obj);
                               *started = true;
                             }
                             // The last tick writes the target itself, so no rounding from the
                             // blend remains.
                             WriteColor(obj, t >= 1 ? to : eng::Color::Lerp(*from, to, t));
                           })
      .SetDelay(delay);
}

}  // namespace

// Scales to 1.3, then 0.8, then 1 times the resting size in 0.25 s. Each target is computed from
// the stored scale, not the current one, so repeated bounces do not drift. A call during a bounce
// is ignored.
void ItemAnimation::Bounce() {
  Init();
  if (isBouncing) return;
  isBouncing = true;
  auto chain = std::make_shared<Chain>();
  eng::GameObject* obj = _gameObject;
  eng::Vec2 s = scale;
  chain->steps = {
      [obj, s] { return ScaleTo(obj, s * 1.3f, 0.1f); },
      [obj, s] { return ScaleTo(obj, s * 0.8f, 0.1f); },
      [obj, s] { return ScaleTo(obj, s, 0.05f); },
  };
  // The component may be gone when the chain ends, so the flag is reached through a weak
  // reference.
  chain->done = [self = eng::Weak<ItemAnimation>(this)] {
    if (self) self->isBouncing = false;
  };
  RunChain(chain, 0);
}

// Grows to bigScale times the resting size in 0.2 s, holds, then shrinks back, 0.4 s in all. It
// shares isBouncing with the other Bounce, so neither can start over the other.
void ItemAnimation::Bounce(float bigScale) {
  Init();
  if (isBouncing) return;
  isBouncing = true;
  _gameObject->transform.localScale = scale;
  auto chain = std::make_shared<Chain>();
  eng::GameObject* obj = _gameObject;
  eng::Vec2 s = scale;
  chain->steps = {
      [obj, s, bigScale] { return ScaleTo(obj, s * bigScale, 0.2f); },
      [obj, s] { return ScaleTo(obj, s, 0.1f, 0.1f); },  // held big for 0.1 s first
  };
  chain->done = [self = eng::Weak<ItemAnimation>(this)] {
    if (self) self->isBouncing = false;
  };
  RunChain(chain, 0);
}

// Fades to the colour in 0.2 s and back to restColor in 0.1 s. restColor is read when the second
// step starts, so a food placed during the first step gets its own tint at the end.
void ItemAnimation::ChangeColor(eng::Color color) {
  Init();
  if (isColoring) return;
  isColoring = true;
  auto chain = std::make_shared<Chain>();
  eng::GameObject* obj = _gameObject;
  chain->steps = {
      [obj, color] { return ColorTo(obj, color, 0.2f); },
      [self = eng::Weak<ItemAnimation>(this), obj] {
        return ColorTo(obj, self ? self->restColor : eng::Color::White(), 0.1f);
      },
  };
  chain->done = [self = eng::Weak<ItemAnimation>(this)] {
    if (self) self->isColoring = false;
  };
  RunChain(chain, 0);
}

// Fades in from transparent and out again, ending clear rather than at restColor. When a colour
// chain is already running the call is dropped and `end` is never called.
void ItemAnimation::ChangeColorWithAlpha(eng::Color color, std::function<void()> end) {
  Init();
  if (isColoring) return;
  isColoring = true;
  WriteColor(_gameObject, kClearWhite);
  auto chain = std::make_shared<Chain>();
  eng::GameObject* obj = _gameObject;
  chain->steps = {
      [obj, color] { return ColorTo(obj, color, 0.2f); },
      [obj] { return ColorTo(obj, kClearWhite, 0.2f, 0.1f); },  // held for 0.1 s first
  };
  chain->done = [self = eng::Weak<ItemAnimation>(this), end = std::move(end)] {
    if (!self) return;
    // Cleared before `end` runs, so that `end` may start another colour change on this object.
    self->isColoring = false;
    if (end) end();
  };
  RunChain(chain, 0);
}

// ---------- Item ----------

void Item::Start() {
  _animation = gameObject()->GetComponent<ItemAnimation>();
  if (!_animation) _animation = gameObject()->AddComponent<ItemAnimation>();
}

DataFood::FoodStructure* Item::Food() const {
  if (mainFood) return mainFood;
  if (stew) return stew;
  if (drinks) return drinks;
  if (withFood) return withFood;
  if (kebab) return kebab;
  return nullptr;
}

// Starts a press, which onClickUp or Update later finishes. Presses outside a running shift or
// during a delivery are ignored, and the later handlers then do nothing because click stays false.
void Item::onClickDown() {
  Market* m = Market::instance;
  if (!m || !m->isPlaying) return;
  if (m->player && m->player->delivery) return;
  click = true;
  isHold = false;
  touchStartTime = eng::Time::time;
  posMouse = eng::Input::PointerPosition();
}

void Item::Update() {
  if (!click) return;
  Market* m = Market::instance;
  // A release over this station must reach onClickUp before this check: it clears click, and
  // Update then returns above. If click is still set here, the press is cancelled without a
  // selection.
  if (eng::Input::GetPointerUp()) {
    // Released somewhere else than over this station.
    click = isHold = false;
    if (m) m->HideItemName();
    return;
  }
  float timeClick = (m && m->itemManager) ? m->itemManager->timeClick : 0.4f;
  // With a limit of 0.4 s, a press at 10.0 shows the name on the first frame after 10.4. isHold
  // makes that happen once per press.
  if (!isHold && eng::Time::time - touchStartTime > timeClick) {
    isHold = true;
    if (m) m->ShowItemName(name, posMouse);
  }
}

void Item::onClickUp() {
  if (!click) return;
  click = false;
  Market* m = Market::instance;
  // A hold only asked for the name, so its release hides the name and selects nothing.
  if (isHold) {
    isHold = false;
    if (m) m->HideItemName();
    return;
  }
  if (m && m->IsShowItemActive()) return;
  SelectObject();
}

// The bounce and the sound play whatever Market does with the selection.
void Item::SelectObject() {
  if (Market::instance) Market::instance->SelectObject(this);
  if (_animation) _animation->Bounce();
  if (audio && clipSelect) audio->PlayOneShot(clipSelect);
}

int Item::PriceAddItem() const {
  auto* f = Food();
  return f ? f->addPrice : 0;
}

void Item::QuantificationOfPriceAdditem(int price) {
  if (auto* f = Food()) f->addPrice = price;
}

void Item::DoBuyingItem() {
  if (auto* f = Food()) f->SetIsBuy(true);
}

// A plate or bowl station is priced by the dish itself; the food's price is used only when there
// is neither, and 0 when there is no food.
int Item::PriceOfItem() const {
  if (plate) return plate->choicePrice;
  if (bowl) return bowl->choicePrice;
  auto* f = Food();
  return f ? f->choicePrice : 0;
}

// ---------- ItemManager ----------

int ItemManager::countNotAvailableItem() const {
  // Counts down from every sale station to none as they are bought.
  return saved::PlainInt(kCountNotAvailableKey, MainCountNotAvailable, {0, MainCountNotAvailable});
}

void ItemManager::SetCountNotAvailableItem(int v) { platform::PlayerPrefs::SetInt(kCountNotAvailableKey, v); }

namespace {
// The story dish's authored price, kept while the catalogue holds it at 0 for an unlocked story.
struct StoryDishPrice {
  // Tells whose price is remembered, so it is given back only to the same food object.
  const DataFood::FoodStructure* food = nullptr;
  int price = 0;
};
StoryDishPrice g_storyDishPrice;
}  // namespace

// Rebuilds all the lists from nothing, so it can be called again after each unlock. Stations found
// available are switched on; the others are left as they are.
void ItemManager::CheckAvailableItem() {
  availableItem.clear();
  AvalaibleMainfoods.clear();
  AvalaibleStews.clear();
  AvalaibleWithFoods.clear();
  AvalaibleDrinks.clear();
  AvalaibleKebabs.clear();

  MainFood* storyRice = dampokhtak ? dampokhtak->mainFood : nullptr;
  if (storyRice) {
    // A price of 0 would read as unlocked: give back the authored price before locking it.
    if (g_storyDishPrice.food == storyRice && storyRice->addPrice == 0) storyRice->addPrice = g_storyDishPrice.price;
    storyRice->SetIsBuy(false);
    MainManager* mm = MainManager::Instance();
    if (mm && mm->IsDampokhtakAvailble()) {
      storyRice->SetIsBuy(true);
      AddAvailableItem(dampokhtak);
      // A price already at 0 is not stored, since it would overwrite the remembered one. For a
      // price of 300: this pass stores 300 and sets 0, and the next pass restores 300, locks the
      // dish, then stores and zeroes it again if the story still allows it.
      if (storyRice->addPrice != 0) g_storyDishPrice = {storyRice, storyRice->addPrice};
      storyRice->addPrice = 0;
      dampokhtak->gameObject()->SetActive(true);
    }
  }

  // Walks backwards, so stations A, B, C are listed as C, B, A, after the story dish if that is
  // available.
  for (int i = int(items.size()) - 1; i >= 0; --i) {
    Item* station = items[i];
    if (!station || station == dampokhtak) continue;  // the story decides about its dish above
    DataFood::FoodStructure* food = PickFood(station);
    if (!food || !food->isBuy()) continue;
    AddAvailableItem(station);
    station->gameObject()->SetActive(true);
  }
}

// Every item joins availableItem, but its food joins just one typed list, the first match in this
// order.
void ItemManager::AddAvailableItem(Item* item) {
  if (!item) return;
  availableItem.push_back(item);
  if (item->mainFood) {
    AvalaibleMainfoods.push_back(item->mainFood);
  } else if (item->stew) {
    AvalaibleStews.push_back(item->stew);
  } else if (item->kebab) {
    AvalaibleKebabs.push_back(item->kebab);
  } else if (item->drinks) {
    AvalaibleDrinks.push_back(item->drinks);
  } else if (item->withFood) {
    AvalaibleWithFoods.push_back(item->withFood);
  }
}

void ItemManager::CheckNotAvailableItem() {
  // A negative count turned into size_t would become huge and keep the whole list, hence the floor
  // at 0.
  size_t keep = size_t(std::max(0, countNotAvailableItem()));
  // Stations leave from the front: with 5 entries and a saved count of 3, the first 2 are erased.
  // The list is never refilled here.
  if (notAvailableItem.size() > keep)
    notAvailableItem.erase(notAvailableItem.begin(), notAvailableItem.end() - long(keep));
}

void ItemManager::RemoveNotAvailableItem(Item* item) {
  // The count is lowered and saved first because the trim below reads it back. At 0 it stays 0.
  SetCountNotAvailableItem(std::max(0, countNotAvailableItem() - 1));
  CheckNotAvailableItem();
}

void ItemManager::ActiveItemsAfterTutorial() {
  for (auto* obj : {plate, rice, roastChicken})
    if (obj) obj->SetActive(true);
}

void ItemManager::DeActiveItemsAfterTutorial() {
  for (auto* obj : {plate, rice, roastChicken})
    if (obj) obj->SetActive(false);
}

// ---------- TrayItem ----------

void TrayItem::Awake() {
  _animation = gameObject()->GetComponent<ItemAnimation>();
  if (!_animation) _animation = gameObject()->AddComponent<ItemAnimation>();
}

// The two effects have separate guards: the bounce lasts 0.25 s and the flash 0.3 s, so a call
// between those times bounces again without a new flash.
void TrayItem::IsNotSelect(eng::Color color) {
  if (!_animation) return;
  _animation->Bounce();
  _animation->ChangeColor(color);
}

// ---------- Tray ----------

void Tray::Start() {
  if (plate) plate->SetActive(false);
  if (bowl) bowl->SetActive(false);
  ClearSlots();
}

void Tray::ClearSlots() {
  SetSlot(srMainFood, trayItem_mainFood, nullptr);
  SetSlot(srStew, trayItem_stew, nullptr);
  SetSlot(srDrink, trayItem_drink, nullptr);
  SetSlot(srWithFood, trayItem_WithFood, nullptr);
  SetSlot(srKebab, trayItem_kebab, nullptr);
}

// Adds a station's dish or food to the tray. A taken slot is never replaced, and a food whose dish
// is missing is not placed; both cases still reach DoAnAddItem for their feedback. FullTray is set
// by a placed food, not by a dish alone.
void Tray::ActiveSpriteFood(Item* item) {
  if (!item) return;
  // A postponed emptying must happen before anything is added, or it would later wipe the new item
  // too.
  ApplyPendingEmpty();
  if (item->IsPlateStation()) Show(plate);
  if (item->IsBowlStation()) Show(bowl);

  if (item->mainFood) {
    if (!HoldsSprite(srMainFood) && Shown(plate)) {
      SetSlot(srMainFood, trayItem_mainFood, item->mainFood);
      FullTray = true;
    }
  } else if (item->stew) {
    if (Shown(bowl) && !HoldsSprite(srStew)) {
      SetSlot(srStew, trayItem_stew, item->stew);
      FullTray = true;
    }
  } else if (item->kebab) {
    if (Shown(plate) && !HoldsSprite(srKebab)) {
      SetSlot(srKebab, trayItem_kebab, item->kebab);
      FullTray = true;
    }
  } else if (item->drinks) {
    // Drinks and side dishes stand on the tray itself, so they need no plate or bowl.
    if (!HoldsSprite(srDrink)) {
      SetSlot(srDrink, trayItem_drink, item->drinks);
      FullTray = true;
    }
  } else if (item->withFood) {
    if (!HoldsSprite(srWithFood)) {
      SetSlot(srWithFood, trayItem_WithFood, item->withFood);
      FullTray = true;
    }
  }

  DoAnAddItem(item, Market::instance ? Market::instance->colorAddItem : eng::Color::White());
}

// Gives feedback only and fills no slot: it flashes the dish or the occupied slot, or shows the
// ghost of the dish that the food still needs.
void Tray::DoAnAddItem(Item* item, eng::Color color) {
  if (!item) return;
  ApplyPendingEmpty();
  if (item->IsPlateStation()) {
    if (Shown(plate)) Flash(trayItem_Plate, color);
    return;
  }
  if (item->IsBowlStation()) {
    Show(bowl);
    Flash(trayItem_bowl, color);
    return;
  }
  if (item->mainFood || item->kebab) {
    eng::SpriteRenderer* slot = item->mainFood ? srMainFood : srKebab;
    TrayItem* trayItem = item->mainFood ? trayItem_mainFood : trayItem_kebab;
    // With the plate out but this slot empty, neither branch applies and nothing is shown.
    if (HoldsSprite(slot) && Shown(plate)) {
      Flash(trayItem, color);
    } else if (!Shown(plate) && ghostPlate) {
      ghostPlate->Show();
    }
    return;
  }
  if (item->stew) {
    if (HoldsSprite(srStew) && Shown(bowl)) {
      Flash(trayItem_stew, color);
    } else if (!Shown(bowl) && ghostBowl) {
      ghostBowl->Show();
    }
    return;
  }
  if (item->drinks) {
    if (HoldsSprite(srDrink)) Flash(trayItem_drink, color);
    return;
  }
  if (item->withFood) {
    if (HoldsSprite(srWithFood)) Flash(trayItem_WithFood, color);
  }
}

void Tray::DoEmptyTheTray(bool dishesToo) {
  emptyPending_ = emptyDishes_ = false;
  FullTray = false;
  // The slots decide which dishes go, so this must come before ClearSlots. Without dishesToo an
  // empty plate or bowl stays out, while one that holds food leaves with it.
  if ((dishesToo || HoldsSprite(srMainFood) || HoldsSprite(srKebab)) && plate) plate->SetActive(false);
  if ((dishesToo || HoldsSprite(srStew)) && bowl) bowl->SetActive(false);
  ClearSlots();
}

// Only records the request; the tray keeps its contents and FullTray until ApplyPendingEmpty or
// DoEmptyTheTray runs. Requests add up: once one asked for the dishes too, a later one without
// them does not cancel that.
void Tray::EmptyUnderSmoke(bool dishesToo) {
  emptyPending_ = true;
  emptyDishes_ = emptyDishes_ || dishesToo;
}

void Tray::ApplyPendingEmpty() {
  // DoEmptyTheTray clears both pending flags, so repeated calls do nothing. The dishes flag is
  // passed by value and survives that reset.
  if (emptyPending_) DoEmptyTheTray(emptyDishes_);
}
