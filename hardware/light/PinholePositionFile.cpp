/*
 * Keeps adjusted servo positions in a text file, one line of key, x, y and z each. Lookups read
 * the whole file anew and parse line by line, so nothing is cached between calls. Store reads the
 * lines, rebuilds the text in memory and replaces the file in one write.
 */
#include "hardware/light/PinholePositionFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/AtomicFile.h"

namespace yrel::hardware {

// Fields that the line does not reach keep their defaults: "132 10 20" sets key, x and y but not
// z.
PinholePositionFile::Position PinholePositionFile::Parse(const std::string& line) {
  Position p;
  if (line.size() <= 4) return p;
  long* fields[] = {&p.key, &p.x, &p.y, &p.z};
  size_t at = 0;
  for (long* field : fields) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at >= line.size()) break;
    char* end = nullptr;
    *field = std::strtol(line.c_str() + at, &end, 10);
    const size_t next = size_t(end - line.c_str());
    // When strtol finds no number it does not advance; skipping to the next blank keeps the
    // following fields from reading the same word again.
    at = next == at ? line.find_first_of(" \t", at) : next;
    if (at == std::string::npos) break;
  }
  return p;
}

// An empty optional means the file could not be opened; an empty file gives an empty list.
std::optional<std::vector<std::string>> PinholePositionFile::Lines() const {
  std::ifstream in(path_);
  if (path_.empty() || !in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The first matching line wins. On a miss, last holds the final line's position, or is unchanged
// if there were no lines.
std::optional<PinholePositionFile::Position> PinholePositionFile::Find(long key, Position* last) const {
  const auto lines = Lines();
  if (!lines) return std::nullopt;
  for (const std::string& line : *lines) {
    const Position p = Parse(line);
    if (last) *last = p;
    if (p.key == key) return p;
  }
  return std::nullopt;
}

bool PinholePositionFile::HasKey(long key) const {
  const auto lines = Lines();
  if (!lines) return false;
  // The key is the line's first number: "13 ..." is not the line of key 132.
  for (const std::string& line : *lines)
    if (line.size() > 4 && Parse(line).key == key) return true;
  return false;
}

bool PinholePositionFile::Store(const Position& position) const {
  if (path_.empty()) return false;
  // Four 64-bit numbers of up to 20 characters, three blanks, the newline and the terminator need
  // 85 bytes.
  char text[96];
  std::snprintf(text, sizeof text, "%ld %ld %ld %ld\n", position.key, position.x, position.y, position.z);
  const std::vector<std::string> lines = Lines().value_or(std::vector<std::string>{});
  const bool known = std::any_of(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return Parse(line).key == position.key; });
  std::string out;
  for (const std::string& line : lines) {
    if (!known) {
      out += line + "\n";
      continue;
    }
    // A rewrite replaces the key's line and drops the lines that hold no position.
    if (line.find(' ') == std::string::npos) continue;
    // If the key occurs twice, both lines receive the new text.
    out += Parse(line).key == position.key ? std::string(text) : line + "\n";
  }
  if (!known) out += text;
  return yrel::platform::WriteFileAtomically(path_, out);
}

}  // namespace yrel::hardware
