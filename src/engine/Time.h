#pragma once
// Engine time. Game code reads these, never the wall clock (the offline worker's clock is separate).
namespace eng {

// The clocks are doubles: a float stops advancing by a 1/30 s step after about six days (2^19 s)
// and stops altogether at 2^20 s. Frame lengths stay floats; a stamp taken from a clock to
// compare with it later should be a double too.
struct Time {
  static inline double time = 0;      // scaled seconds since start
  static inline float deltaTime = 0;  // scaled seconds of this frame
  static inline double unscaledTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline long frameCount = 0;
  // Fixed steps: each frame runs as many FixedUpdate steps of fixedDeltaTime as scaled time has
  // gathered, at most maximumFixedSteps (time beyond that is dropped, so a stall never snowballs).
  // Inside a step deltaTime reads fixedDeltaTime and fixedTime is the step's end.
  static inline float fixedDeltaTime = 0.02f;
  static inline int maximumFixedSteps = 8;
  static inline double fixedTime = 0;
  static void Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
    fixedDeltaTime = 0.02f;
    maximumFixedSteps = 8;
    fixedTime = 0;
  }
};

}  // namespace eng
