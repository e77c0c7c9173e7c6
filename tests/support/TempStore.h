#pragma once
// A fresh data folder per test with the store opened on it: Open in SetUp, Close in TearDown
// (which also removes the folder); Reopen closes and opens the same saves, as a restart does.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Preferences.h"

namespace testsupport {

class TempStore {
 public:
  TempStore() = default;
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;
  ~TempStore() { Close(); }

  // `what` names the folder (/tmp/saffron-<what>-XXXXXX) so a left-over one tells whose it was.
  void Open(const std::string& what) {
    std::string tmpl = "/tmp/saffron-" + what + "-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << tmpl;
    dir_ = tmpl;
    platform::Storage::Open(dir_);
  }
  void Reopen() {
    platform::Storage::Close();
    platform::Storage::Open(dir_);
  }
  void Close() {
    if (dir_.empty()) return;
    platform::Storage::Close();
    std::filesystem::remove_all(dir_);
    dir_.clear();
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace testsupport
