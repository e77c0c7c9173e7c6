#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "narrative/Cast.h"
#include "narrative/ConversationVoices.h"

namespace fs = std::filesystem;
using namespace Conversation;

namespace {

const char* kCast = R"({"characters": {
  "narrator": {"name": "", "voice": "fa+m2", "pitch": 44, "speed": 150},
  "hero": {"name": "امید", "voice": "fa+m3", "pitch": 52, "speed": 165},
  "mother": {"name": "مادر", "voice": "fa+f2", "pitch": 58, "speed": 150}}})";

TEST(ConversationVoices, WhichLinesAreVoicedAndWhoReadsThem) {
  Cast cast = Cast::FromJson(nlohmann::json::parse(kCast));
  auto j = nlohmann::json::parse(R"({"ID": "Kitchen", "Avatars": ["hero", "mother"], "Dialogues": [
    {"Speaker": "hero", "Text": "سلام مامان!"},
    {"Speaker": "mother", "Text": "سلام پسرم.", "AudioClip": "Sounds/Voices/Special/Hello"},
    {"Speaker": "mother", "Text": "بی‌صدا", "IsAudible": false},
    {"Speaker": "hero", "Text": "   "},
    {"WithoutAvatar": true, "Text": "بوی قورمه‌سبزی پیچید."},
    {"Speaker": "stranger", "Text": "من کی‌ام؟"},
    {"Speaker": "hero", "Text": "راه دور", "AudioClip": "Sounds/../../home/x"},
    {"Speaker": "hero", "Text": "بیرون", "AudioClip": "/tmp/x"}]})");
  std::vector<std::string> errors;
  auto lines = VoicedLines(j, "FileName", cast, &errors);
  struct Want {
    int index;
    const char* clip;
    const char* reader;
  } want[] = {{0, "Sounds/Voices/Conversations/Kitchen/0", "hero"},
              {1, "Sounds/Voices/Special/Hello", "mother"},
              {4, "Sounds/Voices/Conversations/Kitchen/4", "narrator"},  // narration
              {5, "Sounds/Voices/Conversations/Kitchen/5", "narrator"}};  // not in Avatars
  ASSERT_EQ(lines.size(), std::size(want));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].index, want[i].index);
    EXPECT_EQ(lines[i].clip, want[i].clip);
    EXPECT_EQ(lines[i].reader->id, want[i].reader);
  }
  // The two clip paths that would write outside the sounds are refused by name.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("line 6"), std::string::npos);
  EXPECT_NE(errors[1].find("line 7"), std::string::npos);

  // The key follows the text and every voice setting, nothing else.
  VoicedLine a = lines[0], b = a;
  EXPECT_EQ(VoiceKey(a), VoiceKey(b));
  b.text += "!";
  EXPECT_NE(VoiceKey(a), VoiceKey(b));
  b = a;
  b.reader = &cast.VoiceOf("mother");
  EXPECT_NE(VoiceKey(a), VoiceKey(b));
  CastMember echoing = cast.VoiceOf("hero");
  echoing.effects = {"echo", "0.8", "0.9", "100", "0.3"};
  b = a;
  b.reader = &echoing;
  EXPECT_NE(VoiceKey(a), VoiceKey(b));
  b = a;
  b.clip = "Sounds/Elsewhere";
  EXPECT_EQ(VoiceKey(a), VoiceKey(b));
}

// The cast's voice settings go on espeak-ng's command line: kept to what it takes.
TEST(ConversationVoices, CastVoiceSettingsAreKeptInRange) {
  std::vector<std::string> errors;
  Cast cast = Cast::FromJson(nlohmann::json::parse(R"({"characters": {
    "loud": {"voice": "fa+m3", "pitch": 400, "speed": 9000},
    "quiet": {"voice": "fa+f2", "pitch": -5, "speed": 1},
    "sly": {"voice": "-w/tmp/elsewhere.wav"},
    "odd": {"voice": "fa m3"},
    "tv": {"voice": "fa", "effects": "highpass 300 lowpass 3400"},
    "trick": {"voice": "fa", "effects": "gain 3 ; rm -rf x"},
    "broken": 7}})"), &errors);
  struct Case {
    const char* id;
    const char* voice;
    int pitch, speed;
  } cases[] = {{"loud", "fa+m3", 99, 450}, {"quiet", "fa+f2", 0, 80}, {"sly", "fa", 50, 160}, {"odd", "fa", 50, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const CastMember* m = cast.Find(c.id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->voice, c.voice);
    EXPECT_EQ(m->pitch, c.pitch);
    EXPECT_EQ(m->speed, c.speed);
  }
  EXPECT_EQ(cast.Find("tv")->effects, (std::vector<std::string>{"highpass", "300", "lowpass", "3400"}));
  EXPECT_TRUE(cast.Find("trick")->effects.empty());
  EXPECT_EQ(cast.Find("broken"), nullptr);
  EXPECT_EQ(errors.size(), 4u);  // two voice names, the effects and the entry that is no record
  // Nobody to read a line: the plain Persian voice, not a crash.
  EXPECT_EQ(Cast().VoiceOf("anyone").voice, "fa");
}

// The build step itself, on a small assets folder: clips appear, and a second run rewrites only
// what changed (checked by file stamps set back to a fixed past time).
class VoiceBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("saffron_voices_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "src/DataBases/Conversations");
    WriteCast(kCast);
    Write("src/DataBases/Conversations/Kitchen.json", R"({"ID": "Kitchen", "Avatars": ["hero", "mother"], "Dialogues": [
      {"Speaker": "hero", "Text": "سلام مامان، غذا آماده‌ست؟"},
      {"Speaker": "mother", "Text": "آره پسرم، بیا بشین."},
      {"Speaker": "hero", "Text": "دستت درد نکنه!"},
      {"WithoutAvatar": true, "IsAudible": false, "Text": "همه سر سفره نشستند."}]})");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  void WriteCast(const std::string& text) { Write("src/DataBases/Cast.json", text); }
  fs::path Clip(int i) { return root_ / "out/Sounds/Voices/Conversations/Kitchen" / (std::to_string(i) + ".wav"); }

  // Runs the tool; its summary line.
  std::string Build() {
    std::string cmd = std::string(SAFFRON_VOICES_EXE) + " '" + (root_ / "src").string() + "' '" + (root_ / "out").string() +
                      "' '" + (root_ / "cache.json").string() + "' 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "popen failed";
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    status_ = pclose(p);
    return out;
  }
  // Sets every clip's stamp back an hour; returns which clips have been written since.
  std::map<int, bool> Rewritten(const fs::file_time_type& past) {
    std::map<int, bool> out;
    for (int i = 0; i < 3; ++i) out[i] = fs::last_write_time(Clip(i)) != past;
    return out;
  }
  fs::file_time_type SetBack() {
    auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int i = 0; i < 3; ++i)
      if (fs::exists(Clip(i))) fs::last_write_time(Clip(i), past);
    return past;
  }

  fs::path root_;
  int status_ = -1;
};

TEST_F(VoiceBuild, MakesEveryVoicedLineThenOnlyWhatChanged) {
  std::string out = Build();
  ASSERT_EQ(status_, 0) << out;
  EXPECT_NE(out.find("3 voiced lines, 3 made, 0 unchanged"), std::string::npos) << out;
  for (int i = 0; i < 3; ++i) EXPECT_GT(fs::file_size(Clip(i)), 2000u) << i;  // a real spoken clip
  EXPECT_FALSE(fs::exists(Clip(3)));                                        // a silent line has none

  // Nothing changed: nothing is made, no stamp moves.
  auto past = SetBack();
  out = Build();
  EXPECT_NE(out.find("3 voiced lines, 0 made, 3 unchanged"), std::string::npos) << out;
  EXPECT_EQ(Rewritten(past), (std::map<int, bool>{{0, false}, {1, false}, {2, false}}));

  // One line's text: that clip alone.
  Write("src/DataBases/Conversations/Kitchen.json", R"({"ID": "Kitchen", "Avatars": ["hero", "mother"], "Dialogues": [
      {"Speaker": "hero", "Text": "سلام مامان، غذا آماده‌ست؟"},
      {"Speaker": "mother", "Text": "آره عزیزم، بیا بشین."},
      {"Speaker": "hero", "Text": "دستت درد نکنه!"},
      {"WithoutAvatar": true, "IsAudible": false, "Text": "همه سر سفره نشستند."}]})");
  past = SetBack();
  out = Build();
  EXPECT_NE(out.find("1 made, 2 unchanged"), std::string::npos) << out;
  EXPECT_EQ(Rewritten(past), (std::map<int, bool>{{0, false}, {1, true}, {2, false}}));

  // One speaker's pitch: that speaker's lines, not the other's.
  WriteCast(R"({"characters": {
    "narrator": {"name": "", "voice": "fa+m2", "pitch": 44, "speed": 150},
    "hero": {"name": "امید", "voice": "fa+m3", "pitch": 60, "speed": 165},
    "mother": {"name": "مادر", "voice": "fa+f2", "pitch": 58, "speed": 150}}})");
  past = SetBack();
  out = Build();
  EXPECT_NE(out.find("2 made, 1 unchanged"), std::string::npos) << out;
  EXPECT_EQ(Rewritten(past), (std::map<int, bool>{{0, true}, {1, false}, {2, true}}));

  // A clip that went missing is made again, even with the cache saying it is there.
  fs::remove(Clip(2));
  past = SetBack();
  out = Build();
  EXPECT_NE(out.find("1 made, 2 unchanged"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(Clip(2)));
}

TEST_F(VoiceBuild, ABrokenFileIsReportedAndTheRestStillVoiced) {
  Write("src/DataBases/Conversations/Broken.json", "{\"Dialogues\": [");
  // A question set beside the conversations is no conversation and no problem.
  Write("src/DataBases/Conversations/Ask.json", R"({"ID": "Ask", "Questions": [{"QuestionTitleCode": "چی؟", "Data": "x"}]})");
  std::string out = Build();
  EXPECT_EQ(status_, 0) << out;
  EXPECT_NE(out.find("Broken.json is not JSON"), std::string::npos) << out;
  EXPECT_EQ(out.find("Ask"), std::string::npos) << out;
  EXPECT_NE(out.find("3 voiced lines, 3 made"), std::string::npos) << out;
}

}  // namespace
