/*
 * Runs the menu scene: two rooms switched by one animator flag, with the episode list, options and
 * credits opened over them, and the advert and promotion buttons beside. Menu::StartUp hides the
 * panels, picks the room from one-shot flags on MainManager, then subscribes to gifts and
 * promotions; OnDestroy drops those subscriptions. The episode list copies the player's progress
 * when it opens, and its buttons act on that copy until it is opened again. Starting or continuing
 * an episode is handed to Episodes after a check that its scene is present. Shared systems are
 * looked up at the moment of use and may be missing.
 */
#include "menu/Menu.h"

#include "core/MainManager.h"
#include "core/MenuTexts.h"
#include "core/UiKit.h"
#include "core/MessageBox.h"
#include "economy/CurrencyShop.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "narrative/PersianLang.h"
#include "platform/Ads.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/Device.h"
#include "platform/Backend.h"
#include "services/ServerSystem.h"
#include "core/Story_Database.h"
#include "economy/CoinSystem.h"
#include "economy/OfflineWorker.h"
#include "menu/Gifts.h"
#include "menu/Promote.h"

namespace {

// "*" in a shaped caption becomes the episode's (shaped) name.
std::string Fill(const std::string& text, const std::string& name) {
  // Only the first "*" is replaced, and a text without one comes back unchanged. Both parts are
  // already shaped, so the result must not be shaped again.
  std::string out = text;
  if (auto at = out.find('*'); at != std::string::npos) out.replace(at, 1, name);
  return out;
}

// Can return null after logging, so callers have to test the result.
Episodes* TheEpisodes() {
  Episodes* e = Episodes::Instance();
  if (!e) eng::Log::Error("Menu: no Episodes under the Core root");
  return e;
}

}  // namespace

// ---- Episode buttons ----

void Menu_SelectEpisode_Button::Active(int index, bool isLock, bool isDone) {
  // Index and lock are remembered for OnClick, which trusts them as they were when the list was
  // last opened.
  _index = index;
  _isLock = isLock;
  if (_lockObj) _lockObj->SetActive(isLock);
  if (_tickObj) _tickObj->SetActive(isDone);
}

void Menu_SelectEpisode_Button::OnClick() {
  MessageBox* box = MessageBox::Instance();
  Episodes* episodes = TheEpisodes();
  if (!box || !episodes) return;
  if (_isLock) {
    box->ShowMessage(menutexts::kLockedLine1, menutexts::kLockedLine2, nullptr);
    return;
  }
  if (_index < 0 || _index >= int(episodes->GameEpisodes.size())) return;
  // The answer to the question arrives later, so the handler captures this number and not the
  // button, whose index may have changed by then.
  const int index = _index;
  // A scene this build lacks is said first, before anything is asked or lost.
  Menu* menu = Menu::Instance();
  // Without a menu or an episode list there is nobody to ask, and the start goes ahead unchecked.
  if (menu && menu->_selectEpisode && !menu->_selectEpisode->CheckStoryReady(index)) return;
  // Starting from the very beginning, or from where the player already stands, loses nothing:
  // no question then.
  const int episode = episodes->CurrentEpisode(), checkpoint = episodes->CurrentCheckPoint();
  // With the player at episode 2, checkpoint 0, choosing 2 asks nothing but choosing 1 does. At
  // episode 0, checkpoint 0, no choice asks; at any checkpoint other than 0, every choice does.
  const bool progressToLose = checkpoint != 0 || (episode != 0 && episode != index);
  if (!progressToLose) {
    episodes->StartNewEpisode(index);
    return;
  }
  box->AskMeessage(Fill(menutexts::kRestartLine1, episodes->GameEpisodes[index].FarsiName), menutexts::kRestartLine2,
                   [index](bool yes) {
                     if (!yes) return;
                     // Looked up afresh, because the pointer from the click may be out of date
                     // when the player answers.
                     if (Episodes* e = Episodes::Instance()) e->StartNewEpisode(index);
                   });
}

// ---- Episode list ----

void Menu_SelectEpisode::Active() {
  if (_obj) _obj->SetActive(true);
  Episodes* episodes = TheEpisodes();
  if (!episodes) return;
  // Kept in a field because OnClickContune decides from it; the list must have been opened before
  // that button is used.
  state = episodes->GetCurrentEpisode();
  std::string caption;
  // The last-episode state wins over IsNew, and its caption takes no episode name.
  if (state.IsLastEpisode)
    caption = freePlayText;
  else
    caption = Fill(state.IsNew ? newEpisodeText : contuneEpisodeText, state.FarsiName);
  uikit::SetText(_startButtonText, caption);
  const auto& list = episodes->GameEpisodes;
  // Buttons beyond the number of episodes are hidden, while episodes beyond the number of buttons
  // simply get none.
  for (size_t i = 0; i < _buttons.size(); ++i) {
    if (!_buttons[i]) continue;
    bool hasEpisode = i < list.size();
    _buttons[i]->gameObject()->SetActive(hasEpisode);
    if (!hasEpisode) continue;
    // An episode opens once the one before it is done. With only episode 0 done, 1 is open and 2
    // is locked; the i > 0 test keeps the first one open and the index in range.
    bool locked = i > 0 && !list[i - 1].IsDone();
    _buttons[i]->Active(int(i), locked, list[i].IsDone());
    uikit::SetText(_buttons[i]->_nameText, list[i].FarsiName);
  }
}

void Menu_SelectEpisode::Deactive() {
  if (_obj) _obj->SetActive(false);
}

bool Menu_SelectEpisode::IsShowen() const { return _obj && _obj->activeInHierarchy(); }

bool Menu_SelectEpisode::CheckStoryReady(int episode) const {
  Story_Database* db = Story_Database::Instance();
  // With no database the answer is the same for all episodes: whether the "Story_City" scene is
  // registered.
  if (db ? db->IsSceneReady(episode) : eng::SceneManager::IsRegistered("Story_City")) return true;
  eng::Log::Info("Menu: the story scene of episode " + std::to_string(episode + 1) + " is not in this build");
  if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(notReadyLine1, notReadyLine2, nullptr);
  return false;
}

void Menu_SelectEpisode::OnClickContune() {
  Episodes* episodes = TheEpisodes();
  if (!episodes) return;
  // Works out which episode is about to run, so that the check happens before Episodes changes
  // anything.
  int episode = state.IsNew ? state.episodeIndex : episodes->CurrentEpisode();
  if (!CheckStoryReady(episode)) return;
  if (state.IsNew)
    episodes->StartNewEpisode(state.episodeIndex);
  else
    episodes->OnContuneGameClick();
}

// ---- Credits ----

void CreditsWindow::Activate() {
  if (_window) _window->SetActive(true);
  // Closing the window in mid-drag may leave this set, and the roll would then stand still the
  // next time.
  isDragging = false;
  if (contentTransform) contentTransform->transform.localPosition.y = startY;
}

void CreditsWindow::Deactivate() {
  if (_window) _window->SetActive(false);
}

// Dragging only pauses the roll. Update subtracts from the current position, so it goes on from
// wherever the drag left the text.
void CreditsWindow::DragStarted() { isDragging = true; }
void CreditsWindow::DragEnded() { isDragging = false; }

bool CreditsWindow::IsShowen() const { return _window && _window->activeInHierarchy(); }

void CreditsWindow::Update() {
  if (!contentTransform || isDragging || !IsShowen()) return;
  // UI y grows downwards: rolling up means y falls from startY towards endY.
  float& y = contentTransform->transform.localPosition.y;
  y -= speed * eng::Time::deltaTime;
  // Starts over once the end is reached. This needs endY to be smaller than startY, or the text
  // would jump back every frame.
  if (y <= endY) y = startY;
}

// ---- Options ----

std::string Menu_Options::VersionLine() const {
  // The backend's title and player ids: empty until the first login of this install.
  std::string titleId, playerId;
  if (ServerSystem* server = ServerSystem::Instance()) {
    titleId = server->TitleID();
    playerId = server->PlayerID;
  }
  // BuildTag is the only thing between the two ids, so any separator has to be part of it.
  return "Version: " + platform::AppVersion() + " - " + titleId + BuildTag + playerId;
}

void Menu_Options::Active() {
  if (_obj) _obj->SetActive(true);
  uikit::SetText(_versionText, VersionLine());
  // Decided when the panel opens: the connect button shows only if there is a server object, the
  // services are configured and the player is not online.
  if (_connectObj) {
    ServerSystem* server = ServerSystem::Instance();
    _connectObj->SetActive(server && platform::Services::IsConfigured() &&
                           server->CurrentState != ServerSystem::State::Online);
  }
  MainManager* m = MainManager::Instance();
  if (!m) return;
  // The toggles mean "sound on" while MainManager stores "muted", hence the negation here and
  // again in the click handlers.
  uikit::SetIsOn(_musicToggle, !m->AudioVolume_Musics_Mute());
  uikit::SetIsOn(_dialogueToggle, !m->AudioVolume_Dialogues_Mute());
}

void Menu_Options::Deactive() {
  if (_obj) _obj->SetActive(false);
}

bool Menu_Options::IsShowen() const { return _obj && _obj->activeInHierarchy(); }

void Menu_Options::OnMusicToggleClick() {
  MainManager* m = MainManager::Instance();
  if (!m || !_musicToggle) return;
  // The setting is stored first so that the mixer refresh can work from the new value.
  m->SetAudioVolume_Musics_Mute(!uikit::IsOn(_musicToggle));
  m->RefreshAudioMixer();
}

void Menu_Options::OnDialoguesToggleClick() {
  MainManager* m = MainManager::Instance();
  if (!m || !_dialogueToggle) return;
  m->SetAudioVolume_Dialogues_Mute(!uikit::IsOn(_dialogueToggle));
  m->RefreshAudioMixer();
}

void Menu_Options::OnCreditsClick() {
  if (_credits) _credits->Activate();
}

// ---- Menu ----

void Menu::Awake() { _refrence = this; }

void Menu::OnDestroy() {
  giftCollected_.Disconnect();
  promoteReady_.Disconnect();
  // Cleared only if it still points here, since a newer menu may already have taken the place.
  if (_refrence == this) _refrence = nullptr;
}

bool Menu::StartUp() {
  if (!SceneController::StartUp()) return false;
  if (_options) _options->Deactive();
  if (_credits) _credits->Deactivate();
  if (_selectEpisode) _selectEpisode->Deactive();
  MainManager* m = MainManager::Instance();
  // GoToEpisodes outranks GoToSecondRoom. Both flags are cleared once read, so they steer a single
  // arrival and the next one is ordinary.
  if (m && m->GoToEpisodes) {
    setRoom(true);
    if (_selectEpisode) _selectEpisode->Active();
    m->GoToEpisodes = false;
  } else {
    setRoom(m && m->GoToSecondRoom);
  }
  if (m) m->GoToSecondRoom = false;
  // The update notice is offered here, where the player lands (ServerSystem repeats the check once
  // the server's configuration arrives).
  if (ServerSystem* server = ServerSystem::Instance()) server->CheckForUpdate();
  // The signal is static and outlives this menu, which is why the connection is kept and dropped
  // in OnDestroy.
  giftCollected_ = DelmoGames::FetchGifts::OnCollected.Connect(&Menu::OnGiftCollected);
  // FetchGifts must exist by now, or the phone button stays hidden for this visit.
  if (phoneButton) phoneButton->SetActive(DelmoGames::FetchGifts::Instance() != nullptr);
  // The two fixed promoted-game buttons have no links in this build; they stay hidden.
  for (eng::GameObject* g : {promotionButton, promotedGamesObj})
    if (g) g->SetActive(false);
  // Has to follow the loop above, because OnPromoteReady turns promotionButton back on. If the
  // system is not ready yet, the handler runs on the first signal and then disconnects, so later
  // ones do not repeat it.
  if (KovarPT::PromoteSystem* promote = KovarPT::PromoteSystem::Instance()) {
    if (promote->IsReady())
      OnPromoteReady();
    else
      promoteReady_ = promote->OnReady.Connect([this] {
        OnPromoteReady();
        promoteReady_.Disconnect();
      });
  }
  return true;
}

// The one place that changes rooms, keeping the flag, the wallet (second room only) and the
// animator in step.
void Menu::setRoom(bool second) {
  _secondRoom = second;
  uikit::SetWalletShown(second);
  if (baseAnimator) baseAnimator->SetBool("Go", second);
}

void Menu::OnFirstScreenClick() { setRoom(true); }
void Menu::OnBackToFirstScreenClick() { setRoom(false); }

void Menu::OnPlayClick() {
  if (_selectEpisode) _selectEpisode->Active();
}

void Menu::OnOptionClick() {
  if (_options) _options->Active();
}

void Menu::ShowCredits() {
  if (_credits) _credits->Activate();
}

void Menu::OnPhoneClick() { DelmoGames::Phone::Activate(); }

// Connected without a menu object, so it reaches what it needs through the shared instances. A
// category it does not know is ignored.
void Menu::OnGiftCollected(int32_t category, int32_t item) {
  switch (category) {
    case DelmoGames::kCoinCategory:
      // The answer's reader refuses such amounts already; the grant holds the same bound.
      if (item < 1 || item > DelmoGames::kMaxGiftCoins) {
        eng::Log::Error("Menu: refused a coin gift of " + std::to_string(item));
        return;
      }
      if (CoinSystem* w = CoinSystem::Instance()) w->AddCoin(item, false);
      return;
    case 702:
    case 703:
      // The worker's tier becomes 0 (702) or 1 (703); the grant never lowers a higher tier.
      if (OfflineWorker* w = OfflineWorker::Instance()) w->OnSuccesfullBuy(category - 702);
      return;
    default: return;
  }
}
void Menu::OnStoreClick() {
  if (CurrencyShop* shop = CurrencyShop::Instance()) shop->ShowTab(CurrencyShop::Tab::Coin);
}

// ---- Native advert slot --------------------------------------------------------------------------

AdNetworkMainMenu::AdNetworkMainMenu() = default;
AdNetworkMainMenu::~AdNetworkMainMenu() = default;

void AdNetworkMainMenu::Start() {
  // Stays hidden until OnLoaded has an advert to put in it, so a failed load leaves no empty
  // button.
  if (HamsanButtonObj) HamsanButtonObj->SetActive(false);
  Invoke("LoadNative", 0.1f, [this] {
    eng::Log::Info("AdNetworkMainMenu: loading the native advert " + HamsanAdID);
    HamsanAd = platform::Ads().CreateNative(HamsanAdID);
    if (!HamsanAd) return;
    // Set before Load so that an answer arriving at once still finds its handler.
    HamsanAd->onLoaded = [this] { OnLoaded(); };
    HamsanAd->Load();
  });
}

void AdNetworkMainMenu::OnLoaded() {
  if (!HamsanAd || !HamsanAd->IsLoaded()) {
    if (HamsanButtonObj) HamsanButtonObj->SetActive(false);
    return;
  }
  eng::Log::Info("AdNetworkMainMenu: native advert loaded");
  tempText = HamsanAd->Headline();
  if (HamsanButtonText) {
    PersianLang* fa = PersianLang::Instance();
    // Without PersianLang the headline is shown just as it came.
    HamsanButtonText->text = fa ? fa->GetText(tempText) : tempText;
  }
  if (HamsanButtonImage) HamsanButtonImage->SetSprite(HamsanAd->Icon());
  // Shown last, when text and picture are in place.
  if (HamsanButtonObj) HamsanButtonObj->SetActive(true);
}

void AdNetworkMainMenu::OnHamsanClick() {
  if (HamsanAd && HamsanAd->IsLoaded()) HamsanAd->RecordClick();
}
void Menu::OnPromoteReady() {
  if (promotionButton) promotionButton->SetActive(true);
  if (KovarPT::PromoteSystem* p = KovarPT::PromoteSystem::Instance()) p->ShowBanner();
}

void Menu::kovarAd() { OnDelmoAdClick(); }
void Menu::OnDelmoAdClick() {
  if (KovarPT::PromoteSystem* p = KovarPT::PromoteSystem::Instance()) p->ShowStore();
}

void Menu::OpenLink(const std::string& cafeBazaar, const std::string& myket) {
  MainManager* m = MainManager::Instance();
  // Any store other than Myket, or a missing MainManager, leads to the CafeBazaar link.
  bool isMyket = m && m->BuildStore == Stores::Myket;
  platform::OpenURL(isMyket ? myket : cafeBazaar);
}

void Menu::OnGame1Click() { OpenLink(Game1_CafeBazaarLink, Game1_MyketLink); }
void Menu::OnGame2Click() { OpenLink(Game2_CafeBazaarLink, Game2_MyketLink); }

void Menu::AddCoin() { uikit::AddCoins(9999999); }
