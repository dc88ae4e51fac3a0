#pragma once
// What Direct3D 8 and 7 share as the render back-ends use them: transform
// states, clear flags, primitive types, vertex formats, the light type and
// the matrix, colour and vector structures.
#include "platform/base/WinTypes.h"

#define D3DTS_VIEW 2
#define D3DTS_PROJECTION 3
#define D3DTS_WORLD 256
#define D3DCLEAR_TARGET 0x00000001L
#define D3DCLEAR_ZBUFFER 0x00000002L
#define D3DPT_LINELIST 2
#define D3DPT_TRIANGLELIST 4
#define D3DPT_TRIANGLESTRIP 5
#define D3DFVF_XYZ 0x002
#define D3DFVF_NORMAL 0x010
#define D3DFVF_DIFFUSE 0x040
#define D3DFVF_TEX1 0x100
#define D3DLIGHT_POINT 1

struct D3DMATRIX {
  float m[4][4];
};

struct D3DCOLORVALUE {
  float r, g, b, a;
};

struct D3DVECTOR {
  float x, y, z;
};

