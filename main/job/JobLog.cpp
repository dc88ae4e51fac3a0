/*
 * Formats the job's progress and error lines. The failure helpers build on Log and return false,
 * so a caller can report and leave in one statement.
 */
#include "main/job/JobLog.h"

#include <cstdio>

#include "platform/base/ProgramFolder.h"
#include "platform/com/HResult.h"

namespace yrel::job {

void Log(const char* step, const std::string& text) {
  std::printf("%s: %s\n", step, text.c_str());
  // Flushed per line, so the log is complete up to the last step even if the process dies.
  std::fflush(stdout);
}

bool Fail(const char* step, const std::string& text) {
  Log(step, "FAILED: " + text);
  std::fprintf(stderr, "yrel: %s: %s\n", step, text.c_str());
  return false;
}

std::string HexCode(long code) {
  char text[16];
  // Where long has 64 bits, a negative code is sign-extended; the mask keeps the low eight hex
  // digits.
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code) & 0xFFFFFFFFul);
  return text;
}

bool FailCreate(const char* step, const char* progId, long code) {
  std::string text = std::string("cannot create \"") + progId + "\" (" + HexCode(code) + ")";
  if (code == CO_E_CLASSSTRING || code == REGDB_E_CLASSNOTREG)
    text += ": the program folder " + yrel::platform::ProgramFolder() +
            " has no such server registered; run scripts/run with YREL_HOME set to it, or register the servers"
            " into it with bin/regsvr (listed in servers.list of the build)";
  return Fail(step, text);
}

}  // namespace yrel::job
