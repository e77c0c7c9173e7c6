/*
 * Exercises the story list as loaded from its data asset: where each episode plays, how finishing
 * one is recorded in the preferences, and what remains after a load of badly typed JSON. The first
 * test loads the standard assets and works through the preference store. The second points the
 * global resource root at a folder inside the test's own directory, writes both JSON files there,
 * and only then loads the story list and the shared string table. The fixture gathers error lines
 * in errors_, which is how the second test sees that bad fields were reported.
 */
#include "core/Story_Database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "narrative/StringTable.h"

#include "platform/Preferences.h"
#include "platform/prefs_fixture.h"

using StoryDatabaseTest = PrefsTest;

TEST_F(StoryDatabaseTest, AuthoredEpisodesPlayInTheCityAndKeepAPlainDoneFlag) {
  Story_Database db;
  ASSERT_TRUE(db.Load());
  ASSERT_EQ(db.Episodes.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(db.SceneOf(i), SceneEnum::Story_City);
  // Index 7 lies past the three episodes and still yields the city instead of failing.
  EXPECT_EQ(db.SceneOf(7), SceneEnum::Story_City);

  // The flag is written straight to the plain store to set a value that is neither unset nor done.
  // The key is the episode's name plus a fixed suffix, so index 1 reads Episode2.
  platform::PlayerPrefs::SetInt("Episode2_story_episode_done", 2);
  EXPECT_FALSE(db.Episodes[1].Done()) << "true only at exactly 1";
  db.DoneEpisode(1);
  EXPECT_TRUE(db.Episodes[1].Done());
  EXPECT_EQ(platform::PlayerPrefs::GetInt("Episode2_story_episode_done", 0), 1);
  // Both indexes sit just outside the valid range 0 to 2 and must have no effect on the
  // neighbouring episodes.
  db.DoneEpisode(-1);
  db.DoneEpisode(3);
  EXPECT_FALSE(db.Episodes[0].Done());
  EXPECT_FALSE(db.Episodes[2].Done());
}

namespace {
// Serves data assets from a folder of the test's own, then puts the real assets back.
class OwnAssets {
 public:
  // The old root is captured in the initialiser list, before the body replaces it; the other order
  // would save the new folder and restore nothing.
  OwnAssets(const std::string& dir) : saved_(eng::Resources::Root()) { eng::Resources::SetRoot(dir); }
  ~OwnAssets() { eng::Resources::SetRoot(saved_); }
  void Write(const std::string& path, const std::string& text) {
    auto file = std::filesystem::path(eng::Resources::Root()) / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of the statement, so the text is on disk before a
    // loader opens it.
    std::ofstream(file) << text;
  }

 private:
  std::string saved_;
};
}  // namespace

// A wrongly typed field in the story list or the string table is an error line and its default,
// never an exception out of the Core scene's build.
TEST_F(StoryDatabaseTest, WronglyTypedFieldsAreLoggedAndKeepTheirDefaults) {
  OwnAssets assets(dir_ + "/assets");
  // All three fields of the first episode have the wrong type, while the second is well formed and
  // must load unharmed beside it.
  assets.Write("DataBases/Story/StoryDatabase",
               R"({"Episodes": [{"Name": 5, "IsAvailble": "yes", "Scene": 3},
                                {"Name": "Episode2", "IsAvailble": false, "Scene": "Story_City"}]})");
  assets.Write("LanguageSystem/StringTable",
               R"({"MyLanguage": [{"Name": 1, "AbbreviationName": "fa", "Type": "Persian",
                                   "Words": [{"WordTag": "Play", "Category": "UI", "Translation": 7},
                                             {"WordTag": "Back", "Category": 9, "Translation": "x"}]},
                                  {"Name": "English", "Type": 0, "Words": {"WordTag": "Play"}}],
                   "WordEntity": [{"WordTag": ["Play"], "Category": 1}]})");
  Story_Database db;
  ASSERT_TRUE(db.Load());
  ASSERT_EQ(db.Episodes.size(), 2u);
  EXPECT_EQ(db.Episodes[0].Name, "");
  EXPECT_TRUE(db.Episodes[0].IsAvailble);
  EXPECT_EQ(db.Episodes[0].Scene, SceneEnum::Story_City);
  EXPECT_FALSE(db.Episodes[1].IsAvailble);
  // The count so far is kept so that the string table's errors can be told apart from the story
  // list's.
  const size_t storyErrors = errors_.size();
  EXPECT_GE(storyErrors, 3u);

  // The table is a shared instance, so a copy loaded earlier is dropped to make the next
  // Instance() read this folder.
  LanguageTools::StringTable::ResetForTests();
  LanguageTools::StringTable* table = nullptr;
  ASSERT_NO_THROW(table = LanguageTools::StringTable::Instance());
  ASSERT_EQ(table->MyLanguage.size(), 2u);
  const auto& fa = table->MyLanguage[0];
  EXPECT_EQ(fa.AbbreviationName, "fa");
  EXPECT_EQ(fa.Type, LanguageTools::LanguageType::English) << "a type that is not a number keeps the default";
  // A bad field costs only itself: both words stay in the list, each with its other fields.
  ASSERT_EQ(fa.Database.Words.size(), 2u);
  EXPECT_EQ(fa.Database.Words[0].Translation, "");
  EXPECT_EQ(fa.Database.Words[1].Category, LanguageTools::CategoryType::UI) << "out of range";
  EXPECT_EQ(fa.Database.Words[1].Translation, "x");
  // Words is an object here where a list is expected, which leaves the language in place with no
  // words.
  EXPECT_TRUE(table->MyLanguage[1].Database.Words.empty());
  ASSERT_EQ(table->WordEntity.size(), 1u);
  EXPECT_GE(errors_.size(), storyErrors + 6);
  LanguageTools::StringTable::ResetForTests();
}
