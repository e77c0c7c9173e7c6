// Conversations played on a bare screen: how lines move between the two boxes, how a line types
// against its voice, and that a conversation always ends once and gives the city back.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/Utf8.h"
#include "narrative/StoryOperations.h"
#include "platform/Preferences.h"
#include "story/Story_ConversatonTest.h"
#include "narrative/ConversationHistory.h"
#include "narrative/ConversationOptions.h"
#include "support/ConversationFixture.h"

using namespace Conversation;
using nlohmann::json;
using testsupport::ConversationTest;

namespace {

json Line(const std::string& speaker, const std::string& side, const std::string& text) {
  json l = {{"Vision", side}, {"Text", text}, {"IsAudible", false}};
  if (!speaker.empty()) l["Speaker"] = speaker;
  return l;
}

json Two(json a, json b) { return {{"ID", "T"}, {"Avatars", {"a", "b"}}, {"Dialogues", {a, b}}}; }

struct SequenceCase {
  const char* name;
  json first, second;
  bool reused;           // the second line replaces the first's text in place
  bool secondOnLeft;     // which box shows the second line
  bool secondHasAvatar;  // the box shows a speaker for the second line
};

}  // namespace

TEST_F(ConversationTest, LinesMoveBetweenBoxesBySpeakerAndSide) {
  const SequenceCase cases[] = {
      {"same speaker, same side", Line("a", "Right", "یک"), Line("a", "Right", "دو"), true, false, true},
      {"same speaker, other side", Line("a", "Right", "یک"), Line("a", "Left", "دو"), false, true, true},
      {"other speaker, same side", Line("a", "Right", "یک"), Line("b", "Right", "دو"), false, false, true},
      {"other speaker, other side", Line("a", "Right", "یک"), Line("b", "Left", "دو"), false, true, true},
      // A narration line keeps the previous speaker (index 0 here), so in the same box it is a reuse.
      {"narration after a speaker", Line("a", "Right", "یک"), Line("", "Right", "دو"), true, false, true},
      {"narration first", Line("", "Left", "یک"), Line("b", "Left", "دو"), false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool ended = false;
    sys->PlayConversation(Data(Two(c.first, c.second)), [&](bool ok) { ended = ok; });
    ASSERT_TRUE(WaitShown());
    ConversationVision* first = sys->_currentVision;
    if (c.first.contains("Speaker"))
      EXPECT_TRUE(first->_currentAvatar);
    else
      EXPECT_FALSE(first->_currentAvatar) << "a narration first line has no speaker";
    sys->OnClickOnScreen();  // dismiss
    ConversationVision* want = c.secondOnLeft ? sys->LeftVision : sys->RightVision;
    if (c.reused) {
      // Replaced at once, without a hide or a show.
      EXPECT_EQ(sys->_currentVision, first);
      EXPECT_TRUE(first->isTyping || first->messageShowEnd);
      EXPECT_TRUE(first->MyGameObject->activeSelf());
    } else {
      Step();
      EXPECT_TRUE(first->BaseAnimator->IsInState("Hide"));
      ASSERT_TRUE(StepUntil([&] { return sys->_currentVision == want && want->messageShowEnd; }));
      EXPECT_FALSE(first != want && first->MyGameObject->activeSelf()) << "the first box hid";
    }
    EXPECT_EQ(want->currentSplitedText, "دو");
    EXPECT_EQ(bool(want->_currentAvatar), c.secondHasAvatar);
    ASSERT_TRUE(WaitShown());
    sys->OnClickOnScreen();
    ASSERT_TRUE(StepUntil([&] { return ended; }));
    EXPECT_EQ(frozen, 0);
    EXPECT_EQ(muted, 0);
  }
}

TEST_F(ConversationTest, ZeroLinesEndsBeforePlayReturns) {
  bool ended = false;
  sys->PlayConversation(Data({{"ID", "Z"}, {"Dialogues", json::array()}}), [&](bool ok) { ended = ok; });
  EXPECT_TRUE(ended);
  EXPECT_FALSE(sys->IsPlaying);
  EXPECT_EQ(frozen, 0);
  EXPECT_EQ(muted, 0);
  // No line list at all ends the same way.
  ended = false;
  sys->PlayConversation(Data({{"ID", "N"}}), [&](bool ok) { ended = ok; });
  EXPECT_TRUE(ended);
}

TEST_F(ConversationTest, RefusedWhilePlayingAndRestartableFromTheEndCallback) {
  auto data = Data(Two(Line("a", "Right", "یک"), Line("b", "Left", "دو")));
  int firstEnds = 0, secondEnds = 0;
  std::vector<bool> refused;
  sys->PlayConversation(data, [&](bool ok) {
    ++firstEnds;
    // The next conversation starts from inside the end: it must find a clean state.
    sys->PlayConversation(data, [&](bool ok2) { secondEnds += ok2; });
  });
  sys->PlayConversation(data, [&](bool ok) { refused.push_back(ok); });
  EXPECT_EQ(refused, std::vector<bool>{false});
  EXPECT_EQ(frozen, 1);
  for (int round = 0; round < 2; ++round) {
    for (int line = 0; line < 2; ++line) {
      ASSERT_TRUE(WaitShown());
      sys->OnClickOnScreen();
    }
    if (round == 0) {
      ASSERT_TRUE(StepUntil([&] { return firstEnds == 1; }));
      EXPECT_TRUE(sys->IsPlaying) << "the second conversation runs";
      EXPECT_EQ(sys->_conversationCounter, 0);
      EXPECT_EQ(sys->_currentAvatars.size(), 2u);
      EXPECT_EQ(frozen, 1);
    }
  }
  ASSERT_TRUE(StepUntil([&] { return secondEnds == 1; }));
  EXPECT_EQ(firstEnds, 1);
  EXPECT_EQ(frozen, 0);
  EXPECT_EQ(muted, 0);
}

TEST_F(ConversationTest, SkipEndsOnceFromAnyMoment) {
  // Skipped: during the opening sound, while the first box shows, while typing, while closing,
  // and twice in a row.
  struct Case {
    const char* name;
    float after;  // seconds after the start
    int skips;
  };
  const Case cases[] = {{"opening sound", 0.5f, 1}, {"box showing", 2.1f, 1}, {"typing", 2.6f, 2}, {"late", 6.0f, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json j = Two(Line("a", "Right", "سلام، خوش اومدی. چی لازم داری؟"), Line("b", "Left", "دو"));
    auto data = Data(j);
    data->IsStartWithCustomSound = true;
    data->StartSound = Clip(2);
    int ends = 0, events = 0;
    auto conn = sys->OnEndConversationEvent.Connect([&] { ++events; });
    sys->PlayConversation(data, [&](bool ok) { ends += ok; });
    auto copies = sys->_currentAvatars;
    StepSeconds(c.after);
    for (int i = 0; i < c.skips; ++i) sys->Skip();
    StepSeconds(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(sys->IsPlaying);
    EXPECT_EQ(frozen, 0);
    EXPECT_EQ(muted, 0);
    EXPECT_FALSE(sys->RightVision->MyGameObject->activeSelf());
    EXPECT_FALSE(sys->RightVision->_currentAvatar) << "no avatar copy outlives its conversation";
    for (auto& a : copies) EXPECT_FALSE(a) << "copies are destroyed with their conversation";
  }
}

TEST_F(ConversationTest, OpeningSoundDelaysTheFirstBox) {
  auto data = Data(Two(Line("a", "Right", "یک"), Line("b", "Left", "دو")));
  data->IsStartWithCustomSound = true;
  data->StartSound = Clip(2.5f);
  sys->PlayConversation(data, nullptr);
  StepSeconds(2.3f);
  EXPECT_EQ(sys->_currentVision, nullptr);
  StepSeconds(0.4f);
  EXPECT_EQ(sys->_currentVision, sys->RightVision);
}

TEST_F(ConversationTest, VoicedLineTypesAlongItsClipAndTwoTapsFinishIt) {
  std::string forty = "سلام دوست من، امروز هوا خیلی خوب است آها";  // 40 letters
  ASSERT_EQ(eng::utf8::Decode(forty).size(), 40u);
  auto data = Data(Two(Line("a", "Right", forty), Line("b", "Left", "دو")));
  data->Dialogues[0].IsAudible = true;
  data->Dialogues[0].AudioClip = Clip(4);
  sys->PlayConversation(data, nullptr);
  auto* v = sys->RightVision;
  ASSERT_TRUE(StepUntil([&] { return v->isTyping; }));
  EXPECT_NEAR(v->_eachLetterTypeTime, 0.1f, 1e-4);
  EXPECT_NEAR(v->typingD, 4.0f, 1e-3);
  EXPECT_TRUE(v->AudioPlayer->isPlaying() || (Step(), v->AudioPlayer->isPlaying()));
  StepSeconds(2);
  EXPECT_NEAR(v->typingF, 0.5f, 0.05f);
  EXPECT_FALSE(v->messageShowEnd);
  sys->OnClickOnScreen();  // completes the text, the voice goes on
  EXPECT_TRUE(v->messageShowEnd);
  Step();
  EXPECT_TRUE(v->AudioPlayer->isPlaying());
  EXPECT_EQ(sys->_conversationCounter, 0);
  sys->OnClickOnScreen();  // stops the voice and moves on
  EXPECT_FALSE(v->AudioPlayer->isPlaying());
  EXPECT_EQ(sys->_conversationCounter, 1);
}

TEST_F(ConversationTest, EmptyAndVoicelessLinesFinishOnTheirOwn) {
  auto data =
      Data({{"ID", "E"}, {"Avatars", {"a"}}, {"Dialogues", {Line("a", "Right", ""), Line("a", "Left", "بی صدا")}}});
  data->Dialogues[0].IsAudible = true;
  data->Dialogues[0].AudioClip = Clip(1);  // a voice over no text: no division by zero
  sys->RightVision->EachLetterTypeTime = 0;
  sys->LeftVision->EachLetterTypeTime = 0;
  sys->PlayConversation(data, nullptr);
  ASSERT_TRUE(WaitShown());
  EXPECT_EQ(sys->_currentVision->typingD, 0);
  sys->OnClickOnScreen();
  ASSERT_TRUE(StepUntil([&] { return sys->_currentVision == sys->LeftVision; }));
  ASSERT_TRUE(StepUntil([&] { return sys->LeftVision->isTyping || sys->LeftVision->messageShowEnd; }));
  EXPECT_TRUE(sys->LeftVision->messageShowEnd) << "complete on the first frame of typing";
  EXPECT_FALSE(sys->LeftVision->isAudible);
}

TEST_F(ConversationTest, GetLinesBreaksAtBlanksAndHardBreaksLongWords) {
  struct Case {
    const char* text;
    int length;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aaa bbb ccc", 5, {"aaa", "bbb", "ccc"}},
      {"short", 10, {"short"}},
      {"", 5, {""}},
      // No blank in reach: cut after lineLength characters, never before the line's start.
      {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
      {"یک کلمهٔ‌بسیاربسیاربلند", 6, {"یک", "کلمهٔ‌بسی", "اربسیا", "ربلند"}},
      // The counter restarts at the break, so the carried word lengthens the next line; a blank
      // right after a hard break is dropped like any blank at a break.
      {"ab cdefg hi", 4, {"ab", "cdefg", "hi"}},
      {"ab cde fghij", 4, {"ab", "cde", "fghij"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConversationVision::GetLines(c.text, c.length), c.lines);
  }
  EXPECT_EQ(ConversationVision::GetLiensAsString({"a", "b"}), "a\nb");
}

TEST_F(ConversationTest, FontAndLineLengthFollowScreenShapeAndLanguage) {
  auto saved = ConversationVision::ScreenAspect;
  struct Case {
    float aspect;
    bool alignRight;
    int lines;  // how many lines the text breaks into
    LanguageHandler::Language lang;
    int font;
    float spacing;
  };
  const Case cases[] = {
      {16 / 9.f, true, 1, LanguageHandler::Language::Persian, 26, 1.2f},
      {4 / 3.f, true, 1, LanguageHandler::Language::Persian, 21, 1.2f},
      {16 / 9.f, false, 5, LanguageHandler::Language::English, 23, 0.9f},
      {16 / 9.f, false, 4, LanguageHandler::Language::French, 21, 0.7f},
      {16 / 9.f, false, 3, LanguageHandler::Language::German, 23, 0.9f},
      {4 / 3.f, false, 4, LanguageHandler::Language::Spanish, 18, 0.9f},
  };
  auto* langObj = eng::GameObject::Create("Lang");
  auto* lang = langObj->AddComponent<LanguageHandler>();
  auto* v = sys->RightVision;
  for (const auto& c : cases) {
    ConversationVision::ScreenAspect = [&] { return c.aspect; };
    lang->CurrentLanguage = c.lang;
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += std::string(i ? " " : "") + "abcdefgh";
    v->Active(nullptr, nullptr, {text, c.alignRight, c.alignRight}, "", eng::Color::White(), 10, 9, 8, 9);
    EXPECT_EQ(v->MyText->fontSize, c.font) << c.aspect << " lines " << c.lines;
    EXPECT_FLOAT_EQ(v->MyText->lineSpacing, c.spacing);
    EXPECT_EQ(v->LineLength, 9) << "without a speaker: the without-avatar length of the screen shape";
    v->Deactive();
  }
  ConversationVision::ScreenAspect = saved;
}

TEST_F(ConversationTest, AvatarFacesMouthAndBlinkMoveDuringAVoicedLine) {
  std::vector<testsupport::RecordingRig*> rigs;
  std::vector<std::unique_ptr<testsupport::RecordingRig>> owned;
  ConversationAvatar::SetMaker([&](const std::string& id, eng::GameObject* parent) {
    auto* g = eng::GameObject::Create("Rig_" + id, parent);
    auto* a = g->AddComponent<ConversationAvatar>();
    owned.push_back(std::make_unique<testsupport::RecordingRig>());
    rigs.push_back(owned.back().get());
    a->AvatarSkeletonGraphic = rigs.back();
    g->SetActive(false);
    return a;
  });
  json a = Line("a", "Right", "خیلی خوشحالم");
  a["FaceModeAnim"] = " Happy ";
  json b = Line("a", "Right", "ولی یه کم نگرانم");
  b["FaceModeAnim"] = "no-such-face";
  auto data = Data(Two(a, b));
  data->Dialogues[0].IsAudible = true;
  data->Dialogues[0].AudioClip = Clip(1);
  sys->PlayConversation(data, nullptr);
  ASSERT_EQ(rigs.size(), 2u);
  auto& calls = rigs[0]->calls;
  ASSERT_TRUE(WaitShown());
  StepSeconds(1.2f);  // the voice ends
  sys->OnClickOnScreen();
  ASSERT_TRUE(WaitShown());
  auto has = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); };
  EXPECT_TRUE(has("face:happy")) << "names match trimmed and case-blind, played as stored";
  EXPECT_TRUE(has("blink:blink"));
  auto talk = std::find(calls.begin(), calls.end(), "mouth:talk");
  ASSERT_NE(talk, calls.end());
  EXPECT_NE(std::find(talk, calls.end(), "mouth:idle"), calls.end()) << "the mouth stops with the voice";
  EXPECT_EQ(calls.back() == "face:normal" || has("face:normal"), true) << "an unknown face plays the normal one";
  EXPECT_TRUE(rigs[1]->calls.empty()) << "a speaker who never speaks is never shown";
}

TEST_F(ConversationTest, HistoryListsLinesAndItsTapsNeverAdvance) {
  auto data = Data(Two(Line("a", "Right", "یک"), Line("b", "Left", "دو")));
  data->Dialogues[0].IsAudible = true;
  data->Dialogues[0].AudioClip = Clip(0.2f);
  sys->PlayConversation(data, nullptr);
  ASSERT_TRUE(WaitShown());
  sys->OnClickOnScreen();
  ASSERT_TRUE(WaitShown());
  ASSERT_EQ(sys->History->Entries.size(), 2u);
  EXPECT_EQ(sys->History->Entries[0].Text, "یک");
  EXPECT_EQ(sys->History->Entries[0].Speaker, "a");
  // The history button, the replay of a row and the page's close: none of them moves the line on.
  eng::Rect r;
  ASSERT_TRUE(sys->_historyButton->GetComponent<eng::RectTransform>()->ScreenRect(r));
  TapAt({r.x + r.w / 2, r.y + r.h / 2});
  EXPECT_TRUE(sys->History->IsOpen());
  Step();
  auto* row = sys->History->Content->Find("Row0");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->GetComponent<eng::RectTransform>()->ScreenRect(r));
  TapAt({r.x + r.w / 2, r.y + r.h / 2});
  EXPECT_TRUE(sys->History->Player->isPlaying()) << "a row replays its voice";
  sys->History->Close();
  EXPECT_EQ(sys->_conversationCounter, 1);
  EXPECT_TRUE(sys->LeftVision->messageShowEnd);
  // A tap on the screen itself still advances.
  TapAt({640, 300});
  EXPECT_EQ(sys->_conversationCounter, 2);

  // A long history scrolls, and opens on its newest lines.
  for (int i = 0; i < 12; ++i) sys->History->Add({"a", "خط " + std::to_string(i), nullptr});
  sys->History->Open();
  Step();
  EXPECT_GT(sys->History->Scroll->Range(), 0);
  EXPECT_FLOAT_EQ(sys->History->Scroll->Offset(), sys->History->Scroll->Range());
}

TEST_F(ConversationTest, AutoAdvanceAndTypingSpeedFromTheOptions) {
  ConversationOptions::SetAutoAdvance(true);
  ConversationOptions::SetTypingSpeed(TypingSpeed::Instant);
  bool ended = false;
  auto data = Data(Two(Line("a", "Right", "سلام، چطوری؟"), Line("b", "Left", "خوبم، ممنون")));
  data->Dialogues[1].IsAudible = true;
  data->Dialogues[1].AudioClip = Clip(2);
  sys->PlayConversation(data, [&](bool ok) { ended = ok; });
  ASSERT_TRUE(WaitShown());
  EXPECT_TRUE(sys->RightVision->typingD == 0) << "instant typing";
  sys->History->Open();
  StepSeconds(2);
  EXPECT_EQ(sys->_conversationCounter, 0) << "no moving on while the player reads the history";
  sys->History->Close();
  ASSERT_TRUE(StepUntil([&] { return sys->_conversationCounter == 1 && sys->LeftVision->messageShowEnd; }, 4));
  StepSeconds(1.5f);
  EXPECT_EQ(sys->_conversationCounter, 1) << "waits for the voice to end";
  EXPECT_TRUE(StepUntil([&] { return ended; }, 4)) << "ends without a tap";

  // A stored value out of range reads as the nearest speed.
  platform::PlayerPrefs::SetInt("Conversation_TypingSpeed", 9);
  EXPECT_EQ(ConversationOptions::GetTypingSpeed(), TypingSpeed::Instant);
  platform::PlayerPrefs::SetInt("Conversation_TypingSpeed", -3);
  EXPECT_EQ(ConversationOptions::GetTypingSpeed(), TypingSpeed::Slow);
}

TEST_F(ConversationTest, SeenConversationOffersSkipAndTheOperationPlaysAFile) {
  bool ok =
      GameEvents::StoryOperations::Run({"Conversation", "DataBases/Conversations/Shop_Greeting"}, nullptr, "test");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(sys->IsPlaying);
  ASSERT_TRUE(sys->_currentData);
  EXPECT_EQ(sys->_currentData->ID, "Shop_Greeting");
  EXPECT_FALSE(sys->_skipButton->activeSelf()) << "not seen yet";
  sys->Skip();
  StepSeconds(1);
  EXPECT_TRUE(ConversationSystem::IsSeen("Shop_Greeting"));
  GameEvents::StoryOperations::Run({"Conversation", "DataBases/Conversations/Shop_Greeting"}, nullptr, "test");
  EXPECT_TRUE(sys->_skipButton->activeSelf());
  sys->Skip();
  StepSeconds(1);
  // A missing file is one error and no conversation.
  errors.clear();
  GameEvents::StoryOperations::Run({"Conversation", "DataBases/Conversations/Nope"}, nullptr, "test");
  EXPECT_FALSE(sys->IsPlaying);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ConversationTest, TheDevelopmentComponentPlaysHalfASecondIn) {
  auto* test = eng::GameObject::Create("Dev")->AddComponent<Story_ConversatonTest>();
  test->testConversation = "DataBases/Conversations/Shop_Greeting";
  StepSeconds(0.4f);
  EXPECT_FALSE(sys->IsPlaying);
  StepSeconds(0.2f);
  EXPECT_TRUE(sys->IsPlaying);
  EXPECT_EQ(frozen, 1);
}
