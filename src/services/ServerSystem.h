#pragma once
// The game's one session with the backend: reachability, title id, login by device id, the gift
// flags of the title data, the trusted time and the update notice. Lives under the Core root and
// starts connecting when it wakes; nothing waits for it (offline is the default and loses nothing).
//
//   ServerSystem::Instance()->CurrentState        Offline / Connecting / Online
//   ServerSystem::Instance()->PlayerID            "" until the first login succeeds
//   ServerSystem::Instance()->Gifts               the switched-on gift flags ("Nowruz", ...)
//   ServerSystem::Instance()->MyServerTime        trusted time (ServerTime.h)
//   platform::Backend()                           title data and cloud functions once Online
//
// All of it runs on the main thread; answers arrive from platform::Web::Poll, which Update calls.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Signal.h"

class ServerTime;

class ServerSystem : public eng::Component {
 public:
  enum class State { Offline = 0, Connecting = 1, Online = 2 };
  enum class Error { NoInternet = 0, FailedToConnect = 1 };

  State CurrentState = State::Offline;
  ServerTime* MyServerTime = nullptr;
  std::string BackUpTitleID = "saffron";  // authored fallback title id
  std::string PlayerID;
  eng::Signal<> OnConnectEvent;
  eng::Signal<> OnGiftEvent;
  bool GiftUpdated = false;
  std::vector<std::string> Gifts;
  std::function<void()> connect_onSucces;
  std::function<void(Error)> connect_onError;
  std::vector<std::string> Servers;  // authored; not read

  // Seconds the reachability check waits, and the wait for the remote configuration before the
  // title id is read from it when none is stored.
  float ReachabilityDelay = 1;
  float RemoteConfigDelay = 4;

  static ServerSystem* Instance() { return _refrence; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  int ExecutionOrder() const override { return -100; }  // answers land before the scenes' Update

  // Connects unless online (then onSucces runs at once). A call while connecting keeps its
  // callbacks too: they run when the attempt in progress ends.
  void Connect(std::function<void()> onSucces, std::function<void(Error)> onError);
  // Waits ReachabilityDelay seconds, then reports whether the device has a network.
  void CheckInternetConnection(std::function<void(bool)> syncResult);
  void GetRemoteConfig();
  void ConnectToTimeService();
  void CheckForGifts();
  // The update notice: a forced or an optional update through the message box (ServerUpdate.h).
  // The menu asks on every visit; the optional notice is offered once a run, the forced one every
  // time. Once asked, the check runs again when the server's configuration arrives.
  void CheckForUpdate();

  // The stored title id (plain preferences, "BackendTitleID").
  std::string TitleID() const;
  void SetTitleID(const std::string& id);

  static const char* ToString(Error e);
  // The gift flags a title-data dictionary switches on, in their fixed order.
  static std::vector<std::string> GiftFlags(const std::map<std::string, std::string>& data);

 private:
  void _connect();
  void ConnectToBackend();
  void Finish(bool ok, Error err);
  void Connect_OnSucces();
  void Connect_OnError(Error err);
  // Answers in flight hold a weak copy: a session gone meanwhile (a restart) is never called.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool updateAsked_ = false;
  bool optionalOffered_ = false;
  std::vector<std::function<void()>> waitingSucces_;
  std::vector<std::function<void(Error)>> waitingError_;
  static inline ServerSystem* _refrence = nullptr;
};

const char* ToString(ServerSystem::State s);

// The session's object under the Core root: ServerTime and ServerSystem.
void BuildServerSystem(eng::GameObject* root);
