// The question menu over a bare conversation screen: the staggered buttons, what a choice saves,
// when the menu closes and what its caller hears, and that it can always be left.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "core/UserData.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "narrative/StoryOperations.h"
#include "support/ConversationFixture.h"

using namespace MultiQuestion;
using nlohmann::json;
using testsupport::ConversationTest;

namespace {

// Three questions whose answers are one short line each.
json Set(bool withClose) {
  // One answer object serves the three questions and travels beside the set under its own key,
  // where Load picks it up.
  json answer = {
      {"ID", "A"}, {"Avatars", {"a"}}, {"Dialogues", {{{"Speaker", "a"}, {"Text", "جواب"}, {"IsAudible", false}}}}};
  json qs = json::array();
  for (const char* t : {"اسمت چیه؟", "کار داری؟", "خداحافظ"}) qs.push_back({{"QuestionTitleCode", t}});
  return {{"ID", "Shop"}, {"WithCloseQuestions", withClose}, {"Questions", qs}, {"answer", answer}};
}

// The set's questions carry titles alone, so Data is filled in here, with the answer parsed anew
// for each question.
std::shared_ptr<MultiQuestionData> Load(bool withClose) {
  json j = Set(withClose);
  auto d = MultiQuestionData::FromJson(j, "test");
  for (auto& q : d->Questions) q.Data = Conversation::ConversationData::FromJson(j["answer"], "answer", false);
  return d;
}

}  // namespace

class QuestionTest : public ConversationTest {
 protected:
  // Chooses an entry and plays its answer through.
  void Choose(int index) {
    // A button counts as ready only in its Shown state, and later entries get there later. A
    // failed assertion in this helper returns from the helper, not from the test that called it.
    ASSERT_TRUE(StepUntil([&] { return menu->Buttons[index]->MyAnimator->IsInState("Shown"); }));
    menu->Buttons[index]->OnClick();
    // An entry that starts no conversation goes straight to the final step. For the others a
    // single tap after the line is shown is enough, because the answer has just one line.
    if (sys->IsPlaying) {
      ASSERT_TRUE(WaitShown());
      sys->OnClickOnScreen();
      ASSERT_TRUE(StepUntil([&] { return !sys->IsPlaying; }));
    }
    // One more frame after playing stops, so that the caller looks at the menu after it has had a
    // chance to react.
    Step();
  }
  std::vector<bool> enabled() {
    std::vector<bool> e;
    for (auto* b : menu->Buttons) e.push_back(b->IsEnabled);
    return e;
  }
};

TEST_F(QuestionTest, ButtonsAppearOneAfterAnother) {
  menu->PlayMultiQuestion(Load(true), nullptr);
  // Three questions plus the closing entry. This is an assertion because the lines below index up
  // to 3.
  ASSERT_EQ(menu->Buttons.size(), 4u);
  EXPECT_EQ(menu->Buttons[0]->Index, 0);
  EXPECT_EQ(menu->Buttons[1]->MyText->text, menu->GetText("کار داری؟")) << "labels are shaped";
  EXPECT_EQ(menu->Buttons[3]->MyText->text, "...");
  EXPECT_EQ(frozen, 1);
  // Entry i starts showing at 0.2 * i seconds.
  for (int i = 0; i < 4; ++i) {
    // The samples fall at 0.05, 0.25, 0.45 and 0.65 seconds, each 0.05 after an entry's start at
    // 0, 0.2, 0.4 and 0.6. The inner loop checks the four buttons each time, so one that comes
    // early or hides again fails too.
    StepSeconds(i == 0 ? 0.05f : 0.2f);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(!menu->Buttons[k]->MyAnimator->IsInState("Hidden"), k <= i) << "at step " << i << " button " << k;
  }
}

TEST_F(QuestionTest, AskedQuestionsAreSavedAndTheMenuClosesWhenAllAreAsked) {
  std::vector<bool> results;
  menu->PlayMultiQuestion(Load(false), [&](bool all) { results.push_back(all); });
  Choose(1);
  EXPECT_TRUE(results.empty()) << "the menu is back, not closed";
  // Without a closing entry there are three buttons, and the one at position 1 is now off.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(UserData::GetBool("Shop-1-Used", false)) << "saved under the set id, position and -Used";
  EXPECT_FALSE(menu->Buttons[1]->MyButton->interactable);
  Choose(0);
  Choose(2);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(frozen, 0);

  // After a restart the set opens with everything asked and no way to choose: it closes at once.
  store_.Reopen();
  // Forget the first menu's result, so that the list holds just what the reopened set reports.
  results.clear();
  menu->PlayMultiQuestion(Load(false), [&](bool all) { results.push_back(all); });
  // No frame is stepped in between: the callback has to run inside PlayMultiQuestion itself.
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(frozen, 0);
}

TEST_F(QuestionTest, TheClosingEntryEndsOnceWithWhetherAllWereAsked) {
  struct Case {
    const char* name;
    std::vector<int> askedBefore;
    bool result;
  };
  const Case cases[] = {{"questions left", {0}, false}, {"all asked earlier", {0, 1, 2}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases write the same saved keys, so they are cleared before the case sets its own.
    for (int i = 0; i < 3; ++i) UserData::SetBool("Shop-" + std::to_string(i) + "-Used", false);
    for (int i : c.askedBefore) UserData::SetBool("Shop-" + std::to_string(i) + "-Used", true);
    std::vector<bool> results;
    menu->PlayMultiQuestion(Load(true), [&](bool all) { results.push_back(all); });
    // The closing entry follows the three questions, so its index is 3.
    Choose(3);
    // Another second of frames gives a repeated callback the time to show up in the list.
    StepSeconds(1);
    EXPECT_EQ(results, std::vector<bool>{c.result});
    EXPECT_EQ(frozen, 0);
  }
}

TEST_F(QuestionTest, ARefusedAnswerBringsTheMenuBack) {
  std::vector<bool> results;
  menu->PlayMultiQuestion(Load(true), [&](bool all) { results.push_back(all); });
  ASSERT_TRUE(StepUntil([&] { return menu->Buttons[0]->MyAnimator->IsInState("Shown"); }));
  // Something else is talking: the answer is refused.
  sys->PlayConversation(Conversation::ConversationData::FromJson(Set(true)["answer"], "busy", false), nullptr);
  menu->Buttons[0]->OnClick();
  // A refused answer was not heard, so the question must stay open to be asked again.
  EXPECT_FALSE(UserData::GetBool("Shop-0-Used", false));
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(StepUntil([&] { return menu->Buttons[0]->MyAnimator->IsInState("Shown"); }, 2)) << "shown again";
  EXPECT_TRUE(menu->Buttons[0]->MyButton->interactable) << sys->IsPlaying << menu->Buttons[0]->IsEnabled;
}

TEST_F(QuestionTest, TheOperationOpensASetFile) {
  EXPECT_TRUE(
      GameEvents::StoryOperations::Run({"Questions", "DataBases/Conversations/Questions/Shop_Ask"}, nullptr, "t"));
  ASSERT_TRUE(menu->IsOpen());
  // The id is the set's name and the question's position; the saved key adds -Used to it.
  EXPECT_EQ(menu->_data->Questions[0].id, "Shop_Ask-0");
  ASSERT_TRUE(menu->_data->Questions[0].Data);
  EXPECT_FALSE(menu->_data->Questions[0].Data->Dialogues.empty());
}

// While an answer plays, the leaving buttons and the heading are away: another tap on a question
// neither restarts nor calls the menu back over the answer.
TEST_F(QuestionTest, ATapDuringAnAnswerIsIgnored) {
  menu->PlayMultiQuestion(Load(true), nullptr);
  // Entry 2 starts after entry 0, so waiting for it leaves both buttons on screen before the first
  // tap.
  ASSERT_TRUE(StepUntil([&] { return menu->Buttons[2]->MyAnimator->IsInState("Shown"); }));
  menu->Buttons[0]->OnClick();
  ASSERT_TRUE(sys->IsPlaying);
  EXPECT_FALSE(menu->Title->activeSelf());
  // The handler is called directly, so the refusal has to come from the menu and not from the
  // button being out of reach on the screen.
  menu->Buttons[2]->OnClick();
  Step(3);
  EXPECT_TRUE(sys->IsPlaying) << "the first answer still plays";
  EXPECT_FALSE(menu->Buttons[2]->MyAnimator->IsInState("Shown")) << "the menu stayed away";
  ASSERT_TRUE(WaitShown());
  sys->OnClickOnScreen();
  ASSERT_TRUE(StepUntil([&] { return !sys->IsPlaying; }));
  Step();
  EXPECT_TRUE(UserData::GetBool("Shop-0-Used", false));
  EXPECT_FALSE(UserData::GetBool("Shop-2-Used", false));
  EXPECT_TRUE(menu->Title->activeSelf()) << "the heading is back with the menu";
}
