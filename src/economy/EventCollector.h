#pragma once
// EventCollector: turns the game's events into analytics events (platform::Analytics).
// Lives under the Core root; the operations are static so a caller never needs the component to
// exist (a report made before Core wakes, or in a test without it, still goes out).
#include <string>

#include "economy/EconomyTypes.h"
#include "engine/Object.h"

class EventCollector : public eng::Component {
 public:
  // Item-type vocabulary of resource events; only Reward is sent by this game.
  enum class ResourceItem : int {
    TryAgain = 0,
    Car = 1,
    Sticker = 2,
    Hood = 3,
    Spoiler = 4,
    CarColor = 5,
    Music = 6,
    Horn = 7,
    SpecialItem = 8,
    Driver = 9,
    StartGamePowerUp = 10,
    Reward = 11,
    Consumable = 12,
    SkipQuest = 13,
    TrafficPenalty = 14,
    LootBoxSlut = 15,
    LootBoxChest = 16,
    Purchase = 17,
  };

  static EventCollector* Instance() { return _refrence; }
  void Awake() override { _refrence = this; }
  void OnDestroy() override {
    if (_refrence == this) _refrence = nullptr;
  }

  // An income (source flow) of coins or gems; any other currency sends nothing.
  static void AddCurrency(CurrencyType type, ResourceItem cuz, int value, const std::string& cuzItemID);
  // An advert was asked for: rewarded video when WithReward, else interstitial.
  static void RequestForWatchAd(const std::string& companyName, const std::string& place, bool WithReward);
  // An advert finished: Failed/CancelledByUser -> failed show, Showed/Installed -> reward received.
  static void WatchedAd(const std::string& companyName, const std::string& place, bool WithReward, AdShowResult resul);

  static const char* ResourceItemName(ResourceItem item);

 private:
  static inline EventCollector* _refrence = nullptr;
};
