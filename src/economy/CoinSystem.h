#pragma once
// CoinSystem: the player's wallet of coins and gems, and its two boards at the top of the screen.
//
// A change of balance is stored at once (UserData "Coin", "Gem"); the boards then catch up: a
// one-second count-up in real time (unscaled, so slow motion and pauses do not stretch it), a
// sound, a signed label beside the board, and a board width easing to fit the number. While the
// wallet is hidden the text is set directly, silently.
//
// Balances never wrap: incomes are clamped at the 32-bit maximum and negative amounts are refused
// (an income of -5 is not a spend, a spend of -5 is not an income).
//
// Lives under the Core root for the whole run (BuildWallet makes it); reach it through Instance().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/EconomyTypes.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Animator;
class AudioSource;
class RectTransform;
class Text;
}  // namespace eng

class CoinSystem;

// One pop-up change label ("+1,250" in green, "-300" in red). While it is on screen further changes
// of the same kind add to it; its rise-and-fade ends with OnEnd.
class CoinSystem_AddNumber : public eng::Component {
 public:
  eng::GameObject* MyGameObject = nullptr;
  eng::RectTransform* MyRect = nullptr;
  eng::Text* MyText = nullptr;
  int _number = 0;
  std::function<void()> _aend;

  // Shows num at pos (a board's end point); adds to the number already shown while active.
  void Active(int num, eng::RectTransform* pos, std::function<void()> end);
  // The label's animation calls this at its end: hide, then run the end callback.
  void OnEnd();

  void Awake() override;
  void Update() override;

  // What the label shows (for dumps and tests).
  const std::string& ShownText() const { return text_; }
  eng::Color ShownColor() const { return color_; }

  float Lifetime = 1.2f;  // seconds on screen when no animator drives it

 private:
  std::string text_;
  eng::Color color_;
  float age_ = 0;
};

class CoinSystem : public eng::Component {
 public:
  enum class VisibilityState : int { IsShowen = 0, IsHidden = 1 };

  struct lerpClass {
    int index = 0;  // 0 = coin board, 1 = gem board
    int lerpStart = 0;
    int lerpTarget = 0;
    int lerpCurrent = 0;
    float lerpT = 0;
    float lerpF = 0;
    std::function<void()> goLerp_result;
    bool isDone = false;
  };

  static constexpr const char* COIN_PREFS_NAME = "Coin";
  static constexpr const char* GEM_PREFS_NAME = "Gem";
  static constexpr int32_t kDefaultCoin = 1000;
  static constexpr int32_t kDefaultGem = 0;

  // ---- Wiring (BuildWallet fills these) ----
  eng::RectTransform* CoinPos = nullptr;  // where flying coins land (the coin board's icon)
  eng::AudioSource* Sfx = nullptr;
  eng::RectTransform* CoinBoardTransform = nullptr;
  eng::RectTransform* GemBoardTransform = nullptr;
  float BoardMinSize = 150;
  float BoardMaxSize = 320;
  float EechLetterSize = 22;
  eng::Text* CoinText = nullptr;
  eng::Text* GemText = nullptr;
  eng::RectTransform* CoinBoardEndTransform = nullptr;
  eng::RectTransform* GemBoardEndTransform = nullptr;
  std::vector<CoinSystem_AddNumber*> AddNumbers;
  CoinSystem_AddNumber* AN_AC = nullptr;  // adding coins
  CoinSystem_AddNumber* AN_UC = nullptr;  // using coins
  CoinSystem_AddNumber* AN_AG = nullptr;  // adding gems
  CoinSystem_AddNumber* AN_UG = nullptr;  // using gems
  eng::Animator* BaseAnimator = nullptr;  // bool "IsShowen"
  std::vector<lerpClass> Lerps;
  float LerpDuration = 1;
  float timeScaleRatio = 1;
  float coinBoardTargetX = 0;
  float gemBoardTargetX = 0;

  static CoinSystem* Instance() { return _refrence; }

  // ---- Balances ----
  // Direct reads and writes of the store: no animation, no analytics.
  int32_t Coin() const;
  void SetCoin(int32_t value);
  int32_t Gem() const;
  void SetGem(int32_t value);

  // Incomes: stored at once, reported to analytics, then shown. A negative value is refused.
  void AddCoin(int32_t value, bool mute = false);
  void AddGem(int32_t value);
  // Spends: onResult(true) when taken; onResult(false) (and the shop, when asked) when the balance
  // is too small or the value negative. Nothing is reported to analytics.
  void UseCoin(int32_t value, bool showStoreNotEnough, std::function<void(bool)> onResult);
  void UseGem(int32_t value, bool showStoreNotEnough, std::function<void(bool)> onResult);

  // ---- Visibility ----
  VisibilityState CurrentState() const { return _currentState; }
  void SetCurrentState(VisibilityState value);
  void SetState(VisibilityState state) { SetCurrentState(state); }
  bool IsVisible() const { return _currentState == VisibilityState::IsShowen; }

  // ---- Boards ----
  eng::RectTransform* GetWorldCoinPos() const { return CoinPos; }
  void RefreshSizes();
  void RefreshCoinText(int32_t coin);  // -1: the stored balance
  void RefreshGemText(int32_t gem);
  void goLerp(int index, int32_t start, int32_t end, std::function<void()> result);
  void OnClickCoinBoard();
  void OnClickGemBoard();
  // What a board shows and how wide it is now (for dumps and tests).
  std::string BoardText(int index) const;
  float BoardWidth(int index) const;

  // Opens the shop on a currency's tab. The shop window sets this when it exists; until then a
  // request only logs a line.
  static inline std::function<void(CurrencyType)> ShowShopTab;

  // Sum of a balance and a change, kept inside int32 (never wraps).
  static int32_t ClampedSum(int64_t balance, int64_t change);

  // ---- Lifecycle ----
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int32_t Stored(int index) const;
  mutable bool missingLogged_[2] = {false, false};  // one error line per disappearance
  void Store(int index, int32_t value);
  void Add(int index, int32_t value, bool mute);
  void Use(int index, int32_t value, bool showStoreNotEnough, std::function<void(bool)> onResult);
  void RefreshText(int index, int32_t value);
  void DropCountUps(int index);
  void ShowLabel(CoinSystem_AddNumber*& slot, int number, eng::RectTransform* at);
  void PlaySfx();
  void OpenShop(CurrencyType tab);
  void SetBoardText(int index, const std::string& text);
  void SetBoardWidth(int index, float width);
  void ApplyVisibility();
  void ClickSound();
  void DevKeys();

  VisibilityState _currentState = VisibilityState::IsHidden;
  std::string shownText_[2];
  float shownWidth_[2] = {0, 0};
  static inline CoinSystem* _refrence = nullptr;
};

// Makes the wallet's objects under the Core root (boards, labels, sound, show/hide animation, and
// the EventCollector beside it) and returns its CoinSystem. Editor values come from the Core scene's "CoinSystem"
// values.
CoinSystem* BuildWallet(eng::GameObject* coreRoot);
