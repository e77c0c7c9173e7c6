#pragma once
// A video player on an object: decodes a clip (VideoDecoder) into a RawImage and sends its sound
// to an AudioSource.
//
//   clip            resource path of the clip ("Videos/E01_Opening" -> assets/Videos/E01_Opening.mp4)
//   Prepare()       opens and checks the clip: on the caller in a synchronous player (headless runs,
//                   tests: prepareCompleted or errorReceived is called before Prepare returns),
//                   otherwise on a thread, reported from a later Update on the main thread.
//   Play()          starts at 0 (preparing first when needed): the first picture goes up at once,
//                   the sound starts, and the clock runs on unscaled engine time from the next frame,
//                   like every sound, held while the sound source is paused.
//   Stop()          stops picture and sound and forgets the clip's decoder.
// The picture shown at clock time t is the clip's frame whose presentation time it is. A threaded
// player decodes ahead in a bounded queue and drops the frames it is late for.
#include <functional>
#include <memory>
#include <string>

#include "engine/AudioClip.h"
#include "engine/Object.h"

namespace eng {
class AudioSource;
class RawImage;
}  // namespace eng

namespace platform {

class VideoDecoder;
class VideoOpening;
struct VideoFrame;

class VideoPlayer : public eng::Component {
 public:
  std::string clip;
  eng::Weak<eng::RawImage> target;
  eng::Weak<eng::AudioSource> audioOutput;
  bool threaded = true;
  int queueFrames = 4;
  std::function<void(VideoPlayer&)> prepareCompleted;
  std::function<void(VideoPlayer&, const std::string&)> errorReceived;

  VideoPlayer();
  ~VideoPlayer() override;

  void Prepare();
  void Play();
  void Stop();

  bool isPrepared() const { return decoder_ != nullptr; }
  bool isPreparing() const { return opening_ != nullptr; }
  bool isPlaying() const { return playing_; }
  double time() const { return clock_; }
  double length() const;      // seconds, once prepared (0 before)
  int frame() const;          // index of the picture shown, -1 before the first
  const VideoFrame* shownFrame() const;  // the picture shown (nullptr before the first)
  int droppedFrames() const;  // frames decoded but passed over
  std::string FilePath() const;

  void Update() override;
  void OnDisable() override;

 private:
  void Opened(std::unique_ptr<VideoDecoder> d, const std::string& error);
  void Show(double t);
  void Fail(const std::string& error);

  std::unique_ptr<VideoDecoder> decoder_;
  std::unique_ptr<VideoOpening> opening_;
  std::shared_ptr<eng::AudioClip> sound_;
  bool playing_ = false;
  bool playWhenPrepared_ = false;
  double clock_ = 0;
  long startFrame_ = -1;
};

}  // namespace platform
