/*
 * Turns a clip into timed BGRA pictures and one block of 16-bit sound, reading the file twice.
 * Open's first pass reads the packets to the end, decodes the sound and measures the length; the
 * second opens the file afresh for pictures. Decode then pulls frames, Convert turns them to BGRA,
 * and a queue in State passes them to FrameAt. Run fills that queue on a worker, or FrameAt does
 * so itself when StartThread was not called. The mutex guards what both threads touch, while the
 * shown picture belongs to the caller. VideoOpening runs Open on a thread and holds its result for
 * Take.
 */
#include "platform/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

// The libav free functions want the address of a pointer so they can null it; here that is the
// deleter's own copy, as unique_ptr has already let go of the object.
struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

// On failure returns null with a reason in error. A failed avformat_open_input frees its own
// context, so raw is wrapped only after success; from then on each return path closes the file.
Format OpenFormat(const std::string& path, std::string* error) {
  AVFormatContext* raw = nullptr;
  if (int e = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); e < 0) {
    *error = "cannot be opened (" + AvError(e) + ")";
    return nullptr;
  }
  Format f(raw);
  if (int e = avformat_find_stream_info(f.get(), nullptr); e < 0) {
    *error = "cannot be read (" + AvError(e) + ")";
    return nullptr;
  }
  return f;
}

Codec OpenCodec(const AVStream* st, const char* what, std::string* error) {
  const AVCodec* dec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!dec) {
    *error = std::string("has a ") + what + " codec this build cannot decode (" + avcodec_get_name(st->codecpar->codec_id) + ")";
    return nullptr;
  }
  Codec c(avcodec_alloc_context3(dec));
  if (!c || avcodec_parameters_to_context(c.get(), st->codecpar) < 0) {
    *error = std::string("has ") + what + " settings that cannot be used";
    return nullptr;
  }
  c->thread_count = 0;  // as many as the machine has, like the ffmpeg tool
  c->pkt_timebase = st->time_base;
  if (int e = avcodec_open2(c.get(), dec, nullptr); e < 0) {
    *error = std::string("has a ") + what + " track that cannot be decoded (" + AvError(e) + ")";
    return nullptr;
  }
  return c;
}

// Turns stream ticks into seconds from the stream's start: ts 540 with start 40 and a time base of
// 1/1000 gives 0.5. A missing ts counts as 0, a missing start as no offset.
double Seconds(int64_t ts, AVRational tb, int64_t start) {
  if (ts == AV_NOPTS_VALUE) return 0;
  if (start != AV_NOPTS_VALUE) ts -= start;
  return double(ts) * av_q2d(tb);
}

}  // namespace

struct VideoDecoder::State {
  VideoInfo info;
  VideoSound sound;
  Format fmt;
  Codec video;
  int stream = -1;
  AVRational tb{1, 1};
  int64_t start = AV_NOPTS_VALUE;
  Packet pkt{av_packet_alloc()};
  Frame frame{av_frame_alloc()};
  static constexpr int kBands = 4;
  SwsContext* sws[kBands] = {};
  // Doubles as the index the next frame will get.
  int decoded = 0;       // frames made so far
  bool inputDone = false;  // every packet was sent, the decoder flushed
  bool eof = false;        // no frame comes any more

  // Shared with the decoding thread (under `m`).
  std::mutex m;
  std::condition_variable cv;
  std::deque<VideoFrame> queue;
  std::vector<std::vector<uint8_t>> spare;  // pixel buffers to reuse
  // Once nonzero it also tells FrameAt to leave the decoding to the worker.
  size_t capacity = 0;                      // 0: no thread
  bool stop = false;
  std::string error;
  std::thread worker;

  // Owned by the caller.
  VideoFrame current;
  bool shown = false;
  int dropped = 0;

  ~State() {
    {
      // Set under the mutex so it cannot slip in between Run's test of stop and its wait, which
      // would leave the join below waiting for good. The worker finishes the picture it is on
      // first.
      std::lock_guard<std::mutex> l(m);
      stop = true;
    }
    cv.notify_all();
    if (worker.joinable()) worker.join();
    for (SwsContext* c : sws) sws_freeContext(c);
  }

  // Decodes the next picture into `out`; false at the end or on an error (`err` set).
  bool Decode(VideoFrame& out, std::vector<uint8_t> buffer, std::string& err) {
    // Takes a finished frame before sending more, so a packet goes in only when the decoder asks
    // with EAGAIN. A packet may yield no frame yet, hence the loop.
    for (;;) {
      int r = avcodec_receive_frame(video.get(), frame.get());
      if (r == 0) return Convert(out, std::move(buffer), err);
      if (r == AVERROR_EOF) return false;
      if (r != AVERROR(EAGAIN)) {
        err = "a picture cannot be decoded (" + AvError(r) + ")";
        return false;
      }
      // After the flush there is nothing left to send, so a request for more input counts as the
      // end.
      if (inputDone) return false;
      // More input.
      int rr;
      for (;;) {
        rr = av_read_frame(fmt.get(), pkt.get());
        if (rr < 0 || pkt->stream_index == stream) break;
        av_packet_unref(pkt.get());
      }
      int s;
      if (rr < 0) {
        if (rr != AVERROR_EOF) {
          err = "the file cannot be read on (" + AvError(rr) + ")";
          return false;
        }
        inputDone = true;
        // The null packet starts the flush: the decoder gives out the frames it still holds back,
        // then answers AVERROR_EOF.
        s = avcodec_send_packet(video.get(), nullptr);
      } else {
        s = avcodec_send_packet(video.get(), pkt.get());
        av_packet_unref(pkt.get());
      }
      if (s < 0 && s != AVERROR(EAGAIN) && s != AVERROR_EOF) {
        err = "a picture cannot be decoded (" + AvError(s) + ")";
        return false;
      }
    }
  }

  // The picture to B, G, R, A in bands side by side (each band its own small image to swscale, so
  // the bands need nothing from each other): converting a 720p frame on one core costs about as
  // much as decoding it.
  bool Convert(VideoFrame& out, std::vector<uint8_t> buffer, std::string& err) {
    const int w = frame->width, h = frame->height;
    const int bands = h >= 256 ? kBands : 1;
    // Rounded up, so the last band takes what is left: 720 rows give four bands of 180, while 270
    // rows give three of 68 and one of 66.
    const int bandH = ((h + bands - 1) / bands + 1) & ~1;  // even rows: chroma rows are halved
    buffer.resize(size_t(w) * size_t(h) * 4);
    bool ok = true;
    auto convert = [&](int b) {
      const int y0 = b * bandH, rows = std::min(bandH, h - y0);
      if (rows <= 0) return;
      SwsContext*& c = sws[b];
      // Each band keeps its own context because one context cannot serve two threads at once. It
      // is rebuilt only when the size or pixel format changes.
      c = sws_getCachedContext(c, w, rows, AVPixelFormat(frame->format), w, rows, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
      if (!c) {
        ok = false;
        return;
      }
      const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
      const uint8_t* src[4] = {};
      for (int p = 0; p < 4 && frame->data[p]; ++p) {
        // Planes 1 and 2 may have fewer rows than the picture. In 4:2:0 the shift is 1, so a band
        // starting at row 180 reads its chroma from row 90.
        const int shift = (p == 1 || p == 2) && d ? d->log2_chroma_h : 0;
        src[p] = frame->data[p] + size_t(y0 >> shift) * size_t(frame->linesize[p]);
      }
      uint8_t* dst[4] = {buffer.data() + size_t(y0) * size_t(w) * 4, nullptr, nullptr, nullptr};
      int pitch[4] = {w * 4, 0, 0, 0};
      sws_scale(c, src, frame->linesize, 0, rows, dst, pitch);
    };
    if (bands == 1) {
      convert(0);
    } else {
      std::thread helpers[kBands - 1];
      for (int b = 1; b < bands; ++b) helpers[b - 1] = std::thread(convert, b);
      convert(0);
      // The helpers read the frame and write into buffer, so they must end before the frame is
      // unreferenced and the buffer moved away.
      for (int b = 1; b < bands; ++b) helpers[b - 1].join();
    }
    if (!ok) {
      err = "a picture's format cannot be converted";
      av_frame_unref(frame.get());
      return false;
    }
    int64_t ts = frame->best_effort_timestamp;
    // Without a timestamp the time comes from the frame's index, 48 at 24 fps giving 2.0, so this
    // must run before decoded is raised. Times before the start are clamped to 0.
    out.time = ts == AV_NOPTS_VALUE ? (info.fps > 0 ? decoded / info.fps : 0) : std::max(0.0, Seconds(ts, tb, start));
    out.index = decoded++;
    out.width = w;
    out.height = h;
    out.bgra = std::move(buffer);
    av_frame_unref(frame.get());
    return true;
  }

  // Call with m held. An empty result is fine, since Convert sizes the buffer; a reused one of the
  // same size needs no new allocation.
  std::vector<uint8_t> SpareBuffer() {
    if (spare.empty()) return {};
    auto b = std::move(spare.back());
    spare.pop_back();
    return b;
  }

  void Run() {
    std::unique_lock<std::mutex> l(m);
    while (!stop && !eof) {
      // A full queue puts the worker to sleep until FrameAt takes a frame or the destructor sets
      // stop. Going back to the loop's test also covers spurious wake-ups.
      if (queue.size() >= capacity) {
        cv.wait(l);
        continue;
      }
      std::vector<uint8_t> buf = SpareBuffer();
      // Decoding runs unlocked so that FrameAt is not held up for the length of a picture.
      l.unlock();
      VideoFrame f;
      std::string err;
      bool ok = Decode(f, std::move(buf), err);
      l.lock();
      if (ok) {
        queue.push_back(std::move(f));
      } else {
        // An ordinary end leaves err empty, and that is how Failed tells it from an error.
        eof = true;
        error = err;
      }
      cv.notify_all();
    }
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> s) : s_(std::move(s)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string* error) {
  std::string scratch;
  std::string& err = error ? *error : scratch;
  av_log_set_level(AV_LOG_QUIET);  // reasons come back as our own one line

  // The check: read every packet, decode the sound, note where the clip ends.
  Format check = OpenFormat(path, &err);
  if (!check) return nullptr;
  int vs = av_find_best_stream(check.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (vs < 0) {
    err = "has no picture";
    return nullptr;
  }
  auto s = std::make_unique<State>();
  const AVStream* vst = check->streams[vs];
  // The stream search above was not asked for a decoder, so it can pick a stream that has none
  // here.
  if (!avcodec_find_decoder(vst->codecpar->codec_id)) {
    err = std::string("has a picture codec this build cannot decode (") + avcodec_get_name(vst->codecpar->codec_id) + ")";
    return nullptr;
  }
  s->info.width = vst->codecpar->width;
  s->info.height = vst->codecpar->height;
  AVRational rate = av_guess_frame_rate(check.get(), const_cast<AVStream*>(vst), nullptr);
  // The fallback keeps the 1.0 / fps below from dividing by zero.
  s->info.fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 24;
  if (s->info.width <= 0 || s->info.height <= 0 || s->info.width > 4096 || s->info.height > 4096) {
    err = "has a picture size that cannot be shown";
    return nullptr;
  }

  int as = av_find_best_stream(check.get(), AVMEDIA_TYPE_AUDIO, -1, vs, nullptr, 0);
  Codec audio;
  SwrContext* swr = nullptr;
  Frame af(av_frame_alloc());
  if (as >= 0) {
    std::string why;
    audio = OpenCodec(check->streams[as], "sound", &why);
    if (!audio) {
      err = why;
      return nullptr;
    }
    AVChannelLayout outLayout;
    // More than two channels are mixed down to stereo: 6 become 2, and 1 stays 1. The sample rate
    // is kept.
    int outChannels = std::min(2, std::max(1, audio->ch_layout.nb_channels));
    av_channel_layout_default(&outLayout, outChannels);
    if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, audio->sample_rate, &audio->ch_layout,
                            audio->sample_fmt, audio->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
      swr_free(&swr);
      err = "has a sound track that cannot be converted";
      return nullptr;
    }
    s->sound.channels = outChannels;
    s->sound.rate = audio->sample_rate;
  }
  auto drainSound = [&]() -> bool {
    for (;;) {
      int r = avcodec_receive_frame(audio.get(), af.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // cap is an upper bound, so the vector grows first and is then cut to what was written. With
      // 2048 samples held, 2 channels, cap 1100 and got 1024, it goes to 4248 and back to 4096.
      int cap = swr_get_out_samples(swr, af->nb_samples);
      size_t at = s->sound.samples.size();
      s->sound.samples.resize(at + size_t(std::max(cap, 0)) * size_t(s->sound.channels));
      uint8_t* out = reinterpret_cast<uint8_t*>(s->sound.samples.data() + at);
      int got = swr_convert(swr, &out, cap, const_cast<const uint8_t**>(af->extended_data), af->nb_samples);
      s->sound.samples.resize(at + size_t(std::max(got, 0)) * size_t(s->sound.channels));
      av_frame_unref(af.get());
      if (got < 0) return false;
    }
  };

  const AVRational vtb = vst->time_base;
  const int64_t vstart = vst->start_time;
  double end = 0;
  Packet pkt(av_packet_alloc());
  bool soundOk = true;
  for (;;) {
    int r = av_read_frame(check.get(), pkt.get());
    if (r == AVERROR_EOF) break;
    if (r < 0) {
      swr_free(&swr);
      err = "is damaged (" + AvError(r) + ")";
      return nullptr;
    }
    if (pkt->stream_index == vs) {
      ++s->info.frames;
      // Packets come in decoding order, so the last one read need not end last; hence the maximum.
      // At a time base of 1/1000, ts 960 with duration 40 ends at 1.0 s.
      int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
      double dur = pkt->duration > 0 ? double(pkt->duration) * av_q2d(vtb) : 1.0 / s->info.fps;
      end = std::max(end, Seconds(ts, vtb, vstart) + dur);
    } else if (pkt->stream_index == as && soundOk) {
      const AVStream* ast = check->streams[as];
      if (pkt->pts != AV_NOPTS_VALUE)
        end = std::max(end, Seconds(pkt->pts + pkt->duration, ast->time_base, ast->start_time));
      // After a failure no more sound is decoded, but the reading goes on, so damage found later
      // in the file is the reason reported.
      soundOk = avcodec_send_packet(audio.get(), pkt.get()) >= 0 && drainSound();
    }
    av_packet_unref(pkt.get());
  }
  if (audio) {
    // Flushes the sound decoder, so that samples it still holds reach the track.
    avcodec_send_packet(audio.get(), nullptr);
    soundOk = soundOk && drainSound();
  }
  swr_free(&swr);
  if (!soundOk) {
    err = "has a sound track that cannot be decoded";
    return nullptr;
  }
  if (s->info.frames == 0) {
    err = "has no picture";
    return nullptr;
  }
  // A file cut short reads to an early end: the container said how long it is.
  if (check->duration != AV_NOPTS_VALUE && check->duration > 0) {
    // The container's duration is in microseconds. Half a second of slack is allowed: with 10 s
    // stated, an end at 9.4 is refused and one at 9.6 passes.
    double stated = double(check->duration) / AV_TIME_BASE;
    if (end + 0.5 < stated) {
      err = "is cut short (" + std::to_string(end) + " s of " + std::to_string(stated) + " s)";
      return nullptr;
    }
  }
  // Comes after the check above, which therefore compares packet times alone. 96000 samples in 2
  // channels at 48000 Hz last 1.0 s.
  if (s->sound.rate > 0 && s->sound.channels > 0)
    end = std::max(end, double(s->sound.samples.size() / size_t(s->sound.channels)) / s->sound.rate);
  s->info.length = end;
  s->info.hasSound = !s->sound.samples.empty();
  check.reset();

  // The pictures: a fresh reading from the start.
  s->fmt = OpenFormat(path, &err);
  if (!s->fmt) return nullptr;
  s->stream = vs;
  // The index was found in the first reading, and the file may have been replaced since.
  if (vs >= int(s->fmt->nb_streams)) {
    err = "changed while it was opened";
    return nullptr;
  }
  // Spares the demuxer the streams that are not wanted; Decode still checks the index of each
  // packet.
  for (unsigned i = 0; i < s->fmt->nb_streams; ++i)
    s->fmt->streams[i]->discard = int(i) == vs ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  s->video = OpenCodec(s->fmt->streams[vs], "picture", &err);
  if (!s->video) return nullptr;
  s->tb = s->fmt->streams[vs]->time_base;
  s->start = s->fmt->streams[vs]->start_time;
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(s)));
}

// Needs no lock, because info is not written after Open returns.
const VideoInfo& VideoDecoder::info() const { return s_->info; }

// Moves the samples out, so a second call gets none.
VideoSound VideoDecoder::TakeSound() { return std::move(s_->sound); }

void VideoDecoder::StartThread(int queueFrames) {
  std::lock_guard<std::mutex> l(s_->m);
  if (s_->worker.joinable()) return;
  // At least 1, because 0 means no thread and would have Run wait on an empty queue. It is set
  // before the worker starts; later calls change nothing.
  s_->capacity = size_t(std::max(1, queueFrames));
  s_->worker = std::thread([st = s_.get()] { st->Run(); });
}

const VideoFrame* VideoDecoder::FrameAt(double t) {
  State& s = *s_;
  std::unique_lock<std::mutex> l(s.m);
  if (s.capacity == 0) {
    // On the caller: decode until a frame lies past t (so the latest one at or before t is known).
    while (!s.eof && (s.queue.empty() || s.queue.back().time <= t)) {
      VideoFrame f;
      std::string err;
      if (s.Decode(f, s.SpareBuffer(), err)) {
        s.queue.push_back(std::move(f));
      } else {
        s.eof = true;
        s.error = err;
      }
    }
  }
  bool changed = false;
  // Never waits for the worker: an empty queue leaves the current picture up. The very first frame
  // is taken even if its time is still ahead.
  while (!s.queue.empty() && (s.queue.front().time <= t || !s.shown)) {
    if (changed) ++s.dropped;  // taken over by a later frame before it was ever shown
    // The replaced picture's memory goes back to the decoding side, so a pointer from an earlier
    // call now refers to the new picture.
    if (!s.current.bgra.empty()) s.spare.push_back(std::move(s.current.bgra));
    s.current = std::move(s.queue.front());
    s.queue.pop_front();
    s.shown = true;
    changed = true;
  }
  if (changed && s.capacity) s.cv.notify_all();
  return changed ? &s.current : nullptr;
}

const VideoFrame& VideoDecoder::Current() const { return s_->current; }

int VideoDecoder::DroppedFrames() const { return s_->dropped; }

bool VideoDecoder::Failed(std::string* error) const {
  std::lock_guard<std::mutex> l(s_->m);
  if (s_->error.empty()) return false;
  if (error) *error = s_->error;
  return true;
}

bool VideoDecoder::Finished() const {
  std::lock_guard<std::mutex> l(s_->m);
  // The end flag alone is not enough, since decoded frames may still be waiting in the queue.
  return s_->eof && s_->queue.empty();
}

// ---- Opening in the background ----

struct VideoOpening::Job {
  std::mutex m;
  bool done = false;
  std::unique_ptr<VideoDecoder> decoder;
  std::string error;
  std::thread thread;
};

VideoOpening::VideoOpening(std::string path) : job_(std::make_shared<Job>()) {
  // The thread holds its own reference to the job, and Open runs outside the lock so that IsDone
  // can answer meanwhile.
  job_->thread = std::thread([job = job_, path = std::move(path)] {
    std::string err;
    auto d = VideoDecoder::Open(path, &err);
    std::lock_guard<std::mutex> l(job->m);
    job->decoder = std::move(d);
    job->error = err;
    job->done = true;
  });
}

VideoOpening::~VideoOpening() {
  // Blocks until the check has run to its end, as nothing interrupts Open.
  if (job_->thread.joinable()) job_->thread.join();
}

bool VideoOpening::IsDone() const {
  std::lock_guard<std::mutex> l(job_->m);
  return job_->done;
}

std::unique_ptr<VideoDecoder> VideoOpening::Take(std::string* error) {
  // Called before IsDone it simply waits. The decoder is moved out, so a second call returns
  // nullptr.
  if (job_->thread.joinable()) job_->thread.join();
  std::lock_guard<std::mutex> l(job_->m);
  if (error) *error = job_->error;
  return std::move(job_->decoder);
}

}  // namespace platform
