#pragma once
// The street's two coin characters.
//
//   FootBoys  the offline worker's crew, standing as the figure of the player's tier. While the
//             worker has earnings waiting, its collection point shows; a tap plays one of the
//             tier's collection conversations (the long-absence ones when the earnings reached
//             the cap) and then pays through workerpayout::Offer (double it with an advert).
//   TvMan     the television: offers AdReward_Reward coins for a rewarded advert ("TvMan"),
//             talks the player into it with conversations picked at random (never the same one
//             twice running), and pays when the advert was watched — before its thanks play, so
//             quitting during them loses nothing.
//
// Both take control from the player for the whole exchange (StoryHost freeze and unfreeze, in
// pairs) and ignore taps while one runs. Conversations are named by their resource path
// ("DataBases/Conversations/<ID>") and played through PlayConversation.
//
// Saved: UserData "AdVirginityGone" (the TV man's first pitch has been heard).
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"

namespace eng {
class Animator;
}
struct CityParts;

// Plays a conversation by its path; onEnd(true) when it ended, false when it was refused.
using CoinCharacterConversation = std::function<void(const std::string& path, std::function<void(bool)> onEnd)>;

class FootBoys : public eng::Component {
 public:
  struct ConPack {
    std::vector<std::string> NormalPay;
    std::vector<std::string> LongTimePay;
  };

  std::vector<eng::GameObject*> Workers;           // one figure per tier
  std::vector<eng::GameObject*> GiveCoinInteract;  // one collection point per tier
  eng::GameObject* BuyInteract = nullptr;          // kept hidden
  std::vector<ConPack> ConPacks;                   // per tier
  int ratio = 1;                                   // 2 after a watched advert
  float RefreshDelay = 0.3f;
  CoinCharacterConversation PlayConversation;
  std::function<int(int count)> pick;  // 0..count-1; the engine's random when unset

  void Start() override;
  void Refresh();
  void OnGetCoinClick();
  // The end of a collection: the point hides and the player is free again.
  void pay();
  bool IsBusy() const { return busy_; }

 private:
  bool busy_ = false;
  eng::Connection changed_;
};

class TvMan : public eng::Component {
 public:
  static constexpr const char* kHeardKey = "AdVirginityGone";

  eng::Animator* _animator = nullptr;  // bool "Have": an advert can be offered
  float MaxTimeForCheck = 5;
  float timer = 0;
  bool isActive = false;
  std::string FirstTimeCon;
  std::vector<std::string> AvailableCons, NotAvailableCons, FullCons, NotFullCons;
  int lastAvailableConIndex = 0, lastNotAvailableConIndex = 0, lastFullConIndex = 0, lastNotFullConIndex = 0;
  eng::GameObject* _Point = nullptr;
  CoinCharacterConversation PlayConversation;
  std::function<int(int count)> draw;  // 0..count-1; the engine's random when unset

  void Start() override;
  void Update() override;
  void OnClick();
  void refresh();
  void activePoint();
  // A draw from 0..count-1 that avoids `last`, trying at most 51 more times.
  int getRandom(int last, int count);
  bool IsBusy() const { return busy_; }

 private:
  void Reach();
  void Offer();
  void Result(bool complete);
  void Done();
  void Play(const std::string& path, std::function<void()> then);
  bool busy_ = false;
};

// A place in the street the player uses by walking up to it: while the character stands within
// Radius of it (and may move), its button shows on the street's screen; a tap runs OnUse. The
// point's own object being inactive (a collection with nothing waiting) hides it.
class CoinPoint : public eng::Component {
 public:
  float Radius = 2.2f;
  eng::Weak<eng::GameObject> Prompt;  // the screen button (on the street's canvas, which may go first)
  std::function<void()> OnUse;

  void Update() override;
  void OnDisable() override;
  void Use();
  bool InReach() const;
};

// The street's conversation player for the coin characters (the conversation system). With no
// player, or a conversation file that is missing, the talk is left out and the exchange goes on.
CoinCharacterConversation PlayCityConversation();

// The crew (by the bakery) and the television (by the grocer's) in the street, environment 0,
// from assets/DataBases/OfflineWorker.json and TvMan.json. Called by the city's builder.
void BuildCoinCharacters(const CityParts& parts);
