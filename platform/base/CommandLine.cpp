#include "platform/base/CommandLine.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

// One argument in the form the Windows argument splitter reads back.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

std::string Build() {
  std::ifstream source("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  std::string line;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find('\0', at);
    if (end == std::string::npos) end = all.size();
    if (!line.empty()) line += ' ';
    line += Quoted(all.substr(at, end - at));
    at = end + 1;
  }
  return line;
}

}  // namespace

LPSTR GetCommandLineA() {
  static std::string* line = new std::string(Build());  // fixed for the life of the process
  return line->data();
}
