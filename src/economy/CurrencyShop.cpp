/*
 * Drives the shop window, its tabs and rows, the free-coins page and the house advert. The wallet
 * opens a tab through a static hook set in Awake; choosing a tab switches the pages and refills
 * the coin, gem or chest rows from CurrencyDB. Priced rows are bought through the database, while
 * advert rows and the free page ask the advert manager and pay in its callback. Such callbacks can
 * outlive the component that asked, so they hold it weakly and pay without needing it. The house
 * advert registers itself as the advert layer's presenter and reports back through one stored
 * callback.
 */
#include "economy/CurrencyShop.h"

#include <cmath>

#include "core/MainManager.h"
#include "core/MainMusic.h"
#include "core/MathHelper.h"
#include "core/MessageBox.h"
#include "core/UserData.h"
#include "economy/Adverts.h"
#include "economy/CoinSystem.h"
#include "economy/ShopTexts.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "platform/Ads.h"
#include "platform/Clock.h"
#include "platform/Device.h"

namespace {
// The advert cool-down is both stamped and compared on this clock, so the two must stay on it.
// Being unscaled, it does not follow the game's time scale.
double PlayTime() { return eng::Time::unscaledTime; }

// Replaces only the first asterisk: "* gems" with "50" becomes "50 gems". A text without one comes
// back unchanged.
std::string WithNumber(const std::string& text, const std::string& number) {
  std::string s = text;
  if (auto at = s.find('*'); at != std::string::npos) s.replace(at, 1, number);
  return s;
}

void Message(const std::string& l1, const std::string& l2) {
  if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(l1, l2);
}
}  // namespace

// ---- Window ------------------------------------------------------------------------------------

void CurrencyShop::Awake() {
  _refrence = this;
  // The hook looks the window up when it is called instead of capturing this, so a call with no
  // window does nothing.
  CoinSystem::ShowShopTab = [](CurrencyType c) {
    if (CurrencyShop* shop = CurrencyShop::Instance()) shop->ShowTab(TabOf(c));
  };
}

void CurrencyShop::Start() {
  if (MyGameObject) MyGameObject->SetActive(false);
}

void CurrencyShop::OnDestroy() {
  // Only the registered window clears the hook; if a newer one has taken over in Awake, destroying
  // the old one leaves the newer one reachable.
  if (_refrence == this) {
    _refrence = nullptr;
    CoinSystem::ShowShopTab = nullptr;
  }
}

bool CurrencyShop::IsOpen() const { return MyGameObject && MyGameObject->activeSelf(); }

void CurrencyShop::ShowTab(Tab tab) {
  if (MyGameObject) MyGameObject->SetActive(true);
  SetCurrentTab(tab);
}

void CurrencyShop::SetCurrentTab(Tab value) {
  // The click sounds only on a real change. Choosing the current tab again is silent but still
  // runs the refresh below, which brings the rows up to date when the window reopens.
  if (value != _currentTab)
    if (MainMusic* m = MainMusic::Instance()) m->Click();
  _currentTab = value;
  RefreshButtons(value);
  if (CoinTab) CoinTab->SetActive(value == Tab::Coin);
  if (GemTab) GemTab->SetActive(value == Tab::Gem);
  if (ChestTab) ChestTab->SetActive(value == Tab::Chest);
  if (FreeTab) FreeTab->SetActive(value == Tab::Free);
  if (WorkerTab) WorkerTab->SetActive(value == Tab::Worker);
  // Tab values are not list types: Chest is tab 3 but list 2, so each page names its list
  // explicitly instead of casting the tab.
  if (value == Tab::Coin) RefreshItems(0);
  if (value == Tab::Gem) RefreshItems(1);
  if (value == Tab::Chest) RefreshChestItems();
}

void CurrencyShop::OnCloseClick() {
  if (MyGameObject) MyGameObject->SetActive(false);
}

void CurrencyShop::RefreshButtons(Tab t) {
  for (CurrencyShop_TabButton* b : TabButtons)
    if (b) b->Refresh(t);
}

void CurrencyShop::RefreshChestItems() { RefreshItems(2); }

// Types other than 0 and 1 use the chest rows. A type List does not know gives a null list, which
// hides those rows.
void CurrencyShop::RefreshItems(int type) {
  std::vector<UI_CurrencyShop_Item*>& rows = type == 0   ? CoinTab_ItemButtons
                                             : type == 1 ? GemTab_ItemButtons
                                                         : ChestTab_ItemButtons;
  const auto* list = CurrencyDB::Instance().List(type);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    // A row with no offer behind it (a shorter database) stays hidden rather than selling nothing.
    bool has = list && i < list->size();
    rows[i]->gameObject()->SetActive(has);
    if (has) rows[i]->Init(type, int(i), (*list)[i]);
  }
}

// ---- Tab button --------------------------------------------------------------------------------

void CurrencyShop_TabButton::OnClick() {
  if (CurrencyShop* shop = CurrencyShop::Instance()) shop->ShowTab(MyTab);
}

void CurrencyShop_TabButton::Refresh(CurrencyShop::Tab current) {
  if (MyTab == current) {
    if (MyImage) MyImage->color = SelectedColor;
    // The tilt is 5 to 11 degrees with an even chance of either side, and is drawn again on each
    // refresh of the selected tab, so reselecting it can move it.
    TargetAngle = eng::Random::Range(5.0f, 11.0f) * (eng::Random::Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f);
    TargetScale = 1.3f;
    gameObject()->SetAsLastSibling();
  } else {
    if (MyImage) MyImage->color = NormalColor;
    TargetAngle = 0;
    TargetScale = 1;
  }
}

void CurrencyShop_TabButton::Update() {
  eng::Vec2& s = gameObject()->transform.localScale;
  if (std::fabs(s.x - TargetScale) > 0.05f) {
    // Covers a fraction of the remaining distance per frame: with speed 5 and a 0.1 s frame the
    // fraction is 0.5, taking 1.0 to 1.15 on the way to 1.3. The cap at 1 stops a long frame from
    // overshooting. Within 0.05 the scale snaps to its target; x decides for both axes.
    float k = std::min(1.0f, SpeedRotate * eng::Time::unscaledDeltaTime);
    s.x += (TargetScale - s.x) * k;
    s.y += (TargetScale - s.y) * k;
  } else {
    s.x = s.y = TargetScale;
  }
  // Turn the short way round towards the tilt; the angle is compared as a difference, so -7 and
  // 353 degrees are the same tilt.
  float& angle = gameObject()->transform.localRotation;
  // The remainder lies between -180 and 180. From 350 to 8 degrees the plain difference is -342,
  // which becomes a turn of +18.
  float diff = std::remainder(TargetAngle - angle, 360.0f);
  if (std::fabs(diff) > 0.05f)
    angle += diff * std::min(1.0f, SpeedRotate * 2 * eng::Time::unscaledDeltaTime);
  else
    angle = TargetAngle;
}

// ---- Row ---------------------------------------------------------------------------------------

void UI_CurrencyShop_Item::Init(int type, int index, const CurrencyBuyPack& pack) {
  _type = type;
  _index = index;
  if (AmountText) AmountText->text = type == 2 ? pack.FarsiName : saffron::MathHelper::GetStringWithComma(pack.Amount);
  if (PriceText)
    PriceText->text = pack.ByAdvert ? shoptexts::kWatch : saffron::MathHelper::GetStringWithComma(pack.Price);
  if (CoinValueObj) CoinValueObj->SetActive(!pack.ByAdvert && pack.BuyWithCurrency == CurrencyType::Coin);
  if (GemValueObj) GemValueObj->SetActive(!pack.ByAdvert && pack.BuyWithCurrency == CurrencyType::Gem);
  if (AdValueObj) AdValueObj->SetActive(pack.ByAdvert);
  if (DetailText)
    DetailText->text =
        type == 2 ? WithNumber(shoptexts::kChestGives, saffron::MathHelper::GetStringWithComma(pack.Amount)) : "";
}

void UI_CurrencyShop_Item::OnClick() {
  const CurrencyBuyPack* pack = CurrencyDB::Instance().Pack(_type, _index);
  if (!pack) return;
  if (!pack->ByAdvert) {
    // A short balance opens the right tab from the wallet itself; nothing more to do here.
    CurrencyDB::Instance().Buy(_type, _index, {});
    return;
  }
  InterestialAdManager* ads = InterestialAdManager::Instance();
  // The flag stays set until the advert's callback runs, so repeated taps cannot queue several
  // adverts that would each grant the offer.
  if (!ads || waiting_) return;
  waiting_ = true;
  int type = _type;
  // The type and offer are copied because the row may be destroyed or refilled before the advert
  // ends. The grant works from these copies; only clearing the flag needs the row.
  CurrencyBuyPack offer = *pack;
  eng::Weak<UI_CurrencyShop_Item> self(this);
  ads->ShowAd(
      [self, type, offer](AdShowResult r, const std::string&) {
        if (UI_CurrencyShop_Item* row = self.get()) row->waiting_ = false;
        if (r == AdShowResult::Showed || r == AdShowResult::Installed) {
          CurrencyDB::Instance().Grant(type, offer);  // paid before the message: quitting on it loses nothing
          Message(WithNumber(shoptexts::kGemReward, std::to_string(offer.Amount)), "");
        } else if (r == AdShowResult::ReachLimit) {
          Message(shoptexts::kAdLimitLine1, shoptexts::kAdLimitLine2);
        } else if (r == AdShowResult::CancelledByUser) {
          Message(shoptexts::kAdCancelLine1, shoptexts::kAdCancelLine2);
        }
      },
      "free_gem", false);
}

// ---- Free page ---------------------------------------------------------------------------------

void CurrencyShop_FreeTab::Start() {
  // The listener captures this, so OnDestroy has to disconnect it before the component goes away.
  focusListener_ = eng::Engine::AddFocusListener([this](bool focused) { OnApplicationFocus(focused); });
}

void CurrencyShop_FreeTab::OnDestroy() { focusListener_.Disconnect(); }

void CurrencyShop_FreeTab::OnEnable() { Refresh(); }

// Chooses one of three states. With the last advert at 100 and a delay of 60, play time 130 gives
// Timer with 30 seconds left; from 160 on, availability decides between the other two. Without a
// MainManager the delay is 0, so the cool-down counts as over.
void CurrencyShop_FreeTab::Refresh() {
  MainManager* m = MainManager::Instance();
  double last = m ? m->AdReward_LastTime : 0;
  double delay = m ? m->AdReward_Delay : 0;
  int reward = m ? m->AdReward_Reward : 100;
  eng::Log::Info("AD-  time: " + std::to_string(PlayTime()) + " >  show time:" + std::to_string(last + delay));
  if (Ad_RewardCoinText)
    Ad_RewardCoinText->text =
        std::string(shoptexts::kRewardCoinPrefix) + saffron::MathHelper::GetStringWithComma(reward);
  InterestialAdManager* ads = InterestialAdManager::Instance();
  // A player who has used up today's adverts sees the video as not available rather than a
  // button that always answers with the limit.
  if (PlayTime() >= last + delay) {
    bool ready = ads && ads->IsRewardAdAvailable();
    eng::Log::Info(std::string("AD-  ad availble: ") + (ready ? "True" : "False"));
    if (ready) {
      CurrentState = AdState::Availble;
    } else {
      CurrentState = AdState::NotAvailble;
      // The field has two meanings: in this state it counts up towards the next availability
      // check, while in Timer it counts down the seconds left. Hence the reset here.
      currentTimer = 0;
    }
  } else {
    CurrentState = AdState::Timer;
    currentTimer = float(last + delay - PlayTime());
  }
  if (AdAvailble) AdAvailble->SetActive(CurrentState == AdState::Availble);
  if (Ad_NotAvailble) Ad_NotAvailble->SetActive(CurrentState == AdState::NotAvailble);
  if (Ad_Timer) Ad_Timer->SetActive(CurrentState == AdState::Timer);
  if (Ad_TimerText && CurrentState == AdState::Timer)
    Ad_TimerText->text = saffron::MathHelper::GetTimeString(int(std::lround(currentTimer)));
  if (NecessaryInfo* info = NecessaryInfo::Instance()) {
    // Appended rather than "+" + s: GCC 12 warns falsely (-Wrestrict) on a literal plus a string.
    auto plus = [](int n) {
      std::string s("+");
      s += saffron::MathHelper::GetStringWithComma(n);
      return s;
    };
    if (TelegramCoinTex) TelegramCoinTex->text = plus(info->FreeCoin_Telegram);
    if (InstagramCoinText) InstagramCoinText->text = plus(info->FreeCoin_Instagram);
    if (ShareCoinText) ShareCoinText->text = plus(info->FreeCoin_Share);
  }
  if (InstagramTick) InstagramTick->SetActive(UserData::GetBool(kInstagramKey, false));
  if (TelegramTick) TelegramTick->SetActive(UserData::GetBool(kTelegramKey, false));
  if (ShareTick) ShareTick->SetActive(UserData::GetBool(kShareKey, false));
}

void CurrencyShop_FreeTab::Update() {
  float dt = eng::Time::unscaledDeltaTime;
  if (CurrentState == AdState::Timer) {
    currentTimer -= dt;
    if (Ad_TimerText)
      Ad_TimerText->text = saffron::MathHelper::GetTimeString(int(std::lround(std::max(0.0f, currentTimer))));
    // Refresh recomputes the state from the play clock instead of assuming the advert is ready. If
    // the clock is still slightly short, Timer is set again with the small remainder.
    if (currentTimer <= 0) Refresh();
  } else if (CurrentState == AdState::NotAvailble) {
    currentTimer += dt;
    // Asks for availability again after a little more than ten seconds, so an advert that becomes
    // ready later appears without reopening the page.
    if (currentTimer > 10) {
      currentTimer = 0;
      Refresh();
    }
  }
}

void CurrencyShop_FreeTab::OnClickShowAd() {
  if (waiting_) return;  // the advert asked for by the first tap is still on its way or on screen
  InterestialAdManager* ads = InterestialAdManager::Instance();
  // Availability is asked again at the tap because CurrentState dates from the last Refresh. When
  // the answer has changed, the tap only redraws the page.
  if (CurrentState != AdState::Availble || !ads || !ads->IsRewardAdAvailable()) {
    Refresh();
    return;
  }
  waiting_ = true;
  eng::Weak<CurrencyShop_FreeTab> self(this);
  ads->ShowAd(
      [self](AdShowResult r, const std::string&) {
        CurrencyShop_FreeTab* tab = self.get();
        if (tab) tab->waiting_ = false;
        MainManager* m = MainManager::Instance();
        if (r == AdShowResult::Showed || r == AdShowResult::Installed) {
          int reward = m ? m->AdReward_Reward : 100;
          // The cool-down starts when a rewarded advert finishes. A cancelled advert or a reached
          // limit leaves the old time, so neither costs the player a wait.
          if (m) m->AdReward_LastTime = float(PlayTime());
          // Paid first: a player who quits on the message has the coins.
          if (CoinSystem* w = CoinSystem::Instance()) w->AddCoin(reward, false);
          Message(WithNumber(shoptexts::kAdRewardLine, std::to_string(reward)), "");
        } else if (r == AdShowResult::ReachLimit) {
          Message(shoptexts::kAdLimitLine1, shoptexts::kAdLimitLine2);
        } else if (r == AdShowResult::CancelledByUser) {
          Message(shoptexts::kAdCancelLine1, shoptexts::kAdCancelLine2);
        }
        // Runs after the new time is stored, so a paid advert switches the page to the countdown.
        // The reward above does not depend on the page still existing.
        if (tab) tab->Refresh();
      },
      "free_coin", false);
}

void CurrencyShop_FreeTab::StartFocusCheck(int type, const std::string& url) {
  currentType = type;
  // All the state is set before the link opens, so a focus loss raised during OpenURL itself is
  // already counted. A new click overwrites the pending visit, leaving one tracked at a time.
  startTime = platform::DeviceClock::Now();
  checkingFocus = true;
  isOut = false;
  if (!platform::OpenURL(url)) checkingFocus = false;  // nothing opened: no visit to pay for
}

void CurrencyShop_FreeTab::OnTelegramClick() { StartFocusCheck(2, TelegramURL); }
void CurrencyShop_FreeTab::OnInstagramClick() { StartFocusCheck(1, InstagramURL); }

// Expects a loss of focus and then its return; a return with no loss before it is ignored. The
// first full return ends the check whatever its length: with the limit at 3, coming back after 2
// seconds pays nothing and a new click is needed.
void CurrencyShop_FreeTab::OnApplicationFocus(bool focused) {
  if (!checkingFocus) return;
  if (!focused) {
    isOut = true;
    return;
  }
  if (!isOut) return;
  checkingFocus = false;
  if (platform::DeviceClock::Now() - startTime > SecondToConfirm) {
    NecessaryInfo* info = NecessaryInfo::Instance();
    // Type 2 and type 1 have their own saved flags; other types get no key and so no coins. The
    // flag is what limits each reward to one payment.
    const char* key = currentType == 2 ? kTelegramKey : currentType == 1 ? kInstagramKey : nullptr;
    int coins = !info ? 100 : currentType == 2 ? info->FreeCoin_Telegram : info->FreeCoin_Instagram;
    if (key && !UserData::GetBool(key, false)) {
      UserData::SetBool(key, true);
      if (CoinSystem* w = CoinSystem::Instance()) w->AddCoin(coins, false);
    }
  }
  Refresh();
}

void CurrencyShop_FreeTab::OnShareClick() {
  MainManager* m = MainManager::Instance();
  bool myket = m && m->BuildStore == Stores::Myket;
  const std::string& body = myket ? ShareDescMyket : ShareDesc;
  const std::string& image = myket ? ImageForShareMyket : ImageForShare;
  eng::Weak<CurrencyShop_FreeTab> self(this);
  platform::Share(image, ShareSubject, body, [self](bool shared) {
    // The saved flag limits the coins, not the sharing: later shares still go out but pay nothing.
    // The page is held weakly because the answer may come after it is gone, and the payment does
    // not need it.
    if (!shared || UserData::GetBool(kShareKey, false)) return;
    UserData::SetBool(kShareKey, true);
    NecessaryInfo* info = NecessaryInfo::Instance();
    if (CoinSystem* w = CoinSystem::Instance()) w->AddCoin(info ? info->FreeCoin_Share : 100, false);
    if (CurrencyShop_FreeTab* t = self.get()) t->Refresh();
  });
}

// ---- House advert ------------------------------------------------------------------------------

void HouseAdWindow::Awake() {
  _refrence = this;
  eng::Weak<HouseAdWindow> self(this);
  platform::SetAdPresenter([self](const std::string&, bool rewarded, std::function<void(platform::AdOutcome)> done) {
    HouseAdWindow* w = self.get();
    // The requester gets an answer even when the window is gone; otherwise it would go on waiting
    // for an outcome.
    if (!w) {
      done(platform::AdOutcome::Failed);
      return;
    }
    // Translates the window's yes or no: watched to the end becomes Shown, closed early becomes
    // Cancelled.
    w->Show(rewarded,
            [done](bool watched) { done(watched ? platform::AdOutcome::Shown : platform::AdOutcome::Cancelled); });
  });
}

void HouseAdWindow::Start() {
  // An advert may be shown between Awake and Start. A set done_ means one is already up, and
  // hiding the window then would leave it running unseen.
  if (Window && !done_) Window->SetActive(false);
}

void HouseAdWindow::OnDestroy() {
  // Only the registered window withdraws the presenter, so a newer window's registration survives
  // the old one's destruction.
  if (_refrence == this) {
    _refrence = nullptr;
    platform::SetAdPresenter(nullptr);
  }
}

// The stored callback doubles as the showing flag, which is why OnCloseClick must clear it.
bool HouseAdWindow::IsShowing() const { return bool(done_); }

void HouseAdWindow::Show(bool rewarded, std::function<void(bool)> done) {
  if (done_) {  // one at a time; the new one fails at once
    if (done) done(false);
    return;
  }
  done_ = std::move(done);
  rewarded_ = rewarded;
  left_ = Seconds;
  if (Window) Window->SetActive(true);
  if (CloseText) CloseText->text = shoptexts::kHouseSkip;
  // Rounding up keeps the number at 1 or more while time remains: 4.2 seconds left reads 5, and
  // 0.3 reads 1.
  if (CountText) CountText->text = std::to_string(int(std::ceil(left_)));
  if (CountObj) CountObj->SetActive(true);
  if (WaitObj) WaitObj->SetActive(rewarded);
}

void HouseAdWindow::Update() {
  // Stopping at zero makes the end step below run once per advert. The window then stays open,
  // with its new close text, until the player closes it.
  if (!done_ || left_ <= 0) return;
  left_ -= eng::Time::unscaledDeltaTime;
  if (left_ <= 0) {
    left_ = 0;
    if (CloseText) CloseText->text = rewarded_ ? shoptexts::kHouseClose : shoptexts::kClose;
    if (CountObj) CountObj->SetActive(false);
    return;
  }
  if (CountText) CountText->text = std::to_string(int(std::ceil(left_)));
}

void HouseAdWindow::OnCloseClick() {
  if (!done_) return;
  // The callback is moved out and the member cleared before the call, so a second click finds
  // nothing to report and the callback may itself start another advert. Hiding the window first
  // matters for the same reason: done afterwards, it would hide that new advert.
  auto done = std::move(done_);
  done_ = nullptr;
  if (Window) Window->SetActive(false);
  // Zero left means the countdown finished. The comparison is evaluated before the call, so a Show
  // made inside the callback cannot alter this answer.
  done(left_ <= 0);
}
