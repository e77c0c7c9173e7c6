#pragma once
// A fresh data folder per test with the store opened on it, and the error lines it logged.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/Preferences.h"
#include "support/TempStore.h"

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) errors_.push_back(line);
    });
    store_.Open("prefs");
    dir_ = store_.dir();
  }
  void TearDown() override {
    store_.Close();
    eng::Log::SetSink({});
  }
  void Reopen() { store_.Reopen(); }
  std::string DbPath() const { return dir_ + "/prefs.db"; }

  testsupport::TempStore store_;
  std::string dir_;
  std::vector<std::string> errors_;
};
