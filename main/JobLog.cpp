/*
 * Prints job steps as flushed "step: text" lines and repeats failures on stderr; Fail returns
 * false, so a caller can log and leave in one statement.
 */
#include "main/JobLog.h"

#include <cstdio>

namespace yrel::job {

void Log(const char* step, const std::string& text) {
  std::printf("%s: %s\n", step, text.c_str());
  std::fflush(stdout);
}

bool Fail(const char* step, const std::string& text) {
  Log(step, "FAILED: " + text);
  std::fprintf(stderr, "yrel: %s: %s\n", step, text.c_str());
  return false;
}

std::string HexCode(long code) {
  char text[16];
  // The mask keeps eight digits where long has 64 bits and a failure code is sign-extended:
  // 0x80004005 prints as such.
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code) & 0xFFFFFFFFul);
  return text;
}

}  // namespace yrel::job
