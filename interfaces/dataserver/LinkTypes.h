#pragma once
// The word types of the link interfaces: every argument is one pointer-sized
// word (values and pointers alike) and every answer one word, 0 meaning "not
// available" (null, FALSE).
#include "platform/base/WinTypes.h"

using LinkWord = LONG_PTR;
using LinkResult = LONG_PTR;
