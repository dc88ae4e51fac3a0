/*
 * Turns render settings and the volume's size into the state of a render device.
 * ComputeViewMatrices is the core: ApplyViewMatrices loads its two matrices, and
 * IsVolumeInDepthRange uses them to test the box corners. SetUpScene runs both and sets the
 * switches, light and background around them, while SetChannelMaterial is called separately with a
 * channel. Device errors pass through RecordDeviceFailure, and errors from the helpers here are
 * already recorded, so callers just return the recorded one.
 */
#include "dataserver/render3d/core/SceneSetup.h"

#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "platform/com/HResult.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

HRESULT RecordDeviceFailure(IRenderDevice* device, HRESULT hr) { return RecordFailureOf(device, hr); }

double UsableViewAngle(double degrees) {
  // An angle of 0 would make the tangent 0 and the camera distance a division by zero. The negated
  // test catches NaN too.
  if (!(degrees > 0)) return 1e-3;
  return degrees >= 180 ? 179 : degrees;
}

void MatrixToColumnFloats(const CMatrix4& matrix, FLOAT out[16]) {
  // The translation, column 3 of the matrix, ends up in out[12] to out[14].
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) out[column * 4 + row] = static_cast<FLOAT>(matrix.GetElement(row, column));
}

HRESULT ComputeViewMatrices(CMatrix4& modelView, CMatrix4& projection, IRenderDevice* device,
                            const CRenderPropertyData& props, double sizeX, double sizeY, double sizeZ) {
  if (!device) return RecordError(E_INVALIDARG);
  LONG w = 0, h = 0;
  HRESULT hr = device->GetViewportWidth(&w);
  if (SUCCEEDED(hr)) hr = device->GetViewportHeight(&h);
  if (FAILED(hr)) return RecordDeviceFailure(device, hr);
  // An empty viewport is treated as a 1 by 1 square, which keeps the h / w divisions below
  // defined.
  if (w < 1 || h < 1) w = h = 1;
  // Dividing by 360 rather than 180 gives half the angle in radians: for 90 degrees, t is tan(45
  // degrees) = 1.
  const double t = std::tan(UsableViewAngle(props.GetViewAngle()) * kPi / 360.0);
  const double diagonal = std::sqrt(sizeX * sizeX + sizeY * sizeY + sizeZ * sizeZ);
  double s = props.GetProjectionDistance() * diagonal * 0.5 / t;
  // In a tall viewport the horizontal opening is the narrower one, so the camera backs away: 400
  // by 800 doubles the distance.
  if (w < h) s *= static_cast<double>(h) / w;

  const CMatrix4& transformation = props.Transformation();
  modelView.Assign(transformation);
  CVector3d origin;
  transformation.TransformPoint(origin, origin);
  // Strips the translation, leaving the rotation; the pivot brings its effect back below, scaled
  // to world units. The camera offset must follow ScaleRows, which would otherwise flip its sign.
  modelView.AddTranslation(-origin.x, -origin.y, -origin.z);
  modelView.ScaleRows(1, -1, -1);
  modelView.AddTranslation(0, 0, -s);
  CVector3d pivot;
  CMatrix4 inverse;
  if (inverse.SetInverseOf(transformation)) inverse.TransformPoint(pivot, pivot);
  modelView.Translate(-(pivot.x * diagonal) - sizeX / 2, -(pivot.y * diagonal) - sizeY / 2,
                      -(pivot.z * diagonal) - sizeZ / 2);

  // This is the view-space z of the box corner (0, 0, 0), and no point of the box is further from
  // it than the diagonal. With depth -5 and diagonal 2 the planes are 3 and 7.
  const double depth = modelView.GetElement(2, 3);
  double nearPlane = -depth - diagonal, farPlane = diagonal - depth;
  // A box wholly behind the camera, or no depth at all: a fixed range.
  if (!(farPlane > 0)) farPlane = 10000, nearPlane = 9999;
  // Keeps the near plane positive when the camera is close to or inside the box: depth -1 and
  // diagonal 2 give -1 and 3, and near becomes 0.03.
  if (nearPlane < 0.01 * farPlane) nearPlane = 0.01 * farPlane;

  projection.SetIdentity();
  projection.SetElement(0, 0, (static_cast<double>(h) / w) / t);
  projection.SetElement(1, 1, 1 / t);
  // The depth terms map the near plane to -1 and the far plane to 1 after the division by w, which
  // is -z. For planes 3 and 7 they are -2.5 and -10.5, so z = -3 yields -3 / 3 = -1.
  projection.SetElement(2, 2, -(farPlane + nearPlane) / (farPlane - nearPlane));
  projection.SetElement(2, 3, -2 * farPlane * nearPlane / (farPlane - nearPlane));
  projection.SetElement(3, 2, -1);
  projection.SetElement(3, 3, 0);
  return S_OK;
}

HRESULT ApplyViewMatrices(const CRenderPropertyData& props, IRenderDevice* device, double sizeX, double sizeY,
                          double sizeZ) {
  CMatrix4 modelView, projection;
  if (FAILED(ComputeViewMatrices(modelView, projection, device, props, sizeX, sizeY, sizeZ)))
    return GetRecordedError();
  FLOAT floats[16];
  MatrixToColumnFloats(modelView, floats);
  HRESULT hr = device->SetModelViewMatrix(floats);
  if (FAILED(hr)) return RecordDeviceFailure(device, hr);
  MatrixToColumnFloats(projection, floats);
  hr = device->SetProjectionMatrix(floats);
  return FAILED(hr) ? RecordDeviceFailure(device, hr) : S_OK;
}

HRESULT IsVolumeInDepthRange(int* inside, const CRenderPropertyData& props, IRenderDevice* device, double sizeX,
                             double sizeY, double sizeZ) {
  if (!inside) return RecordError(E_INVALIDARG);
  CMatrix4 modelView, projection;
  if (FAILED(ComputeViewMatrices(modelView, projection, device, props, sizeX, sizeY, sizeZ)))
    return GetRecordedError();
  CMatrix4 combined;
  CMatrix4::Multiply(combined, projection, modelView);
  *inside = 1;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5 is (sizeX, 0, sizeZ).
    const double z = combined.TransformZ(i & 1 ? sizeX : 0, i & 2 ? sizeY : 0, i & 4 ? sizeZ : 0);
    if (z > 0.98 || z < -0.98) *inside = 0;
  }
  return S_OK;
}

HRESULT SetUpScene(const CRenderPropertyData& props, IRenderDevice* device, double sizeX, double sizeY, double sizeZ) {
  if (!device) return RecordError(E_INVALIDARG);
  HRESULT hr = device->SetSmoothShading();
  if (SUCCEEDED(hr)) hr = device->EnableDepthTest(VARIANT_TRUE);
  if (SUCCEEDED(hr)) hr = device->EnableNormalize(VARIANT_TRUE);
  if (SUCCEEDED(hr)) hr = device->EnableLighting(VARIANT_TRUE);
  if (SUCCEEDED(hr)) hr = device->EnableBlending(VARIANT_FALSE);
  if (FAILED(hr)) return RecordDeviceFailure(device, hr);
  int inside = 0;
  if (FAILED(IsVolumeInDepthRange(&inside, props, device, sizeX, sizeY, sizeZ))) return GetRecordedError();
  // When a depth plane may cut the box open, back faces can come into view, so culling is then
  // off.
  hr = device->EnableCulling(inside ? VARIANT_TRUE : VARIANT_FALSE);
  if (FAILED(hr)) return RecordDeviceFailure(device, hr);
  const double azimuth = props.GetLightAzimut() * kPi / 180, elongation = props.GetLightElongation() * kPi / 180;
  const double r = props.GetLightDistance() * std::sqrt(sizeX * sizeX + sizeY * sizeY + sizeZ * sizeZ);
  // The azimuth lifts the light out of the xy plane and the elongation turns it within that plane.
  // The defaults of 90 and 0 degrees put it at about (0, 0, r).
  hr = device->SetLight(static_cast<FLOAT>(r * std::cos(elongation) * std::cos(azimuth)),
                        static_cast<FLOAT>(r * std::sin(elongation) * std::cos(azimuth)),
                        static_cast<FLOAT>(r * std::sin(azimuth)), 0xFFFFFF, 0xFFFFFF);
  if (FAILED(hr)) return RecordDeviceFailure(device, hr);
  if (FAILED(ApplyViewMatrices(props, device, sizeX, sizeY, sizeZ))) return GetRecordedError();
  hr = device->Clear(props.GetBackgroundColor());
  return FAILED(hr) ? RecordDeviceFailure(device, hr) : S_OK;
}

// A channel past the end of the lists still gets a material, built from the list defaults: white
// directional light at full intensity, no ambient light and shininess 1.2.
HRESULT SetChannelMaterial(int channel, const CRenderPropertyData& props, IRenderDevice* device) {
  if (!device) return RecordError(E_INVALIDARG);
  const HRESULT hr = device->SetMaterial(
      ScaleColor(props.GetDirectionalLightColor(channel), props.GetDirectionalLightIntensity(channel)),
      ScaleColor(props.GetAmbientLightColor(channel), props.GetAmbientLightIntensity(channel)),
      static_cast<FLOAT>(props.GetShininess(channel)));
  return FAILED(hr) ? RecordDeviceFailure(device, hr) : S_OK;
}
