#pragma once
// The volume's box over a software render object's picture: the twelve
// edges (black on a light background, else white) and the three edges at
// the origin corner as thick axes (x red, y blue, z green). cubeToSurface
// maps the cube -1..1 to surface pixels with rows running upwards.
#include "dataserver/render3d/core/DibSurface.h"
#include "dataserver/render3d/core/Matrix4.h"

HRESULT DrawVolumeBox(CDibSurface* surface, const CMatrix4& cubeToSurface, int edges, int axes, COLORREF background);
