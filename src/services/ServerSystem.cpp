/*
 * Runs a connection attempt as a chain of delayed and asynchronous steps: a reachability test, the
 * choice of a title id, then the login. CurrentState guards the chain so that one attempt runs at
 * a time, and Finish closes it by setting the state and answering the callers that gathered. The
 * boot attempt's success then fetches gift flags and the time. Title data feeds both the flags and
 * the remote configuration, which the update check consults again when it arrives.
 */
#include "services/ServerSystem.h"

#include <algorithm>
#include <cctype>

#include "core/MainManager.h"
#include "core/MessageBox.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/Analytics.h"
#include "platform/Backend.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/Web.h"
#include "services/ServerTime.h"
#include "services/ServerUpdate.h"
#include "services/ServicesTexts.h"

void BuildServerSystem(eng::GameObject* root) {
  auto* obj = eng::GameObject::Create("ServerSystem", root);
  // ServerTime is added first, so ServerSystem's Awake can find it on the same object even before
  // MyServerTime is assigned.
  auto* time = obj->AddComponent<ServerTime>();
  obj->AddComponent<ServerSystem>()->MyServerTime = time;
}

namespace {

constexpr const char* kTitleIdKey = "BackendTitleID";

// A title id is a short name of letters, digits, '-' and '_'; anything else is not one of ours.
bool IsTitleId(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  // The parameter is unsigned char because isalnum is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

}  // namespace

const char* ToString(ServerSystem::State s) {
  switch (s) {
    case ServerSystem::State::Offline: return "Offline";
    case ServerSystem::State::Connecting: return "Connecting";
    case ServerSystem::State::Online: return "Online";
  }
  // Reached only by a value outside the enum, such as one cast from an integer; it reads as
  // Offline.
  return "Offline";
}

const char* ServerSystem::ToString(Error e) { return e == Error::NoInternet ? "NoInternet" : "FailedToConnect"; }

void ServerSystem::Awake() {
  _refrence = this;
  if (!MyServerTime) MyServerTime = gameObject()->GetComponent<ServerTime>();
}

// The boot connection starts on the first frame, once the object is live and its delays can run.
void ServerSystem::Start() {
  Connect([this] { Connect_OnSucces(); }, [this](Error e) { Connect_OnError(e); });
}

void ServerSystem::Update() { platform::Web::Poll(); }

void ServerSystem::OnDestroy() {
  alive_.reset();
  // Cleared only if it still points here, so a newer session that has already registered keeps its
  // place.
  if (_refrence == this) _refrence = nullptr;
}

std::string ServerSystem::TitleID() const {
  std::string id = platform::PlayerPrefs::GetString(kTitleIdKey, "");
  // An empty id is the normal case of nothing stored yet and is not logged. A malformed one is
  // also returned as empty, which sends _connect to the remote configuration, where a usable id
  // overwrites it.
  if (!id.empty() && !IsTitleId(id)) {
    eng::Log::Error("ServerSystem: the stored title id is not one; reading it as empty");
    return "";
  }
  return id;
}

void ServerSystem::SetTitleID(const std::string& id) { platform::PlayerPrefs::SetString(kTitleIdKey, id); }

void ServerSystem::Connect(std::function<void()> onSucces, std::function<void(Error)> onError) {
  if (CurrentState == State::Connecting) {
    // Kept: they hear how the attempt in progress ends.
    waitingSucces_.push_back(std::move(onSucces));
    waitingError_.push_back(std::move(onError));
    return;
  }
  if (CurrentState == State::Online) {
    if (onSucces) onSucces();
    return;
  }
  // Set before the delayed check, so a call made during the wait joins this attempt instead of
  // overwriting the two callbacks stored below.
  CurrentState = State::Connecting;
  connect_onSucces = std::move(onSucces);
  connect_onError = std::move(onError);
  CheckInternetConnection([this](bool reachable) {
    if (!reachable) {
      Finish(false, Error::NoInternet);
      return;
    }
    _connect();
  });
}

void ServerSystem::CheckInternetConnection(std::function<void(bool)> syncResult) {
  // The callback is moved into the delayed closure because it must outlive this call.
  Invoke("CheckInternetConnection", ReachabilityDelay,
         [syncResult = std::move(syncResult)] { syncResult(platform::Services::IsNetworkReachable()); });
}

void ServerSystem::_connect() {
  platform::Analytics::Initialize();
  if (TitleID().empty()) {
    // With the default delays a first run waits 1 second for reachability and 4 more here, so
    // login starts about 5 seconds after Connect. With a stored id this second wait is skipped.
    Invoke("GetRemoteConfig", RemoteConfigDelay, [this] { GetRemoteConfig(); });
  } else {
    ConnectToBackend();
  }
}

void ServerSystem::GetRemoteConfig() {
  std::string id = platform::Analytics::GetRemoteConfig("CServer");
  // A remote value that is no title id is as good as none.
  if (id.empty() || !IsTitleId(id)) id = BackUpTitleID;
  if (!IsTitleId(id)) {
    // Nothing usable from either: there is no title to log in to.
    eng::Log::Error("ServerSystem: no title id to log in with");
    Finish(false, Error::FailedToConnect);
    return;
  }
  // Stored before connecting because ConnectToBackend reads the id back from preferences; later
  // runs then skip the remote lookup.
  SetTitleID(id);
  ConnectToBackend();
}

void ServerSystem::ConnectToBackend() {
  const std::string title = TitleID();
  eng::Log::Info("ServerSystem: title id " + title);
  platform::BackendClient& backend = platform::Backend();
  backend.SetTitleId(title);
  // The device id is the account's key: it goes to the backend and nowhere else (never the log).
  backend.LoginWithCustomId(platform::DeviceUniqueId(), true,
                            [this, alive = std::weak_ptr<int>(alive_)](const platform::BackendAnswer& a) {
                              // The token is tested before any member is touched, since the answer
                              // may arrive after this object is destroyed.
                              if (alive.expired()) return;
                              if (a.ok) {
                                PlayerID = a.playerId;
                                // The error argument is ignored when ok is true; it is there to
                                // fill the parameter.
                                Finish(true, Error::FailedToConnect);
                              } else {
                                eng::Log::Info("ServerSystem: login failed: " + a.error);
                                Finish(false, Error::FailedToConnect);
                              }
                            });
}

void ServerSystem::Finish(bool ok, Error err) {
  // The state changes before any callback runs: CheckForGifts requires Online, and a callback that
  // retries after a failure must find Offline to start a new attempt.
  CurrentState = ok ? State::Online : State::Offline;
  // All callbacks are moved to locals first. One that calls Connect again then fills the emptied
  // members for the new attempt, without disturbing the loops below or being called by them.
  auto succes = std::exchange(connect_onSucces, {});
  auto error = std::exchange(connect_onError, {});
  auto moreSucces = std::exchange(waitingSucces_, {});
  auto moreError = std::exchange(waitingError_, {});
  if (ok) {
    if (succes) succes();
    for (auto& fn : moreSucces) {
      if (fn) fn();
    }
  } else {
    if (error) error(err);
    for (auto& fn : moreError) {
      if (fn) fn(err);
    }
  }
}

void ServerSystem::Connect_OnSucces() {
  OnConnectEvent.Invoke();
  CheckForGifts();
  ConnectToTimeService();
}

void ServerSystem::Connect_OnError(Error err) {
  eng::Log::Info(std::string("Connection Failed... : ") + ToString(err));
}

// A flag counts as on when its digit occurs anywhere in the value, so "10" switches on a plain
// gift just as "1" does. A missing key is off.
std::vector<std::string> ServerSystem::GiftFlags(const std::map<std::string, std::string>& data) {
  std::vector<std::string> out;
  auto has = [&](const char* key, char c) {
    auto it = data.find(key);
    return it != data.end() && it->second.find(c) != std::string::npos;
  };
  for (const char* key : {"DerbyGift", "RamadanEvent", "EidyOffer", "Nowruz"}) {
    if (has(key, '1')) out.emplace_back(key);
  }
  // These two keys choose a variant, numbered one below the digit found: "WantedPoster" with "2"
  // yields "WantedPoster1". The lowest digit wins, so "31" yields "WantedPoster0", and a value
  // without 1, 2 or 3 adds nothing.
  for (const std::string key : {"WantedPoster", "WantedShow"}) {
    if (!data.count(key)) continue;
    if (has(key.c_str(), '1')) {
      out.push_back(key + "0");
    } else if (has(key.c_str(), '2')) {
      out.push_back(key + "1");
    } else if (has(key.c_str(), '3')) {
      out.push_back(key + "2");
    }
  }
  return out;
}

void ServerSystem::CheckForGifts() {
  if (CurrentState != State::Online) return;
  platform::Backend().GetTitleData([this, alive = std::weak_ptr<int>(alive_)](const platform::BackendAnswer& a) {
    if (alive.expired()) return;
    if (!a.ok) {
      eng::Log::Info("Got error getting titleData:" + a.error);
      return;
    }
    GiftUpdated = true;
    // The flags and the configuration overlay are both in place before OnGiftEvent and the
    // repeated update check, so each sees the data of this answer. A failed request returns
    // earlier and leaves the previous flags alone.
    Gifts = GiftFlags(a.titleData);
    // The title data also carries the remote configuration (update versions, title id).
    platform::Analytics::SetRemoteOverlay(a.titleData);
    OnGiftEvent.Invoke();
    if (updateAsked_) CheckForUpdate();
  });
}

void ServerSystem::ConnectToTimeService() {
  if (!MyServerTime) return;
  MyServerTime->GetTime([](int64_t t) { eng::Log::Info("Time: " + ServerTime::IranTimeString(t)); },
                        [](const std::string&) {});
}

void ServerSystem::CheckForUpdate() {
  updateAsked_ = true;
  ServerUpdate::CheckUpdates([this](bool haveUpdate, bool force) {
    if (!haveUpdate) return;
    if (!force && optionalOffered_) return;
    if (!force) optionalOffered_ = true;
    MessageBox* box = MessageBox::Instance();
    if (!box) return;
    MainManager* mm = MainManager::Instance();
    // Copied into the button callbacks below, which run after this function has returned.
    const std::string url = ServerUpdate::UpdateUrl(mm ? mm->GetStoreURL() : "");
    if (force) {
      // The forced notice offers no refusal: its callback opens the store page first, then quits
      // the game. The optional one opens the page on yes and otherwise lets play go on.
      box->ShowMessage(svc_texts::kForceUpdate1, svc_texts::kForceUpdate2, [url] {
        platform::OpenURL(url);
        eng::Engine::Quit();
      });
    } else {
      box->AskMeessage(svc_texts::kNewUpdate1, svc_texts::kNewUpdate2, [url](bool yes) {
        if (yes) platform::OpenURL(url);
      });
    }
  });
}
