#pragma once
// Window and static-control icons: WM_SETICON's sizes, the static control's
// icon and image messages and the system's error icon.
#include "platform/win/gdi/GdiTypes.h"

#define ICON_SMALL 0
#define ICON_BIG 1
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IDI_ERROR IDI_HAND
