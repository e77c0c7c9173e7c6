#pragma once
// A fresh data folder per test with the store opened on it, and the error lines it logged.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/Preferences.h"

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/saffron-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
    platform::Storage::Open(dir_);
  }
  void TearDown() override {
    platform::Storage::Close();
    eng::Log::SetSink({});
    std::filesystem::remove_all(dir_);
  }
  void Reopen() {
    platform::Storage::Close();
    platform::Storage::Open(dir_);
  }
  std::string DbPath() const { return dir_ + "/prefs.db"; }

  std::string dir_;
  std::vector<std::string> errors_;
};
