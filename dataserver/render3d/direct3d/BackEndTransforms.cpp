/*
 * Converts column-vector matrices to Direct3D's row-vector form, carries points through a
 * projection and model or back, and supplies a point light's range.
 */
#include "dataserver/render3d/direct3d/BackEndTransforms.h"

#include <bit>
#include <cstdint>

#include "dataserver/foundation/ErrorRegistry.h"

D3DMATRIX ToD3dMatrix(const CMatrix4& matrix) {
  D3DMATRIX out{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(matrix.GetElement(j, i));
  return out;
}

HRESULT ProjectThrough(const CMatrix4& projection, const CMatrix4& model, float* x, float* y, float* z, float inX,
                       float inY, float inZ, BOOL invert) {
  CMatrix4 m;
  m.Assign(projection);
  m.MultiplyBy(model);
  if (invert && !m.MakeInverse()) return RecordError(E_UNEXPECTED);
  *x = static_cast<float>(m.TransformX(inX, inY, inZ));
  *y = static_cast<float>(m.TransformY(inX, inY, inZ));
  *z = static_cast<float>(m.TransformZ(inX, inY, inZ));
  return S_OK;
}

// Built from its bits to be exact: the float just below 2^64, whose square still fits a float.
float PointLightRange() { return std::bit_cast<float>(uint32_t{0x5F7FFFFF}); }
