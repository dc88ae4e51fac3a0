#pragma once
// Transform helpers both Direct3D back-ends share.
// Free functions; any thread.
#include "dataserver/render3d/core/Matrix4.h"
#include "platform/d3d/D3DCommon.h"

// A row-vector matrix of the column-vector one (the transpose, in floats).
D3DMATRIX ToD3dMatrix(const CMatrix4& matrix);
// The point through projection x model, or back through its inverse;
// E_UNEXPECTED (recorded) for a singular matrix going back.
HRESULT ProjectThrough(const CMatrix4& projection, const CMatrix4& model, float* x, float* y, float* z, float inX,
                       float inY, float inZ, BOOL invert);
// The range of a point light: the root of the largest float.
float PointLightRange();
