#pragma once
// The run's log on standard output: one line per step, "<step>: <text>".
// Failures go to standard error as well, so a headless caller sees them.
#include <string>

namespace yrel::job {

void Log(const char* step, const std::string& text);
// Logs the failure and returns false, for `return Fail(...)`.
bool Fail(const char* step, const std::string& text);
// "0x80004005" for an HRESULT in a message.
std::string HexCode(long code);
// Logs that a server could not be created and returns false; a server that
// the program folder does not know is named as such, with how to set it up.
bool FailCreate(const char* step, const char* progId, long code);

}  // namespace yrel::job
