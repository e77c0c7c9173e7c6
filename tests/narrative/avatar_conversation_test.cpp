#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/AudioSource.h"
#include "engine/AvatarRig.h"
#include "engine/Random.h"
#include "narrative/Avatars.h"
#include "narrative/Cast.h"
#include "support/ConversationFixture.h"

using namespace Conversation;

namespace {

class CastConversationTest : public testsupport::ConversationTest {
 protected:
  void SetUp() override {
    ConversationTest::SetUp();
    Cast::ResetForTests();
    UseCastAvatars();
  }
  // The drawn rig of the avatar a box shows now.
  eng::AvatarRig* SpeakerRig() {
    auto* v = sys->_currentVision;
    auto* a = v ? v->_currentAvatar.get() : nullptr;
    return a ? a->gameObject()->GetComponentInChildren<eng::AvatarRig>() : nullptr;
  }
  static float Get(eng::AvatarRig* r, const char* part, bool rotation = false) {
    auto* g = r->Part(part);
    return rotation ? g->transform.localRotation : g->transform.localScale.y;
  }
};

}  // namespace

// A voiced exchange: the shopkeeper's avatar talks while his clip plays, shuts his mouth when it
// ends, changes face with the lines and blinks on his own the whole time.
TEST_F(CastConversationTest, TheSpeakersTracksMoveDuringVoicedLines) {
  eng::Random::Seed(11);
  auto line = [](const char* who, const char* side, const char* face, const char* text) {
    return nlohmann::json{{"Speaker", who}, {"Vision", side}, {"FaceModeAnim", face}, {"Text", text}};
  };
  auto data = Data({{"ID", "Greeting"},
                    {"Avatars", {"shopkeeper", "hero"}},
                    {"Dialogues",
                     {line("shopkeeper", "Right", "happy", "سلام جوون! خوش اومدی."),
                      line("hero", "Left", "normal", "سلام آقا."),
                      line("shopkeeper", "Right", "happy", "کار که زیاده!"),
                      line("shopkeeper", "Right", "normal", "سر کوچه یه رستوران هست.")}}});
  ASSERT_TRUE(data);
  for (int i = 0; i < 4; ++i) {
    data->Dialogues[i].IsAudible = true;
    data->Dialogues[i].AudioClip = Clip(i == 1 ? 2.f : 4.5f);
  }
  sys->PlayConversation(data, nullptr);
  ASSERT_TRUE(StepUntil([&] { return sys->_currentVision && sys->_currentVision->isTyping; }));
  eng::AvatarRig* rig = SpeakerRig();
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->gameObject()->parent()->name(), "Avatar_shopkeeper");

  int blinks = 0;
  bool shut = false;
  std::set<int> mouth;  // how far open, in tenths
  // Steps until the current line's voice has ended, watching the shopkeeper.
  auto watchLine = [&] {
    auto* v = sys->_currentVision;
    for (int f = 0; f < 30 * 12 && (v->isTyping || v->AudioPlayer->isPlaying()); ++f) {
      Step();
      if (SpeakerRig() != rig) continue;
      mouth.insert(int(Get(rig, "Body/Neck/Head/Mouth/Open") * 10));
      bool now = Get(rig, "Body/Neck/Head/Eyes") < 0.5f;
      blinks += now && !shut;
      shut = now;
    }
    Step(2);
  };
  // Taps until the next line is on screen.
  auto nextLine = [&] {
    int line = sys->_conversationCounter;
    for (int f = 0; f < 30 * 5 && sys->_conversationCounter == line; ++f) {
      sys->OnClickOnScreen();
      Step();
    }
    ASSERT_TRUE(StepUntil([&] { return SpeakerRig() && sys->_currentVision->isTyping; }));
  };

  // Line 0, happy and voiced.
  EXPECT_EQ(rig->CurrentAnimation(kTrackFace), "happy");
  Step();
  EXPECT_FLOAT_EQ(Get(rig, "Body/Neck/Head/Brows/BrowL", true), -6);
  watchLine();
  EXPECT_GE(mouth.size(), 5u) << "a moving mouth, not a still picture";
  EXPECT_FLOAT_EQ(Get(rig, "Body/Neck/Head/Mouth/Open"), 0) << "the mouth shuts with the voice";
  EXPECT_EQ(rig->CurrentAnimation(kTrackBody), "idle");

  nextLine();  // 1: the hero, on the left
  EXPECT_NE(SpeakerRig(), rig);
  EXPECT_EQ(SpeakerRig()->gameObject()->parent()->name(), "Avatar_hero");
  watchLine();
  nextLine();  // 2: the shopkeeper again, happy
  ASSERT_EQ(SpeakerRig(), rig);
  watchLine();
  nextLine();  // 3: same speaker, same box: the face turns normal in place
  ASSERT_EQ(SpeakerRig(), rig);
  Step();
  EXPECT_EQ(rig->CurrentAnimation(kTrackFace), "normal");
  EXPECT_FLOAT_EQ(Get(rig, "Body/Neck/Head/Brows/BrowL", true), 0);
  EXPECT_EQ(rig->CurrentAnimation(kTrackMouth), "talking");
  watchLine();

  EXPECT_GE(blinks, 2) << "blinks on his own, at his own pace";
  EXPECT_FALSE(rig->IsLooping(kTrackBlink)) << "a blink plays once, never in a loop";
  EXPECT_TRUE(errors.empty()) << errors.front();
}
