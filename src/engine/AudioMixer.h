#pragma once
// The audio mixer: named groups, each with an exposed level in decibels. A source routed to a group
// (AudioSource::outputGroup) plays at volume x 10^(dB/20); an empty group name is the master, at 0 dB.
// -80 dB or below is silence (gain exactly 0); levels above +20 dB are clamped to +20.
//
// The built-in layout has the groups "Music", "Dialogue", "Car" and "Environment", all at 0 dB.
// More can be added with AddGroup. Unknown names are refused with one error line per name.
// Level changes reach playing sources in the frame's audio phase.
#include <string>
#include <vector>

namespace eng {

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80.f;
  static constexpr float kMaxDb = 20.f;

  static bool SetFloat(const std::string& name, float dB);   // false for an unknown group
  static bool GetFloat(const std::string& name, float* dB);  // false (dB untouched) for an unknown group
  static void AddGroup(const std::string& name, float dB = 0.f);
  static bool HasGroup(const std::string& name);
  static std::vector<std::string> Groups();
  // Back to the built-in layout, every level at 0 dB (engine start, tests).
  static void Reset();

  // Linear gain of a group: 1 for the master, 0 at -80 dB or below. Unknown groups play as master.
  static float Gain(const std::string& group);
  static float DecibelsToGain(float dB);
};

}  // namespace eng
