#pragma once
// The script of the stand-in "D3D8.DLL" the device-set tests load: its
// adapters, what each answers, and what the tests read back.
#include "dataserver/render3d/direct3d/tests/probe/ScriptedCall.h"
#include "platform/d3d/D3D8.h"

struct ScriptedD3D8Adapter {
  D3DFORMAT displayFormat = D3DFMT_X8R8G8B8;
  bool windowedHal = true;  // CheckDeviceType
  bool halCaps = true, transformAndLight = true, pure = false, referenceCaps = true;
  // Depth formats CheckDeviceFormat accepts (0 ends the list).
  D3DFORMAT depthFormats[7] = {D3DFMT_D24S8};
  DWORD textureCaps = D3DPTEXTURECAPS_ALPHAPALETTE;
  DWORD maxPrimitiveCount = 65535;
  DWORD maxTextureSize = 2048;
  UINT availableTextureMemory = 32u << 20;
  bool createFails = false;
  HMONITOR monitor = nullptr;
  char description[64] = "Scripted adapter";
};

struct ScriptedD3D8 {
  bool createNothing = false;  // Direct3DCreate8 answers null
  int adapterCount = 1;
  ScriptedD3D8Adapter adapters[4];
};

// What a created device saw.
struct ScriptedD3D8Device {
  bool created = false;
  D3DDEVTYPE type = 0;
  DWORD behaviour = 0;
  D3DPRESENT_PARAMETERS parameters{};
  int resets = 0, presents = 0, textures = 0;
};

using ScriptedD3D8Call = ScriptedCall;

// Exported by the stand-in.
typedef void (*SetScriptedD3D8Fn)(const ScriptedD3D8* script);
typedef const ScriptedD3D8Device* (*GetScriptedD3D8DeviceFn)(int adapter);
// Interfaces of the stand-in still alive.
typedef int (*ScriptedD3D8LiveFn)();
// The device's drawing-side calls since creation; `failing` names one to fail.
typedef const ScriptedD3D8Call* (*GetScriptedD3D8CallsFn)(int adapter, int* count);
typedef void (*FailScriptedD3D8CallFn)(const char* name);
typedef void (*FillScriptedD3D8BackBufferFn)(int adapter, const unsigned char* bytes, int count);
