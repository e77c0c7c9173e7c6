#pragma once
// A small tmpfs of our own, for a full or read-only data folder. Mounting needs root: the tests
// that need one check `mounted` and skip otherwise. Unmounted (lazily) when it goes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

struct Tmpfs {
  Tmpfs(const std::string& at, const char* size) : dir(at) {
    std::filesystem::create_directories(dir);
    mounted =
        geteuid() == 0 &&
        std::system(("mount -t tmpfs -o size=" + std::string(size) + " tmpfs " + dir + " 2>/dev/null").c_str()) == 0;
  }
  ~Tmpfs() {
    if (mounted) (void)!std::system(("umount -l " + dir).c_str());
  }
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;
  bool ReadOnly(bool ro) {
    return std::system(("mount -o remount," + std::string(ro ? "ro " : "rw ") + dir).c_str()) == 0;
  }
  std::string dir;
  bool mounted = false;
};

}  // namespace testsupport
