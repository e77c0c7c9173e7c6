#pragma once
// Plain diagnostic lines, all on stderr ("Error" lines marked), so that standard output carries only
// what a script asked for (automation dumps). Errors are counted so soak tests and tools can tell a
// clean run from one that complained.
#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Info, Error };

class Log {
 public:
  static void Info(const std::string& line);
  static void Error(const std::string& line);
  static int ErrorCount();
  static void ResetErrorCount();
  // Tests capture lines; the sink sees every line before it is printed. Pass {} to remove.
  static void SetSink(std::function<void(LogLevel, const std::string&)> sink);
  static void SetQuiet(bool quiet);  // silence Info lines (benchmarks)
  // Outside text (a command-line value, a script word) as it appears in a line: control bytes (a
  // NUL among them) escaped, a long text cut after `max` characters with its length.
  static std::string Shown(const std::string& text, size_t max = 60);
};

}  // namespace eng
