#pragma once
// The tutorial's own cook: walked with the two move buttons while the tutorial allows it, walks
// by itself to a tapped station and picks, and runs to the customer to hand the tray over.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "restaurant/ShiftTypes.h"

class TotorialPlayer : public eng::Component {
 public:
  eng::Animator* an = nullptr;
  eng::AudioSource* sfx = nullptr;
  eng::Vec2 targetItem;
  eng::Vec2 position;
  float pointOfDelivery = -8.8f;
  float speed = 1;
  bool move = false;
  bool delivery = false;
  bool goToRight = false;
  bool goToLeft = false;
  bool arrive = false;
  bool permissionToMove = false;

  void Start() override;
  void Update() override;

  void GetTarget(eng::Vec2 _target);
  void ChangeMoveSpeed();
  void DeliveryOfOrder();
  void GoToRight();
  void GotoLeft();
  void DonotMoveRight();
  void DonotMoveLeft();
  void DonotMove();
  void MovePlayer();
  void ChangeDirection();
  void DeActive();

  bool IsHandingOver() const { return handingOver_; }

 private:
  void WalkStep();
  void FaceLeft();
  float LimitLeft() const;
  float LimitRight() const;
  eng::Routine HandOver();
  bool handingOver_ = false;
};
