#pragma once
// Small clips for the video tests, made once per run with the ffmpeg tool (scripts/setup installs
// it): 32x18 at 10 fps for 2 s, frame n with red = 10 n (stored losslessly, so the colour names the
// frame), with a 440 Hz tone; and broken copies of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

struct VideoClips {
  std::string dir, good, truncated, garbage, missing;

  static const VideoClips& Get() {
    static VideoClips c = Make();
    return c;
  }

 private:
  static VideoClips Make() {
    namespace fs = std::filesystem;
    VideoClips c;
    c.dir = (fs::temp_directory_path() / ("saffron-video-test-" + std::to_string(::getpid()))).string();
    fs::create_directories(c.dir);
    c.good = c.dir + "/frames.mkv";
    c.truncated = c.dir + "/truncated.mkv";
    c.garbage = c.dir + "/garbage.mp4";
    c.missing = c.dir + "/missing.mp4";
    const std::string cmd =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i \"color=c=black:s=32x18:r=10:d=2,format=rgb24,"
        "geq=r='N*10':g='128':b='0'\" -f lavfi -i \"sine=f=440:d=2\" -c:v ffv1 -pix_fmt bgr0 -c:a pcm_s16le "
        "-shortest '" + c.good + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "ffmpeg could not make the test clip";
    std::ifstream in(c.good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(c.truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(c.garbage, std::ios::binary) << std::string(4096, '\x5a');
    return c;
  }
};

}  // namespace testsupport
