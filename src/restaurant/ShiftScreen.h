#pragma once
// What the player sees and hears around the shift's logic: the screen with its panels, the
// game-over payout, the cook's and customers' voice lines, and the shift camera (which also runs
// the shift's touch dispatch to Clickable objects).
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

// One voice state of a speaker: its clips, cycled in order.
struct Voice {
  int type = 0;
  std::vector<eng::AudioClip*> clip;
  int index = 0;
  bool force = false;
  float waitingTime = 2;  // WaitingTime on the cook, watingTime on customers
};

// A speaker's voices on the shift's voice channel: the cook's and the customers' differ only in
// their states.
class SpeakerVoice : public eng::Component {
 public:
  VoicePlayer* voicePlayer = nullptr;
  std::vector<Voice> voice;
  float lengthClip = 0;

 protected:
  // Says the next clip of the first entry of the state and returns its length (0: none).
  float PlayState(int state);
};

class PlayerVoice : public SpeakerVoice {
 public:
  enum class State : int { AngryCustomer = 0, AngryCustomerLeave = 1, RecycleBin = 2, Give = 3, ArriveCustomer = 4 };
  void Play(State state) { Play1(state); }
  float Play1(State state) { return PlayState(int(state)); }
};

class NpcVoice : public SpeakerVoice {
 public:
  enum class State : int { AngryLeave = 0, Angry = 1, Leave = 2, WrongItem = 3, arrive = 4 };
  void Play(State state) { Play1(state); }
  float Play1(State state) { return PlayState(int(state)); }
};

class CameraController : public eng::Component {
 public:
  Clickable* click = nullptr;
  eng::Camera* MyCamera = nullptr;
  eng::Vec2 offset{0, 1.5f};
  eng::Vec2 StartPoint;
  eng::Vec2 startAutoMove, endAutoMove;
  float startSizeCamera = 5, endSizeCamera = 5;
  float height = 10, width = 17.78f, halfWidth = 8.89f;
  float MoveSpeed = 4;
  // Half-width (world units) of the band around the view's centre in which the cook walks without
  // the view following: the stations stay where the player saw them between two taps.
  float deadZone = 0;
  float fAutoMove = 0, tAutoMove = 0, fSizeCamera = 0, tSizeCamera = 0;
  float limitLeft = -14, limitRight = 14;
  float timeAutoMove = 0.8f, timeSizeCamera = 0.8f;
  bool autoMove = false;

  // The touch dispatch runs before the stations' own release check (their Update).
  int ExecutionOrder() const override { return -100; }
  void Update() override;      // touch dispatch
  void LateUpdate() override;  // glide and follow
  void SetAreaCamera();
  void SetLimit(float left, float right);
  void StartPos(eng::Vec2 position);
  void StartAutoMove(eng::Vec2 end, float minSaizecamera, float maxSizeCamera);
  eng::Vec2 CheckPos(eng::Vec2 position) const;
  // Where the view heads while following `position`: it moves only once the point leaves the
  // dead zone around the current view, and then by just enough to keep it at the zone's edge.
  eng::Vec2 FollowGoal(eng::Vec2 position) const;
};
