#pragma once
// The side-port mark of "Version Name": a trailing " S" token says the scan
// head sits on the side port ("3.2 S"); "3.2 SP2" carries no mark.
#include <string>

namespace yrel::setarn {

bool HasSidePortMark(const std::string& version);
// The version with the mark added (once) or removed (only the mark).
std::string WithSidePortMark(const std::string& version);
std::string WithoutSidePortMark(const std::string& version);

}  // namespace yrel::setarn
