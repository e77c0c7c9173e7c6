#pragma once
// Memory figures of whole processes, for the benchmarks that compare the game with a bare program.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace benchproc {

// "VmRSS" (resident now) or "VmHWM" (peak of this process image, fresh after exec).
inline long StatusKiB(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
  return 0;
}

// Starts a program as a fresh process; returns its peak resident size in KiB as wait4 reports it,
// and what it wrote to descriptor 3. wait4's figure also counts the forked copy of this process
// before the exec, so the children are started before the benchmarks, while this process is small;
// the children of a benchmark binary also report their own peak (VmHWM, which starts afresh at exec).
inline long PeakOf(const char* exe, const std::string& arg, std::string* out) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 3);
    execl(exe, exe, arg.c_str(), nullptr);
    _exit(127);
  }
  close(fds[1]);
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out->append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  return ru.ru_maxrss;
}

}  // namespace benchproc
