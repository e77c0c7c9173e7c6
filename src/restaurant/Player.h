#pragma once
// The cook: manual and automatic walking, picking at stations, carrying the tray to the counter,
// throwing away, and the walk marker. The recycle bin and the smoke are in RecycleBin.h.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "restaurant/Clickable.h"
#include "restaurant/DataFood.h"
#include "restaurant/ShiftTypes.h"

class Player : public eng::Component {
 public:
  eng::Animator* an = nullptr;
  eng::AudioSource* sfx = nullptr;
  PlayerVoice* playerVoice = nullptr;
  float Speed = 1;
  float limitLeft = -12, limitRight = 12;
  MainFood* mainFood = nullptr;
  Stew* stew = nullptr;
  Drinks* drinks = nullptr;
  WithFood* withFood = nullptr;
  Kebab* kebab = nullptr;
  Item* selectItem = nullptr;
  std::string bowl, plate;  // dish sprites on the tray; empty = none
  eng::Vec2 target;
  eng::Vec2 targetItem;
  eng::Vec2 pointStart;
  float pointOfDelivery = 0;
  std::vector<eng::Vec2> targetPoints;
  bool GetTarget = false;
  bool delivery = false;
  bool goToLeft = false, goToRight = false, move = false;

  void Start() override;
  void Update() override;

  void Active();
  // Stands still in his rest pose (no breathing) while `rest`: nobody sees him under the start card,
  // and a kitchen where nothing moves lets the window draw nothing new.
  void Rest(bool rest);
  void PointStart();
  void SetLimit(float left, float right);
  void GotoLeft();
  void GoToRight();
  void DonotMoveLeft();
  void DonotMoveRight();
  void DonotMove();
  void CheckForChoiceItem(Item* item);
  void DeliveryOfOrder();
  bool ChoiceDish(Item* item);
  bool SelectItem(Item* item);
  int SelectTarget(Item* item);
  // Clears the carried foods; an empty plate or bowl stays unless dishesToo (the bin takes all).
  void DoThrowAway(bool dishesToo = false);
  void ActiveAnRecycleBin();
  void SoundGive();
  void ChangeDirection();
  void Face(bool right);
  bool FacingRight() const;
  bool start() const;
  bool Paused() const;  // the shift is paused
  bool CarriesFood() const { return mainFood || stew || drinks || withFood || kebab; }

 private:
  void WalkStep();
  void PickAt(Item* item);
  eng::Routine AfterServe();
  eng::Routine ClearDeliveryAfter(float seconds);
};

class PlayerMoveArrow : public eng::Component {
 public:
  float speed = 2;
  eng::GameObject* trPlayer = nullptr;
  void GotoLeft();
  void GoToRight();
};
