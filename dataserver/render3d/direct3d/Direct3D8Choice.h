#pragma once
// The ways a Direct3D 8 adapter can create a device, and the one chosen for
// a renderer kind (0 software, 1 hardware rasterizer, 2 hardware with
// hardware vertex processing).
// Free functions; any thread.
#include <functional>
#include <vector>

#include "platform/d3d/D3D8Types.h"

struct Direct3D8Choice {
  D3DDEVTYPE type = D3DDEVTYPE_HAL;
  DWORD behaviour = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
};

// In order: HAL with hardware vertex processing (and the pure-device flag
// when the device has it) where the HAL does transform and lighting, HAL
// with software vertex processing, then the reference rasterizer; a device
// whose capabilities could not be read offers none.
std::vector<Direct3D8Choice> OfferedDirect3D8Choices(bool halCaps, bool halTransformAndLight, bool halPure,
                                                     bool referenceCaps);
// Each choice takes the first depth-stencil format the adapter accepts for
// its device type (D32, D16, D24S8, D15S1, D24X8, D24X4S4); a choice with
// none is dropped.
void AssignDepthFormats(std::vector<Direct3D8Choice>* choices,
                        const std::function<bool(D3DDEVTYPE, D3DFORMAT)>& accepted);
// The first entry of the kind's preference list that a choice matches (the
// pure-device flag ignored), else choice 0. E_INVALIDARG (recorded) for
// another kind.
HRESULT ChooseDirect3D8Device(const std::vector<Direct3D8Choice>& choices, int kind, int* chosen);
