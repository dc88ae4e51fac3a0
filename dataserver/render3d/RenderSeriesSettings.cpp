/*
 * Holds the series parameters and owns one reference on the render properties and on each series
 * made so far. The series getters pass their slot to one helper, which creates the object on first
 * use and then hands out the same borrowed pointer until it is released. The profile pair stores
 * the mode, the number of views, the angles and the flags under a section name.
 */
#include "dataserver/render3d/RenderSeriesSettings.h"

#include "dataserver/foundation/ProfileSettings.h"
#include "platform/com/ClassObjects.h"

namespace {

// Entry f names interpolate[f] in the profile.
const char* const kFlagKeys[CRenderSeriesSettings::kFlagCount] = {
    "InterpolateLight",      "InterpolateTransparency", "InterpolateThreshold",
    "InterpolateBackground", "InterpolateChannelColor", "InterpolateViewAngle"};

}  // namespace

CRenderSeriesSettings::~CRenderSeriesSettings() { Clear(); }

void CRenderSeriesSettings::Clear() {
  mode = 0;
  further[0] = further[1] = 0;
  // This differs from a new set, which starts with 10 views and a difference of 10 degrees.
  numberProjections = 0;
  firstAngle = differenceAngle = 0.0;
  for (LONG& f : interpolate) f = 0;
  // The series go before the properties they were made with.
  for (IRenderSeries** series : {&m_positions, &m_startAndEnd, &m_output}) {
    if (*series) (*series)->Release();
    *series = nullptr;
  }
  SetRenderProperties(nullptr);
}

void CRenderSeriesSettings::SetRenderProperties(IRenderProperties* properties) {
  // Taking the new reference first keeps the object alive when the one already held is passed in
  // again.
  if (properties) properties->AddRef();
  if (m_properties) m_properties->Release();
  m_properties = properties;
}

IRenderSeries* CRenderSeriesSettings::Series(IRenderSeries*& slot) {
  // A failed creation leaves the slot null, so the next call tries again.
  if (!slot && FAILED(CoCreateInstance(CLSID_RenderSeries, nullptr, CLSCTX_INPROC_SERVER, IID_IRenderSeries,
                                       reinterpret_cast<void**>(&slot))))
    slot = nullptr;
  return slot;
}

IRenderSeries* CRenderSeriesSettings::GetModeSeries(LONG which) {
  if (which == kStartAndEnd) return GetRenderSeries();
  if (which == kPositionList) return GetPositionSeries();
  return nullptr;
}

// The properties are shared by reference, while the output series is copied by content through
// Assign. The start-and-end and position series of this set stay as they are. On FALSE the values
// and properties have already been copied.
BOOL CRenderSeriesSettings::CopyFrom(const CRenderSeriesSettings& other) {
  if (&other == this) return TRUE;
  mode = other.mode;
  further[0] = other.further[0], further[1] = other.further[1];
  numberProjections = other.numberProjections;
  firstAngle = other.firstAngle;
  differenceAngle = other.differenceAngle;
  for (int f = 0; f < kFlagCount; ++f) interpolate[f] = other.interpolate[f];
  SetRenderProperties(other.m_properties);
  if (!other.m_output) {
    // The other's series is still a new one: so is ours, made on demand.
    if (m_output) m_output->Release();
    m_output = nullptr;
    return TRUE;
  }
  IRenderSeries* output = GetSeries();
  return output && SUCCEEDED(output->Assign(other.m_output));
}

void CRenderSeriesSettings::LoadFromProfile(const char* section) {
  // The mode held now is the default here, while the other values get fixed defaults.
  mode = GetProfileLong(section, "Mode", mode, kTurnAroundX, kTimeSeries);
  numberProjections = GetProfileLong(section, "NumberProjections", 10, 1, 1000);
  differenceAngle = GetProfileDouble(section, "DifferenceAngle", 10.0, -360.0, 360.0);
  firstAngle = GetProfileDouble(section, "FirstAngle", 0.0, -360.0, 360.0);
  for (int f = 0; f < kFlagCount; ++f) interpolate[f] = GetProfileLong(section, kFlagKeys[f], 0, 0, 1);
}

void CRenderSeriesSettings::SaveToProfile(const char* section) const {
  // A mode outside 0 to 4 is not written.
  if (mode >= kTurnAroundX && mode <= kTimeSeries) WriteProfileLong(section, "Mode", mode);
  WriteProfileLong(section, "NumberProjections", numberProjections);
  WriteProfileDouble(section, "DifferenceAngle", differenceAngle, 2);
  WriteProfileDouble(section, "FirstAngle", firstAngle, 2);
  for (int f = 0; f < kFlagCount; ++f) WriteProfileLong(section, kFlagKeys[f], interpolate[f]);
}
