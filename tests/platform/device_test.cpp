/*
 * Checks which addresses count as openable, how an accepted address reaches the opener program,
 * and that the device id outlives a reopened store. The opener is a small script named by
 * SAFFRON_URL_OPENER, and later an in-process hook, so no browser is started. The tests on
 * PrefsTest borrow its temporary folder and its captured error lines.
 */
#include "platform/Device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/prefs_fixture.h"

TEST(Device, OnlyWebAndStoreAddressesAreOpenable) {
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://cafebazaar.ir/app/ir.example.game", true},
      {"http://example.test/a?b=1&c=2", true},
      {"HTTPS://EXAMPLE.TEST", true},
      {"market://details?id=ir.example.game", true},
      {"bazaar://details?id=ir.example.game", true},
      {"myket://comment?id=ir.example.game", true},
      {"tg://resolve?domain=example", true},
      {"", false},
      {"-https://example.test", false},
      {"--help", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"https:", false},
      {"https://", false},
      {"https://example.test/a b", false},
      {"https://example.test/\nrm", false},
      {"example.test", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsOpenableURL(c.url), c.ok) << c.url;
}

TEST_F(PrefsTest, OpenURLHandsTheAddressToTheOpenerAsOneArgument) {
  const std::string opener = dir_ + "/opener.sh";
  const std::string out = dir_ + "/args.txt";
  {
    std::ofstream script(opener);
    // The script writes its argument count and first argument under a .tmp name and renames the
    // result, so the polling loop below cannot read a half-written args.txt.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out << ".tmp'\nmv '" << out << ".tmp' '" << out << "'\n";
  }
  chmod(opener.c_str(), 0755);
  setenv("SAFFRON_URL_OPENER", opener.c_str(), 1);
  // If a shell ever parsed this address, the $(...) part would create the pwned file, and & or ;
  // would cut the address short.
  const std::string url = "https://example.test/?a=1&b=$(touch${IFS}" + dir_ + "/pwned);c=`id`|x";
  EXPECT_TRUE(platform::OpenURL(url));
  // The script may still be running when OpenURL returns, so wait up to 200 x 10 ms = 2 s.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/pwned"));

  errors_.clear();
  EXPECT_FALSE(platform::OpenURL("--new-window=file:///etc"));
  EXPECT_EQ(errors_.size(), 1u);
  setenv("SAFFRON_URL_OPENER", (dir_ + "/missing-opener").c_str(), 1);
  EXPECT_FALSE(platform::OpenURL("https://example.test"));
  unsetenv("SAFFRON_URL_OPENER");

  std::vector<std::string> seen;
  platform::SetOpenURLHook([&](const std::string& u) { seen.push_back(u); });
  EXPECT_TRUE(platform::OpenURL("market://details?id=x"));
  platform::SetOpenURLHook({});
  EXPECT_EQ(seen, std::vector<std::string>{"market://details?id=x"});
}

TEST_F(PrefsTest, DeviceIdIsMadeOnceAndKept) {
  const std::string id = platform::DeviceUniqueId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  Reopen();
  EXPECT_EQ(platform::DeviceUniqueId(), id);
  EXPECT_EQ(platform::AppVersion(), SAFFRON_VERSION);
}
