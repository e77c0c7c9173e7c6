#pragma once
// CoinVisualizer: a reward seen arriving. A handful of pooled coin sprites fly one after another
// from where the reward was shown to the wallet's coin board; the flight's callback (the payment)
// runs when the first coin lands.
//
// A flight's callback runs exactly once, whatever happens to its coins: when the first lands; at
// the end of the spawning when no coin could launch (pool exhausted, count of 0); at once when a
// scene unloads or the visualiser is disabled mid-flight. A second flight under an id already in
// flight keeps its own callback rather than replacing the first one's.
//
// Spawn pauses run on game time (a paused game starts no coin); flights run in real time.
// Lives under the Core root (BuildCoinVisualizer); coins are laid out in screen space.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

namespace eng {
class AudioSource;
class Canvas;
class RectTransform;
}  // namespace eng

class CoinVisualizer_Coin : public eng::Component {
 public:
  eng::GameObject* MyGameObject = nullptr;
  eng::RectTransform* MyRectTransform = nullptr;
  eng::AudioSource* MyAudio = nullptr;  // played at launch
  eng::Vec2 _startPos;                  // screen point
  eng::Vec2 _targetPos;                 // where the target was last seen
  eng::Weak<eng::RectTransform> tTransform;
  float _depth = 0;
  std::string _id;
  std::function<void(const std::string&)> Active_OnEnd;
  bool isLerp = false;
  float lerpF = 0, lerpT = 0, lerpD = 0;
  float timeScale = 1;

  // Launches this coin from startPos (screen point) towards targetPos over `time` real seconds.
  void Active(const std::string& id, eng::Vec2 startPos, eng::RectTransform* targetPos, float depth, float time,
              std::function<void(const std::string&)> onEnd);
  // Hides the coin without landing it (no callback).
  void Deactive();
  eng::Vec2 Position() const;

  void Awake() override;
  void Update() override;

 private:
  void PlaceAt(eng::Vec2 screenPoint);
  bool TargetPoint(eng::Vec2& out) const;
};

class CoinVisualizer : public eng::Component {
 public:
  std::vector<CoinVisualizer_Coin*> Coins;
  eng::Canvas* MyCanvas = nullptr;
  float CurveDepth = 0;
  float SpawnDelay = 0.1f;
  float MoveDuration = 0.5f;
  // Arrival callbacks of the flights whose first coin has not landed, by flight key (the id, or
  // "id#n" for a later flight under an id that was still in flight).
  std::map<std::string, std::function<void()>> _showCoinDic;

  CoinVisualizer();
  ~CoinVisualizer() override;
  static CoinVisualizer* Instance() { return _refrence; }

  // Flies `count` coins from a world point (through the main camera) to the target rectangle.
  void ShowCoin(const std::string& id, eng::Vec2 startWorldPos, eng::RectTransform* targetWorldPos, int count,
                std::function<void()> onArrived);
  // The same from a point in the canvas's space (logical screen pixels).
  void ShowCoinFromUI(const std::string& id, eng::Vec2 uiPos, eng::RectTransform* targetWorldPos, int count,
                      std::function<void()> onArrived);
  // A coin of a flight landed.
  void OnArrivedItem(const std::string& id);
  CoinVisualizer_Coin* GetFreeCoin() const;
  // Flights whose callback has not run yet.
  size_t FlightsInProgress() const { return _showCoinDic.size(); }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  eng::Routine Spawn(std::string key, eng::Vec2 start, eng::Weak<eng::RectTransform> target, int count);
  // Runs every waiting callback once and grounds every coin (scene change, shutdown).
  void SettleAll(const char* why);

  void StopWatchingScenes();

  eng::Connection sceneWatch_;  // our listener on Engine::SceneUnloading
  int serial_ = 0;
  static inline CoinVisualizer* _refrence = nullptr;
};

// Makes the visualiser's canvas and coin pool under the Core root. Editor values come from the
// Core scene's "CoinVisualizer" values.
CoinVisualizer* BuildCoinVisualizer(eng::GameObject* coreRoot);
