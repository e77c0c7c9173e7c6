// A conversation in the real street: the story's own call plays it, the player taps through it
// on the screen, and the character and the cars are given back after the end and after a skip.
#include <gtest/gtest.h>

#include "engine/AudioMixer.h"
#include "narrative/ConversationSystem.h"
#include "narrative/ConversationVision.h"
#include "story/city_fixture.h"

using Conversation::ConversationSystem;

namespace {

float CarDb() {
  float db = 0;
  eng::AudioMixer::GetFloat("Car", &db);
  return db;
}

}  // namespace

class StreetConversationTest : public citytest::CityTest {};

TEST_F(StreetConversationTest, FreezesAndMutesUntilTheEndOrASkip) {
  OpenCity();
  auto* cs = ConversationSystem::Instance();
  ASSERT_NE(cs, nullptr) << "the street has a conversation layer";
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "played through");
    ASSERT_TRUE(Game()->CanMove());
    Game()->PlayConversation("DataBases/Conversations/Shop_Greeting");
    ASSERT_TRUE(cs->IsPlaying);
    EXPECT_FALSE(Game()->CanMove());
    Step();
    EXPECT_LE(CarDb(), -80);
    // The street's own buttons are under the conversation: the restaurant door asks nothing now.
    ASSERT_TRUE(Tap("CityCanvas/MarketDoor"));
    EXPECT_EQ(Find("Core/MessageBox/Dialog/Card/Yes"), nullptr);
    if (skip) {
      StepSeconds(2);
      cs->Skip();
      cs->Skip();
    } else {
      // Two taps a line on the screen itself: the first completes the text, the second moves on.
      for (int i = 0; i < 40 && cs->IsPlaying; ++i) {
        StepUntil([&] { return !cs->IsPlaying || (cs->_currentVision && cs->_currentVision->isTyping); }, 10);
        TapAt({640, 300});
        TapAt({640, 300});
      }
    }
    ASSERT_TRUE(StepUntil([&] { return !cs->IsPlaying; }, 10));
    Step();
    EXPECT_TRUE(Game()->CanMove());
    EXPECT_EQ(CarDb(), 0);
  }
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}
