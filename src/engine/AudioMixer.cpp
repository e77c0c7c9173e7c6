/*
 * Keeps a table of group levels in decibels and turns them into linear gain for sources. Levels
 * are clamped when stored, so readers convert them as they are. A second set remembers unknown
 * names, so a lookup repeated every frame logs its error once.
 */
#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/Log.h"

namespace eng {
namespace {
std::map<std::string, float> DefaultLayout() {
  return {{"Music", 0.f}, {"Dialogue", 0.f}, {"Car", 0.f}, {"Environment", 0.f}};
}
std::map<std::string, float> g_levels = DefaultLayout();
std::set<std::string> g_reported;  // unknown names already logged

void ReportUnknown(const std::string& name) {
  if (g_reported.insert(name).second) Log::Error("Audio mixer has no group named \"" + name + "\"");
}
}  // namespace

bool AudioMixer::SetFloat(const std::string& name, float dB) {
  auto it = g_levels.find(name);
  if (it == g_levels.end()) {
    ReportUnknown(name);
    return false;
  }
  // NaN needs its own test because clamp works by comparing, and ordering comparisons with NaN are
  // false.
  if (std::isnan(dB)) dB = kSilentDb;
  it->second = std::clamp(dB, kSilentDb, kMaxDb);
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float* dB) {
  auto it = g_levels.find(name);
  if (it == g_levels.end()) {
    ReportUnknown(name);
    return false;
  }
  if (dB) *dB = it->second;
  return true;
}

void AudioMixer::AddGroup(const std::string& name, float dB) {
  // Gain reads the empty name as the master, so no group may take it.
  if (name.empty()) return;
  g_levels[name] = std::clamp(dB, kSilentDb, kMaxDb);
}

bool AudioMixer::HasGroup(const std::string& name) { return g_levels.count(name) > 0; }

std::vector<std::string> AudioMixer::Groups() {
  std::vector<std::string> out;
  for (auto& [name, level] : g_levels) out.push_back(name);
  return out;
}

void AudioMixer::Reset() {
  g_levels = DefaultLayout();
  g_reported.clear();
}

float AudioMixer::DecibelsToGain(float dB) {
  // The negated test sends NaN to 0 as well. Above the limit, 20 dB gives 10, 0 dB gives 1 and -20
  // dB gives 0.1.
  if (!(dB > kSilentDb)) return 0.f;
  return std::pow(10.f, std::min(dB, kMaxDb) / 20.f);
}

float AudioMixer::Gain(const std::string& group) {
  if (group.empty()) return 1.f;
  auto it = g_levels.find(group);
  if (it == g_levels.end()) {
    ReportUnknown(group);
    return 1.f;
  }
  return DecibelsToGain(it->second);
}

}  // namespace eng
