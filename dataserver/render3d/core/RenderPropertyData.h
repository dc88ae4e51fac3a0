#pragma once
// CRenderPropertyData: every setting of one 3D rendering as a plain value:
// the render mode, the decorations, the sub-sampling, background and light,
// twelve per-channel lists (colours, light amounts, shininess, transparency
// ramp, thresholds), the projection and the viewing transformation.
//
// Setters never reject a value: they bring it into the setting's range.
// Reading a channel past the end of its list (or a negative one) gives the
// list's default; writing one grows the list, new elements at the default.
// Booleans are 32-bit (0 false), colours COLORREF (a non-zero top byte
// names a system colour), angles degrees, distances in volume diagonals.
//
// Owner: whoever embeds it (the RenderProperties object, a render pipeline,
// a render window's copy). No lock of its own: a shared instance is guarded
// by its owner's CSharedLock. Copied only through Assign, TakeFrom or the
// transformation accessors.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "platform/base/WinTypes.h"

// Render modes.
enum RenderMode : LONG {
  kRenderShadowFront = 0,
  kRenderShadowBack = 1,
  kRenderShadow = 2,
  kRenderTransparencyVoxels = 3,
  kRenderSurfaceAccurate = 4,
  kRenderVolumeFurther = 5,
  kRenderTransparencyTextures = 6,
  kRenderSurfaceTriangles = 7,
  kRenderSurfaceVoxels = 8,
};

// The per-channel lists: name, element type, default, setter rule.
#define RENDER_CHANNEL_LISTS(X)                                  \
  X(ChannelEnabled, LONG, 1, Kept)                               \
  X(ChannelColor, COLORREF, 0xFFFFFF, Kept)                      \
  X(AmbientLightColor, COLORREF, 0xFFFFFF, Kept)                 \
  X(AmbientLightIntensity, double, 0.0, Fraction)                \
  X(DirectionalLightColor, COLORREF, 0xFFFFFF, Kept)             \
  X(DirectionalLightIntensity, double, 1.0, Fraction)            \
  X(Shininess, double, 1.2, NonNegative)                         \
  X(TransparencyAscent, double, 2.0, NonNegative)                \
  X(TransparencyOffset, double, -0.25, Kept)                     \
  X(TransparencyMaximum, double, 1.0, NonNegative)               \
  X(LowerThreshold, double, 0.2, Fraction)                       \
  X(UpperThreshold, double, 1.0, Fraction)

// The scalars stored unchanged: name, type, default.
#define RENDER_PLAIN_SCALARS(X)             \
  X(RenderMode, LONG, 0)                    \
  X(DrawFrame, LONG, 0)                     \
  X(DrawScale, LONG, 0)                     \
  X(DrawAxes, LONG, 0)                      \
  X(TimeIndex, LONG, 0)                     \
  X(SubsampleBySkipping, LONG, 0)           \
  X(SurfaceDetailLimit, LONG, 10000)        \
  X(DrawBackground, LONG, 0)                \
  X(BackgroundDistance, double, 1.0)        \
  X(BackgroundColor, COLORREF, 0xC0C0C0)    \
  X(LightAzimut, double, 90.0)              \
  X(LightElongation, double, 0.0)           \
  X(LightDistance, double, 1.0)             \
  X(Brightness, double, 1.0)                \
  X(Roughness, double, 0.0)                 \
  X(AutoRotate, LONG, 0)                    \
  X(RendererType, LONG, 0)

class CRenderPropertyData {
 public:
  CRenderPropertyData() { Reset(); }
  CRenderPropertyData(const CRenderPropertyData&) = delete;
  CRenderPropertyData& operator=(const CRenderPropertyData&) = delete;

  // Every setting back to its default; the lists emptied (blocks freed).
  void Reset();
  // A deep copy; itself: nothing; null: the defaults. 0 when a list cannot
  // be allocated (the lists before it copied, the rest empty), else 1.
  int Assign(const CRenderPropertyData* other);
  // Moves the other's settings and list blocks here and resets the other.
  void TakeFrom(CRenderPropertyData* other);

#define RENDER_SCALAR_ACCESSORS(Name, Type, Default) \
  Type Get##Name() const { return m_##Name; }        \
  void Set##Name(Type value) { m_##Name = value; }
  RENDER_PLAIN_SCALARS(RENDER_SCALAR_ACCESSORS)
#undef RENDER_SCALAR_ACCESSORS

  // Sampling steps: below 1 becomes 1.
  LONG GetStepX() const { return m_stepX; }
  LONG GetStepY() const { return m_stepY; }
  LONG GetStepZ() const { return m_stepZ; }
  void SetStepX(LONG step) { m_stepX = step < 1 ? 1 : step; }
  void SetStepY(LONG step) { m_stepY = step < 1 ? 1 : step; }
  void SetStepZ(LONG step) { m_stepZ = step < 1 ? 1 : step; }
  // Full vertical opening angle; negative and NaN become 0.
  double GetViewAngle() const { return m_viewAngle; }
  void SetViewAngle(double degrees);
  // Also sets the zoom to 1.0.
  double GetProjectionDistance() const { return m_projectionDistance; }
  void SetProjectionDistance(double distance);
  // Negative and NaN become 0.
  double GetProjectionZoom() const { return m_projectionZoom; }
  void SetProjectionZoom(double zoom);

  // Per channel: the getter gives the list default past the end; the setter
  // is false for a negative channel or when the list cannot grow (the list
  // is then unchanged).
#define RENDER_CHANNEL_ACCESSORS(Name, Type, Default, Rule)                       \
  Type Get##Name(int channel) const { return m_##Name.GetAt(channel); }            \
  bool Set##Name(int channel, Type value) { return Store(m_##Name, channel, Rule(value)); }
  RENDER_CHANNEL_LISTS(RENDER_CHANNEL_ACCESSORS)
#undef RENDER_CHANNEL_ACCESSORS

  // The longest of the twelve lists; 0 when all are empty.
  int GetChannelCount() const;

  void GetTransformation(CMatrix4& out) const { out.Assign(m_transformation); }
  const CMatrix4& Transformation() const { return m_transformation; }
  void SetTransformation(const CMatrix4& matrix) { m_transformation.Assign(matrix); }
  void ResetTransformation() { m_transformation.SetIdentity(); }
  // The transformation followed by a turn of `degrees` about (x, y, z).
  void Rotate(double degrees, double x, double y, double z);
  // The rotation part as angles (degrees): T's rotation = Rz(z) Ry(y) Rx(x).
  void GetRotationAngles(double& x, double& y, double& z) const;
  // Replaces the rotation, keeping the point mapped to the origin there.
  void SetRotationAngles(double x, double y, double z);
  // Moves the translation by the offset times the mode's pan factor.
  void Pan(double dx, double dy, double dz);
  // The translation that maps (x, y, z) to the origin, keeping the rotation.
  void SetRotationCenter(double x, double y, double z);

  // A ramp of entryCount entries from black to the channel colour (times
  // the brightness when useBrightness) with the channel's opacity ramp;
  // opacity in the top byte, then red, green, blue (Argb) or blue, green,
  // red (Abgr). E_INVALIDARG for fewer than 2 entries, E_OUTOFMEMORY when
  // the table cannot grow (both recorded).
  HRESULT BuildTransferTableArgb(CDynArray<DWORD>& table, int entryCount, int channel, bool useBrightness) const;
  HRESULT BuildTransferTableAbgr(CDynArray<DWORD>& table, int entryCount, int channel, bool useBrightness) const;

 private:
  template <class T>
  static bool Store(CDynArray<T>& list, int channel, T value) {
    if (channel < 0) return false;
    return list.SetAtGrow(channel, value) != 0;
  }
  template <class T>
  static T Kept(T value) {
    return value;
  }
  static double Fraction(double value) {
    if (!(value >= 0)) return 0;
    return value > 1 ? 1 : value;
  }
  static double NonNegative(double value) { return value >= 0 ? value : 0; }
  HRESULT BuildTransferTable(CDynArray<DWORD>& table, int entryCount, int channel, bool useBrightness,
                             bool redHigh) const;
  void ResetScalars();
  // The scalars and the transformation.
  void CopyScalars(const CRenderPropertyData& other);

#define RENDER_SCALAR_FIELD(Name, Type, Default) Type m_##Name;
  RENDER_PLAIN_SCALARS(RENDER_SCALAR_FIELD)
#undef RENDER_SCALAR_FIELD
  LONG m_stepX, m_stepY, m_stepZ;
  double m_viewAngle;
  double m_projectionDistance;
  double m_projectionZoom;
#define RENDER_CHANNEL_FIELD(Name, Type, Default, Rule) CDynArray<Type> m_##Name;
  RENDER_CHANNEL_LISTS(RENDER_CHANNEL_FIELD)
#undef RENDER_CHANNEL_FIELD
  CMatrix4 m_transformation;
};
