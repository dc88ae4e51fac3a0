#pragma once
// Writes experiment index files ("lei") for tests and fuzz seeds: series
// with dimension entries, time stamps and image names.
#include <cstdint>
#include <string>
#include <vector>

class CLeiIndexWriter {
 public:
  struct Entry {
    uint32_t tag = 0, count = 0;
    std::vector<std::string> texts;  // counted texts that follow
    bool extraWord = false;          // tags 10 and 30
  };
  struct Series {
    std::vector<Entry> dimensions;
    std::vector<std::string> stamps;  // 32-character stamp texts
    std::vector<std::string> names;
    int nameCount = -1;  // written count; -1: the names' count
  };
  static Entry Axis(uint32_t tag, uint32_t count, const std::string& extent) { return {tag, count, {extent, ""}, false}; }
  static Entry Lambda(uint32_t count, const std::string& range, const std::string& start) {
    return {0x0061006C, count, {range, start}, false};
  }
  static Entry Channels(uint32_t count) { return {0x00680063, count, {"", ""}, false}; }
  static Entry Rgb() { return {30, 0, {"", ""}, true}; }
  static std::vector<uint8_t> Build(const std::vector<Series>& series);
};
