#pragma once
// The window classes of the 3D library's own windows: registered once per
// module on first use, when GetClassInfo does not find them, with 4 extra
// window bytes, the arrow cursor, the null brush and no icon or menu.
// Window thread.
#include "platform/win/WinUser.h"

// S_OK when the class exists or was registered; 0x80100001 (recorded) when
// registering fails.
HRESULT EnsureLibraryWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure,
                                 UINT style = CS_HREDRAW | CS_VREDRAW);
