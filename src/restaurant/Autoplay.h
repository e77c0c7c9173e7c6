#pragma once
// A built-in player for demonstrations, soak tests and benchmarks (--autoplay).
//
// It only looks and presses: it reads the scene (panels shown, the order at the counter, the ticks,
// what the cook carries, where things are on screen) and acts through injected pointer and key
// events, the same path as a real touch. It presses start, serves each customer station by
// station, delivers, now and then picks a wrong food, and presses restart on the game-over panel,
// so shifts follow one another until the run ends. A tutorial on screen is skipped with X.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "restaurant/ShiftTypes.h"

class Autoplay : public eng::Component {
 public:
  float mistakeChance = 0.12f;  // chance that an order gets one wrong food
  float thinkTime = 0.35f;      // seconds between decisions

  // Counters for tests and benchmarks.
  static inline int shiftsStarted = 0;
  static inline int shiftsEnded = 0;
  static inline int deliveries = 0;
  static inline int mistakes = 0;
  static inline long coinsTallied = 0;  // the takings the game-over panels showed
  static void ResetCounters() {
    shiftsStarted = shiftsEnded = deliveries = mistakes = 0;
    coinsTallied = 0;
  }
  // Set by the story's autoplayer: a shift the story sent the cook to ends with "back to the
  // story" instead of the next shift.
  static inline bool backToStory = false;

  int ExecutionOrder() const override { return 1000; }
  void Start() override;
  void Update() override;

 private:
  enum class Phase { Idle, WaitWalk, WaitPick, WaitDelivery, Walking };
  void Tap(eng::Vec2 screen);
  bool TapObject(eng::GameObject* g);  // a UI object, by its screen rectangle
  bool TapWorld(eng::GameObject* g);   // a world object, through the camera; false when off screen
  void Serve();
  Item* NextStation(bool& wantMistake);
  Item* StationFor(const void* food) const;
  void ReleaseWalk();

  Phase phase_ = Phase::Idle;
  double nextThink_ = 0;
  float phaseStart_ = 0;
  bool holdingWalk_ = false;
  eng::Vec2 walkButton_;
  Order* plannedFor_ = nullptr;
  bool mistakePlanned_ = false;
  bool mistakeMade_ = false;
  bool wasPlaying_ = false;
  bool endCounted_ = false;
  bool tutorialKeyDown_ = false;
};
