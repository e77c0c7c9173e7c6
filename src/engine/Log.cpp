#include "engine/Log.h"

#include <cstdio>

namespace eng {
namespace {
int g_errors = 0;
bool g_quiet = false;
std::function<void(LogLevel, const std::string&)> g_sink;
}  // namespace

void Log::Info(const std::string& line) {
  if (g_sink) g_sink(LogLevel::Info, line);
  if (!g_quiet) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::Error(const std::string& line) {
  ++g_errors;
  if (g_sink) g_sink(LogLevel::Error, line);
  std::fprintf(stderr, "error: %s\n", line.c_str());
}

int Log::ErrorCount() { return g_errors; }
void Log::ResetErrorCount() { g_errors = 0; }
void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) { g_sink = std::move(sink); }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace eng
