/*
 * Keeps the game's lasting flags and decides which scene comes next between menu, restaurant shift
 * and story. The flags are read from and written to preferences on each call, while in-memory
 * fields carry the context from one scene to the next. A story step asks for a shift with
 * SetEventForEndMarketGame, OnPlayedMarketGame answers through MarketGamePlayed, and
 * BackFromMarket picks the way back from MarketFromMenu. Coins go through the functions held by
 * WalletLink, which are tested before use.
 */
#include "core/MainManager.h"

#include "core/Scenes.h"
#include "core/UserData.h"
#include "core/Wallet.h"
#include "engine/AudioMixer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/AndroidIntent.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "core/Story_Database.h"

namespace {
bool GetFlag(const char* key) { return platform::PlayerPrefs::GetInt(key, 0) == 1; }
void SetFlag(const char* key, bool v) { platform::PlayerPrefs::SetInt(key, v ? 1 : 0); }
}  // namespace

void MainManager::Awake() { _refrence = this; }
// Brings the mixer in line with the stored mute flags at the start of the run.
void MainManager::Start() { RefreshAudioMixer(); }
void MainManager::OnDestroy() {
  if (_refrence == this) _refrence = nullptr;
}

bool MainManager::IsTutorialPlayed() const { return GetFlag("IsTutorialPlayed"); }
void MainManager::SetIsTutorialPlayed(bool v) { SetFlag("IsTutorialPlayed", v); }
bool MainManager::IsNewLookMarket() const { return GetFlag("IsNewLookMarket"); }
void MainManager::SetIsNewLookMarket(bool v) { SetFlag("IsNewLookMarket", v); }
int MainManager::MarketDesign() const {
  int v = platform::PlayerPrefs::GetInt("MarketDesign", -1);
  // Any stored number other than 0 or 1 counts as not picked, so callers see just three values.
  return v == 0 || v == 1 ? v : -1;
}
void MainManager::SetMarketDesign(bool newLook) { platform::PlayerPrefs::SetInt("MarketDesign", newLook ? 1 : 0); }
bool MainManager::ShowsNewLookMarket() const {
  int pick = MarketDesign();
  // A pick wins in both directions: with the story flag true and a stored 0 the old look is shown.
  // Only -1 lets the flag decide.
  return pick < 0 ? IsNewLookMarket() : pick == 1;
}
bool MainManager::IsDampokhtakAvailble() const { return GetFlag("IsDampokhtakAvailble"); }
void MainManager::SetIsDampokhtakAvailble(bool v) { SetFlag("IsDampokhtakAvailble", v); }
bool MainManager::IsDampokhtakShowed() const { return GetFlag("IsDampokhtakShowed"); }
void MainManager::SetIsDampokhtakShowed(bool v) { SetFlag("IsDampokhtakShowed", v); }
bool MainManager::IsShowIntro() const { return GetFlag("IsShowIntro"); }
void MainManager::SetIsShowIntro(bool v) { SetFlag("IsShowIntro", v); }
bool MainManager::Episode1_Done() const { return GetFlag("Episode1_Done"); }
void MainManager::SetEpisode1_Done(bool v) { SetFlag("Episode1_Done", v); }
bool MainManager::AudioVolume_Musics_Mute() const { return GetFlag("AudioVolume_Musics_Mute"); }
// Stores the flag only; call RefreshAudioMixer afterwards to make the change heard. The dialogue
// setter below works the same way.
void MainManager::SetAudioVolume_Musics_Mute(bool v) { SetFlag("AudioVolume_Musics_Mute", v); }
bool MainManager::AudioVolume_Dialogues_Mute() const { return GetFlag("AudioVolume_Dialogues_Mute"); }
void MainManager::SetAudioVolume_Dialogues_Mute(bool v) { SetFlag("AudioVolume_Dialogues_Mute", v); }

void MainManager::AddCoin(int coin) {
  if (WalletLink::Get().addCoin) WalletLink::Get().addCoin(coin, false);
}

void MainManager::UseCoin(int coin, std::function<void(bool)> onResult) {
  if (WalletLink::Get().useCoin) {
    // The callback is moved into the wallet call, so the return below matters: falling through
    // would report a failure with a callback already given away.
    WalletLink::Get().useCoin(coin, true, std::move(onResult));
    return;
  }
  if (onResult) onResult(false);  // no wallet, no spending
}

void MainManager::PlayMarketGame() {
  MarketFromMenu = false;
  Scenes::Load(SceneEnum::Market, true);
}
// Notes the request but starts nothing. PlayMarketGame leaves this flag alone, while
// PlayFreeMarketGame clears it.
void MainManager::SetEventForEndMarketGame() { checkStartMarketGame = true; }
void MainManager::PlayFreeMarketGame() {
  checkStartMarketGame = false;  // a shift the story did not ask for answers nothing
  PlayMarketGame();
  // Must follow PlayMarketGame, which resets this flag. In the other order BackFromMarket would
  // send the player to the story instead of the menu.
  MarketFromMenu = true;
}
// Only the shift a story step asked for answers it, once; later shifts are the player's own.
void MainManager::OnPlayedMarketGame() {
  if (!checkStartMarketGame) return;
  MarketGamePlayed = true;
  checkStartMarketGame = false;
}
void MainManager::SetStoryEpisode(int c) { CurrentStoryEpisode = c; }

void MainManager::PlayStory() {
  // The very first story start from the menu opens with the opening cinematic; its end sets
  // IsShowIntro and comes back here. (Back from a shift, the street comes straight back.)
  if (!IsShowIntro() && Scenes::CurrentScene() == SceneEnum::Menu && eng::SceneManager::IsRegistered(kIntroSceneName)) {
    Scenes::LoadNamed(kIntroSceneName, true);
    // The car level is a mixer setting, not part of a scene, so an earlier MuteCars is undone here
    // and on the other way out below.
    UnMuteCars();
    return;
  }
  Story_Database* db = Story_Database::Instance();
  if (!db) eng::Log::Error("PlayStory: no story database; opening Story_City");
  // Without a database the episode number cannot be turned into a scene, so the city stands in and
  // the story still opens.
  SceneEnum scene = db ? db->SceneOf(CurrentStoryEpisode) : SceneEnum::Story_City;
  // A build without the story street returns to the menu instead of leaving the player where they are.
  if (!eng::SceneManager::IsRegistered(Scenes::GetSceneName(scene))) {
    eng::Log::Info("PlayStory: " + Scenes::GetSceneName(scene) + " is not in this build; back to the menu");
    scene = SceneEnum::Menu;
  }
  Scenes::Load(scene, true);
  UnMuteCars();
}

void MainManager::GoToMenu_SelectEpisode() {
  // Set before the load, so the flag is already there when the menu is built.
  GoToEpisodes = true;
  Scenes::Load(SceneEnum::Menu, true);
}

void MainManager::BackFromMarket() {
  if (!MarketFromMenu) {
    PlayStory();
    return;
  }
  // MarketFromMenu keeps its value here; the next PlayMarketGame resets it.
  GoToSecondRoom = true;
  Scenes::Load(SceneEnum::Menu, true);
}

void MainManager::RefreshAudioMixer() {
  // Both levels are written on each call, -80 for muted and 0 for normal, so the same call also
  // brings the sound back after a mute is lifted.
  eng::AudioMixer::SetFloat("Music", AudioVolume_Musics_Mute() ? -80.f : 0.f);
  eng::AudioMixer::SetFloat("Dialogue", AudioVolume_Dialogues_Mute() ? -80.f : 0.f);
}

void MainManager::MuteCars() { eng::AudioMixer::SetFloat("Car", -80.f); }
void MainManager::UnMuteCars() { eng::AudioMixer::SetFloat("Car", 0.f); }

bool MainManager::GetJavadBuyDone(int index) const {
  // The index becomes part of the key, so 2 reads "JavadBuyDone2". It is not range-checked, and
  // GetLastJavad looks only at 0 to 2.
  return UserData::GetBool("JavadBuyDone" + std::to_string(index), false);
}
void MainManager::SetJavadBuyDone(int index, bool done) {
  UserData::SetBool("JavadBuyDone" + std::to_string(index), done);
}
bool MainManager::GetFaridBuyDone(int index) const {
  return UserData::GetBool("FaridBuyDone" + std::to_string(index), false);
}
void MainManager::SetFaridBuyDone(int index, bool done) {
  UserData::SetBool("FaridBuyDone" + std::to_string(index), done);
}

int MainManager::GetLastJavad() const {
  int last = -1;
  // Runs through all three without stopping, so the highest finished index wins even over a gap: 0
  // and 2 done give 2. With none done the result stays -1, which a caller must test before using
  // it as an index.
  for (int i = 0; i < 3; ++i)
    if (GetJavadBuyDone(i)) last = i;
  return last;
}

int MainManager::GetLastFarid() const {
  int last = -1;
  // The same scan over Farid's own keys: only 1 done gives 1.
  for (int i = 0; i < 3; ++i)
    if (GetFaridBuyDone(i)) last = i;
  return last;
}

void MainManager::OpenRateWindow() {
  NecessaryInfo* info = NecessaryInfo::Instance();
  if (!info) return;
  switch (BuildStore) {
    case Stores::Myket: platform::OpenURL(info->MyketRatePageUrl); break;
    // This store's page is opened with an intent action and the other's with a plain URL, so the
    // two cases cannot share one call.
    case Stores::CafeBazaar: platform::StartActivity("android.intent.action.EDIT", info->CafeBazaarRatePageUrl); break;
    default: break;
  }
}

std::string MainManager::GetStoreURL() const {
  NecessaryInfo* info = NecessaryInfo::Instance();
  if (!info) return "";
  switch (BuildStore) {
    case Stores::CafeBazaar: return info->CafeBazaarLink;
    case Stores::Myket: return info->MyketLink;
  }
  // Reached only when BuildStore holds a number that is neither of the two named stores. Callers
  // get the same empty string when NecessaryInfo is absent.
  return "";
}
