#pragma once
// The script of the stand-in "DDRAW.DLL" with Direct3D 7 that the Direct3D 7
// back-end tests load: its display drivers, their devices and formats, and
// the calls the tests read back.
#include "dataserver/render3d/direct3d/tests/probe/ScriptedCall.h"
#include "platform/d3d/D3D7.h"

struct ScriptedDDrawDevice {
  DWORD caps = 0;
  char description[48] = "Scripted device";
};

struct ScriptedDDrawDriver {
  DWORD displayBits = 32;
  bool canRenderWindowed = true;
  bool createFails = false;
  int deviceCount = 3;
  // Software, hardware rasterizer, transform and lighting.
  ScriptedDDrawDevice devices[4] = {{0, "Software"},
                                    {D3DDEVCAPS_HWRASTERIZATION, "Rasterizer"},
                                    {D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT, "T&L"}};
  bool argbFormat = true, paletteFormat = true, depthFormat = true;
  bool videoMemoryFull = false;  // texture creation in video memory fails
  DWORD videoMemoryTotal = 8388608;
  DWORD minTexture = 1, maxTexture = 1024;
  bool squareOnly = false;
  HMONITOR monitor = nullptr;
};

struct ScriptedDDraw {
  int driverCount = 1;
  ScriptedDDrawDriver drivers[3];
};

typedef void (*SetScriptedDDrawFn)(const ScriptedDDraw* script);
// The driver's logged calls since the last script.
typedef const ScriptedCall* (*GetScriptedDDrawCallsFn)(int driver, int* count);
typedef void (*FailScriptedDDrawCallFn)(const char* name);
typedef int (*ScriptedDDrawLiveFn)();
