#pragma once
// A pinhole's position file ("bin\<name>.pos"): one line per beam-splitter
// combination, "<key> <x> <y> <z>" in servo values. Reads parse lines split
// at spaces and tabs (missing numbers 0, a line of four characters or less
// all zeros); a store replaces the line of its key or appends one, and the
// file is replaced whole and atomically. The adjustment tools keep files of
// the same form. One pinhole's thread at a time.
#include <optional>
#include <string>
#include <vector>

namespace yrel::hardware {

class PinholePositionFile {
 public:
  struct Position {
    long key = 0, x = 0, y = 0, z = 0;
  };

  explicit PinholePositionFile(std::string posixPath = {}) : path_(std::move(posixPath)) {}
  const std::string& Path() const { return path_; }

  static Position Parse(const std::string& line);
  // The lines of the file; none when it cannot be read.
  std::optional<std::vector<std::string>> Lines() const;
  // The line of the key; `last` gets the last line read when none matches.
  std::optional<Position> Find(long key, Position* last = nullptr) const;
  // Whether a line holds the key.
  bool HasKey(long key) const;
  // Replaces the key's line (dropping lines without a space) or appends.
  bool Store(const Position& position) const;

 private:
  std::string path_;
};

}  // namespace yrel::hardware
