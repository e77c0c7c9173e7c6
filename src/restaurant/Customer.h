#pragma once
// Customers: the pool of figures, the choice of each new customer's order and figure, the patience
// bar (CustomerManager), and one figure's walk, wait and walk-out (Customer).
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "restaurant/ShiftTypes.h"

class Customer : public eng::Component {
 public:
  enum class state : int { idle = 0, Angry = 1, leave = 2 };

  state type = state::idle;
  CustomerManager* customerManager = nullptr;
  std::string imageHead;  // sprite of the figure's face
  NpcVoice* npcVoice = nullptr;
  Order* order = nullptr;
  eng::Animator* an = nullptr;
  eng::Vec2 startPoint, endPoint;
  float timePatience = 0;
  float addTimePatience = 0;
  float TimeDialog = 0;
  float timeArrive = 2.5f;
  float pauseTime = 0;
  float t = 0, f = 0;
  double timerPatience = 0;
  bool move = false;
  bool active = false;
  bool arrive = false;
  bool startOrder = false;
  float amountPatience = 1;

  void Update() override;
  void ActiveObject(Order* order, eng::Vec2 startPoint, eng::Vec2 endPoint, bool active);
  void DeActiveObject(eng::Vec2 startPoint, eng::Vec2 endPoint, bool active);
  void StartOrder();
  void LowOffPatience(float amount);
  void DoPauseGame();
  void DoNotPauseGame();
  void AngryCustomer();
  void IdleCustomer();
  void WalkCustomer();
  void DonotWalkCustomer();
  void ChangeDirection();
  eng::Routine ReciveItems(bool active, float time);
  eng::Routine EndPatience(eng::Vec2 startPoint, eng::Vec2 endPoint, bool active);
  bool start() const;
  bool pause() const;

 private:
  void AdvanceWalk();
  void Orient(bool faceRight);
};

class CustomerManager : public eng::Component {
 public:
  eng::GameObject* headCustomer = nullptr;
  eng::Animator* anHeadCustomer = nullptr;
  eng::Animator* AnObjPatience = nullptr;
  std::vector<float> speedAnHeadCustomer{1, 2.5f, 6};
  std::vector<Order*> orders;
  std::vector<Order*> FirstOrders;
  std::vector<Order*> orderList;
  std::vector<int> previusOrders;
  Order* FormerOrder = nullptr;
  Order* choiceOrder = nullptr;
  std::vector<Customer*> customers;
  Customer* customer = nullptr;
  Customer* FormerCustomer = nullptr;
  eng::Image* imageHeadCustomer = nullptr;
  float addTimePatience = 5;
  float TimeAngry = 0.5f;
  eng::Vec2 startPointCustomer, endPointCustomer;
  float AmountLowPatience = 5;
  eng::Image* imagePatience = nullptr;
  eng::Image* imagePatienceHead = nullptr;
  eng::GameObject* objPatience = nullptr;
  int indexCustomer = 0;
  int index = 0;
  float t = 2, f = 0;
  float speedAnHead = 0;

  int indexFirstOrder() const;  // "Tutorial_indexFirstOrder"
  void SetIndexFirstOrder(int v);

  void StartGame() { MakeCustomerAndOrder(); }
  void MakeCustomerAndOrder();
  void CheckOrder();
  void Shuffle(std::vector<Customer*>& array);
  void IsEndPatience(float amount);
  void ShowImagePatience();
  void HideImagePatience();
  void BigPatience();
  void SmallPatience();
  void AddIndexFiestOrders();

  // Every food unlocked, and no kebab without the rice it is served with.
  static bool IsServable(const Order* order);

 private:
  void FillRandom(Order* order) const;
  // What a customer orders when no template is servable: built from the open stations' foods.
  Order* FallbackOrder();
  Order* fallbackOrder = nullptr;
};
