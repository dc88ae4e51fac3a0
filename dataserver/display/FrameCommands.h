#pragma once
// Commands the data server's frames send themselves.
#include "platform/base/WinTypes.h"

// "Frame Destroy": sent synchronously while the frame's window still exists,
// so that its view and document can let go of the frame.
inline constexpr UINT kCommandFrameDestroy = 1863;
