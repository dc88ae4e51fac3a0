/*
 * Tests, appends and cuts a two-character suffix; both editing functions ask HasSidePortMark
 * first, so appending to a marked version returns it as it came.
 */
#include "configtool/mainwindow/VersionMark.h"

namespace yrel::setarn {
namespace {
constexpr const char* kMark = " S";
constexpr size_t kMarkLength = 2;
}  // namespace

bool HasSidePortMark(const std::string& version) {
  // The size goes first: size() - kMarkLength would wrap around for a shorter version.
  return version.size() >= kMarkLength && version.compare(version.size() - kMarkLength, kMarkLength, kMark) == 0;
}

std::string WithSidePortMark(const std::string& version) {
  return HasSidePortMark(version) ? version : version + kMark;
}

std::string WithoutSidePortMark(const std::string& version) {
  return HasSidePortMark(version) ? version.substr(0, version.size() - kMarkLength) : version;
}

}  // namespace yrel::setarn
