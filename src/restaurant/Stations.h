#pragma once
// The kitchen's stations (Item) and which are unlocked (ItemManager), the tray with its slots, and
// the small scale and colour animations of stations and tray slots.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "restaurant/Clickable.h"
#include "restaurant/DataFood.h"
#include "restaurant/ShiftTypes.h"

class ItemAnimation : public eng::Component {
 public:
  bool isBouncing = false, isColoring = false, isInit = false;
  eng::GameObject* _gameObject = nullptr;
  eng::Vec2 scale{1, 1};
  // The colour ChangeColor returns to: white, or the tint of the food a tray slot shows.
  eng::Color restColor = eng::Color::White();
  void Bounce();
  void Bounce(float bigScale);
  void ChangeColor(eng::Color color);
  void ChangeColorWithAlpha(eng::Color color, std::function<void()> end);

 private:
  void Init();
};

class Item : public Clickable {
 public:
  Type type = Type::MainFood;
  std::string name;  // shaped display name
  eng::Animator* an = nullptr;
  std::string srPlate, srBowl;  // dish sprites given to the cook
  Plate* plate = nullptr;
  Bowl* bowl = nullptr;
  MainFood* mainFood = nullptr;
  Stew* stew = nullptr;
  Drinks* drinks = nullptr;
  WithFood* withFood = nullptr;
  Kebab* kebab = nullptr;
  eng::AudioSource* audio = nullptr;
  eng::AudioClip* clipSelect = nullptr;
  eng::Vec2 posMouse;
  bool click = false, isHold = false;
  ItemAnimation* _animation = nullptr;
  double touchStartTime = 0;

  void Start() override;
  void Update() override;
  void onClickDown() override;
  void onClickUp() override;
  void SelectObject();
  int PriceAddItem() const;
  void QuantificationOfPriceAdditem(int price);
  void DoBuyingItem();
  int PriceOfItem() const;
  // The station's food, in price order (rice, stew, drink, side dish, kebab); nullptr for dish stations.
  DataFood::FoodStructure* Food() const;
  bool IsPlateStation() const { return !srPlate.empty(); }
  bool IsBowlStation() const { return !srBowl.empty(); }
};

class ItemManager : public eng::Component {
 public:
  Item* dampokhtak = nullptr;
  eng::GameObject* plate = nullptr;
  eng::GameObject* rice = nullptr;
  eng::GameObject* roastChicken = nullptr;
  std::vector<MainFood*> AvalaibleMainfoods;
  std::vector<Stew*> AvalaibleStews;
  std::vector<WithFood*> AvalaibleWithFoods;
  std::vector<Drinks*> AvalaibleDrinks;
  std::vector<Kebab*> AvalaibleKebabs;
  std::vector<Item*> availableItem;
  std::vector<Item*> notAvailableItem;
  std::vector<Item*> items;
  float timeClick = 0.4f;
  eng::AudioClip* clipBuyingItem = nullptr;
  int MainCountNotAvailable = 6;

  int countNotAvailableItem() const;  // "CountNotAvailableItem"
  void SetCountNotAvailableItem(int v);

  void OnDisable() override { availableItem.clear(); }
  void CheckAvailableItem();
  void AddAvailableItem(Item* item);
  void CheckNotAvailableItem();
  void RemoveNotAvailableItem(Item* item);
  void ActiveItemsAfterTutorial();
  void DeActiveItemsAfterTutorial();
};

class TrayItem : public eng::Component {
 public:
  ItemAnimation* _animation = nullptr;
  void Awake() override;
  void IsNotSelect(eng::Color color);
};

class Tray : public eng::Component {
 public:
  eng::GameObject* plate = nullptr;
  eng::GameObject* bowl = nullptr;
  eng::SpriteRenderer* srMainFood = nullptr;
  eng::SpriteRenderer* srStew = nullptr;
  eng::SpriteRenderer* srDrink = nullptr;
  eng::SpriteRenderer* srWithFood = nullptr;
  eng::SpriteRenderer* srKebab = nullptr;
  TrayItem* trayItem_mainFood = nullptr;
  TrayItem* trayItem_Plate = nullptr;
  TrayItem* trayItem_bowl = nullptr;
  TrayItem* trayItem_stew = nullptr;
  TrayItem* trayItem_kebab = nullptr;
  TrayItem* trayItem_drink = nullptr;
  TrayItem* trayItem_WithFood = nullptr;
  eng::Animator* an_plate = nullptr;
  eng::Animator* an_Bowl = nullptr;
  Ghost* ghostPlate = nullptr;
  Ghost* ghostBowl = nullptr;
  bool FullTray = false;

  void Start() override;
  void ActiveSpriteFood(Item* item);
  void DoAnAddItem(Item* item, eng::Color color);
  // Empties the tray now. With dishesToo an empty plate and bowl go as well (the bin takes all).
  void DoEmptyTheTray(bool dishesToo = false);
  // The smoke empties the tray when its cloud is thickest (its CleanItem event). Until then the
  // emptying waits here, and anything put on the tray first applies it, so the tray always shows
  // what the cook carries.
  void EmptyUnderSmoke(bool dishesToo);
  void ApplyPendingEmpty();
  bool IsEmptyPending() const { return emptyPending_; }

 private:
  void ClearSlots();
  bool emptyPending_ = false;
  bool emptyDishes_ = false;
};
