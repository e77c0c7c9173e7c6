#pragma once
// Video clips through FFmpeg's libraries (the only place they are used).
//
//   Open(path)     opens a clip and checks it end to end before anything plays: every packet is
//                  read (a truncated or damaged file, an unknown codec, a clip with no picture fail
//                  here with a reason, not halfway through) and the sound track is decoded whole.
//   StartThread(n) decodes pictures on a thread of its own, at most n frames ahead. Without it
//                  FrameAt decodes on the caller's thread, exactly as far as it needs.
//   FrameAt(t)     the picture to show at t seconds: the latest frame whose presentation time is
//                  at or before t (the first frame before its time). Frames passed over are dropped
//                  unconverted when a thread is late. nullptr when the one already shown still holds.
// Pictures come as B, G, R, A bytes at the clip's own size. One decoder is used by one thread
// (its own decoding thread aside); destroying it stops that thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct VideoInfo {
  int width = 0, height = 0;
  double fps = 0;     // nominal frame rate
  double length = 0;  // seconds: the end of the last picture or sound
  int frames = 0;     // pictures in the clip
  bool hasSound = false;
};

struct VideoFrame {
  double time = 0;  // presentation time in seconds from the clip's start
  int index = -1;   // 0-based, in presentation order
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
};

struct VideoSound {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;
  int rate = 0;
};

class VideoDecoder {
 public:
  // nullptr, with `error` saying why, when the clip cannot be played.
  static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string* error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoInfo& info() const;
  // The sound track (empty without one); the decoder keeps no copy.
  VideoSound TakeSound();

  void StartThread(int queueFrames);
  const VideoFrame* FrameAt(double t);
  // The frame last returned by FrameAt (index -1 before the first).
  const VideoFrame& Current() const;
  int DroppedFrames() const;
  // Decoding failed after the clip opened (a damaged packet): true, with the reason.
  bool Failed(std::string* error) const;
  // Every frame has been handed out.
  bool Finished() const;

  struct State;

 private:
  explicit VideoDecoder(std::unique_ptr<State> s);
  std::unique_ptr<State> s_;
};

// Opening on a thread of its own, for windowed runs (a long check must not stall a frame).
class VideoOpening {
 public:
  explicit VideoOpening(std::string path);
  ~VideoOpening();
  bool IsDone() const;
  // Once done: the decoder, or nullptr with the reason.
  std::unique_ptr<VideoDecoder> Take(std::string* error);

 private:
  struct Job;
  std::shared_ptr<Job> job_;
};

}  // namespace platform
