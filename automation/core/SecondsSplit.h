#pragma once
// A number of seconds split into whole hours, minutes, seconds,
// milliseconds and microseconds, as the tool functions split it (the sign
// dropped, each part reduced to its low 16 bits).
#include "platform/base/WinTypes.h"

namespace kqv {

// Nothing is written unless all five are given.
void SplitSeconds(double seconds, SHORT* hours, SHORT* minutes, SHORT* secs, SHORT* milliseconds,
                  SHORT* microseconds);

}  // namespace kqv
