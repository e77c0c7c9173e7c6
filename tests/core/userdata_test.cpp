/*
 * Checks the per-user value store by writing through one layer and reading through the other:
 * UserData on top, the enciphered SecurePrefs below. A value is filed under the current user name,
 * a dash and the key, so switching user switches the whole set of values. Reopen() closes the gap
 * between memory and disk by making later reads come from the stored file.
 */
#include "core/UserData.h"

#include <gtest/gtest.h>

#include "platform/prefs_fixture.h"

using platform::SecurePrefs;

using UserDataTest = PrefsTest;

TEST_F(UserDataTest, FreshStoreReadsTheDefaults) {
  EXPECT_EQ(UserData::UserName(), "");
  EXPECT_EQ(UserData::GetInt("Coin", 1000), 1000);
  EXPECT_EQ(UserData::GetInt("Gem", 0), 0);
  EXPECT_FALSE(UserData::GetBool("JavadBuyDone0", false));
  // A default of true tells a returned default apart from a plain false.
  EXPECT_TRUE(UserData::GetBool("never", true));
  EXPECT_EQ(UserData::GetString("GameLastForceVersion", ""), "");
  EXPECT_EQ(UserData::GetFloat("f", 0.5f), 0.5f);
}

TEST_F(UserDataTest, KeysAreTheUserNameDashKeyInTheEncipheredStore) {
  UserData::SetBool("x", true);
  // No user is loaded yet, so the name is empty and the key begins with the dash.
  EXPECT_EQ(SecurePrefs::GetInt("-x", 0), 1);
  UserData::SetInt("Coin", 250);
  EXPECT_EQ(SecurePrefs::GetInt("-Coin", 0), 250);

  UserData::LoadUser("ali");
  // The current name is kept under a key without a user prefix.
  EXPECT_EQ(SecurePrefs::GetString("UD-UserName", ""), "ali");
  EXPECT_EQ(UserData::UserName(), "ali");
  EXPECT_EQ(UserData::GetInt("Coin", 1000), 1000) << "another user starts fresh";
  UserData::SetInt("Coin", 7);
  EXPECT_EQ(SecurePrefs::GetInt("ali-Coin", 0), 7);
  EXPECT_EQ(SecurePrefs::GetInt("-Coin", 0), 250);
  Reopen();
  // The name comes back from the store without a second LoadUser, and ali's 7 is found again
  // through it.
  EXPECT_EQ(UserData::UserName(), "ali");
  EXPECT_EQ(UserData::GetInt("Coin", 0), 7);
}

TEST_F(UserDataTest, ValuesRoundTrip) {
  UserData::SetString("GameLastForceVersion", "1.4.2");
  UserData::SetFloat("f", -2.25f);
  UserData::SetInt("Ad_AdCount", -3);
  UserData::SetBool("TelegramEarned", true);
  UserData::SetBool("ShareEarned", false);
  Reopen();
  EXPECT_EQ(UserData::GetString("GameLastForceVersion", ""), "1.4.2");
  // -2.25 has an exact binary form, so plain equality holds after the round trip.
  EXPECT_EQ(UserData::GetFloat("f", 0), -2.25f);
  EXPECT_EQ(UserData::GetInt("Ad_AdCount", 0), -3);
  // Each default is the opposite of the stored value, so a lost value would fail the check.
  EXPECT_TRUE(UserData::GetBool("TelegramEarned", false));
  EXPECT_FALSE(UserData::GetBool("ShareEarned", true));
}

TEST_F(UserDataTest, BoolIsTrueOnlyAtExactlyOne) {
  const struct {
    int32_t stored;
    bool expected;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    // The number goes in through the lower store because SetBool could not write 2 or -1.
    SecurePrefs::SetInt("-flag", c.stored);
    EXPECT_EQ(UserData::GetBool("flag", false), c.expected) << c.stored;
    EXPECT_EQ(UserData::GetBool("flag", true), c.expected) << c.stored;
  }
}
