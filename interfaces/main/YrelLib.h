#pragma once
// The main program's type library "YRELLib" and its AppID.
#include "platform/com/Guid.h"

DEFINE_GUID(LIBID_YRELLib, 0xF18F6E01, 0x94A7, 0x11D3, 0xA3, 0x46, 0x00, 0x00, 0xCB, 0x75, 0x1F, 0xFC);
inline constexpr const char* kYrelLibraryName = "YREL 1.0 Type Library";
inline constexpr const char* kYrelAppId = "{F18F6E02-94A7-11D3-A346-0000CB751FFC}";
