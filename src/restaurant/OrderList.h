/*
 * Declares components that work from one shared Order, which they point to without owning. The
 * list and the report each receive it through their own call, MakeOrderList and GetOrder, so both
 * must be given the same order for the screen and the spoken reading to agree.
 */
#pragma once
// The order list above the counter, its lines, the report of what is still missing, and the order
// reader that speaks the missing parts (the templates orders are drawn from are Order.h).
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "restaurant/Clickable.h"
#include "restaurant/ShiftTypes.h"

class ItemFinalOrder : public Clickable {
 public:
  // Text shown while the line is pressed; on the rice line it also holds the kebab's name.
  std::string name;
  eng::Vec2 pos;
  eng::Vec2 posMouse;
  void onClickDown() override { MouseDown(); }
  void onClickUp() override { MouseUp(); }
  void MouseDown();
  void MouseUp();
};

class FinalOrders : public eng::Component {
 public:
  // May be null; Hide then switches the list off without an animation.
  eng::Animator* an = nullptr;
  Order* order = nullptr;
  eng::SpriteRenderer* srMainFood = nullptr;
  eng::SpriteRenderer* srStew = nullptr;
  eng::SpriteRenderer* srDrink = nullptr;
  eng::SpriteRenderer* srWithFood = nullptr;
  // Has no matching object or item, because the kebab is drawn on the rice line.
  eng::SpriteRenderer* srKebab = nullptr;
  eng::GameObject* objectMainFood = nullptr;
  eng::GameObject* objectStew = nullptr;
  eng::GameObject* objectDrink = nullptr;
  eng::GameObject* objectWithFood = nullptr;
  ItemFinalOrder* itemMainFood = nullptr;
  ItemFinalOrder* itemStew = nullptr;
  ItemFinalOrder* itemWithFood = nullptr;
  ItemFinalOrder* itemDrink = nullptr;

  void Awake() override;  // registers the hide clip's end event
  void MakeOrderList(Order* order);
  void Active();
  void Hide();
  void DeActive();
};

class OrderReport : public eng::Component {
 public:
  Order* order = nullptr;
  // True means delivered or never ordered, so an order is complete when all five are true.
  bool receiveMainFood = false, receiveStew = false, receiveDrink = false, receiveWithFood = false,
       receiveKebab = false;
  void GetOrder(Order* order);
  void CheckOrder();
};

class OrderDescriber : public eng::Component {
 public:
  eng::AudioSource* _source = nullptr;
  OrderReport* _report = nullptr;
  std::vector<eng::AudioClip*> _clips;
  int _index = 0;
  // Covers a single clip, while isPlaying spans the whole reading from Play to the end of the
  // queue.
  bool isPlayingClip = false;
  bool isPlaying = false;

  static OrderDescriber* Instance() { return _refrence; }
  void Awake() override { _refrence = this; }
  void OnDestroy() override {
    // Clears the pointer only if it is still this one, so a newer reader that has replaced it
    // stays reachable.
    if (_refrence == this) _refrence = nullptr;
  }
  void Update() override;
  void Play();
  bool IsPlaying() const { return isPlaying; }

 private:
  void playNext();
  static inline OrderDescriber* _refrence = nullptr;
};
