#pragma once
// Direct3D 7 device capability bits the render back-ends test.
#include "platform/base/WinTypes.h"

#define D3DDEVCAPS_HWTRANSFORMANDLIGHT 0x00010000L
#define D3DDEVCAPS_HWRASTERIZATION 0x00080000L
