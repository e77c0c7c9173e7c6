#pragma once
// Global flags, the audio-mute settings and the switches between menu, shift and story.
// Lives under the Core root for the whole run.
#include <functional>
#include <string>

#include "engine/Object.h"

enum class Stores : int { CafeBazaar = 0, Myket = 1 };

class MainManager : public eng::Component {
 public:
  // In-memory state (defaults on every run).
  float AdReward_LastTime = 0;
  float AdReward_Delay = 180;
  int AdReward_Reward = 100;
  bool SkipConversationActivated = false;
  bool MarketGamePlayed = false;
  bool checkStartMarketGame = false;
  int CurrentStoryEpisode = 0;
  bool GoToEpisodes = false;
  bool GoToSecondRoom = false;             // the menu opens on its second room (back from a shift)
  bool MarketFromMenu = false;             // the running restaurant was opened from the menu, not the street
  Stores BuildStore = Stores::CafeBazaar;  // the build's target store

  static MainManager* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Persistent flags (plain preferences, true only at exactly 1).
  bool IsTutorialPlayed() const;
  void SetIsTutorialPlayed(bool v);
  bool IsNewLookMarket() const;
  void SetIsNewLookMarket(bool v);
  // The look the player picked with the design switch: -1 not picked yet, 0 old, 1 new.
  int MarketDesign() const;
  void SetMarketDesign(bool newLook);
  // The restaurant's look: the player's pick, or the story's reward until they pick.
  bool ShowsNewLookMarket() const;
  bool IsDampokhtakAvailble() const;
  void SetIsDampokhtakAvailble(bool v);
  bool IsDampokhtakShowed() const;
  void SetIsDampokhtakShowed(bool v);
  bool IsShowIntro() const;
  void SetIsShowIntro(bool v);
  bool Episode1_Done() const;
  void SetEpisode1_Done(bool v);
  bool AudioVolume_Musics_Mute() const;
  void SetAudioVolume_Musics_Mute(bool v);
  bool AudioVolume_Dialogues_Mute() const;
  void SetAudioVolume_Dialogues_Mute(bool v);

  void AddCoin(int coin);
  void UseCoin(int coin, std::function<void(bool)> onResult);
  void PlayMarketGame();
  // A shift started from the menu, outside the story: it answers no story step.
  void PlayFreeMarketGame();
  void SetEventForEndMarketGame();
  void OnPlayedMarketGame();
  void SetStoryEpisode(int c);
  void PlayStory();
  void GoToMenu_SelectEpisode();
  // Leaves the restaurant's start screen for where the player came from: the menu's second room
  // when the menu opened it, otherwise the street (the menu in a build without one).
  void BackFromMarket();
  void RefreshAudioMixer();
  void MuteCars();
  void UnMuteCars();

  bool GetJavadBuyDone(int index) const;
  void SetJavadBuyDone(int index, bool done);
  int GetLastJavad() const;
  bool GetFaridBuyDone(int index) const;
  void SetFaridBuyDone(int index, bool done);
  int GetLastFarid() const;

  void OpenRateWindow();
  std::string GetStoreURL() const;

 private:
  static inline MainManager* _refrence = nullptr;
};

class NecessaryInfo : public eng::Component {
 public:
  std::string CafeBazaarLink = "https://cafebazaar.ir/app/ir.saffron.restaurant";
  std::string MyketLink = "https://myket.ir/app/ir.saffron.restaurant";
  std::string CafeBazaarRatePageUrl = "bazaar://details?id=ir.saffron.restaurant";
  std::string MyketRatePageUrl = "myket://comment?id=ir.saffron.restaurant";
  int FreeCoin_Telegram = 100;
  int FreeCoin_Instagram = 100;
  int FreeCoin_Share = 100;

  static NecessaryInfo* Instance() { return _refrence; }
  void Awake() override { _refrence = this; }
  void OnDestroy() override {
    if (_refrence == this) _refrence = nullptr;
  }

 private:
  static inline NecessaryInfo* _refrence = nullptr;
};
