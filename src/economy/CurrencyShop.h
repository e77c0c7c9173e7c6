#pragma once
// The shop window: tab buttons over five pages (coins, gems, chests, free coins, the worker), opened from the
// wallet's boards, the menu's store button and every spend the wallet refuses for want of coins or
// gems (on that currency's tab). Lives under the Core root, so every scene reaches it.
//
//   CurrencyShop            the window; ShowTab(tab) opens it on a page
//   CurrencyShop_TabButton  one tab: the selected one swells to 1.3 and picks a small random tilt
//   UI_CurrencyShop_Item    one row of a page: what it gives, the price and its currency's icon
//   CurrencyShop_FreeTab    the free page: a rewarded video on its cool-down and the daily limit,
//                           and three one-off social rewards
//   HouseAdWindow           the desktop's full-screen house advert (the advert layer's presenter)
#include <functional>
#include <string>
#include <vector>

#include "economy/CurrencyDB.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class CurrencyShop_TabButton;
class UI_CurrencyShop_Item;

class CurrencyShop : public eng::Component {
 public:
  enum class Tab : int { Coin = 0, Gem = 1, Chest = 3, Free = 4, Worker = 5 };

  eng::GameObject* MyGameObject = nullptr;
  eng::GameObject* CoinTab = nullptr;
  eng::GameObject* GemTab = nullptr;
  eng::GameObject* ChestTab = nullptr;
  eng::GameObject* FreeTab = nullptr;
  eng::GameObject* WorkerTab = nullptr;  // the offline worker's tiers
  std::vector<CurrencyShop_TabButton*> TabButtons;
  std::vector<UI_CurrencyShop_Item*> CoinTab_ItemButtons;
  std::vector<UI_CurrencyShop_Item*> GemTab_ItemButtons;
  std::vector<UI_CurrencyShop_Item*> ChestTab_ItemButtons;

  static CurrencyShop* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;  // closed at start
  void OnDestroy() override;

  void ShowTab(Tab tab);
  Tab CurrentTab() const { return _currentTab; }
  void SetCurrentTab(Tab value);
  void OnCloseClick();
  bool IsOpen() const;
  void RefreshButtons(Tab t);
  void RefreshChestItems();
  void RefreshItems(int type);  // the rows of a page from the database

  static Tab TabOf(CurrencyType currency) { return currency == CurrencyType::Gem ? Tab::Gem : Tab::Coin; }

 private:
  Tab _currentTab = Tab::Coin;
  static inline CurrencyShop* _refrence = nullptr;
};

class CurrencyShop_TabButton : public eng::Component {
 public:
  eng::GameObject* MyRect = nullptr;
  float SelectedAngle = 8;  // not read
  CurrencyShop::Tab MyTab = CurrencyShop::Tab::Coin;
  eng::Image* MyImage = nullptr;
  eng::Color NormalColor, SelectedColor;
  float SpeedRotate = 5;
  float TargetAngle = 0;  // degrees; the selected tab tilts to it
  float TargetScale = 1;

  void OnClick();
  void Refresh(CurrencyShop::Tab current);
  void Update() override;
};

class UI_CurrencyShop_Item : public eng::Component {
 public:
  eng::Text* AmountText = nullptr;
  eng::Text* PriceText = nullptr;
  eng::GameObject* CoinValueObj = nullptr;
  eng::GameObject* GemValueObj = nullptr;
  eng::GameObject* AdValueObj = nullptr;  // the advert icon of a row paid by watching
  eng::Text* DetailText = nullptr;        // a chest's contents
  int _type = 0;
  int _index = 0;

  void Init(int type, int index, const CurrencyBuyPack& pack);
  void OnClick();

 private:
  bool waiting_ = false;  // an advert for this row is on screen: a second tap does nothing
};

class CurrencyShop_FreeTab : public eng::Component {
 public:
  enum class AdState : int { Availble = 0, NotAvailble = 1, Timer = 2 };

  eng::GameObject* Ad_NotAvailble = nullptr;
  eng::GameObject* Ad_Timer = nullptr;
  eng::GameObject* AdAvailble = nullptr;
  eng::Text* Ad_TimerText = nullptr;
  eng::Text* Ad_RewardCoinText = nullptr;
  eng::Text* TelegramCoinTex = nullptr;
  eng::Text* InstagramCoinText = nullptr;
  eng::Text* ShareCoinText = nullptr;
  eng::GameObject* TelegramTick = nullptr;
  eng::GameObject* InstagramTick = nullptr;
  eng::GameObject* ShareTick = nullptr;
  std::string ImageForShare, ImageForShareMyket;
  float currentTimer = 0;
  AdState CurrentState = AdState::NotAvailble;
  std::string TelegramURL, InstagramURL;
  std::string ShareSubject, ShareDesc, ShareDescMyket;
  float SecondToConfirm = 3;
  bool checkingFocus = false;
  bool isOut = false;
  double startTime = 0;  // device clock, seconds
  int currentType = 0;   // 0 share, 1 Instagram, 2 Telegram

  static constexpr const char* kTelegramKey = "TelegramEarned";
  static constexpr const char* kInstagramKey = "InstagramEarned";
  static constexpr const char* kShareKey = "ShareEarned";

  void OnEnable() override;  // refreshes whenever the page shows
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Refresh();
  void OnClickShowAd();
  void OnTelegramClick();
  void OnInstagramClick();
  void OnShareClick();
  // The game's window lost (false) or regained (true) the focus.
  void OnApplicationFocus(bool focused);
  bool IsWaitingForAd() const { return waiting_; }

 private:
  void StartFocusCheck(int type, const std::string& url);
  bool waiting_ = false;  // an advert asked for is not over yet: "watch" pays once
  eng::Connection focusListener_;
};

// The house advert drawn by the game: a picture, a Persian line, a countdown and a close control.
// Closing before the countdown ends cancels (no reward); after it, the advert counts as watched.
class HouseAdWindow : public eng::Component {
 public:
  eng::GameObject* Window = nullptr;
  eng::Text* CountText = nullptr;
  eng::GameObject* CountObj = nullptr;  // the countdown, hidden once it ends
  eng::GameObject* WaitObj = nullptr;   // "watch to the end for your reward", rewarded adverts only
  eng::Text* CloseText = nullptr;
  float Seconds = 5;

  static HouseAdWindow* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Show(bool rewarded, std::function<void(bool watched)> done);
  void OnCloseClick();
  bool IsShowing() const;
  float Left() const { return left_; }

 private:
  std::function<void(bool)> done_;
  float left_ = 0;
  bool rewarded_ = false;
  static inline HouseAdWindow* _refrence = nullptr;
};

// Builds the shop window and the house advert under the Core root.
CurrencyShop* BuildCurrencyShop(eng::GameObject* coreRoot);
