#pragma once
// Window and static-control icons: WM_SETICON's sizes, the static control's
// icon messages and the system's error icon.
#include "platform/win/gdi/GdiTypes.h"

#define ICON_SMALL 0
#define ICON_BIG 1
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define IDI_ERROR IDI_HAND
