#include "core/Story_Database.h"

#include <gtest/gtest.h>

#include "platform/Preferences.h"
#include "platform/prefs_fixture.h"

using StoryDatabaseTest = PrefsTest;

TEST_F(StoryDatabaseTest, AuthoredEpisodesPlayInTheCityAndKeepAPlainDoneFlag) {
  Story_Database db;
  ASSERT_TRUE(db.Load());
  ASSERT_EQ(db.Episodes.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(db.SceneOf(i), SceneEnum::Story_City);
  EXPECT_EQ(db.SceneOf(7), SceneEnum::Story_City);

  platform::PlayerPrefs::SetInt("Episode2_story_episode_done", 2);
  EXPECT_FALSE(db.Episodes[1].Done()) << "true only at exactly 1";
  db.DoneEpisode(1);
  EXPECT_TRUE(db.Episodes[1].Done());
  EXPECT_EQ(platform::PlayerPrefs::GetInt("Episode2_story_episode_done", 0), 1);
  db.DoneEpisode(-1);
  db.DoneEpisode(3);
  EXPECT_FALSE(db.Episodes[0].Done());
  EXPECT_FALSE(db.Episodes[2].Done());
}
