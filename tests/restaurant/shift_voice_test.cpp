// Voice lines cycle through their clips in order, state by state.
#include <gtest/gtest.h>

#include "engine/AudioClip.h"
#include "restaurant/ShiftScreen.h"
#include "restaurant/ShiftVoices.h"
#include "support/EngineFixture.h"

namespace {

// Plays lines through a guest's and a cook's voice component on one object, using silent clips of
// known length, so the seconds returned by Play1 reveal which clip it picked. Each voice entry
// ties a state to a list of clips, and repeated calls for that state walk the list and wrap round.
class ShiftVoice : public testsupport::EngineTest {};

TEST_F(ShiftVoice, SuccessiveLinesOfAStateAlternateAndReportTheirLength) {
  // The voice entries hold raw pointers, so a and b must outlive the Play1 calls.
  auto a = eng::AudioClip::FromSamples("angry1", std::vector<int16_t>(22050), 1, 22050);  // 1 s
  auto b = eng::AudioClip::FromSamples("angry2", std::vector<int16_t>(11025), 1, 22050);  // 0.5 s
  auto* g = eng::GameObject::Create("Guest");
  auto* npc = g->AddComponent<NpcVoice>();
  Voice angry;
  angry.type = int(NpcVoice::State::Angry);
  angry.clip = {a.get(), b.get()};
  npc->voice.push_back(angry);
  Voice empty;
  empty.type = int(NpcVoice::State::Leave);
  npc->voice.push_back(empty);

  EXPECT_FLOAT_EQ(npc->Play1(NpcVoice::State::Angry), 1.0f);
  EXPECT_FLOAT_EQ(npc->Play1(NpcVoice::State::Angry), 0.5f);
  // The third call wraps back to the first clip: 1.0, 0.5, 1.0.
  EXPECT_FLOAT_EQ(npc->Play1(NpcVoice::State::Angry), 1.0f);
  EXPECT_FLOAT_EQ(npc->lengthClip, 1.0f);
  // A state with no entry, or an entry without clips, says nothing.
  EXPECT_EQ(npc->Play1(NpcVoice::State::WrongItem), 0);
  EXPECT_EQ(npc->Play1(NpcVoice::State::Leave), 0);

  auto* cook = g->AddComponent<PlayerVoice>();
  Voice give;
  give.type = int(PlayerVoice::State::Give);
  give.clip = {b.get()};
  cook->voice.push_back(give);
  EXPECT_FLOAT_EQ(cook->Play1(PlayerVoice::State::Give), 0.5f);
  EXPECT_FLOAT_EQ(cook->Play1(PlayerVoice::State::Give), 0.5f);
  EXPECT_EQ(cook->Play1(PlayerVoice::State::RecycleBin), 0);
}

}  // namespace
