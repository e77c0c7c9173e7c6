#pragma once
// Engine time. Game code reads these, never the wall clock (the offline worker's clock is separate).
namespace eng {

struct Time {
  static inline float time = 0;               // scaled seconds since start
  static inline float deltaTime = 0;          // scaled seconds of this frame
  static inline float unscaledTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline long frameCount = 0;
  static void Reset() { time = deltaTime = unscaledTime = unscaledDeltaTime = 0; timeScale = 1; frameCount = 0; }
};

}  // namespace eng
