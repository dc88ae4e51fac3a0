#pragma once
// The 3D rendering library's render properties: the global settings of one
// rendered view (background, light, brightness, roughness, projection and
// rotation) and the per-channel settings (colours, light amounts, shininess,
// transparency ramp, thresholds), each a get/put pair; the per-channel pairs
// take the channel index first. The 3D view gives light and view angles in
// degrees; colours 0x00BBGGRR. Slot order as the library declares them; the
// three per-channel colours are the material's diffuse (ChannelColor),
// ambient and specular (DirectionalLightColor) colours.
#include "platform/com/Dispatch.h"
#include "platform/com/VarType.h"

struct IRenderProperties : IDispatch {
  STDMETHOD(get_DrawBackground)(SHORT* draw) PURE;
  STDMETHOD(put_DrawBackground)(SHORT draw) PURE;
  STDMETHOD(get_BackgroundDistance)(double* value) PURE;
  STDMETHOD(put_BackgroundDistance)(double value) PURE;
  STDMETHOD(get_BackgroundColor)(ULONG* color) PURE;
  STDMETHOD(put_BackgroundColor)(ULONG color) PURE;
  STDMETHOD(get_LightAzimut)(double* value) PURE;
  STDMETHOD(put_LightAzimut)(double value) PURE;
  STDMETHOD(get_LightElongation)(double* value) PURE;
  STDMETHOD(put_LightElongation)(double value) PURE;
  STDMETHOD(get_LightDistance)(double* value) PURE;
  STDMETHOD(put_LightDistance)(double value) PURE;
  STDMETHOD(get_Brightness)(double* value) PURE;
  STDMETHOD(put_Brightness)(double value) PURE;
  STDMETHOD(get_Roughness)(double* value) PURE;
  STDMETHOD(put_Roughness)(double value) PURE;
  STDMETHOD(get_ChannelColor)(LONG channel, ULONG* color) PURE;
  STDMETHOD(put_ChannelColor)(LONG channel, ULONG color) PURE;
  STDMETHOD(get_AmbientLightColor)(LONG channel, ULONG* color) PURE;
  STDMETHOD(put_AmbientLightColor)(LONG channel, ULONG color) PURE;
  STDMETHOD(get_AmbientLightIntensity)(LONG channel, double* value) PURE;
  STDMETHOD(put_AmbientLightIntensity)(LONG channel, double value) PURE;
  STDMETHOD(get_DirectionalLightColor)(LONG channel, ULONG* color) PURE;
  STDMETHOD(put_DirectionalLightColor)(LONG channel, ULONG color) PURE;
  STDMETHOD(get_DirectionalLightIntensity)(LONG channel, double* value) PURE;
  STDMETHOD(put_DirectionalLightIntensity)(LONG channel, double value) PURE;
  STDMETHOD(get_Shininess)(LONG channel, double* value) PURE;
  STDMETHOD(put_Shininess)(LONG channel, double value) PURE;
  STDMETHOD(get_TransparencyAscent)(LONG channel, double* value) PURE;
  STDMETHOD(put_TransparencyAscent)(LONG channel, double value) PURE;
  STDMETHOD(get_TransparencyOffset)(LONG channel, double* value) PURE;
  STDMETHOD(put_TransparencyOffset)(LONG channel, double value) PURE;
  STDMETHOD(get_TransparencyMaximum)(LONG channel, double* value) PURE;
  STDMETHOD(put_TransparencyMaximum)(LONG channel, double value) PURE;
  STDMETHOD(get_LowerThreshold)(LONG channel, double* value) PURE;
  STDMETHOD(put_LowerThreshold)(LONG channel, double value) PURE;
  STDMETHOD(get_UpperThreshold)(LONG channel, double* value) PURE;
  STDMETHOD(put_UpperThreshold)(LONG channel, double value) PURE;
  STDMETHOD(get_ViewAngle)(double* value) PURE;
  STDMETHOD(put_ViewAngle)(double value) PURE;
  STDMETHOD(get_ProjectionDistance)(double* value) PURE;
  STDMETHOD(put_ProjectionDistance)(double value) PURE;
  STDMETHOD(get_ProjectionZoom)(double* value) PURE;
  STDMETHOD(put_ProjectionZoom)(double value) PURE;
  STDMETHOD(get_RotationAngleX)(double* value) PURE;
  STDMETHOD(put_RotationAngleX)(double value) PURE;
  STDMETHOD(get_RotationAngleY)(double* value) PURE;
  STDMETHOD(put_RotationAngleY)(double value) PURE;
  STDMETHOD(get_RotationAngleZ)(double* value) PURE;
  STDMETHOD(put_RotationAngleZ)(double value) PURE;
  // Copies every setting of another render properties object.
  STDMETHOD(Assign)(IUnknown* other) PURE;
  // The rendering method (0..8, as the 3D view numbers them).
  STDMETHOD(get_RenderMode)(LONG* mode) PURE;
  STDMETHOD(put_RenderMode)(LONG mode) PURE;
  STDMETHOD(get_TimePoint)(LONG* index) PURE;
  STDMETHOD(put_TimePoint)(LONG index) PURE;
  // Every n-th sample, line and plane is rendered (at least 1).
  STDMETHOD(get_SamplingStepX)(LONG* step) PURE;
  STDMETHOD(put_SamplingStepX)(LONG step) PURE;
  STDMETHOD(get_SamplingStepY)(LONG* step) PURE;
  STDMETHOD(put_SamplingStepY)(LONG step) PURE;
  STDMETHOD(get_SamplingStepZ)(LONG* step) PURE;
  STDMETHOD(put_SamplingStepZ)(LONG step) PURE;
  // The number of elements a rendering may draw.
  STDMETHOD(get_SampleBudget)(LONG* count) PURE;
  STDMETHOD(put_SampleBudget)(LONG count) PURE;
  STDMETHOD(get_InverseProjectionDistance)(double* value) PURE;
  STDMETHOD(put_InverseProjectionDistance)(double value) PURE;
  STDMETHOD(get_ChannelEnabled)(LONG channel, VARIANT_BOOL* enabled) PURE;
  STDMETHOD(put_ChannelEnabled)(LONG channel, VARIANT_BOOL enabled) PURE;
  // The back-end 0..4 (the render window's renderer numbers).
  STDMETHOD(get_Renderer)(LONG* renderer) PURE;
  STDMETHOD(put_Renderer)(LONG renderer) PURE;
  // Turns the view by degrees about the axis (x, y, z).
  STDMETHOD(Rotate)(double degrees, double x, double y, double z) PURE;

 protected:
  ~IRenderProperties() = default;
};
YREL_DECLARE_IID(IRenderProperties, 0xD9C232F0, 0x22A9, 0x468C, 0xA1, 0x3A, 0xC5, 0x86, 0x2A, 0xFC, 0x45, 0x17);
