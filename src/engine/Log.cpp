/*
 * Sends each line to the optional sink and then to stderr, sharing one error count, one quiet flag
 * and one sink across the program.
 */
#include "engine/Log.h"

#include <cstdio>

namespace eng {
namespace {
int g_errors = 0;
bool g_quiet = false;
std::function<void(LogLevel, const std::string&)> g_sink;
}  // namespace

void Log::Info(const std::string& line) {
  // The sink comes before the quiet test, so a capturing test still gets lines that are not
  // printed.
  if (g_sink) g_sink(LogLevel::Info, line);
  if (!g_quiet) std::fprintf(stderr, "%s\n", line.c_str());
}

// Quiet mode does not apply to errors.
void Log::Error(const std::string& line) {
  ++g_errors;
  if (g_sink) g_sink(LogLevel::Error, line);
  std::fprintf(stderr, "error: %s\n", line.c_str());
}

int Log::ErrorCount() { return g_errors; }
void Log::ResetErrorCount() { g_errors = 0; }
void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) { g_sink = std::move(sink); }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

std::string Log::Shown(const std::string& text, size_t max) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Tested before each input byte: 100 plain bytes with max 60 give 60 characters and "... (100
    // bytes)". An escape adds four characters at once, so the text can pass max by up to three.
    if (out.size() >= max) {
      out += "... (" + std::to_string(text.size()) + " bytes)";
      break;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace eng
