#pragma once
// Sound clips, loaded by resource path ("Sounds/Shift/Bell" -> assets/Sounds/Shift/Bell.wav, else .ogg).
//
// Loaded clips are cached for the whole run: Load returns the same pointer for the same path and it
// stays valid until the end (hold it as a plain AudioClip*). Clips made from samples are owned by
// their maker; a source keeps one alive while it sounds. Loading needs no sound device, so headless
// runs know every clip's length. A missing or unreadable file logs one error line and gives a silent
// clip of length 0 (cached too, so the error is not repeated).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
  struct Token {};

 public:
  // Cached load by resource path; never returns nullptr.
  static AudioClip* Load(const std::string& path);
  // A clip made from decoded sound (a video's sound track): interleaved 16-bit samples.
  static std::shared_ptr<AudioClip> FromSamples(const std::string& name, std::vector<int16_t> samples, int channels,
                                                int frequency);
  // Forgets every cached clip (tests that change the resource root; no clip may be in use).
  static void ClearCache();

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds, at pitch 1
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  bool IsEmpty() const { return length_ <= 0; }  // silent: missing, unreadable or zero frames
  uint64_t id() const { return id_; }            // unique per clip in a run

  // Data for the playing backend. PCM clips hold samples in `format` (an SDL audio format code);
  // encoded clips (OGG) hold the file's bytes and are decoded by the backend that plays them.
  bool IsEncoded() const { return encoded_; }
  uint16_t format() const { return format_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  AudioClip(Token, std::string name) : name_(std::move(name)) {}

 private:
  friend struct AudioClipLoader;
  std::string name_;
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  bool encoded_ = false;
  uint16_t format_ = 0;
  std::vector<uint8_t> bytes_;
  uint64_t id_ = 0;
};

}  // namespace eng
