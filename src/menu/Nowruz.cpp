/*
 * Decides whether the season's gift button shows and pays the coins when it is pressed. Start
 * connects Refresh to the signals that can change the answer and then runs it once, so the button
 * follows the flags and the trusted day whenever they arrive. The click handler tests the saved
 * day and count again before paying, so a button left visible cannot pay twice for the same day.
 */
#include "menu/Nowruz.h"

#include <chrono>

#include "core/MathHelper.h"
#include "core/MessageBox.h"
#include "core/SavedValues.h"
#include "economy/Adverts.h"
#include "economy/CoinSystem.h"
#include "engine/Log.h"
#include "menu/GiftTexts.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "services/ServerSystem.h"
#include "services/ServerTime.h"

eng::Signal<>& Nowruz::GiftFlagsRead() {
  static eng::Signal<> s;
  return s;
}

// The saved number is negative, so the range passed is {-21, 0}: a saved -3 reads as 3 gifts.
int32_t Nowruz::gcf() { return -saved::PlainInt(kCountKey, 0, {-kMaxCollections, 0}); }
void Nowruz::set_gcf(int32_t count) { platform::PlayerPrefs::SetInt(kCountKey, -count); }
int32_t Nowruz::lgcf() { return -saved::PlainInt(kDayKey, 0, {-366, 0}); }
void Nowruz::set_lgcf(int32_t day) { platform::PlayerPrefs::SetInt(kDayKey, -day); }

int32_t Nowruz::DayOfYear(int32_t daysSinceEpoch) {
  using namespace std::chrono;
  const sys_days day{days{daysSinceEpoch}};
  const year_month_day ymd{day};
  // Day 59 since the epoch is 1 March 1970, 59 days after 1 January, so the result is 60.
  return int32_t((day - sys_days{ymd.year() / January / 1}).count()) + 1;
}

int32_t Nowruz::Today() {
  std::optional<int32_t> trusted;
  if (AdTiming::TrustedDay) trusted = AdTiming::TrustedDay();
  return DayOfYear(trusted ? *trusted : platform::DeviceClock::Today());
}

bool Nowruz::SeasonIsOn() {
  std::optional<std::vector<std::string>> flags;
  if (GiftFlags) {
    flags = GiftFlags();
  } else if (ServerSystem* server = ServerSystem::Instance(); server && server->GiftUpdated) {
    flags = server->Gifts;
  }
  // Flags not yet read count as season off, which keeps the button hidden until a signal runs
  // Refresh again.
  if (!flags) return false;
  for (const std::string& f : *flags)
    if (f == "Nowruz") return true;
  return false;
}

void Nowruz::Start() {
  // The flags may arrive after the menu started (start-up never waits on the network).
  flagsRead_ = GiftFlagsRead().Connect([this] { Refresh(); });
  if (ServerSystem* server = ServerSystem::Instance()) {
    serverFlags_ = server->OnGiftEvent.Connect([this] { Refresh(); });
    // The trusted day may come after the flags: the button follows it.
    if (server->MyServerTime)
      trustedTime_ = server->MyServerTime->OnTrustedTime.Connect([this](int64_t) { Refresh(); });
  }
  Refresh();
}

void Nowruz::OnDestroy() {
  // The handlers capture this, so they must be cut before the component goes away.
  flagsRead_.Disconnect();
  serverFlags_.Disconnect();
  trustedTime_.Disconnect();
}

void Nowruz::Refresh() {
  const bool on = SeasonIsOn();
  gameObject()->SetActive(on);
  if (!on) return;
  if (_eydiObj) _eydiObj->SetActive(lgcf() != Today() && gcf() < kMaxCollections);
}

void Nowruz::OnEydiClick() {
  const int32_t today = Today();
  if (lgcf() != today && gcf() < kMaxCollections) {
    // Day and count are written before the coins are added, so a second press on the same day
    // fails the test above.
    set_lgcf(today);
    set_gcf(gcf() + 1);
    // Paid first: the message only tells of it.
    if (CoinSystem* w = CoinSystem::Instance()) w->AddCoin(EYDI, false);
    eng::Log::Info("Nowruz: gift " + std::to_string(gcf()) + " collected on day " + std::to_string(today));
    std::string line1 = gifttexts::kNowruzLine1;
    if (size_t at = line1.find('*'); at != std::string::npos)
      line1.replace(at, 1, saffron::MathHelper::GetStringWithComma(EYDI));
    if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(line1, gifttexts::kNowruzLine2, nullptr);
  }
  if (_eydiObj) _eydiObj->SetActive(false);
}
