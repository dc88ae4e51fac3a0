/*
 * Resets, copies, moves and turns the settings of a 3D rendering, and derives colour and opacity
 * lookup tables from them. The header's macro lists drive the reset, copy and take code, so a
 * setting added to a list reaches those paths by itself, whereas the steps, view angle, distance,
 * zoom and transformation are written out by hand in each. The methods that turn or move the view
 * edit one matrix, on which Translate acts on the input point and AddTranslation on the result.
 */
#include "dataserver/render3d/core/RenderPropertyData.h"

#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "platform/com/HResult.h"

void CRenderPropertyData::ResetScalars() {
#define RENDER_SCALAR_DEFAULT(Name, Type, Default) m_##Name = Default;
  RENDER_PLAIN_SCALARS(RENDER_SCALAR_DEFAULT)
#undef RENDER_SCALAR_DEFAULT
  m_stepX = m_stepY = m_stepZ = 1;
  m_viewAngle = 45.0;
  m_projectionDistance = 1.0;
  m_projectionZoom = 1.0;
}

// Each list gets its default element again after being emptied, because the getters answer with
// that element for channels the list does not hold.
void CRenderPropertyData::Reset() {
  ResetScalars();
#define RENDER_CHANNEL_RESET(Name, Type, Default, Rule) \
  m_##Name.Free();                                      \
  m_##Name.DefaultElement() = Default;
  RENDER_CHANNEL_LISTS(RENDER_CHANNEL_RESET)
#undef RENDER_CHANNEL_RESET
  m_transformation.SetIdentity();
}

void CRenderPropertyData::CopyScalars(const CRenderPropertyData& other) {
#define RENDER_SCALAR_COPY(Name, Type, Default) m_##Name = other.m_##Name;
  RENDER_PLAIN_SCALARS(RENDER_SCALAR_COPY)
#undef RENDER_SCALAR_COPY
  m_stepX = other.m_stepX;
  m_stepY = other.m_stepY;
  m_stepZ = other.m_stepZ;
  m_viewAngle = other.m_viewAngle;
  m_projectionDistance = other.m_projectionDistance;
  m_projectionZoom = other.m_projectionZoom;
  m_transformation.Assign(other.m_transformation);
}

int CRenderPropertyData::Assign(const CRenderPropertyData* other) {
  if (other == this) return 1;
  // Resetting first means a longer list here leaves no tail behind: with 5 colours here and 3 in
  // the other, 3 remain. It also makes the null case end at the defaults.
  Reset();
  if (!other) return 1;
  // The scalars and the transformation go first, so they are already the other's when a list
  // allocation fails and 0 is returned.
  CopyScalars(*other);
  // List by list: a failed allocation leaves this list and the later ones empty.
#define RENDER_CHANNEL_COPY(Name, Type, Default, Rule)                               \
  {                                                                                  \
    const int count = other->m_##Name.GetSize();                                     \
    if (count > 0) {                                                                 \
      if (!m_##Name.Create(count)) return 0;                                         \
      for (int i = 0; i < count; ++i) *m_##Name.ElementAt(i) = other->m_##Name.GetAt(i); \
    }                                                                                \
  }
  RENDER_CHANNEL_LISTS(RENDER_CHANNEL_COPY)
#undef RENDER_CHANNEL_COPY
  return 1;
}

void CRenderPropertyData::TakeFrom(CRenderPropertyData* other) {
  if (other == this) return;
  Reset();
  if (!other) return;
  CopyScalars(*other);
#define RENDER_CHANNEL_TAKE(Name, Type, Default, Rule) m_##Name.TakeBlockFrom(other->m_##Name);
  RENDER_CHANNEL_LISTS(RENDER_CHANNEL_TAKE)
#undef RENDER_CHANNEL_TAKE
  other->Reset();
}

// The test is written as >= 0 because a comparison with NaN is false, which sends NaN to 0 as
// well.
void CRenderPropertyData::SetViewAngle(double degrees) { m_viewAngle = degrees >= 0 ? degrees : 0; }

// A caller that wants both values must set the distance before the zoom, or the zoom is lost.
void CRenderPropertyData::SetProjectionDistance(double distance) {
  m_projectionDistance = distance;
  m_projectionZoom = 1.0;
}

void CRenderPropertyData::SetProjectionZoom(double zoom) { m_projectionZoom = zoom >= 0 ? zoom : 0; }

// The lists grow independently, so one may be longer than the rest. If only the colour of channel
// 2 was ever set, the count is 3 and the other settings of those channels read as defaults.
int CRenderPropertyData::GetChannelCount() const {
  int count = 0;
#define RENDER_CHANNEL_COUNT(Name, Type, Default, Rule) \
  if (m_##Name.GetSize() > count) count = m_##Name.GetSize();
  RENDER_CHANNEL_LISTS(RENDER_CHANNEL_COUNT)
#undef RENDER_CHANNEL_COUNT
  return count;
}

void CRenderPropertyData::Rotate(double degrees, double x, double y, double z) {
  CMatrix4 rotation;
  rotation.SetRotationDegrees(degrees, x, y, z);
  // The turn is applied after the existing transformation, so it acts about the origin of the
  // transformed space and swings the translation along with the rotation.
  m_transformation.PreMultiplyBy(rotation);
}

void CRenderPropertyData::GetRotationAngles(double& x, double& y, double& z) const {
  CMatrix4 rotation;
  rotation.Assign(m_transformation);
  // Column 3 holds the translation; clearing it in the copy leaves only the rotation for the angle
  // extraction.
  rotation.SetElement(0, 3, 0);
  rotation.SetElement(1, 3, 0);
  rotation.SetElement(2, 3, 0);
  rotation.GetEulerAngles(x, y, z);
}

void CRenderPropertyData::SetRotationAngles(double x, double y, double z) {
  // The point the transformation maps to the origin stays there.
  CMatrix4 inverse;
  CVector3d pivot{0, 0, 0};
  // The pivot is the inverse image of the origin and has to be taken before SetEulerAngles
  // overwrites the matrix. For a pure shift by (2, 0, 0) it is (-2, 0, 0), and the closing
  // Translate by (2, 0, 0) sends that point to the origin again under the new rotation. A matrix
  // without an inverse leaves the pivot at (0, 0, 0).
  if (inverse.SetInverseOf(m_transformation)) inverse.TransformPoint(pivot, pivot);
  m_transformation.SetEulerAngles(x, y, z);
  m_transformation.Translate(-pivot.x, -pivot.y, -pivot.z);
}

void CRenderPropertyData::Pan(double dx, double dy, double dz) {
  double factor = 1.0;
  switch (m_RenderMode) {
    case kRenderSurfaceAccurate:
    case kRenderSurfaceTriangles:
    case kRenderSurfaceVoxels:
      factor = m_projectionDistance;
      break;
    case kRenderShadowFront:
    case kRenderShadowBack:
    case kRenderShadow:
    case kRenderTransparencyVoxels:
    case kRenderVolumeFurther:
    case kRenderTransparencyTextures:
      // Zoom may be 0, so the division is guarded and such a view pans unscaled. At zoom 4 the
      // factor is 0.25, and a dx of 2 moves the translation by 0.5.
      factor = std::fabs(m_projectionZoom) > 1e-50 ? 1.0 / m_projectionZoom : 1.0;
      break;
    default:
      break;
  }
  m_transformation.AddTranslation(dx * factor, dy * factor, dz * factor);
}

// The image of the origin is the current translation; subtracting it leaves the bare rotation.
// Translate then shifts input points by (-x, -y, -z) ahead of that rotation, so (x, y, z) lands on
// the origin.
void CRenderPropertyData::SetRotationCenter(double x, double y, double z) {
  CVector3d origin{0, 0, 0};
  m_transformation.TransformPoint(origin, origin);
  m_transformation.AddTranslation(-origin.x, -origin.y, -origin.z);
  m_transformation.Translate(-x, -y, -z);
}

namespace {

// Callers add 0.5 beforehand, so the truncating cast rounds to nearest. Values under 0.5 were
// negative before that and return early, as a negative double must not be cast to an unsigned
// type. The limit is truncated too: 127.5 gives 127.
DWORD RampByte(double value, double limit) {
  if (value < 0.5) return 0;
  if (value > limit) value = limit;
  return static_cast<DWORD>(value);
}

}  // namespace

HRESULT CRenderPropertyData::BuildTransferTable(CDynArray<DWORD>& table, int entryCount, int channel,
                                                bool useBrightness, bool redHigh) const {
  // One entry would make the divisor entryCount - 1 zero.
  if (entryCount < 2) return RecordError(E_INVALIDARG);
  if (!table.SetSize(entryCount)) return RecordOutOfMemory();
  const COLORREF color = GetChannelColor(channel);
  const double red = ColorRedFraction(color), green = ColorGreenFraction(color), blue = ColorBlueFraction(color);
  const double brightness = useBrightness ? m_Brightness : 1.0;
  const double ascent = GetTransparencyAscent(channel);
  const double offset = GetTransparencyOffset(channel);
  double opacityLimit = GetTransparencyMaximum(channel) * 255;
  // Opacity has to fit the top byte, so a maximum above 1 counts as 1.
  if (opacityLimit > 255) opacityLimit = 255;
  const double last = entryCount - 1;
  // Evaluated left to right as written, c * 255 * k / (n - 1): a ramp step
  // taken first (255 * k / (n - 1)) rounds a half-way entry (147 / 6 = 24.5)
  // just below the half and truncates it one too low.
  for (int k = 0; k < entryCount; ++k) {
    const DWORD r = RampByte(red * 255 * k / last * brightness + 0.5, 255);
    const DWORD g = RampByte(green * 255 * k / last * brightness + 0.5, 255);
    const DWORD b = RampByte(blue * 255 * k / last * brightness + 0.5, 255);
    // Brightness does not touch opacity. With the defaults (ascent 2, offset -0.25, maximum 1) and
    // 256 entries, entry 0 gives -63.25 and becomes 0, entry 100 gives 136.75 and becomes 136, and
    // entries from 160 on are held at 255.
    const DWORD a = RampByte(ascent * 255 * k / last + offset * 255 + 0.5, opacityLimit);
    *table.ElementAt(k) = redHigh ? (a << 24 | r << 16 | g << 8 | b) : (a << 24 | b << 16 | g << 8 | r);
  }
  return S_OK;
}

HRESULT CRenderPropertyData::BuildTransferTableArgb(CDynArray<DWORD>& table, int entryCount, int channel,
                                                    bool useBrightness) const {
  return BuildTransferTable(table, entryCount, channel, useBrightness, true);
}

HRESULT CRenderPropertyData::BuildTransferTableAbgr(CDynArray<DWORD>& table, int entryCount, int channel,
                                                    bool useBrightness) const {
  return BuildTransferTable(table, entryCount, channel, useBrightness, false);
}
