#pragma once
// The main menu: the Menu scene's controller and its pages.
//
//   Menu                 two rooms: the title screen, and the room with play, options and credits
//                        (the wallet's counter shows only there). Animator bool "Go" slides between them.
//   Menu_SelectEpisode   the episode list: lock and tick per episode, and the start button whose
//                        caption offers a new episode, the one in progress, or free play.
//   Menu_Options         the two sound switches, the credits button and the version line.
//   CreditsWindow        rolling credits; a drag on them pauses the roll.
//
// The 📱 button opens the gift phone (menu/Gifts.h); collected gifts are granted here
// (OnGiftCollected). The 🎮 button opens the cross-promotion's store page once the service is
// ready (menu/Promote.h), and the banner shows then; the store button opens the shop window.
//   AdNetworkMainMenu    the menu's native advert slot: hidden until an advert has loaded, then its
//                        headline and icon; a tap records the click.
// Starting an episode whose scene is not in this build shows a notice and stays in the menu.
#include <memory>
#include <string>
#include <vector>

#include "core/Scenes.h"
#include "engine/Object.h"
#include "engine/Signal.h"
#include "narrative/Episodes.h"

namespace eng {
class Animator;
class Image;
class Scene;
class Text;
class Toggle;
}  // namespace eng

namespace platform {
class NativeAd;
}

class AdNetworkMainMenu : public eng::Component {
 public:
  std::string HamsanAdID = "house_native_menu";
  std::unique_ptr<platform::NativeAd> HamsanAd;
  eng::GameObject* HamsanButtonObj = nullptr;
  eng::Text* HamsanButtonText = nullptr;
  eng::Image* HamsanButtonImage = nullptr;
  eng::GameObject* hamsanRect = nullptr;
  float LetterSize = 14;
  std::string tempText;

  AdNetworkMainMenu();
  ~AdNetworkMainMenu() override;
  void Start() override;
  void OnHamsanClick();
  void OnLoaded();
};

class Menu_SelectEpisode_Button : public eng::Component {
 public:
  eng::GameObject* _lockObj = nullptr;
  eng::GameObject* _tickObj = nullptr;
  eng::Text* _nameText = nullptr;  // shows the episode's Persian name
  bool _isLock = false;
  int _index = 0;

  void Active(int index, bool isLock, bool isDone);
  void OnClick();
};

class Menu_SelectEpisode : public eng::Component {
 public:
  eng::Text* _startButtonText = nullptr;
  // Editor texts, shaped; "*" in the first two becomes the episode's Persian name.
  std::string newEpisodeText;
  std::string contuneEpisodeText;
  std::string freePlayText;
  eng::GameObject* _obj = nullptr;
  std::vector<Menu_SelectEpisode_Button*> _buttons;  // one per episode, in order
  Episodes::EpisodeState state;

  void Active();
  void Deactive();
  void OnClickContune();
  bool IsShowen() const;

  // The notice shown instead of opening a story scene this build does not have (shaped lines).
  std::string notReadyLine1, notReadyLine2;
  // True when the story scene of `episode` can be opened; otherwise shows the notice.
  bool CheckStoryReady(int episode) const;
};

class CreditsWindow : public eng::Component {
 public:
  eng::GameObject* _window = nullptr;
  eng::GameObject* contentTransform = nullptr;  // the rolling content; its local y moves
  float startY = 0;
  float endY = 0;
  float speed = 40;  // units per second
  bool isDragging = false;

  void Activate();
  void Deactivate();
  void DragStarted();
  void DragEnded();
  void Update() override;
  bool IsShowen() const;
};

class Menu_Options : public eng::Component {
 public:
  eng::GameObject* _obj = nullptr;
  eng::Text* _versionText = nullptr;
  eng::Toggle* _musicToggle = nullptr;
  eng::Toggle* _dialogueToggle = nullptr;
  CreditsWindow* _credits = nullptr;
  eng::GameObject* _connectObj = nullptr;  // opens the connecting page; shown while services are set and not online
  std::string BuildTag = "SFR";  // the fixed three-character build tag of the version line

  void Active();
  void Deactive();
  void OnMusicToggleClick();
  void OnDialoguesToggleClick();
  void OnCreditsClick();
  bool IsShowen() const;
  // "Version: " + app version + " - " + backend title id + build tag + backend player id.
  std::string VersionLine() const;
};

class Menu : public SceneController {
 public:
  Menu_Options* _options = nullptr;
  CreditsWindow* _credits = nullptr;
  eng::Animator* baseAnimator = nullptr;  // bool "Go": false on the first room, true on the second
  Menu_SelectEpisode* _selectEpisode = nullptr;
  // Two of the maker's other games, one link per store.
  std::string Game1_CafeBazaarLink, Game1_MyketLink;
  std::string Game2_CafeBazaarLink, Game2_MyketLink;
  eng::GameObject* promotionButton = nullptr;
  // Buttons of services this build does not have yet stay hidden.
  eng::GameObject* phoneButton = nullptr;
  eng::GameObject* storeButton = nullptr;
  eng::GameObject* promotedGamesObj = nullptr;

  Menu() { MyScene = SceneEnum::Menu; }
  static Menu* Instance() { return _refrence; }
  void Awake() override;
  void OnDestroy() override;
  bool StartUp() override;

  void OnFirstScreenClick();
  void OnBackToFirstScreenClick();
  void OnPlayClick();
  void OnOptionClick();
  void ShowCredits();
  void OnPhoneClick();
  void OnStoreClick();
  void kovarAd();
  void OnDelmoAdClick();
  void OnGame1Click();
  void OnGame2Click();
  void AddCoin();  // development: 9999999 coins

  bool IsSecondRoom() const { return _secondRoom; }
  // A collected gift: category -1 adds `item` coins, 702 and 703 set the worker's tier to 0 and 1;
  // anything else is ignored.
  static void OnGiftCollected(int32_t category, int32_t item);

 private:
  void setRoom(bool second);
  void OpenLink(const std::string& cafeBazaar, const std::string& myket);
  bool _secondRoom = false;
  eng::Connection giftCollected_;
  eng::Connection promoteReady_;
  void OnPromoteReady();
  static inline Menu* _refrence = nullptr;
};

// The Menu scene: builds the rooms, the pages and their wiring; editor values from assets/scenes/Menu.json.
void BuildMenuScene(eng::Scene& scene);
