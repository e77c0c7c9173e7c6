#include "economy/CoinVisualizer.h"

#include <utility>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
constexpr float kTimeSlack = 1e-4f;
}

// ---------------------------------------------------------------------------------------------
// One coin

void CoinVisualizer_Coin::Awake() {
  if (!MyGameObject) MyGameObject = gameObject();
  if (!MyRectTransform) MyRectTransform = gameObject()->GetComponent<eng::RectTransform>();
}

eng::Vec2 CoinVisualizer_Coin::Position() const {
  return MyRectTransform ? MyRectTransform->anchoredPosition() : eng::Vec2{};
}

void CoinVisualizer_Coin::PlaceAt(eng::Vec2 p) {
  if (MyRectTransform) MyRectTransform->SetAnchoredPosition(p);
}

bool CoinVisualizer_Coin::TargetPoint(eng::Vec2& out) const {
  eng::RectTransform* t = tTransform.get();
  eng::Rect r;
  if (!t || !t->ScreenRect(r)) return false;
  out = r.Center();
  return true;
}

void CoinVisualizer_Coin::Active(const std::string& id, eng::Vec2 startPos, eng::RectTransform* targetPos, float depth,
                                 float time, std::function<void(const std::string&)> onEnd) {
  _id = id;
  Active_OnEnd = std::move(onEnd);
  tTransform = targetPos;
  _depth = depth;
  _startPos = startPos;
  if (!TargetPoint(_targetPos)) _targetPos = startPos;
  PlaceAt(_startPos);
  lerpD = time;
  lerpT = 0;
  lerpF = 0;
  MyGameObject->SetActive(true);
  isLerp = true;
  if (MyAudio) MyAudio->Play();
}

void CoinVisualizer_Coin::Deactive() {
  isLerp = false;
  Active_OnEnd = nullptr;
  MyGameObject->SetActive(false);
}

void CoinVisualizer_Coin::Update() {
  if (!isLerp) return;
  const float scale = eng::Time::timeScale;
  timeScale = scale > 0 ? 1.0f / scale : 1.0f;
  lerpT += eng::Time::unscaledDeltaTime;  // real time whatever the game speed
  lerpF = lerpD > 0 ? lerpT / lerpD : 1.0f;
  if (lerpF >= 1 - kTimeSlack) lerpF = 1;  // a float sum of frame steps lands on time
  // Follow the target while it moves; a target that went away keeps its last place.
  TargetPoint(_targetPos);
  if (lerpF >= 1) {
    PlaceAt(_targetPos);
    auto onEnd = std::move(Active_OnEnd);
    std::string id = _id;
    isLerp = false;
    MyGameObject->SetActive(false);
    if (onEnd) onEnd(id);
  } else {
    PlaceAt(_startPos + (_targetPos - _startPos) * lerpF);
  }
}

// ---------------------------------------------------------------------------------------------
// Visualiser

CoinVisualizer::CoinVisualizer() = default;
CoinVisualizer::~CoinVisualizer() { StopWatchingScenes(); }

void CoinVisualizer::StopWatchingScenes() { sceneWatch_.Disconnect(); }

void CoinVisualizer::Awake() {
  _refrence = this;
  // Cuts flights short when a scene goes away: their payment must not wait on a screen that is gone.
  sceneWatch_ = eng::Engine::SceneUnloading().Connect([this](eng::Scene& s) {
    if (!s.isPersistent()) SettleAll("a scene unloads");
  });
}

void CoinVisualizer::OnDisable() { SettleAll("the coin visualiser stops"); }

void CoinVisualizer::OnDestroy() {
  StopWatchingScenes();
  if (_refrence == this) _refrence = nullptr;
}

CoinVisualizer_Coin* CoinVisualizer::GetFreeCoin() const {
  for (auto* c : Coins)
    if (c && !c->MyGameObject->activeSelf()) return c;
  return nullptr;
}

void CoinVisualizer::ShowCoin(const std::string& id, eng::Vec2 startWorldPos, eng::RectTransform* targetWorldPos,
                              int count, std::function<void()> onArrived) {
  eng::Vec2 start = startWorldPos;
  if (eng::Camera* cam = eng::Camera::Main())
    start = cam->WorldToScreen(startWorldPos);
  else
    eng::Log::Error("CoinVisualizer: no camera to place a world point; using it as a screen point");
  ShowCoinFromUI(id, start, targetWorldPos, count, std::move(onArrived));
}

void CoinVisualizer::ShowCoinFromUI(const std::string& id, eng::Vec2 uiPos, eng::RectTransform* targetWorldPos,
                                    int count, std::function<void()> onArrived) {
  std::string key = id;
  if (_showCoinDic.count(key)) {
    // The earlier flight keeps its callback; this one gets a key of its own.
    key = id + "#" + std::to_string(++serial_);
    eng::Log::Info("CoinVisualizer: flight \"" + id + "\" is already in the air; flying this one as " + key);
  }
  _showCoinDic[key] = onArrived ? std::move(onArrived) : std::function<void()>([] {});
  if (!isActiveAndEnabled()) {  // no routine can run: pay now
    OnArrivedItem(key);
    return;
  }
  StartCoroutine(Spawn(key, uiPos, eng::Weak<eng::RectTransform>(targetWorldPos), count));
}

eng::Routine CoinVisualizer::Spawn(std::string key, eng::Vec2 start, eng::Weak<eng::RectTransform> target, int count) {
  int launched = 0;
  // Each coin waits SpawnDelay of game time after the one before, counted from the flight's start
  // so that frame rounding does not add up over the coins.
  const double t0 = eng::Time::time;
  for (int i = 0; i < count; ++i) {
    const double due = t0 + SpawnDelay * float(i + 1) - kTimeSlack;
    co_await eng::Until([due] { return eng::Time::time >= due; });
    CoinVisualizer_Coin* coin = GetFreeCoin();
    if (!coin) continue;  // pool exhausted: this coin is skipped
    coin->Active(key, start, target.get(), CurveDepth, MoveDuration,
                 [this](const std::string& id) { OnArrivedItem(id); });
    ++launched;
  }
  if (launched == 0 && _showCoinDic.count(key)) {
    eng::Log::Info("CoinVisualizer: no coin could fly for \"" + key + "\"; paying at once");
    OnArrivedItem(key);
  }
}

void CoinVisualizer::OnArrivedItem(const std::string& id) {
  auto it = _showCoinDic.find(id);
  if (it == _showCoinDic.end()) return;  // a later coin of a flight that already paid
  auto fn = std::move(it->second);
  _showCoinDic.erase(it);
  if (fn) fn();
}

void CoinVisualizer::SettleAll(const char* why) {
  StopAllCoroutines();  // no further coins of the cut flights
  for (auto* c : Coins)
    if (c && c->isLerp) c->Deactive();
  if (_showCoinDic.empty()) return;
  eng::Log::Info(std::string("CoinVisualizer: ") + why + "; paying " + std::to_string(_showCoinDic.size()) +
                 " flight(s) at once");
  // Callbacks may start new flights; take the waiting ones out first.
  auto waiting = std::move(_showCoinDic);
  _showCoinDic.clear();
  for (auto& [key, fn] : waiting)
    if (fn) fn();
}
