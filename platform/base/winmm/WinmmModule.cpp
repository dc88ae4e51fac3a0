// The library that "winmm.dll" names. The multimedia timer functions live in
// the base library, which this one depends on, so GetProcAddress on this
// module finds them there.
#include "platform/base/MultimediaTimer.h"

extern "C" MMRESULT yrel_winmm_timer_caps(LPTIMECAPS caps) { return timeGetDevCaps(caps, sizeof *caps); }
