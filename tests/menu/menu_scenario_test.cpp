// The main menu played through pointer events on the real Core and Menu scenes, headless.
#include <gtest/gtest.h>
#include <optional>

#include "core/MainManager.h"
#include "core/MainMusic.h"
#include "menu/Menu.h"
#include "core/MenuTexts.h"
#include "core/MessageBox.h"
#include "core/Scenes.h"
#include "core/UserData.h"
#include "economy/CoinSystem.h"
#include "engine/Animator.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Automation.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "narrative/Episodes.h"
#include "platform/Preferences.h"
#include "support/GameFixture.h"

namespace {

// Stands in for the story street, which this build may not have yet: reports itself and clears the page.
class StoryMarker : public SceneController {
 public:
  // Set in the constructor so that the id is in place before the engine calls anything on the
  // component; tests wait for Scenes::CurrentScene() to report it.
  StoryMarker() { MyScene = SceneEnum::Story_City; }
};

// Drives the menu as a player would. A test writes its saves, calls BootMenu to run from Core to
// the menu, then taps objects by path and reads back texts, mixer levels and saves. Saves have to
// be written before the boot where the menu acts on them as it starts, as it does when it marks an
// episode done.
class MenuScenario : public testsupport::GameTest {
 protected:
  // Whether the street exists must be settled before Boot, as the menu's answers to a tap depend
  // on it. A failed ASSERT in here leaves only this helper, and the calling test runs on.
  void BootMenu(bool withStory = false) {
    // Without a story, a build that lacks the street: the registry is made again without it.
    options_.withStoryCity = false;
    // Registering without the street would not take away a Story_City that is already there, so
    // the registry is emptied first.
    eng::SceneManager::ClearRegistry();
    saffron::RegisterScenes(options_);
    if (withStory)
      eng::SceneManager::Register("Story_City",
                                  [](eng::Scene&) { eng::GameObject::Create("Story")->AddComponent<StoryMarker>(); });
    Boot("Core");
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }));
    StepSeconds(1.5f);  // the fade page clears
  }
  // A whole new run on the same saves.
  void RestartMenu(bool withStory = false) {
    Restart();
    // With the levels back at their defaults, a -80 seen after a restart must come from the saved
    // switches and cannot be left over in memory.
    eng::AudioMixer::Reset();
    BootMenu(withStory);
  }

  // Episodes count from 0 here, so Save(1, 2) is the second episode at checkpoint 2.
  void Save(int episode, int checkpoint) {
    UserData::SetInt("Saffron_Story_CurrentEpisode", episode);
    UserData::SetInt("Saffron_Story_CurrentCheckPoint", checkpoint);
  }
  // A missing key reads as -1, which keeps "never written" apart from a real episode or checkpoint
  // 0.
  std::pair<int, int> Saved() {
    return {UserData::GetInt("Saffron_Story_CurrentEpisode", -1),
            UserData::GetInt("Saffron_Story_CurrentCheckPoint", -1)};
  }
  bool Shown(const std::string& path) { return Find(path) != nullptr; }
  std::string TextAt(const std::string& path) {
    eng::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // 99 stays in place if the group is unknown and nothing is written, and it matches neither of
  // the levels the tests expect, 0 and -80.
  float Mixer(const std::string& group) {
    float db = 99;
    eng::AudioMixer::GetFloat(group, &db);
    return db;
  }
  std::string Name(int episode) { return Episodes::Instance()->GameEpisodes[episode].FarsiName; }
  // Replaces the first star with the name. The text must contain one: without it find gives npos
  // and replace throws.
  static std::string Fill(std::string text, const std::string& name) {
    text.replace(text.find('*'), 1, name);
    return text;
  }
  // The second room needs its second to slide in before Play can be tapped.
  void OpenEpisodeList() {
    Tap("MenuCanvas/Rooms/FirstRoom/Enter");
    StepSeconds(1);
    Tap("MenuCanvas/Rooms/SecondRoom/Play");
  }
};

constexpr const char* kList = "MenuCanvas/SelectEpisode";
// A prefix and not a whole path: the row number is added to it, from Episode0 to Episode2.
constexpr const char* kRows = "MenuCanvas/SelectEpisode/Card/Episode";
constexpr const char* kBox = "Core/MessageBox/Dialog";

TEST_F(MenuScenario, ATapOnTheFirstRoomSlidesToTheSecond) {
  BootMenu();
  Menu* menu = Menu::Instance();
  CoinSystem* wallet = CoinSystem::Instance();
  ASSERT_TRUE(wallet);
  EXPECT_FALSE(wallet->IsVisible()) << "the first room hides the counter";
  EXPECT_FALSE(menu->IsSecondRoom());
  EXPECT_FALSE(menu->baseAnimator->GetBool("Go"));
  EXPECT_FALSE(Shown(kList));
  EXPECT_FALSE(Shown(kBox)) << "the message box hides itself at start";
  eng::AudioSource* music = MainMusic::Instance()->MyAudioSource;
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, MainMusic::Instance()->MaxVolume) << "the menu's music has faded in";

  Tap("MenuCanvas/Rooms/FirstRoom/Enter");
  EXPECT_TRUE(menu->IsSecondRoom());
  EXPECT_TRUE(wallet->IsVisible());
  EXPECT_TRUE(menu->baseAnimator->GetBool("Go"));
  StepSeconds(1);
  EXPECT_FLOAT_EQ(Find("MenuCanvas/Rooms/SecondRoom")->transform.localPosition.x, 0);
  EXPECT_TRUE(Shown("MenuCanvas/Rooms/SecondRoom/Play"));
  for (const char* hidden : {"Promotion", "PromotedGames"})
    EXPECT_FALSE(Shown(std::string("MenuCanvas/Rooms/SecondRoom/") + hidden))
        << hidden << " has no service behind it yet";
  EXPECT_TRUE(Shown("MenuCanvas/Rooms/SecondRoom/Store"));
  EXPECT_TRUE(Shown("MenuCanvas/Rooms/SecondRoom/Phone"));

  Tap("MenuCanvas/Rooms/SecondRoom/Back");
  EXPECT_FALSE(menu->IsSecondRoom());
  EXPECT_FALSE(wallet->IsVisible());
}

TEST_F(MenuScenario, EpisodeListShowsLocksTicksAndTheRightStartText) {
  // "done" is what is stored before the boot, while "locked" and "ticked" are what the list must
  // show afterwards. A row is open if it is the first or the episode before it is done. For the
  // save {1, 0} no flag is stored, but the menu's start marks episode 1 done: row 0 gets its tick,
  // row 1 opens and row 2 stays locked.
  struct Case {
    const char* who;
    std::pair<int, int> saved;
    bool done[3];
    bool locked[3], ticked[3];
    int nameOf;  // whose name the caption carries; -1: free play
    bool isNew;
  };
  const Case cases[] = {
      {"new player", {0, 0}, {false, false, false}, {false, true, true}, {false, false, false}, 0, true},
      {"mid-episode", {0, 2}, {false, false, false}, {false, true, true}, {false, false, false}, 0, false},
      // Reaching episode 2's start marks episode 1 done as the menu starts.
      {"finished episode 1", {1, 0}, {false, false, false}, {false, false, true}, {true, false, false}, 1, true},
      {"finished the story", {2, 3}, {true, true, true}, {false, false, false}, {true, true, true}, -1, false},
      // A save from a longer story reads as this one's end, never past the lists.
      {"tampered save", {99, -5}, {false, false, false}, {false, false, true}, {true, false, false}, -1, false},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // Saves outlive a restart, so without this the flags and progress of the case before would
    // leak into this one.
    platform::PlayerPrefs::DeleteAll();
    Save(c.saved.first, c.saved.second);
    // The stored keys count from 1 and the rows from 0: row 0 belongs to Episodes-Episode1IsDone.
    for (int i = 0; i < 3; ++i) UserData::SetBool("Episodes-Episode" + std::to_string(i + 1) + "IsDone", c.done[i]);
    if (first)
      BootMenu();
    else
      RestartMenu();
    first = false;
    OpenEpisodeList();
    ASSERT_TRUE(Shown(kList));
    for (int i = 0; i < 3; ++i) {
      std::string row = kRows + std::to_string(i);
      EXPECT_EQ(Shown(row + "/Lock"), c.locked[i]) << "episode " << i;
      EXPECT_EQ(Shown(row + "/Tick"), c.ticked[i]) << "episode " << i;
      EXPECT_EQ(TextAt(row + "/Name"), Name(i));
    }
    auto* list = Menu::Instance()->_selectEpisode;
    std::string caption = TextAt(std::string(kList) + "/Card/Start/Caption");
    // A caption is "new" at checkpoint 0 and "continue" beyond it, so {1, 0} and {0, 2} give
    // different sentences around the name. Free play has no name to fill in.
    if (c.nameOf < 0)
      EXPECT_EQ(caption, list->freePlayText);
    else
      EXPECT_EQ(caption, Fill(c.isNew ? list->newEpisodeText : list->contuneEpisodeText, Name(c.nameOf)));
    EXPECT_EQ(list->state.IsNew, c.isNew);
  }
}

TEST_F(MenuScenario, RestartQuestionNoChangesNothingYesStartsAtCheckpointZero) {
  // Progress inside the second episode gives the restart something to erase, and the done flag
  // opens that row while the third stays locked. The three kinds of answer can then be had from
  // one save.
  Save(1, 2);
  UserData::SetBool("Episodes-Episode1IsDone", true);
  BootMenu(/*withStory=*/true);
  OpenEpisodeList();

  Tap(std::string(kRows) + "2");  // locked: a notice, nothing asked
  ASSERT_TRUE(Shown(kBox));
  EXPECT_TRUE(Shown(std::string(kBox) + "/Card/Ok"));
  EXPECT_FALSE(Shown(std::string(kBox) + "/Card/Yes"));
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/UpLine"), menutexts::kLockedLine1);
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/DownLine"), menutexts::kLockedLine2);
  Tap(std::string(kBox) + "/Card/Ok");
  EXPECT_FALSE(Shown(kBox));

  Tap(std::string(kRows) + "1");
  ASSERT_TRUE(Shown(std::string(kBox) + "/Card/Yes"));
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/UpLine"), Fill(menutexts::kRestartLine1, Name(1)));
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/DownLine"), menutexts::kRestartLine2);
  Tap(std::string(kBox) + "/Card/No");
  // Long enough for a start set off by mistake to have left the menu, so the checks below would
  // notice it.
  StepSeconds(2);
  EXPECT_FALSE(Shown(kBox));
  EXPECT_EQ(Saved(), (std::pair<int, int>{1, 2}));
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
  EXPECT_TRUE(Shown(kList));

  Tap(std::string(kRows) + "1");
  Tap(std::string(kBox) + "/Card/Yes");
  // Read before the wait for the scene change: checkpoint 0 has to be saved by the answer itself,
  // not by the street once it has loaded.
  EXPECT_EQ(Saved(), (std::pair<int, int>{1, 0}));
  StepSeconds(3);
  EXPECT_TRUE(eng::SceneManager::GetSceneByName("Story_City"));
  EXPECT_FALSE(Menu::Instance());
}

TEST_F(MenuScenario, StartingAStoryThisBuildLacksShowsANoticeAndStays) {
  Save(0, 3);
  BootMenu();  // no Story_City
  OpenEpisodeList();
  Tap(std::string(kList) + "/Card/Start");
  ASSERT_TRUE(Shown(kBox));
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/UpLine"), Menu::Instance()->_selectEpisode->notReadyLine1);
  Tap(std::string(kRows) + "0");  // under the box: the cover takes the tap
  Tap(std::string(kBox) + "/Card/Ok");
  Tap(std::string(kRows) + "0");  // restart: "not built" is said before anything is asked
  ASSERT_TRUE(Shown(kBox));
  EXPECT_FALSE(Shown(std::string(kBox) + "/Card/Yes"));
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/UpLine"), Menu::Instance()->_selectEpisode->notReadyLine1);
  Tap(std::string(kBox) + "/Card/Ok");
  StepSeconds(2);
  EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
  EXPECT_TRUE(Menu::Instance());
  EXPECT_EQ(Saved(), (std::pair<int, int>{0, 3}));
  // The notice must come in place of a load, not after a failed one, so no collected error may
  // name the street.
  for (const std::string& e : errors_) EXPECT_EQ(e.find("Story_City"), std::string::npos) << e;
}

// A fresh profile has nothing to lose: its tap on the first episode asks nothing. Without the
// story scene the player hears "not built" and nothing else; with it the story starts.
TEST_F(MenuScenario, AFreshProfileTappingTheFirstEpisodeIsNotAskedAboutErasing) {
  // The pass without the story goes first and must leave the saves untouched, because the second
  // pass restarts on them and still expects a fresh profile.
  for (bool withStory : {false, true}) {
    SCOPED_TRACE(withStory ? "story built" : "story not built");
    if (withStory)
      RestartMenu(true);
    else
      BootMenu(false);
    OpenEpisodeList();
    Tap(std::string(kRows) + "0");
    if (!withStory) {
      ASSERT_TRUE(Shown(kBox));
      EXPECT_TRUE(Shown(std::string(kBox) + "/Card/Ok"));
      EXPECT_FALSE(Shown(std::string(kBox) + "/Card/Yes"));
      EXPECT_EQ(TextAt(std::string(kBox) + "/Card/UpLine"), Menu::Instance()->_selectEpisode->notReadyLine1);
      Tap(std::string(kBox) + "/Card/Ok");
      EXPECT_EQ(Scenes::CurrentScene(), SceneEnum::Menu);
    } else {
      EXPECT_FALSE(Shown(kBox)) << "nothing to erase, nothing to ask";
      // Since a missing key would read as -1, two zeros show that both values are really stored.
      EXPECT_EQ(Saved(), (std::pair<int, int>{0, 0}));
      StepSeconds(3);
      EXPECT_TRUE(eng::SceneManager::GetSceneByName("Story_City"));
    }
  }
}

TEST_F(MenuScenario, SoundSwitchesSetTheMixerAndSurviveARestart) {
  BootMenu();
  EXPECT_EQ(Mixer("Music"), 0);
  EXPECT_EQ(Mixer("Dialogue"), 0);
  Tap("MenuCanvas/Rooms/FirstRoom/Enter");
  StepSeconds(1);
  Tap("MenuCanvas/Rooms/SecondRoom/Options");
  const std::string card = "MenuCanvas/Options/Card/";
  auto* music = Find(card + "Music")->GetComponent<eng::Toggle>();
  auto* dialogue = Find(card + "Dialogue")->GetComponent<eng::Toggle>();
  EXPECT_TRUE(music->isOn());
  EXPECT_TRUE(dialogue->isOn());
  // rfind with position 0 matches only at the very start, so this checks for the prefix and
  // ignores the version after it.
  EXPECT_EQ(TextAt(card + "Version").rfind("Version: ", 0), 0u);

  Tap(card + "Music");
  EXPECT_FALSE(music->isOn());
  // Off is -80 decibels on the switch's own group and on is 0; the other group has to stay as it
  // was.
  EXPECT_EQ(Mixer("Music"), -80);
  EXPECT_EQ(Mixer("Dialogue"), 0);
  Tap(card + "Dialogue");
  EXPECT_EQ(Mixer("Dialogue"), -80);

  RestartMenu();
  EXPECT_EQ(Mixer("Music"), -80);
  EXPECT_EQ(Mixer("Dialogue"), -80);
  Tap("MenuCanvas/Rooms/FirstRoom/Enter");
  StepSeconds(1);
  Tap("MenuCanvas/Rooms/SecondRoom/Options");
  // The restart built new scenes, so the toggles found earlier belong to the run that has ended
  // and must be looked up again.
  music = Find(card + "Music")->GetComponent<eng::Toggle>();
  EXPECT_FALSE(music->isOn());
  EXPECT_FALSE(Find(card + "Dialogue")->GetComponent<eng::Toggle>()->isOn());
  Tap(card + "Music");
  EXPECT_EQ(Mixer("Music"), 0);
  EXPECT_EQ(Mixer("Dialogue"), -80);
}

TEST_F(MenuScenario, MessageBoxLaysOutOneOrTwoLinesAndRunsItsCallbackOnce) {
  BootMenu();
  MessageBox* box = MessageBox::Instance();
  ASSERT_TRUE(box);
  int ended = 0;
  eng::AudioSource* click = MainMusic::Instance()->ClickAudioSource;
  // If the click were already playing, the check after ShowMessage would prove nothing.
  ASSERT_FALSE(click->isPlaying());
  box->ShowMessage("centre", "", [&] { ++ended; });
  EXPECT_TRUE(click->isPlaying()) << "the message box clicks as it opens";
  Step();
  // An empty second line moves the text to the centre line, while two lines use UpLine and
  // DownLine. The unused ones must be empty, or words from an earlier message would show through.
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/CenterLine"), "centre");
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/UpLine"), "");
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/DownLine"), "");
  EXPECT_TRUE(Shown(std::string(kBox) + "/Card/Ok"));
  EXPECT_FALSE(Shown(std::string(kBox) + "/Card/Yes"));
  EXPECT_FALSE(Shown(std::string(kBox) + "/Card/No"));
  Tap(std::string(kBox) + "/Card/Ok");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Shown(kBox));

  // The optional starts empty, so a callback that never ran cannot pass for the answer "no".
  std::optional<bool> answer;
  box->AskMeessage("up", "down", [&](bool yes) { answer = yes; });
  Step();
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/UpLine"), "up");
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/CenterLine"), "");
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/DownLine"), "down");
  EXPECT_FALSE(Shown(std::string(kBox) + "/Card/Ok"));
  Tap(std::string(kBox) + "/Card/No");
  EXPECT_EQ(answer, false);
  // Answering the question must not run the earlier notice's callback again.
  EXPECT_EQ(ended, 1);

#ifdef SAFFRON_DEV
  // Press and release each get a frame of their own, so that the key is seen going down. The
  // two-line test message it brings up exists in development builds only.
  eng::Input::InjectKey("space", true);
  Step();
  eng::Input::InjectKey("space", false);
  Step();
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/UpLine"), menutexts::kTestLine1);
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/DownLine"), menutexts::kTestLine2);
#endif
}

// A message replaced before it is answered still answers whoever waits on it (a story job, say):
// a notice as if OK was pressed, a question with "no", before the new one shows.
TEST_F(MenuScenario, AReplacedMessageStillRunsItsCallback) {
  BootMenu();
  MessageBox* box = MessageBox::Instance();
  ASSERT_TRUE(box);
  int noticeEnded = 0, lastEnded = 0;
  std::vector<bool> answers;
  box->ShowMessage("first", "", [&] { ++noticeEnded; });
  box->AskMeessage("second", "", [&](bool yes) { answers.push_back(yes); });
  // No Step lies between the two calls: the old message is answered inside the call that replaces
  // it, so its callback runs at once and on the caller's stack.
  EXPECT_EQ(noticeEnded, 1) << "the replaced notice ends";
  box->ShowMessage("third", "", [&] { ++lastEnded; });
  EXPECT_EQ(answers, std::vector<bool>{false}) << "the replaced question says no";
  Step();
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/CenterLine"), "third");
  EXPECT_EQ(lastEnded, 0);
  Tap(std::string(kBox) + "/Card/Ok");
  EXPECT_EQ(lastEnded, 1);
  // The OK belongs to the third message alone; callbacks already run by a replacement are not run
  // a second time.
  EXPECT_EQ(noticeEnded, 1);
  EXPECT_EQ(answers.size(), 1u);

  // A replaced message whose callback shows a follow-up: the follow-up is replaced in its turn.
  int followUpEnded = 0;
  box->ShowMessage("job", "", [&] { box->ShowMessage("follow-up", "", [&] { ++followUpEnded; }); });
  // Showing "newest" ends "job", whose callback puts "follow-up" in the box. That one must be
  // ended too before "newest" takes the place, or its waiter would be lost. The null callback is
  // allowed and simply means nobody waits.
  box->ShowMessage("newest", "", nullptr);
  EXPECT_EQ(followUpEnded, 1);
  Step();
  EXPECT_EQ(TextAt(std::string(kBox) + "/Card/CenterLine"), "newest");
}

TEST_F(MenuScenario, AfterAnEpisodeEndsTheMenuOpensOnTheEpisodeList) {
  BootMenu(/*withStory=*/true);
  Save(0, 4);
  // Opens the list directly, without the walk through the rooms, so no slide has to be waited for.
  Menu::Instance()->_selectEpisode->Active();
  Tap(std::string(kList) + "/Card/Start");  // continue into the street
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Story_City; }));
  ASSERT_FALSE(Menu::Instance());
  StepSeconds(1.5f);
  EXPECT_FALSE(MainMusic::Instance()->MyAudioSource->isPlaying()) << "the menu's music fades out in the street";

  MainManager::Instance()->GoToMenu_SelectEpisode();
  StepSeconds(3);
  ASSERT_TRUE(Menu::Instance());
  EXPECT_TRUE(Menu::Instance()->IsSecondRoom());
  EXPECT_TRUE(CoinSystem::Instance()->IsVisible());
  EXPECT_TRUE(Shown(kList));
  // A flag left set would open the list again on the next ordinary return to the menu.
  EXPECT_FALSE(MainManager::Instance()->GoToEpisodes) << "the flag is used once";
}

TEST_F(MenuScenario, CreditsRollWrapAndPauseWhileDragged) {
  BootMenu();
  Menu* menu = Menu::Instance();
  menu->ShowCredits();
  CreditsWindow* c = menu->_credits;
  // A reference into the live transform: each read below sees the current position, and the
  // assignment near the end moves the roll itself.
  float& y = c->contentTransform->transform.localPosition.y;
  EXPECT_FLOAT_EQ(y, c->startY);
  StepSeconds(1);
  // The roll runs towards smaller y, about one "speed" in a second; the tenth of tolerance covers
  // the frame on which it starts or stops.
  EXPECT_NEAR(y, c->startY - c->speed, c->speed * 0.1f);

  eng::Input::InjectPointer(eng::PointerPhase::Down, 640, 360);
  Step();
  // The press alone is not what the test relies on; the 60 pixel move makes it a drag.
  eng::Input::InjectPointer(eng::PointerPhase::Move, 640, 300);
  Step();
  EXPECT_TRUE(c->isDragging);
  // Taken after the move, since the drag may itself shift the text; from here on only the roll
  // could change it.
  float held = y;
  StepSeconds(1);
  EXPECT_FLOAT_EQ(y, held) << "a finger on the credits holds them";
  eng::Input::InjectPointer(eng::PointerPhase::Up, 640, 300);
  Step(2);
  EXPECT_FALSE(c->isDragging);

  // One unit short of the end, as y falls while rolling, so half a second carries it across.
  // Without the wrap y would end at or below endY.
  y = c->endY + 1;
  StepSeconds(0.5f);
  EXPECT_GT(y, c->endY) << "past the end the roll starts again from the bottom";
  EXPECT_LE(y, c->startY);
}

}  // namespace

// Until the story street exists, the shift is one tap from the menu, and "back to the story"
// from a shift returns to the menu rather than leaving the player on the game-over panel.
TEST_F(MenuScenario, TheRestaurantOpensFromTheMenuAndTheStoryWayLeadsBack) {
  BootMenu();
  Tap("MenuCanvas/Rooms/FirstRoom/Enter");
  StepSeconds(1);
  Tap("MenuCanvas/Rooms/SecondRoom/Restaurant");
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Market; }, 5));
  // With no street registered, the way to the story has to fall back to the menu without an
  // attempt to load the missing scene.
  MainManager::Instance()->PlayStory();
  ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
  for (const std::string& e : errors_) EXPECT_EQ(e.find("Story_City"), std::string::npos) << e;
}

// The restaurant's start screen leads back to where the player came from: its back control and
// Esc both return to the menu's second room, where the restaurant button is.
TEST_F(MenuScenario, TheRestaurantStartScreenLeadsBackToTheMenu) {
  // Written before the boot, because the test needs the restaurant to open on its start panel and
  // not in the tutorial.
  platform::PlayerPrefs::SetInt("IsTutorialPlayed", 1);
  BootMenu();
  Tap("MenuCanvas/Rooms/FirstRoom/Enter");
  StepSeconds(1);
  // Each way back ends in the second room, which is where the next pass begins, so the walk from
  // the first room is done only once, above.
  for (bool useKey : {false, true}) {
    SCOPED_TRACE(useKey ? "Esc" : "back control");
    Tap("MenuCanvas/Rooms/SecondRoom/Restaurant");
    ASSERT_TRUE(StepUntil(
        [this] {
          // The panel can exist while the black page still covers it, and a tap made then could
          // land on the page, so both conditions must hold.
          return Scenes::CurrentScene() == SceneEnum::Market && Find("Canvas/PanelStart") &&
                 !Find("Core/BlackPage/Black");
        },
        10));
    if (useKey) {
      eng::Input::InjectKey("escape", true);
      Step();
      eng::Input::InjectKey("escape", false);
      Step();
    } else {
      ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/Back"));
    }
    ASSERT_TRUE(StepUntil([] { return Menu::Instance() && Scenes::CurrentScene() == SceneEnum::Menu; }, 5));
    StepSeconds(1.5f);
    EXPECT_TRUE(Menu::Instance()->IsSecondRoom());
    EXPECT_TRUE(Shown("MenuCanvas/Rooms/SecondRoom/Restaurant"));
  }
}

// A shift the story sent the player to leads back to the street.
TEST_F(MenuScenario, TheRestaurantStartScreenLeadsBackToTheStreetWhenTheStorySentThePlayer) {
  platform::PlayerPrefs::SetInt("IsTutorialPlayed", 1);
  BootMenu(/*withStory=*/true);
  // This call, made before the shift is started, is what marks it as the story's. The same Back
  // control leads to the menu when the shift was opened from the restaurant button.
  MainManager::Instance()->SetEventForEndMarketGame();
  MainManager::Instance()->PlayMarketGame();
  ASSERT_TRUE(StepUntil(
      [this] {
        return Scenes::CurrentScene() == SceneEnum::Market && Find("Canvas/PanelStart") &&
               !Find("Core/BlackPage/Black");
      },
      10));
  ASSERT_TRUE(Tap("Canvas/PanelStart/MainStart/Inner/Back"));
  ASSERT_TRUE(StepUntil([] { return eng::SceneManager::GetSceneByName("Story_City") != nullptr; }, 5));
}

// Only the shift a story step asked for answers the story, and only once: a restart of it, or a
// free shift from the menu's restaurant button, leaves the story's flag alone.
TEST_F(MenuScenario, OnlyTheShiftTheStoryAskedForAnswersIt) {
  BootMenu();
  MainManager* mm = MainManager::Instance();
  // The request works as a one-shot: the first OnPlayedMarketGame uses it up and raises the flag,
  // so the second call finds no request and leaves the cleared flag alone.
  mm->SetEventForEndMarketGame();
  mm->OnPlayedMarketGame();  // the story's shift ends
  EXPECT_TRUE(mm->MarketGamePlayed);
  mm->MarketGamePlayed = false;  // the story step reads and clears it
  mm->OnPlayedMarketGame();      // the player restarts the shift
  EXPECT_FALSE(mm->MarketGamePlayed) << "a later shift is the player's own";

  mm->SetEventForEndMarketGame();  // the story asks, but the player plays from the menu instead
  Tap("MenuCanvas/Rooms/FirstRoom/Enter");
  StepSeconds(1);
  Tap("MenuCanvas/Rooms/SecondRoom/Restaurant");
  ASSERT_TRUE(StepUntil([] { return Scenes::CurrentScene() == SceneEnum::Market; }, 5));
  // Called directly in place of playing a shift to its end. Had the menu's button left the story's
  // request standing, the flag would be raised here.
  mm->OnPlayedMarketGame();
  EXPECT_FALSE(mm->MarketGamePlayed) << "a free shift from the menu answers no story step";
}
