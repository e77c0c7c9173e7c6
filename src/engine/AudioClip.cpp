/*
 * Turns .wav and .ogg files, or ready-made samples, into clips that know their length in seconds.
 * A lookup tries the path cache first; on a miss the loader picks a file, fills a clip and hands
 * it back to be stored, whether or not the file could be read. WAV data becomes raw samples
 * through SDL, while Ogg data stays encoded and only its headers are read. Clips built from
 * samples bypass the cache and belong to the caller.
 */
#include "engine/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace eng {
namespace {
std::unordered_map<std::string, std::shared_ptr<AudioClip>> g_cache;
uint64_t g_nextId = 1;

// Reads little-endian on any host: the bytes 44 AC 00 00 give 0x44 + 0xAC * 256 = 44100. The top
// byte is widened first because shifting it as an int could reach the sign bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t ReadU64(const uint8_t* p) { return uint64_t(ReadU32(p)) | (uint64_t(ReadU32(p + 4)) << 32); }

bool ReadFile(const std::string& file, std::vector<uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
}  // namespace

struct AudioClipLoader {
  static bool LoadWav(AudioClip& c, const std::string& file, std::string& why) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) {
      why = SDL_GetError();
      return false;
    }
    // SDL owns buf, so the samples are copied out before it is freed.
    c.bytes_.assign(buf, buf + len);
    SDL_FreeWAV(buf);
    c.format_ = wav.format;
    c.channels_ = wav.channels;
    c.frequency_ = wav.freq;
    // A frame is one sample for each channel. 16-bit stereo has 4-byte frames, so 176400 bytes at
    // 44100 Hz are 44100 frames, or 1 second.
    int frameBytes = int(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    c.length_ = frameBytes > 0 && wav.freq > 0 ? float(double(len / frameBytes) / wav.freq) : 0.f;
    return true;
  }

  // Ogg Vorbis: the length is the last page's granule position (samples) over the sample rate from
  // the identification header, so no decoder is needed to know it. The backend decodes to play.
  static bool LoadOgg(AudioClip& c, const std::string& file, std::string& why) {
    std::vector<uint8_t> data;
    if (!ReadFile(file, data)) {
      why = "cannot read the file";
      return false;
    }
    // The minimum is a 27-byte page header, one segment entry and the 30-byte identification
    // header. It also keeps the start of the backward scan inside the data.
    if (data.size() < 58 || std::memcmp(data.data(), "OggS", 4) != 0) {
      why = "not an Ogg file";
      return false;
    }
    size_t segments = data[26];
    size_t payload = 27 + segments;
    if (payload + 16 > data.size() || data[payload] != 1 || std::memcmp(&data[payload + 1], "vorbis", 6) != 0) {
      why = "not an Ogg Vorbis stream";
      return false;
    }
    uint32_t serial = ReadU32(&data[14]);
    int channels = data[payload + 11];
    uint32_t rate = ReadU32(&data[payload + 12]);
    uint64_t granule = 0;
    bool found = false;
    // Scans backwards so that the first match is the last page of this stream. Starting 27 bytes
    // before the end keeps a whole page header readable at every step. A granule of 96000 at 48000
    // Hz gives 2 seconds.
    for (size_t i = data.size() - 27; i > 0 && !found; --i) {
      if (std::memcmp(&data[i], "OggS", 4) != 0 || ReadU32(&data[i + 14]) != serial) continue;
      uint64_t g = ReadU64(&data[i + 6]);
      if (g == ~uint64_t(0)) continue;  // no packet ends on this page
      granule = g;
      found = true;
    }
    if (channels <= 0 || rate == 0 || !found) {
      why = "broken Ogg Vorbis headers";
      return false;
    }
    c.encoded_ = true;
    c.channels_ = channels;
    c.frequency_ = int(rate);
    c.length_ = float(double(granule) / rate);
    c.bytes_ = std::move(data);
    return true;
  }

  static std::shared_ptr<AudioClip> Load(const std::string& path) {
    auto clip = std::make_shared<AudioClip>(AudioClip::Token{}, path);
    clip->id_ = g_nextId++;
    std::string wav = Resources::FilePath(path + ".wav");
    std::string ogg = Resources::FilePath(path + ".ogg");
    std::string exact = Resources::FilePath(path);
    std::string why;
    bool ok = false;
    auto exists = [](const std::string& f) {
      std::ifstream in(f, std::ios::binary);
      return bool(in);
    };
    auto endsWith = [](const std::string& s, const char* tail) {
      size_t n = std::strlen(tail);
      return s.size() >= n && SDL_strcasecmp(s.c_str() + s.size() - n, tail) == 0;
    };
    // A name with an added extension wins over the exact name, and .wav over .ogg. A .wav that
    // exists but fails to load ends the search; the .ogg is not tried.
    if (exists(wav))
      ok = LoadWav(*clip, wav, why);
    else if (exists(ogg))
      ok = LoadOgg(*clip, ogg, why);
    else if (endsWith(path, ".wav") && exists(exact))
      ok = LoadWav(*clip, exact, why);
    else if (endsWith(path, ".ogg") && exists(exact))
      ok = LoadOgg(*clip, exact, why);
    else
      why = "no .wav or .ogg file";
    if (!ok) {
      Log::Error("Audio clip not loaded: " + path + " (" + why + ")");
      // A blank clip keeps length 0 whatever the loader did before failing. It takes a new id, so
      // ids are unique but can have gaps.
      clip = std::make_shared<AudioClip>(AudioClip::Token{}, path);
      clip->id_ = g_nextId++;
    }
    return clip;
  }
};

AudioClip* AudioClip::Load(const std::string& path) {
  auto it = g_cache.find(path);
  if (it != g_cache.end()) return it->second.get();
  auto clip = AudioClipLoader::Load(path);
  g_cache[path] = clip;
  return clip.get();
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, std::vector<int16_t> samples, int channels,
                                                  int frequency) {
  auto clip = std::make_shared<AudioClip>(Token{}, name);
  clip->id_ = g_nextId++;
  if (channels <= 0 || frequency <= 0) {
    Log::Error("Audio clip " + name + ": bad sample layout (" + std::to_string(channels) + " channels, " +
               std::to_string(frequency) + " Hz)");
    return clip;
  }
  clip->format_ = AUDIO_S16SYS;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // Whole division drops an incomplete last frame: 5 stereo samples become 2 frames, stored as 4
  // samples in 8 bytes.
  size_t frames = samples.size() / size_t(channels);
  clip->length_ = float(double(frames) / frequency);
  clip->bytes_.resize(frames * size_t(channels) * 2);
  std::memcpy(clip->bytes_.data(), samples.data(), clip->bytes_.size());
  return clip;
}

// Frees each clip that nothing else shares, so plain pointers from Load must not be used
// afterwards.
void AudioClip::ClearCache() { g_cache.clear(); }

}  // namespace eng
