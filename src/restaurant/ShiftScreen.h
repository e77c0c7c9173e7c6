#pragma once
// The shift's screen: the panels and buttons around the shift's logic (Ui) and the game-over
// payout (EndGamePanel). The voices are in ShiftVoices.h, the camera and the touch dispatch in
// ShiftCamera.h.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "restaurant/ShiftTypes.h"

class BlackPanel;

class Ui : public eng::Component {
 public:
  EndGamePanel* endGamePanel = nullptr;
  eng::GameObject* buttonRecycleBin = nullptr;
  eng::GameObject* buttonOrderDelivery = nullptr;
  eng::GameObject* mainStart = nullptr;
  eng::GameObject* showAddCoin = nullptr;
  eng::GameObject* objNameItem = nullptr;
  eng::GameObject* confirmationEndGame = nullptr;
  eng::GameObject* notAvalableItem = nullptr;
  eng::GameObject* panelStart = nullptr;
  eng::GameObject* panelPause = nullptr;
  eng::GameObject* panelBlack = nullptr;
  eng::GameObject* panelHud = nullptr;
  eng::GameObject* panelDampokhtak = nullptr;
  eng::GameObject* mainImageBuyingItem = nullptr;
  eng::GameObject* imageBuyingItem = nullptr;
  eng::GameObject* trNameItem = nullptr;
  eng::AudioSource* AudioRecycleBin = nullptr;
  eng::AudioSource* AudioCoin = nullptr;
  eng::Animator* anButyCoins = nullptr;
  eng::Animator* anUiMenuStart = nullptr;
  BlackPanel* blackPanel = nullptr;
  eng::Text* itemName = nullptr;
  eng::Text* PriceItem = nullptr;
  eng::Text* nameItem = nullptr;
  eng::Text* txtTime = nullptr;
  eng::Text* txtShowAddCoin = nullptr;
  eng::Text* txtSalary = nullptr;
  bool changeDesign = true;
  eng::Button* buyButton = nullptr;
  bool leaving = false;  // the back control was used; the scene is changing

  void Awake() override;
  void Update() override;
  void OnEscape();

  void StartGamePlay();
  void ActivePanelStart();
  void StartGame();
  void IsBuyingItem();
  void DoBuyingItem();
  void AcceptDoBuying(Item* item);
  void DoNotBuyingItem();
  void DeActiveNotAvalableItem();
  void OrderDelivery();
  void RecycleBin();
  void ActiveRecycleBin();
  void DeActiveRecycleBin();
  void ActiveOrderDelivery(bool active);
  void DeActiveOrderDelivery();
  void ShowAddCoin(int numberCoin);
  void ShowNameItem(const std::string& name, eng::Vec2 screenPos);
  void HideNameItem();
  bool IsNameItemActive() const;
  void DoPauseGame();
  void DoNotPauseGame();
  void ConfirmationEndGame();
  void RestartByPause();
  void GameOver(int coin);
  void ReStart();
  void GoToStory();
  // The start screen's back control (and Esc there): leaves the restaurant.
  void BackFromStart();
  void DeActivePanelGameOver();
  void ChangeDesign();
  bool start() const;
  bool delivery() const;
  float timeLeft() const;

  // "2:05" for 125.x seconds; "0:00" at or below zero.
  static std::string FormatClock(float secondsLeft);
  // " ﻪﻜﺳ " + price + " ﺎﺑ ﺪﯾﺮﺧ " (stored shaped: "buy for N coins").
  static std::string PriceText(int price);

 private:
  void ShowOffer(Item* item);
};

class EndGamePanel : public eng::Component {
 public:
  eng::GameObject* _coinRect = nullptr;
  int coin = 0;
  // Set once the takings are in the wallet: a second Active in the same scene pays nothing.
  bool paid = false;
  // UI coin pictures that fly from _coinRect to the wallet's board (only a picture of the payment).
  std::vector<eng::GameObject*> flightCoins;
  void Active(int coin);
  void DeActive();

 private:
  void FlyCoins();
};
