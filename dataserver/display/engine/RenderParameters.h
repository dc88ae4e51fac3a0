#pragma once
// The engine's view of a display's render parameters. CRenderParameters is
// the painter's CDisplayParameters record under the engine's names; the
// engine only reads it, through the functions below, field by field:
//   m_axisGroupZoom[0..3]       ReverseX, ReverseY, ReverseZ, ReverseT
//   m_displayMode               PaintFlags (axis pair, paint mode, grey mixing, stretch class)
//   m_furtherFlag               CutInterpolate
//   m_fitToWindow               NaturalSize
//   m_partialUpdate             UseRanges
//   m_plane, m_timeIndex        HotSpotChannel, HotSpotTime
//   m_sectionX/Y/Z              HotSpotX, HotSpotY, HotSpotZ
//   m_corners[0..7]             RangeT, RangeZ, RangeY, RangeX (first, end)
//   m_zoom[0..3]                AspectX, AspectY, AspectZ, AspectT
//   m_integers[0..2]            CutCenterX, CutCenterY, CutCenterZ
//   m_realValues[0..1]          CutAngleX, CutAngleZ (degrees)
//   m_zoomTerms[0]              ZoomExponent (the painter applies m_zoomTerms[1] itself)
//   m_words[0..1]               PairChannel1, PairChannel2
//   m_defaultColors[0..9]       MaskColor127/191/255, PairColor1/2, OverlayColor253/254/255, MarkColor255/254
//   m_table, m_tableCount       LabelColors, LabelColorCount
//   m_reserved1                 ShowLabels
//   m_defaultRange[0..3]        MaskAsOverlay, InvertRegion, ThresholdLow, ThresholdHigh
//   m_rangeFirst/Last/Count     ChannelThresholdLow/High, ChannelThresholdCount
#include "dataserver/display/DisplayParameters.h"
#include "dataserver/image/ImageGeometry.h"

using CRenderParameters = CDisplayParameters;

// The paint flag word.
namespace PaintFlag {
constexpr DWORD kAxisPairMask = 0x000F;
constexpr DWORD kObliqueCut = 12;
constexpr DWORD kModeMask = 0x07F0;
constexpr DWORD kGreyMixing = 0x0800;
constexpr DWORD kStretchMask = 0xF000;
constexpr DWORD kStretchHorizontal = 0x1000;
constexpr DWORD kStretchVertical = 0x2000;
}  // namespace PaintFlag

// Four doubles: the display scale of X, Y, Z and T relative to one pixel.
struct AxisScales {
  double x = 1.0, y = 1.0, z = 1.0, t = 1.0;
};

// Named reads of the one record.
namespace RenderParams {
inline int ReverseX(const CRenderParameters& p) { return p.m_axisGroupZoom[0]; }
inline int ReverseY(const CRenderParameters& p) { return p.m_axisGroupZoom[1]; }
inline int ReverseZ(const CRenderParameters& p) { return p.m_axisGroupZoom[2]; }
inline int ReverseT(const CRenderParameters& p) { return p.m_axisGroupZoom[3]; }
inline DWORD PaintFlags(const CRenderParameters& p) { return p.m_displayMode; }
inline int AxisPair(const CRenderParameters& p) { return static_cast<int>(p.m_displayMode & PaintFlag::kAxisPairMask); }
inline DWORD PaintMode(const CRenderParameters& p) { return p.m_displayMode & PaintFlag::kModeMask; }
inline DWORD StretchClass(const CRenderParameters& p) { return p.m_displayMode & PaintFlag::kStretchMask; }
inline int GreyMixing(const CRenderParameters& p) { return (p.m_displayMode & PaintFlag::kGreyMixing) != 0; }
inline int CutInterpolate(const CRenderParameters& p) { return p.m_furtherFlag; }
inline int NaturalSize(const CRenderParameters& p) { return p.m_fitToWindow; }
inline int UseRanges(const CRenderParameters& p) { return p.m_partialUpdate; }
inline DWORD HotSpotChannel(const CRenderParameters& p) { return static_cast<DWORD>(p.m_plane); }
inline DWORD HotSpotTime(const CRenderParameters& p) { return static_cast<DWORD>(p.m_timeIndex); }
inline DWORD HotSpotX(const CRenderParameters& p) { return static_cast<DWORD>(p.m_sectionX); }
inline DWORD HotSpotY(const CRenderParameters& p) { return static_cast<DWORD>(p.m_sectionY); }
inline DWORD HotSpotZ(const CRenderParameters& p) { return static_cast<DWORD>(p.m_sectionZ); }
// Axis 0 X, 1 Y, 2 Z, 3 T; which 0 first, 1 end index.
inline int RangeOf(const CRenderParameters& p, int axis, int which) { return p.GetCorner(axis, which); }
inline double AspectX(const CRenderParameters& p) { return p.m_zoom[0]; }
inline double AspectY(const CRenderParameters& p) { return p.m_zoom[1]; }
inline double AspectZ(const CRenderParameters& p) { return p.m_zoom[2]; }
inline double AspectT(const CRenderParameters& p) { return p.m_zoom[3]; }
inline int CutCenter(const CRenderParameters& p, int axis) { return p.m_integers[axis]; }
inline double CutAngleX(const CRenderParameters& p) { return p.m_realValues[0]; }
inline double CutAngleZ(const CRenderParameters& p) { return p.m_realValues[1]; }
inline int ZoomExponent(const CRenderParameters& p) { return p.m_zoomTerms[0]; }
inline DWORD PairChannel1(const CRenderParameters& p) { return p.m_words[0]; }
inline DWORD PairChannel2(const CRenderParameters& p) { return p.m_words[1]; }
inline COLORREF MaskColor127(const CRenderParameters& p) { return p.m_defaultColors[0]; }
inline COLORREF MaskColor191(const CRenderParameters& p) { return p.m_defaultColors[1]; }
inline COLORREF MaskColor255(const CRenderParameters& p) { return p.m_defaultColors[2]; }
inline COLORREF PairColor1(const CRenderParameters& p) { return p.m_defaultColors[3]; }
inline COLORREF PairColor2(const CRenderParameters& p) { return p.m_defaultColors[4]; }
inline COLORREF OverlayColor253(const CRenderParameters& p) { return p.m_defaultColors[5]; }
inline COLORREF OverlayColor254(const CRenderParameters& p) { return p.m_defaultColors[6]; }
inline COLORREF OverlayColor255(const CRenderParameters& p) { return p.m_defaultColors[7]; }
inline COLORREF MarkColor255(const CRenderParameters& p) { return p.m_defaultColors[8]; }
inline COLORREF MarkColor254(const CRenderParameters& p) { return p.m_defaultColors[9]; }
// 0 outside 0..19.
inline COLORREF LabelColor(const CRenderParameters& p, int index) {
  return index >= 0 && index < 20 ? p.m_table[index] : 0;
}
inline int LabelColorCount(const CRenderParameters& p) { return p.m_tableCount; }
inline int ShowLabels(const CRenderParameters& p) { return static_cast<int>(p.m_reserved1); }
inline int MaskAsOverlay(const CRenderParameters& p) { return p.m_defaultRange[0]; }
inline int InvertRegion(const CRenderParameters& p) { return p.m_defaultRange[1]; }
inline int ThresholdLow(const CRenderParameters& p) { return p.m_defaultRange[2]; }
inline int ThresholdHigh(const CRenderParameters& p) { return p.m_defaultRange[3]; }
// 0 and 2147483647 beyond the tables.
int ChannelThresholdLow(const CRenderParameters& p, int channel);
int ChannelThresholdHigh(const CRenderParameters& p, int channel);
}  // namespace RenderParams

// The geometry is readable and within the engine's limits, every channel of
// type 1 or 2 (or 5 with allowFloat).
int CheckRenderGeometry(const CImageGeometry* geometry, int allowFloat);
int GetSectionSize(int* width, int* height, const CImageGeometry& geometry, int axisPair);
int MapAxisPair(double* horizontal, double* vertical, int axisPair, double x, double y, double z, double t);
// Voxel sizes in metres.
void ComputeAxisScales(AxisScales* scales, double voxelX, double voxelY, double voxelZ, const CRenderParameters& p);
int ComputeSectionScale(double* horizontal, double* vertical, double zoom, DWORD paintFlags, const AxisScales& scales);
int IsHalfSizeMode(const CRenderParameters& p);
int GetRangeClipRect(RECT* rect, const CImageGeometry& geometry, const CRenderParameters& p);
int FindPrimaryChannels(int* red, int* green, int* blue, const CRenderParameters& p, int channelCount);
COLORREF GreyOfColor(COLORREF color, int channelCount);
