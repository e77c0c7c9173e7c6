// SDL_mixer backend: one mixer channel per playing voice, channels chosen by us (never by the
// mixer) so a channel that finished early is never shared by two voices. Clips are converted once
// to the device format; each pitch other than 1 is a resampled copy made on first use.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/Log.h"

namespace eng {
namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 32;  // ~16 sources with their one-shots

struct Converted {
  std::weak_ptr<AudioClip> owner;
  std::vector<Uint8> pcm;
  Mix_Chunk* chunk = nullptr;  // borrows `pcm`
};

class SdlBackend : public AudioBackend {
 public:
  SdlBackend(int freq, Uint16 format, int channels) : freq_(freq), format_(format), outChannels_(channels) {
    Mix_AllocateChannels(kChannels);
    busy_.assign(kChannels, false);
    paused_.assign(kChannels, false);
  }
  ~SdlBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : cache_)
      if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string Name() const override { return "sdl"; }

  int StartVoice(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float gain) override {
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return -1;
    auto free = std::find(busy_.begin(), busy_.end(), false);
    if (free == busy_.end()) {
      if (!warnedFull_) Log::Info("Warning: all " + std::to_string(kChannels) + " sound channels are busy; " +
                                  clip->name() + " plays silently");
      warnedFull_ = true;
      return -1;
    }
    int ch = int(free - busy_.begin());
    Mix_Volume(ch, ToMixVolume(gain));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return -1;
    busy_[ch] = true;
    paused_[ch] = false;
    if (suspended_) Mix_Pause(ch);
    return ch;
  }
  void SetVoiceGain(int ch, float gain) override {
    if (Valid(ch)) Mix_Volume(ch, ToMixVolume(gain));
  }
  void PauseVoice(int ch) override {
    if (!Valid(ch)) return;
    paused_[ch] = true;
    Mix_Pause(ch);
  }
  void ResumeVoice(int ch) override {
    if (!Valid(ch)) return;
    paused_[ch] = false;
    if (!suspended_) Mix_Resume(ch);
  }
  void StopVoice(int ch) override {
    if (!Valid(ch)) return;
    Mix_HaltChannel(ch);
    busy_[ch] = false;
    paused_[ch] = false;
  }
  void SetSuspended(bool s) override {
    suspended_ = s;
    if (s) {
      Mix_Pause(-1);
      Mix_PauseMusic();
      return;
    }
    for (int ch = 0; ch < kChannels; ++ch)
      if (busy_[ch] && !paused_[ch]) Mix_Resume(ch);
    Mix_ResumeMusic();
  }

 private:
  static int ToMixVolume(float gain) { return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }
  bool Valid(int ch) const { return ch >= 0 && ch < kChannels && busy_[ch]; }

  // Clip data in the device format at pitch 1.
  bool Decode(const AudioClip& clip, std::vector<Uint8>& out) {
    if (clip.IsEncoded()) {
      SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), int(clip.bytes().size()));
      Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
      if (!c) return false;
      out.assign(c->abuf, c->abuf + c->alen);
      Mix_FreeChunk(c);
      return true;
    }
    return Convert(clip.bytes(), clip.format(), clip.channels(), clip.frequency(), freq_, out);
  }

  bool Convert(const std::vector<Uint8>& in, Uint16 fmt, int ch, int fromRate, int toRate, std::vector<Uint8>& out) {
    SDL_AudioCVT cvt;
    int r = SDL_BuildAudioCVT(&cvt, fmt, Uint8(ch), fromRate, format_, Uint8(outChannels_), toRate);
    if (r < 0) return false;
    if (r == 0) {
      out = in;
      return true;
    }
    cvt.len = int(in.size());
    std::vector<Uint8> buf(size_t(cvt.len) * size_t(cvt.len_mult));
    std::copy(in.begin(), in.end(), buf.begin());
    cvt.buf = buf.data();
    if (SDL_ConvertAudio(&cvt) < 0) return false;
    buf.resize(size_t(cvt.len_cvt));
    out = std::move(buf);
    return true;
  }

  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip, float pitch) {
    int milli = int(std::lround(pitch * 1000.f));
    auto key = std::make_pair(clip->id(), milli);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.chunk;
    Forget();
    Converted c;
    c.owner = clip;
    bool ok = false;
    if (milli == 1000) {
      ok = Decode(*clip, c.pcm);
    } else if (Mix_Chunk* base = ChunkFor(clip, 1.f)) {
      // Reading the device-rate data as if it were faster (or slower) and resampling to the device
      // rate gives the pitch shift, like a tape played at another speed.
      std::vector<Uint8> in(base->abuf, base->abuf + base->alen);
      ok = Convert(in, format_, outChannels_, int(std::lround(freq_ * milli / 1000.0)), freq_, c.pcm);
    }
    if (ok && !c.pcm.empty()) c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
    if (!c.chunk && failed_.insert(clip->id()).second)
      Log::Error("Audio clip " + clip->name() + " cannot be played: " + std::string(Mix_GetError()));
    return cache_.emplace(key, std::move(c)).first->second.chunk;
  }

  // Drops conversions of clips nobody holds any more (a clip that is still held may be playing).
  void Forget() {
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.owner.expired()) {
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        it = cache_.erase(it);
      } else {
        ++it;
      }
    }
  }

  int freq_;
  Uint16 format_;
  int outChannels_;
  std::vector<bool> busy_, paused_;
  bool suspended_ = false;
  bool warnedFull_ = false;
  std::map<std::pair<uint64_t, int>, Converted> cache_;
  std::set<uint64_t> failed_;
};
}  // namespace

std::unique_ptr<AudioBackend> OpenSdlBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    Log::Info(std::string("Warning: no sound device (") + SDL_GetError() + "); sound is off");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) < 0) {
    Log::Info(std::string("Warning: the sound device cannot be opened (") + Mix_GetError() + "); sound is off");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  Log::Info("Audio: " + std::to_string(freq) + " Hz, " + std::to_string(channels) + " channels");
  return std::make_unique<SdlBackend>(freq, format, channels);
}

}  // namespace eng
