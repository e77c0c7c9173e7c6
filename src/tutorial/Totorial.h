#pragma once
// The guided first shift: a tutorial customer with a fixed order, a chain of text pages, a task
// line with arrows, and a tutorial cook who picks a plate, rice and roast chicken from three
// tutorial stations and hands the tray over. At its end (or on X / the skip button) the real
// shift's start screen opens and the tutorial is saved as played.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "restaurant/ShiftTypes.h"

namespace eng {
class Collider2D;
}
class TotorialPage;
class TaskTextTutorial;
class TotorialPlayer;

class Totorial : public eng::Component {
 public:
  enum class TypeOfGame : int { plate = 0, rice = 1, RoastChicken = 2, Give = 3 };

  static inline Totorial* instance = nullptr;

  // Editor-set references.
  TaskTextTutorial* taskTextTutorial = nullptr;
  CameraController* camera = nullptr;
  TotorialPlayer* totorialPlayer = nullptr;
  TotorialPage* page1 = nullptr;
  TotorialPage* page2 = nullptr;
  TotorialPage* page3 = nullptr;
  TotorialPage* page4 = nullptr;
  TotorialPage* page5 = nullptr;
  TotorialPage* page6 = nullptr;
  TotorialPage* page7 = nullptr;
  TotorialPage* page8 = nullptr;
  std::vector<std::string> texts;  // 14 page texts, logical order, "$" between lines
  Customer* customer = nullptr;
  FinalOrders* finalOrders = nullptr;
  Order* order = nullptr;
  eng::Vec2 startPosCustomer, endPosCustomer;
  eng::Button* ButtonOfGive = nullptr;
  eng::GameObject* GiveButton = nullptr;
  eng::Collider2D* colliderPlate = nullptr;
  eng::Collider2D* colliderRice = nullptr;
  eng::Collider2D* colliderRoastChicken = nullptr;
  eng::GameObject* plate = nullptr;
  eng::GameObject* rice = nullptr;
  eng::GameObject* roastChicken = nullptr;
  eng::GameObject* trPlate = nullptr;
  eng::GameObject* trRice = nullptr;
  eng::GameObject* trRoastChicken = nullptr;
  eng::GameObject* objPlate = nullptr;
  eng::GameObject* objRice = nullptr;
  eng::GameObject* objRoastChicken = nullptr;
  eng::GameObject* objPatience = nullptr;
  eng::Animator* anPatience = nullptr;
  eng::GameObject* ArrowPlayer = nullptr;
  eng::GameObject* rightArrow = nullptr;
  eng::GameObject* leftArrow = nullptr;
  eng::GameObject* downArrow = nullptr;
  std::vector<eng::Vec2> targetDownArrow;  // by plate, rice, RoastChicken
  eng::GameObject* smoke = nullptr;
  eng::GameObject* TickOrder = nullptr;
  // The shift's tray, put away while the tutorial cook carries its own.
  eng::GameObject* shiftTray = nullptr;

  // Run-time state.
  TypeOfGame typeSelectItem = TypeOfGame::plate;
  bool moveCustomer = false;
  bool activeCustomer = false;
  float t = 0;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  void StartGame();
  void ActiveCustomer();
  void DeActiveCustomer();
  void DoActiveArrowPlayer();
  void SetPosDownArrow();
  void GetTargetToPlayer();
  void PickingUpItem();
  void PickingupRice();
  void PickingupRoastChicken();
  void ShowGiveButton();
  void ActiveGiveButtun();
  void OnPlayerMove();
  void IsCheckPosArrow();
  void IsHandOver();
  void DoHandOver();
  void DeActiveObjTray();
  void ActiveItems();
  void DeactiveItems();

  // True from the first-frame set-up until StartGame (false on a profile that played it already).
  bool IsRunning() const { return running_; }
  bool HasEnded() const { return ended_; }

 private:
  void ShowPage(TotorialPage* page, int text, std::function<void()> then);
  void OnCustomerArrived();
  void OnCustomerLeft();
  void HideGuideArrows();
  eng::GameObject* NextStation() const;
  bool running_ = false;
  bool ended_ = false;
};
