/*
 * Reports coin and gem incomes and the steps of an advert to platform::Analytics, translating the
 * game's enumerations into the names and actions it takes. Nothing is remembered between
 * RequestForWatchAd and WatchedAd. A caller therefore passes the same company, place and reward
 * flag to both if the two events are to match.
 */
#include "economy/EventCollector.h"

#include <iterator>

#include "platform/Analytics.h"

using platform::AdAction;
using platform::AdType;
using platform::Analytics;

const char* CurrencyName(CurrencyType type) {
  switch (type) {
    case CurrencyType::Coin: return "Coin";
    case CurrencyType::Gem: return "Gem";
  }
  return "Undefined";
}

const char* EventCollector::ResourceItemName(ResourceItem item) {
  // Indexed by the numeric value of ResourceItem, so the order must follow the enumeration: Reward
  // = 11 picks the twelfth name.
  static const char* const kNames[] = {
      "TryAgain",   "Car",       "Sticker",        "Hood",        "Spoiler",          "CarColor",
      "Music",      "Horn",      "SpecialItem",    "Driver",      "StartGamePowerUp", "Reward",
      "Consumable", "SkipQuest", "TrafficPenalty", "LootBoxSlut", "LootBoxChest",     "Purchase"};
  int i = static_cast<int>(item);
  return (i >= 0 && i < int(std::size(kNames))) ? kNames[i] : "Undefined";
}

void EventCollector::AddCurrency(CurrencyType type, ResourceItem cuz, int value, const std::string& cuzItemID) {
  // Stops before the name lookup, so no income goes out under the currency name "Undefined".
  if (type != CurrencyType::Coin && type != CurrencyType::Gem) return;
  Analytics::AddResourceEvent(platform::ResourceFlow::Source, CurrencyName(type), value, ResourceItemName(cuz),
                              cuzItemID);
}

namespace {
AdType AdTypeFor(bool withReward) { return withReward ? AdType::RewardedVideo : AdType::Interstitial; }
}  // namespace

void EventCollector::RequestForWatchAd(const std::string& companyName, const std::string& place, bool WithReward) {
  Analytics::AddAdEvent(AdAction::Request, AdTypeFor(WithReward), companyName, place);
}

void EventCollector::WatchedAd(const std::string& companyName, const std::string& place, bool WithReward,
                               AdShowResult resul) {
  AdAction action = AdAction::Undefined;
  switch (resul) {
    case AdShowResult::Failed:
    case AdShowResult::CancelledByUser: action = AdAction::FailedShow; break;
    case AdShowResult::Showed:
    case AdShowResult::Installed: action = AdAction::RewardReceived; break;
    // ReachLimit and values outside the enumeration end here and are still reported, with the
    // action Undefined.
    default: break;
  }
  Analytics::AddAdEvent(action, AdTypeFor(WithReward), companyName, place);
}
