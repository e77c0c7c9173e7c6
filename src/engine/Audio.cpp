/*
 * Owns the one sound backend of the process and the list of sources that have voices on it. The
 * backend comes either from Init or, on first use, from Backend(), and both go through Start,
 * which also hooks up the frame system and the focus listener. Sources enter and leave the list
 * through Track and Untrack, and each audio phase advances the clocks of those listed. Shutdown
 * undoes Start.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace eng {
namespace {
std::unique_ptr<AudioBackend> g_backend;
std::vector<AudioSource*> g_sounding;  // sources with voices, in the order they started
bool g_suspended = false;
Connection g_focusListener;

class AudioSystem : public FrameSystem {
 public:
  void UpdateAudio(float unscaledDt) override {
    // Iterates over a copy because AdvanceClock may change g_sounding. The lookup skips a source
    // that was untracked earlier in the same pass, so its pointer is not used.
    auto sources = g_sounding;
    for (auto* s : sources)
      if (std::find(g_sounding.begin(), g_sounding.end(), s) != g_sounding.end()) s->AdvanceClock(unscaledDt);
  }
};
AudioSystem g_system;

void OnFocus(bool focused) {
  if (g_suspended == !focused) return;
  g_suspended = !focused;
  if (g_backend) g_backend->SetSuspended(g_suspended);
}

void Start(std::unique_ptr<AudioBackend> backend) {
  g_backend = std::move(backend);
  // The window may already be out of focus here, and OnFocus acts only on a change, so the
  // starting state is read directly.
  g_suspended = !Engine::IsFocused();
  if (g_suspended) g_backend->SetSuspended(true);
  Engine::AddSystem(&g_system);
  g_focusListener = Engine::AddFocusListener(OnFocus);
}
}  // namespace

namespace audio_internal {
AudioBackend& Backend() {
  if (!g_backend) Start(std::make_unique<AudioBackend>());
  return *g_backend;
}
void Track(AudioSource* s) {
  if (std::find(g_sounding.begin(), g_sounding.end(), s) == g_sounding.end()) g_sounding.push_back(s);
}
void Untrack(AudioSource* s) {
  g_sounding.erase(std::remove(g_sounding.begin(), g_sounding.end(), s), g_sounding.end());
}
}  // namespace audio_internal

void Audio::Init(bool headless) {
  if (g_backend) Shutdown();
  std::unique_ptr<AudioBackend> backend;
  if (!headless) backend = OpenSdlBackend();
  if (!backend) backend = std::make_unique<AudioBackend>();
  Start(std::move(backend));
}

void Audio::Shutdown() {
  // Sources give up their voices while the backend that issued them still exists.
  for (auto* s : g_sounding) s->DropBackendVoices();
  g_backend.reset();  // the SDL backend halts its channels and closes the device
  Engine::RemoveSystem(&g_system);
  g_focusListener.Disconnect();
  g_suspended = false;
}

bool Audio::IsInitialised() { return g_backend != nullptr; }
std::string Audio::BackendName() { return g_backend ? g_backend->Name() : "none"; }
bool Audio::IsSuspended() { return g_suspended; }
int Audio::SoundingSourceCount() { return int(g_sounding.size()); }

}  // namespace eng
