#pragma once
// CRenderSeriesSettings: the render series parameter set of a 3D view: the
// mode, the number of views, the first and difference angle (degrees), what
// a position list interpolates, two further numbers the render dialogs
// give meaning to, the 3D library's render properties the series are made
// with (one reference), and three render series of the 3D rendering library
// made on first use: the output series, the start-and-end series and the
// position series.
// Owner: the render series tool window; its thread only. The properties and
// the series are released with the set or by Clear.
#include "dataserver/foundation/SafeString.h"
#include "interfaces/render3d/RenderProperties.h"
#include "interfaces/render3d/RenderSeries.h"

class CRenderSeriesSettings {
 public:
  enum Mode : LONG { kTurnAroundX = 0, kTurnAroundY = 1, kStartAndEnd = 2, kPositionList = 3, kTimeSeries = 4 };
  // The interpolation flags, in their order.
  enum Flag { kLight, kTransparency, kThreshold, kBackground, kChannelColor, kViewAngle, kFlagCount };

  CRenderSeriesSettings() = default;
  CRenderSeriesSettings(const CRenderSeriesSettings&) = delete;
  CRenderSeriesSettings& operator=(const CRenderSeriesSettings&) = delete;
  ~CRenderSeriesSettings();

  // Every value 0, the properties and series released.
  void Clear();
  // Values, a reference on the other's properties and the output series'
  // contents.
  BOOL CopyFrom(const CRenderSeriesSettings& other);
  void LoadFromProfile(const char* section);
  void SaveToProfile(const char* section) const;

  // Borrowed; null when the library cannot make one.
  IRenderSeries* GetSeries() { return Series(m_output); }
  IRenderSeries* GetRenderSeries() { return Series(m_startAndEnd); }
  IRenderSeries* GetPositionSeries() { return Series(m_positions); }
  // The series mode 2 or 3 works on; null for the other modes.
  IRenderSeries* GetModeSeries(LONG mode);
  // Borrowed; may be null.
  IRenderProperties* GetRenderProperties() const { return m_properties; }
  // Takes a reference on properties (null allowed), then releases the one held.
  void SetRenderProperties(IRenderProperties* properties);

  LONG mode = kTurnAroundX;
  LONG further[2] = {};  // not stored
  LONG numberProjections = 10;
  double firstAngle = 0.0;        // degrees
  double differenceAngle = 10.0;  // degrees
  LONG interpolate[kFlagCount] = {};

 private:
  static IRenderSeries* Series(IRenderSeries*& slot);

  IRenderProperties* m_properties = nullptr;
  IRenderSeries* m_output = nullptr;
  IRenderSeries* m_startAndEnd = nullptr;
  IRenderSeries* m_positions = nullptr;
};
