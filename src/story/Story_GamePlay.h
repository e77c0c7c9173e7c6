#pragma once
// The street's controller and its four small companions.
//
//   Story_GamePlay      the hub: scene start at the saved checkpoint, the weather, the freeze
//                       stack (who may move the character), the point protocol, auto-walks to a
//                       point, the sky change, the shop door, the environment's volume.
//   Story_Input         the on-screen walk buttons and the arrow keys.
//   Story_Pause         the pause panel; a pause stops the whole street (people, cars, waits,
//                       delayed calls, sounds) and a resume starts it again where it was.
//   Story_BlackLoading  the city's own loading page (cover, text, uncover) for side scenes and
//                       environment changes.
//   Story_BlackPage     a fade page that switches itself off when its animation ends.
//
// Everything else in the city reaches the controller through Story_GamePlay::Instance().
#include <functional>
#include <string>
#include <vector>

#include "core/Scenes.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace eng {
class Animator;
class AudioSource;
class Text;
}  // namespace eng

class Story_CharacterMove;
class Story_Camera;
class Story_Input;
class Story_Pause;
class Story_BlackLoading;
// The city's life (see CityLife.h); the controller only holds them and tests them before use.
class Story_Sky;
class Story_AmbientSfx;
class MarketButton;
class Story_SideWalk;
class InteractivePoint;
class Story_ShopPage;

// A thing in the street the character can use: a list of jobs run in order, started by a tap on
// its marker or by walking into its trigger zone (see InteractivePoint.cpp).
class Story_IPVisual;
class Story_NPC;
class InteractivePoint : public eng::Component {
 public:
  enum class JobType : int { Conversation = 0, GoMarketGamePlay = 1, Buy = 2, Custom = 3, ShowAdditive = 4 };
  struct BuyItem {
    std::string Name;       // the item's key
    std::string Icon;       // picture shown on the shop page
    std::string FarsiName;  // title on the shop page; "$" is a line break
    int CoinPrice = 0;
    std::string SuccessConversation, FailConversation;  // conversation paths, may be empty
    Story_NPC* Npc = nullptr;
  };
  struct Job {
    std::string Name;
    JobType Type = JobType::Custom;
    std::string EndTrigger;
    bool RefreshEnvAfterEndTrigger = false;
    bool ReachCheckPoint = false;
    std::string Conversation;  // "DataBases/Conversations/<ID>"
    Story_NPC* Npc = nullptr;
    BuyItem Item;
    std::vector<std::function<void()>> SuccesfullEndEvent;
    std::string AdditiveScene, BlackLoadingStartCustomText, BlackLoadingEndCustomText;
  };

  bool IsTrigger = false;
  bool ForceToWalkNear = false;
  eng::Vec2 NearPos{1, 0};
  bool IsSelected = false;
  bool DontStopWhenEnterTrigger = false;
  std::vector<Job> Jobs;
  Story_IPVisual* Visual = nullptr;
  int counter = 0;

  eng::Vec2 GetPos() const { return gameObject()->position(); }
  // The nearest position beside the point from which the character uses it.
  virtual eng::Vec2 GetNearPos(eng::Vec2 characterPos) const;
  // Runs job `index`; after its last job the point calls Story_GamePlay::ActiveZoneJobIsDone.
  virtual void DoYourJob(int index);
  void DoneJob(int index, bool missionComplete);
  void OnClick();
  [[nodiscard]] eng::Connection AddOnEnd(std::function<void()> fn) { return OnEnd.Connect(fn); }
  // The point's marker over it, if it has one (opened while the point is in use).
  virtual bool HasMarker() const;
  virtual void SetMarkerOpen(bool open);

  void Start() override;  // the scene's marker pool may wake after the point
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  void EndTrigger(int index, const std::function<void()>& then);
  void Finish(int index, bool missionComplete);
  void playConversation(const std::string& data, std::function<void(bool)> onEnd);
  eng::Signal<> OnEnd;
};

class Story_GamePlay : public SceneController {
 public:
  enum class CharacterState : int { Freeze = 0, Free = 1 };
  enum class WindType : int { None = 0, Right = 1, Left = 2 };

  // Weak: on the way out of the scene the parts go in any order, and a block or a conversation
  // ending then must not reach one that is already gone.
  eng::Weak<Story_CharacterMove> MyCharacter;
  eng::Weak<Story_Camera> MyCamera;
  eng::Weak<Story_Input> _input;
  eng::Weak<Story_Pause> _pause;
  eng::Weak<Story_BlackLoading> BlackLoading;
  Story_Sky* _sky = nullptr;            // set by BuildCityLife
  Story_AmbientSfx* Ambient = nullptr;  // set by BuildCityLife
  eng::Weak<Story_ShopPage> ShopPage;  // the coin purchase page (hidden at start)
  std::vector<CharacterState> lastCharacterState;
  CharacterState CurrentChracterState = CharacterState::Free;
  eng::Vec2 DefaultSpawnPos{0, -2.2f};
  WindType CurrentTypeWind = WindType::None;
  bool IsRaining = false;
  float EnvironmentMaxVolume = -8;
  InteractivePoint* CurrentPoint = nullptr;
  bool PlayerGoingToPos = false;
  // Weather rolls draw from this when set (tests and --seed); the engine's random otherwise.
  std::function<int(int, int)> roll;

  Story_GamePlay() { MyScene = SceneEnum::Story_City; }
  static Story_GamePlay* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  bool StartUp() override;
  void Update() override;

  bool CanMove() const { return CurrentChracterState == CharacterState::Free; }
  void FreezeCharacter();
  void UnFreeze();
  void Pause();
  void UnPause();
  bool IsPaused() const { return paused_; }
  // Lets the clock run again under a still-shown panel (leaving for the menu needs its fade page).
  void ResumeClock() { SetPaused(false); }
  void CharacterLookAtPoint(eng::Vec2 pos);

  // The point protocol.
  void SetCurrentZone(InteractivePoint* zone, bool isAuto);
  void DoCurrentZoneJob(int index);
  void SetNullCurrentZone(InteractivePoint* zone);
  void ActiveZoneJobIsDone(InteractivePoint* zone, int indexOfJob);

  void PlayerGoToPos(eng::Vec2 pos, std::function<void()> end);
  // The purchase page for a coin-priced item; end(true) once paid, end(false) on cancel (see
  // Story_ShopPage.h). The payment is saved with the item (CityPurchases), and an item already
  // paid for at this point of the story answers true at once, charging nothing.
  void ShowShop(const InteractivePoint::BuyItem& item, std::function<void(bool)> end);
  void EndPlayerGoToPos();
  void GoSkyCycle();
  bool IsSkyCycling() const { return skyCycling_; }
  void OnUiClickMarket();
  // Plays a side scene over the city (AdditiveSystem.h): freezes the character, covers the city
  // with the start text, shows the side scene; when it has ended and the page (with the end text)
  // is lifted again, unfreezes and runs `end`. Control always comes back, whatever the side scene did.
  void PlayAdditive(const std::string& name, const std::string& customStartTextLoading,
                    const std::string& customEndTextLoading, std::function<void()> end);
  // Seconds the loading page stays black on a side scene's custom text, so it can be read.
  float LoadingTextHold = 0.9f;
  // True from PlayAdditive until its end has run.
  bool IsPlayingAdditive() const { return playingAdditive_; }
  // Leaving the street (for the menu or a shift) takes any side scene away first.
  static void KillAllAdditives();
  void RefreshEnv();
  eng::Vec2 GetDefaultPos(eng::Vec2 def) const;
  void SetEnvironmentVolume(float f);

  [[nodiscard]] eng::Connection AddOnChangeRain(std::function<void(bool)> fn) { return OnChangeRain.Connect(fn); }

  // The conversation of a story event: runs the story operation "Conversation" with the path.
  void PlayConversation(const std::string& dataPath);
  void ClearLog() {}

 private:
  void SelectCurrentZone();
  void SelectJob();
  void ZoneJob(int index);
  void SetPaused(bool paused);
  void SetSideSceneCovers(bool playing);
  void FillHost();
  void RollWeather();
  int Roll(int min, int maxInclusive);

  eng::Signal<bool> OnChangeRain;
  bool paused_ = false;
  bool skyCycling_ = false;
  bool playingAdditive_ = false;
  float timeScaleBeforePause_ = 1;
  std::vector<eng::Weak<eng::AudioSource>> pausedSources_;
  eng::Connection focusListener_;
  static inline Story_GamePlay* _refrence = nullptr;
};

class Story_Input : public eng::Component {
 public:
  eng::Animator* ControlsAnimator = nullptr;  // bool "Hide" slides the controls away
  eng::GameObject* Controls = nullptr;        // without an animator: shown exactly while !IsHide
  bool IsHide = false;

  void Hide();
  void Show();
  bool canMove() const;
  void OnClickLeft_Down();
  void OnClickLeft_Up();
  void OnClickRight_Down();
  void OnClickRight_Up();
  void Update() override;
};

class Story_Pause : public eng::Component {
 public:
  eng::GameObject* Panel = nullptr;
  void Active();
  void Deactive();
  bool IsShown() const;
  void OnContinueClick();
  void OnMenuClick();
};

class Story_BlackLoading : public eng::Component {
 public:
  eng::GameObject* Page = nullptr;  // activating it plays the fade-in
  eng::Animator* MyAnimator = nullptr;
  eng::Text* LoadingText = nullptr;
  std::string DefaultTextLoading;
  std::function<void()> _showEnd, _hideEnd;

  void Show(const std::string& customText, std::function<void()> end);
  void OnEndShow();
  void Hide(std::function<void()> end);
  void OnEndHide();
  bool IsShowing() const;

 private:
  bool hiding_ = false;
  unsigned shows_ = 0;
};

class Story_BlackPage : public eng::Component {
 public:
  void OnEnd() { gameObject()->SetActive(false); }
};
