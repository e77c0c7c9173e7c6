/*
 * Turns the offline worker's waiting coins into wallet coins, optionally doubled by an advert.
 * Offer creates one shared Offering, and the callbacks of the question, the advert and the message
 * hold it, so it lives until the last of them is released. Each path calls Pay first and Finish
 * afterwards, since Finish reports the amount that Pay stored. Two flags make repeated calls
 * harmless.
 */
#include "economy/WorkerPayout.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "core/MessageBox.h"
#include "economy/Adverts.h"
#include "economy/CoinSystem.h"
#include "economy/OfflineWorker.h"
#include "economy/ShopTexts.h"
#include "economy/WorkerTexts.h"
#include "engine/Log.h"

namespace workerpayout {
namespace {

std::string WithNumber(const std::string& text, int number) {
  std::string s = text;
  if (auto at = s.find('*'); at != std::string::npos) s.replace(at, 1, std::to_string(number));
  return s;
}

struct Offering {
  std::function<void(int)> done;
  bool paid = false;
  bool finished = false;
  int amount = 0;

  // Credits ratio times what waits now (trusted time may have lowered it meanwhile), once.
  void Pay(int ratio) {
    if (paid) return;
    paid = true;
    OfflineWorker* w = OfflineWorker::Instance();
    if (!w) return;
    // Multiplied as long long and capped, so doubling 1,500,000,000 gives 2,147,483,647 instead of
    // overflowing int.
    const long long due = std::min<long long>(1LL * ratio * w->Coin(), std::numeric_limits<int>::max());
    amount = int(std::max<long long>(0, due));
    if (amount > 0)
      if (CoinSystem* wallet = CoinSystem::Instance()) wallet->AddCoin(amount, false);
    // Must follow the Coin() read above, which the amount is computed from.
    w->ResetCoin();
    eng::Log::Info("OfflineWorker: paid " + std::to_string(amount));
  }
  void Finish() {
    if (finished) return;
    // Set before the call, so a done that leads back here cannot run twice.
    finished = true;
    if (done) done(amount);
  }
};

// Without a message box the continuation runs at once, so the offer still reaches Finish.
void Message(const std::string& l1, const std::string& l2, std::function<void()> then) {
  if (MessageBox* box = MessageBox::Instance())
    box->ShowMessage(l1, l2, std::move(then));
  else if (then)
    then();
}

}  // namespace

void Offer(std::function<void(int)> done) {
  auto st = std::make_shared<Offering>();
  st->done = std::move(done);
  OfflineWorker* w = OfflineWorker::Instance();
  if (!w || w->Coin() <= 0) {
    st->Finish();
    return;
  }
  // Kept now because the message below is built after Pay has reset the worker.
  const int coin = w->Coin();
  AdTiming* timing = AdTiming::Instance();
  InterestialAdManager* ads = InterestialAdManager::Instance();
  MessageBox* box = MessageBox::Instance();
  // The box is part of the test because doubling needs an answer; without one the earnings are
  // paid once.
  const bool canDouble = box && timing && timing->CanPlay() && ads && ads->IsRewardAdAvailable();
  if (!canDouble) {
    st->Pay(1);
    Message(WithNumber(workertexts::kIncome, coin), "", [st] { st->Finish(); });
    return;
  }
  box->AskMeessage(WithNumber(workertexts::kDoubleLine1, coin), workertexts::kDoubleLine2, [st](bool yes) {
    InterestialAdManager* ads = InterestialAdManager::Instance();
    if (!yes || !ads) {
      st->Pay(1);
      st->Finish();
      return;
    }
    ads->ShowAd(
        [st](AdShowResult r, const std::string&) {
          if (st->paid) return;  // a second report of the same advert
          if (r == AdShowResult::Showed || r == AdShowResult::Installed) {
            st->Pay(2);
            st->Finish();
          } else if (r == AdShowResult::Failed || r == AdShowResult::CancelledByUser) {
            st->Pay(1);
            Message(shoptexts::kAdCancelLine1, shoptexts::kAdCancelLine2, [st] { st->Finish(); });
          } else {
            st->Pay(1);
            st->Finish();
          }
        },
        "offlineWorker", false);
  });
}

}  // namespace workerpayout
