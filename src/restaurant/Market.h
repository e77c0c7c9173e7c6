#pragma once
// The controller of one restaurant shift: scene start, start, clock, pause, end, restart, payment
// of deliveries, the station shop, and the matching and serving operations the other shift
// components call. Every shift component reaches it through Market::instance.
#include <functional>
#include <string>
#include <vector>

#include "core/Scenes.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "restaurant/DataFood.h"
#include "restaurant/ShiftTypes.h"

class Market : public SceneController {
 public:
  static inline Market* instance = nullptr;

  // Scene references.
  Environment* environment = nullptr;
  Player* player = nullptr;
  CameraController* camera = nullptr;
  Tray* tray = nullptr;
  CustomerManager* customerManager = nullptr;
  FinalOrders* finalOrders = nullptr;
  OrderReport* orderReport = nullptr;
  Ui* ui = nullptr;
  EndGamePanel* endGamePanel = nullptr;
  ItemManager* itemManager = nullptr;
  CoinManager* coinManager = nullptr;
  Coin* coin = nullptr;
  RecycleBin* recycleBin = nullptr;
  VoicePlayer* voicePlayer = nullptr;
  eng::GameObject* tutorial = nullptr;
  std::vector<MainFood*> mainFoods;
  std::vector<eng::GameObject*> oldMarket;
  std::vector<eng::GameObject*> NewMarket;
  std::vector<eng::GameObject*> ticks;  // 0 rice and kebab, 1 stew, 2 drink, 3 side dish
  eng::GameObject* smoke = nullptr;
  eng::AudioSource* marketSfx = nullptr;
  eng::AudioClip* bellClip = nullptr;
  eng::Animator* anClock = nullptr;
  eng::GameObject* trDesk = nullptr;
  std::function<eng::GameObject*(eng::Vec2)> ParticlePrefab;  // spawns the purchase effect

  // Tuning.
  float GameTime = 120;
  float distanceOfDisk = 6;
  float percentage = 0.1f;
  eng::Color colorAddItem{0.55f, 1.0f, 0.55f, 1};
  float bigSizeCamera = 5;
  float smallSizeCamera = 3.5f;
  float posYItemName = 1.2f;

  // State.
  bool isPlaying = false;
  bool pause = false;
  double GameTimer = 0;
  float pauseTime = 0;
  bool AvailableCustomer = false;
  float coinCoefficient = 0;
  int countOfAddItem = 0;
  Item* item = nullptr;
  bool LuckBuying = false;
  bool changeDesign = false;
  bool choiceItem = false;
  bool deliveryOrder = false;
  bool throwAway = false;
  int purchasePriceOfItems = 0;
  int PriceOfItems = 0;
  int wrongItem = 0;
  int indexSound = 0;
  int index = 0;
  bool getOrder = false;
  bool goCustomer = false;
  float waitTimeHandOver = 0;

  Market() {
    MyScene = SceneEnum::Market;
    ManualBlackPageHiding = true;
  }
  void Awake() override;
  void OnDestroy() override;
  bool StartUp() override;
  void Update() override;

  // Lifecycle and clock.
  void OnEnvironmentLoad(float limitLefCamera, float limitRightCamera, float limitLeftPlayer, float limitRightPlayer);
  void StartGame();
  void DoPauseGame();
  void DoNotPauseGame();
  eng::Routine EndGame(float time);
  eng::Routine ReStart();
  bool IsEndGame() const;
  void ClearData();
  float RemainingTime() const;
  // The restaurant tutorial counts as played when the scene has no tutorial root.
  bool IsTutorialPlayed() const;
  // The order of the customer at the counter (or the one being prepared); nullptr without one.
  Order* CurrentOrder() const;

  // Payment.
  void AddCoinMarket();
  int ChangeCoin(int coin) const;

  // Station shop.
  Item* IsBuyingItem(float startSize, float endSize);
  void DoBuyingItem(std::function<void(Item*)> func);
  void DoNotBuyingItem();
  void MakeParticle(eng::Vec2 position);

  // Forwarding.
  void SelectObject(Item* item);
  void ShowItemName(const std::string& name, eng::Vec2 screenPosition);
  void HideItemName();
  bool IsShowItemActive() const;
  void OrderDelivery();
  void Smoke();
  void AngryCustomer();
  void AngryCustomerLeave();
  void ComingCustomer();
  void OnPlayerMove(eng::Vec2 position);

  // Orders and matching.
  void GetOrder(Order* order);
  void ActiveOrder();
  void DeActiveOrder();
  void DeActiveTicks();
  void CheckItem();
  bool CheckOrderForDelivery();
  void HandOver();
  void ToGoCustomer();
  bool checkSound();
  OrderReport* GetCurerntOrderReport();

  // Serving.
  void ChoiceItem(Item* item);
  void DoNotChoiceItem(Item* item, eng::Color color);
  eng::Routine DoThrowAway();

  // Shown tick marks (the tick objects' active flags).
  bool IsTickShown(int i) const;
  void ShowTick(int i);

 private:
  void SendCustomerOut();
  eng::Connection focusListener_;
};

// The shift's coin tally.
class CoinMarket : public eng::Component {
 public:
  int coin = 0;
  eng::Text* txtCoinMarket = nullptr;
  void AddCoin(int number);
};

// The shift's scenery; reports its limits on its first frame.
class Environment : public eng::Component {
 public:
  static inline Environment* instance = nullptr;
  float limitLeftCamera = -14, limitRightCamera = 14, limitLeftPlayer = -12, limitRightPlayer = 12;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Start() override;
};
