/*
 * Keeps two balances in saved user data and makes the boards on screen catch up with them. Add and
 * Use share one path for coins and gems: refuse a negative amount, read and write the balance
 * inside a storage transaction, then show the change. On a visible wallet that means a sound, a
 * count-up queued in Lerps and a pop-up label; on a hidden one the text is set directly. Update
 * advances the count-ups and eases the board widths each frame, so the stored value is final long
 * before the shown one. Awake must run first, since it registers the instance, fills the link used
 * by lower layers and creates missing balances.
 */
#include "economy/CoinSystem.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/MainMusic.h"
#include "core/MathHelper.h"
#include "core/SavedValues.h"
#include "core/UserData.h"
#include "core/Wallet.h"
#include "platform/Preferences.h"
#include "economy/EventCollector.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"

using saffron::MathHelper;

namespace {

// These values also index missingLogged_, shownText_ and shownWidth_ and are stored in
// lerpClass::index, so they must stay 0 and 1. The helpers below treat anything other than
// kGemBoard as coins.
constexpr int kCoinBoard = 0;
constexpr int kGemBoard = 1;

const char* KeyOf(int index) { return index == kGemBoard ? CoinSystem::GEM_PREFS_NAME : CoinSystem::COIN_PREFS_NAME; }
int32_t DefaultOf(int index) { return index == kGemBoard ? CoinSystem::kDefaultGem : CoinSystem::kDefaultCoin; }
CurrencyType CurrencyOf(int index) { return index == kGemBoard ? CurrencyType::Gem : CurrencyType::Coin; }
const char* UnitOf(int index) { return index == kGemBoard ? "gems" : "coins"; }

// Number of characters (code points) of a UTF-8 text; the board's separators count too.
int CharCount(const std::string& s) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts a multi-byte character
  // once.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Change label

void CoinSystem_AddNumber::Awake() {
  if (!MyGameObject) MyGameObject = gameObject();
  // The handler is found by the name "OnEnd", so a label driven by an animator needs a message
  // with exactly this name to finish.
  gameObject()->AddMessageHandler("OnEnd", [this] { OnEnd(); });
}

// A label still on screen accumulates: +100 followed by +50 shows +150. Only the newest end
// callback is kept, and neither the age nor the animation restarts, so the label ends on its first
// schedule. Zero takes the red branch without a sign.
void CoinSystem_AddNumber::Active(int num, eng::RectTransform* pos, std::function<void()> end) {
  if (MyGameObject->activeSelf()) num = CoinSystem::ClampedSum(num, _number);
  _number = num;
  _aend = std::move(end);
  eng::Rect at;
  if (pos && MyRect && pos->ScreenRect(at)) MyRect->SetAnchoredPosition(at.Center());
  if (_number > 0) {
    text_.assign(1, '+');
    text_.append(MathHelper::GetStringWithComma(_number));
    color_ = eng::Color(0, 1, 0, 1);
  } else {
    text_ = MathHelper::GetStringWithComma(_number);
    color_ = eng::Color(1, 0, 0, 1);
  }
  if (MyText) {
    MyText->text = text_;
    // Only the hue changes; the alpha stays as it is, so a merge in mid-fade does not make the
    // text opaque again.
    MyText->color = eng::Color(color_.r, color_.g, color_.b, MyText->color.a);
  }
  if (!MyGameObject->activeSelf()) {
    age_ = 0;
    MyGameObject->SetActive(true);  // starts the label's rise-and-fade
  }
}

void CoinSystem_AddNumber::Update() {
  if (gameObject()->GetComponent<eng::Animator>()) return;  // its clip ends the label
  // Fallback for a label without an animator, timed in unscaled seconds so that it also ends while
  // the game is paused.
  age_ += eng::Time::unscaledDeltaTime;
  if (age_ >= Lifetime) OnEnd();
}

void CoinSystem_AddNumber::OnEnd() {
  MyGameObject->SetActive(false);
  // The callback is moved out and the field cleared before the call, so a callback that shows this
  // label again can set a new one without it being lost.
  auto end = std::move(_aend);
  _aend = nullptr;
  if (end) end();
}

// ---------------------------------------------------------------------------------------------
// Balances

int32_t CoinSystem::ClampedSum(int64_t balance, int64_t change) {
  // The addition is done in 64 bits, so it cannot overflow before the checks: 2147483000 + 1000
  // gives 2147484000, which is cut to 2147483647.
  int64_t sum = balance + change;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

// A balance is never below 0 (a spend larger than it is refused) and never wraps past the top.
int32_t CoinSystem::Stored(int index) const {
  // Both rows are made with the wallet, so coins missing beside gems were deleted, not new.
  if (index == kCoinBoard && !UserData::HasKey(COIN_PREFS_NAME) && UserData::HasKey(GEM_PREFS_NAME)) {
    if (!missingLogged_[index])
      eng::Log::Error(std::string("CoinSystem: the saved ") + UnitOf(index) +
                      " are missing; reading the starting amount");
    missingLogged_[index] = true;
  } else {
    // Once the state is normal again the flag is re-armed, so a later disappearance is logged
    // anew.
    missingLogged_[index] = false;
  }
  return saved::UserInt(KeyOf(index), DefaultOf(index), {0, std::numeric_limits<int32_t>::max()});
}
void CoinSystem::Store(int index, int32_t value) { UserData::SetInt(KeyOf(index), value); }

int32_t CoinSystem::Coin() const { return Stored(kCoinBoard); }
// Writes the value as given and leaves the board alone; the text follows at the next
// RefreshCoinText or RefreshSizes.
void CoinSystem::SetCoin(int32_t value) { Store(kCoinBoard, value); }
int32_t CoinSystem::Gem() const { return Stored(kGemBoard); }
void CoinSystem::SetGem(int32_t value) { Store(kGemBoard, value); }

void CoinSystem::AddCoin(int32_t value, bool mute) { Add(kCoinBoard, value, mute); }
void CoinSystem::AddGem(int32_t value) { Add(kGemBoard, value, false); }

void CoinSystem::UseCoin(int32_t value, bool showStoreNotEnough, std::function<void(bool)> onResult) {
  Use(kCoinBoard, value, showStoreNotEnough, std::move(onResult));
}
void CoinSystem::UseGem(int32_t value, bool showStoreNotEnough, std::function<void(bool)> onResult) {
  Use(kGemBoard, value, showStoreNotEnough, std::move(onResult));
}

void CoinSystem::Add(int index, int32_t value, bool mute) {
  if (value < 0) {
    eng::Log::Error("CoinSystem: refused an income of " + std::to_string(value) + " " + UnitOf(index));
    return;
  }
  // Declared outside the block so the values outlive the transaction, which covers only the read
  // and write and not the analytics and display work below.
  int32_t old, now;
  {
    // Read and write in one write transaction: no other writer can land between them.
    platform::Storage::Transaction balance;
    old = Stored(index);
    now = ClampedSum(old, value);
    Store(index, now);
  }
  // What was really credited (less than asked only at the 32-bit ceiling).
  const int32_t credited = static_cast<int32_t>(int64_t(now) - int64_t(old));
  EventCollector::AddCurrency(CurrencyOf(index), EventCollector::ResourceItem::Reward, credited, "none");

  if (!IsVisible()) {
    // A count-up started while the wallet was visible would otherwise overwrite this text on the
    // next Update.
    DropCountUps(index);
    RefreshText(index, now);
    return;
  }
  if (!mute) PlaySfx();
  // Counts from the stored old balance, not from the number on screen. If 1000 to 2000 is showing
  // 1500 when 500 more arrive, the board jumps to 2000 and counts to 2500.
  goLerp(index, old, now, nullptr);
  if (index == kGemBoard)
    ShowLabel(AN_AG, credited, GemBoardEndTransform);
  else
    ShowLabel(AN_AC, credited, CoinBoardEndTransform);
}

void CoinSystem::Use(int index, int32_t value, bool showStoreNotEnough, std::function<void(bool)> onResult) {
  if (value < 0) {
    eng::Log::Error("CoinSystem: refused a spend of " + std::to_string(value) + " " + UnitOf(index));
    if (onResult) onResult(false);
    return;
  }
  int32_t old, now;
  {
    platform::Storage::Transaction balance;  // as in Add
    old = Stored(index);
    // Cannot overflow, as both operands are 0 or more: the lowest result is 0 - 2147483647. A
    // balance of 300 covers a spend of 300 and leaves 0; with 200 the result is -100 and nothing
    // is stored.
    now = old - value;
    if (now >= 0) Store(index, now);
  }
  if (now < 0) {
    // The caller learns of the refusal before the shop opens, so its own reaction is finished by
    // then.
    if (onResult) onResult(false);
    if (showStoreNotEnough) OpenShop(CurrencyOf(index));
    return;
  }
  if (!IsVisible()) {
    DropCountUps(index);
    RefreshText(index, now);
  } else {
    PlaySfx();
    goLerp(index, old, now, nullptr);
    if (index == kGemBoard)
      ShowLabel(AN_UG, now - old, GemBoardEndTransform);
    else
      ShowLabel(AN_UC, now - old, CoinBoardEndTransform);
  }
  // Runs last, when the new balance is stored and its display has begun, so the callback can read
  // Coin or Gem or start another change.
  if (onResult) onResult(true);
}

// The slot is one of the four AN_ fields, one for each kind of change. It holds its label until
// that label ends, which lets repeated changes of one kind merge while different kinds use
// separate labels.
void CoinSystem::ShowLabel(CoinSystem_AddNumber*& slot, int number, eng::RectTransform* at) {
  if (!slot) {
    for (auto* label : AddNumbers)
      if (label && !label->MyGameObject->activeSelf()) {
        slot = label;
        break;
      }
    if (!slot) return;  // every label is busy: the count-up alone shows the change
  }
  // The end callback outlives this call, so it keeps the address of the AN_ field itself; clearing
  // that field releases the label for any kind of change.
  CoinSystem_AddNumber** slotRef = &slot;
  slot->Active(number, at, [slotRef] { *slotRef = nullptr; });
}

void CoinSystem::OpenShop(CurrencyType tab) {
  if (ShowShopTab) {
    ShowShopTab(tab);
    return;
  }
  eng::Log::Info(std::string("CoinSystem: no shop window yet; the ") + CurrencyName(tab) + " tab stays closed");
}

void CoinSystem::OnClickCoinBoard() { OpenShop(CurrencyType::Coin); }
void CoinSystem::OnClickGemBoard() { OpenShop(CurrencyType::Gem); }

// ---------------------------------------------------------------------------------------------
// Visibility

void CoinSystem::SetCurrentState(VisibilityState value) {
  // The click belongs to a visible change of the wallet; setting the same state again is silent.
  if (value != _currentState) ClickSound();
  _currentState = value;
  // Only the animator is told. Count-ups already running are not dropped when the wallet hides;
  // Update carries them to their target.
  ApplyVisibility();
}

// ---------------------------------------------------------------------------------------------
// Boards and count-ups

void CoinSystem::RefreshSizes() {
  RefreshCoinText(-1);
  RefreshGemText(-1);
}

// -1 is free to mean "read the store" because a balance is never below 0.
void CoinSystem::RefreshCoinText(int32_t coin) { RefreshText(kCoinBoard, coin == -1 ? Stored(kCoinBoard) : coin); }
void CoinSystem::RefreshGemText(int32_t gem) { RefreshText(kGemBoard, gem == -1 ? Stored(kGemBoard) : gem); }

// Sets the text at once but only a target for the width. "1,000,000" has 9 characters, so 9 * 22 =
// 198 with the default sizes; "1,250" gives 110 and is raised to the minimum of 150.
void CoinSystem::RefreshText(int index, int32_t value) {
  std::string text = MathHelper::GetStringWithComma(value);
  float target = std::min(BoardMaxSize, std::max(BoardMinSize, EechLetterSize * CharCount(text)));
  (index == kGemBoard ? gemBoardTargetX : coinBoardTargetX) = target;
  SetBoardText(index, text);
}

void CoinSystem::goLerp(int index, int32_t start, int32_t end, std::function<void()> result) {
  // A new change replaces the board's running count-up, which would otherwise go on writing its
  // older target over the new value.
  DropCountUps(index);
  if (eng::Time::timeScale <= 0) {  // paused: no count-up for this change, show the end at once
    RefreshText(index, end);
    return;
  }
  lerpClass l;
  l.index = index;
  l.lerpStart = start;
  l.lerpTarget = end;
  l.lerpCurrent = start;
  l.goLerp_result = std::move(result);
  Lerps.push_back(std::move(l));
}

// Dropped entries take their goLerp_result with them, so a replaced count-up never reports its
// end.
void CoinSystem::DropCountUps(int index) {
  std::erase_if(Lerps, [index](const lerpClass& l) { return l.index == index; });
}

void CoinSystem::Update() {
  const float scale = eng::Time::timeScale;
  timeScaleRatio = scale > 0 ? 1.0f / scale : 1.0f;
  // Real time: the boards keep their one-second count-up in slow motion, fast motion and pauses.
  const float dt = eng::Time::unscaledDeltaTime;

  std::vector<std::function<void()>> finished;  // run after the pass: they may start new count-ups
  for (auto& l : Lerps) {
    l.lerpT += dt;
    l.lerpF = LerpDuration > 0 ? l.lerpT / LerpDuration : 1.0f;
    if (l.lerpF >= 1) {
      if (l.isDone) continue;
      // The last step takes the target itself, so an overshooting frame or rounding cannot leave
      // the board off the stored balance.
      l.lerpCurrent = l.lerpTarget;
      if (l.goLerp_result) finished.push_back(std::move(l.goLerp_result));
      l.isDone = true;
    } else {
      // Double holds every 32-bit integer exactly, and the difference cannot overflow as it could
      // in int. From 1000 to 1500 at lerpF 0.25 this gives 1125.
      double v = l.lerpStart + (double(l.lerpTarget) - double(l.lerpStart)) * l.lerpF;
      l.lerpCurrent = static_cast<int32_t>(std::nearbyint(v));  // halves go to the even neighbour
    }
    RefreshText(l.index, l.lerpCurrent);
  }
  // Finished entries go before the callbacks run, so a goLerp called from one adds to a list that
  // is no longer being walked.
  std::erase_if(Lerps, [](const lerpClass& l) { return l.isDone; });
  for (auto& f : finished) f();

  for (int i = 0; i < 2; ++i) {
    float target = i == kGemBoard ? gemBoardTargetX : coinBoardTargetX;
    float width = BoardWidth(i);
    // Each frame closes dt * 5 of the gap: at dt 0.02 a board going from 150 to 320 moves by 17 to
    // 167. The cap at 1 prevents overshoot on a long frame, and a gap of 1 or less is left alone.
    if (std::fabs(width - target) > 1) SetBoardWidth(i, width + (target - width) * std::min(1.0f, dt * 5));
  }
  DevKeys();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

// The frame below the economy reaches the wallet through its link; each call finds the wallet of
// the moment.
static void FillWalletLink() {
  WalletLink& link = WalletLink::Get();
  // addCoin doubles as the "already filled" mark. The functions capture no wallet, so they stay
  // valid when a later wallet wakes.
  if (link.addCoin) return;
  link.addCoin = [](int coins, bool mute) {
    if (CoinSystem* wallet = CoinSystem::Instance()) wallet->AddCoin(coins, mute);
  };
  link.useCoin = [](int coins, bool showStoreNotEnough, std::function<void(bool)> onResult) {
    if (CoinSystem* wallet = CoinSystem::Instance()) {
      wallet->UseCoin(coins, showStoreNotEnough, std::move(onResult));
      return;
    }
    if (onResult) onResult(false);  // no wallet, no spending
  };
  link.setShown = [](bool shown) {
    if (CoinSystem* wallet = CoinSystem::Instance())
      wallet->SetState(shown ? CoinSystem::VisibilityState::IsShowen : CoinSystem::VisibilityState::IsHidden);
  };
}

void CoinSystem::Awake() {
  _refrence = this;
  FillWalletLink();
  {
    // A new wallet saves both balances at once (see Stored); older saves get their gem row.
    platform::Storage::Transaction t;
    // With both rows missing, both defaults are stored; with only coins present, just the gem row
    // is added. With only gems present nothing is written, which leaves the missing coins for
    // Stored to report.
    if (!UserData::HasKey(GEM_PREFS_NAME)) {
      if (!UserData::HasKey(COIN_PREFS_NAME)) Store(kCoinBoard, kDefaultCoin);
      Store(kGemBoard, kDefaultGem);
    }
  }
  // The refreshes compute the target widths, so they must come before the SetBoardWidth calls that
  // read them.
  RefreshCoinText(-1);
  RefreshGemText(-1);
  // Start at the fitted widths; only later changes ease.
  SetBoardWidth(kCoinBoard, coinBoardTargetX);
  SetBoardWidth(kGemBoard, gemBoardTargetX);
  // Assigned directly, because SetCurrentState could play the click during startup.
  _currentState = VisibilityState::IsHidden;
  ApplyVisibility();
}

void CoinSystem::OnDestroy() {
  // A newer wallet may already have registered itself; only the current one clears the pointer.
  if (_refrence == this) _refrence = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Presentation

std::string CoinSystem::BoardText(int index) const { return shownText_[index == kGemBoard]; }

float CoinSystem::BoardWidth(int index) const {
  eng::RectTransform* board = index == kGemBoard ? GemBoardTransform : CoinBoardTransform;
  // Without a board object the remembered width stands in, so the easing in Update still
  // progresses.
  return board ? board->sizeDelta.x : shownWidth_[index == kGemBoard];
}

void CoinSystem::SetBoardText(int index, const std::string& text) {
  shownText_[index == kGemBoard] = text;
  if (eng::Text* t = index == kGemBoard ? GemText : CoinText) t->text = text;
}

void CoinSystem::SetBoardWidth(int index, float width) {
  shownWidth_[index == kGemBoard] = width;
  if (eng::RectTransform* board = index == kGemBoard ? GemBoardTransform : CoinBoardTransform)
    board->sizeDelta.x = width;  // the height is kept
}

void CoinSystem::PlaySfx() {
  if (Sfx) Sfx->Play();
}

void CoinSystem::ClickSound() {
  if (MainMusic* music = MainMusic::Instance()) music->Click();
}

void CoinSystem::ApplyVisibility() {
  if (BaseAnimator) BaseAnimator->SetBool("IsShowen", _currentState == VisibilityState::IsShowen);
}

void CoinSystem::DevKeys() {
#ifdef SAFFRON_DEV
  // Uses the normal income path, so these grants are saved and reported to analytics like real
  // ones.
  if (eng::Input::GetKeyDown("left alt")) AddCoin(1000, false);
  if (eng::Input::GetKeyDown("right ctrl")) AddGem(1000);
#endif
}
