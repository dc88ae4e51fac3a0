/*
 * Answers the engine's questions about a display's parameters in relation to an image: whether the
 * geometry is acceptable, how large and how scaled a section is, which part of it is selected, and
 * how channel colours map to the red, green and blue lanes. Section questions go through PairAxis,
 * which turns a section code into its two axes, so sizes, scales and ranges agree on the
 * orientation. Functions that can fail return 0 and leave their outputs untouched.
 */
#include "dataserver/display/engine/RenderParameters.h"

#include <algorithm>

namespace {

// Horizontal (0) or vertical (1) axis (0 X, 1 Y, 2 Z, 3 T) of a section code.
int PairAxis(int axisPair, int which) {
  // X and Y are preset, so they remain if GetSectionAxes assigns nothing.
  int axes[2] = {0, 1};
  CDisplayParameters::GetSectionAxes(axisPair, &axes[0], &axes[1]);
  return axes[which];
}

// Any axis other than 0, 1 and 2 is treated as T.
DWORD Extent(const CImageGeometry& g, int axis) {
  switch (axis) {
    case 0: return g.m_nSamples;
    case 1: return g.m_nLines;
    case 2: return g.m_nPlanes;
    default: return g.m_nTimePoints;
  }
}

bool ModeIn(DWORD mode, std::initializer_list<DWORD> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

}  // namespace

namespace RenderParams {
int ChannelThresholdLow(const CRenderParameters& p, int channel) {
  return p.m_rangeFirst && channel >= 0 && channel < p.m_rangeCount ? p.m_rangeFirst[channel] : 0;
}
int ChannelThresholdHigh(const CRenderParameters& p, int channel) {
  return p.m_rangeLast && channel >= 0 && channel < p.m_rangeCount ? p.m_rangeLast[channel] : 2147483647;
}
}  // namespace RenderParams

int CheckRenderGeometry(const CImageGeometry* g, int allowFloat) {
  if (!g) return 0;
  if (g->m_nTimePoints < 1 || g->m_nTimePoints > 131072 || g->m_nChannels < 1 || g->m_nChannels > 400 ||
      g->m_nPlanes < 1 || g->m_nPlanes > 8192 || g->m_nLines < 1 || g->m_nLines > 32768 || g->m_nSamples < 1 ||
      g->m_nSamples > 32768)
    return 0;
  // One channel of an unsupported type rejects the whole image; float channels pass only when the
  // caller allows them.
  for (DWORD c = 0; c < g->m_nChannels; ++c) {
    const int type = g->GetChannelDataType(static_cast<int>(c));
    if (type != kImageType8Bit && type != kImageType12Bit && !(allowFloat && type == kImageTypeFloat)) return 0;
  }
  return 1;
}

int GetSectionSize(int* width, int* height, const CImageGeometry& g, int axisPair) {
  if (axisPair < 0 || axisPair > 11) return 0;
  *width = static_cast<int>(Extent(g, PairAxis(axisPair, 0)));
  *height = static_cast<int>(Extent(g, PairAxis(axisPair, 1)));
  return 1;
}

int MapAxisPair(double* horizontal, double* vertical, int axisPair, double x, double y, double z, double t) {
  if (axisPair < 0 || axisPair > 11) return 0;
  const double v[4] = {x, y, z, t};
  *horizontal = v[PairAxis(axisPair, 0)];
  *vertical = v[PairAxis(axisPair, 1)];
  return 1;
}

void ComputeAxisScales(AxisScales* s, double xSize, double ySize, double zSize, const CRenderParameters& p) {
  *s = AxisScales{};
  // Sizes that are zero, negative or tiny would spoil the divisions below. All four scales then
  // stay 1.0, and the aspect factors are not applied either.
  if (xSize < 1e-10 || ySize < 1e-10 || zSize < 1e-10) return;
  // The smaller of the X and Y sizes becomes one pixel, so neither axis shrinks before the aspect
  // factors. Sizes of 0.1, 0.2 and 1.0 micrometres give scales of 1, 2 and 10.
  const double m = std::min(xSize, ySize);
  s->x = xSize >= ySize ? xSize / ySize : 1.0;
  s->y = xSize >= ySize ? 1.0 : ySize / xSize;
  s->z = zSize / m;
  s->x *= RenderParams::AspectX(p);
  s->y *= RenderParams::AspectY(p);
  s->z *= RenderParams::AspectZ(p);
  // T has no voxel size to compare with, so its scale is the aspect factor alone.
  s->t = RenderParams::AspectT(p);
}

int ComputeSectionScale(double* horizontal, double* vertical, double zoom, DWORD flags, const AxisScales& s) {
  const int pair = static_cast<int>(flags & PaintFlag::kAxisPairMask);
  double h = 0, v = 0;
  if (!MapAxisPair(&h, &v, pair, s.x, s.y, s.z, s.t)) return 0;
  // Only reduction is applied here: zoom 0.5 halves both scales, while zoom 4 counts as 1.
  const double z = std::min(zoom, 1.0);
  *horizontal = z * h;
  *vertical = z * v;
  return 1;
}

int IsHalfSizeMode(const CRenderParameters& p) {
  if (RenderParams::NaturalSize(p) || RenderParams::ZoomExponent(p) >= 0) return 0;
  // The listed modes rule out half size only together with a stretch class; without one the mode
  // is not looked at.
  if (RenderParams::StretchClass(p) != 0 &&
      ModeIn(RenderParams::PaintMode(p), {0x0B0, 0x0C0, 0x0D0, 0x100, 0x110, 0x120, 0x130, 0x140, 0x180, 0x1C0}))
    return 0;
  return 1;
}

int GetRangeClipRect(RECT* rect, const CImageGeometry& g, const CRenderParameters& p) {
  const int pair = RenderParams::AxisPair(p);
  int w = 0, h = 0;
  if (!GetSectionSize(&w, &h, g, pair)) return 0;
  const int ha = PairAxis(pair, 0), va = PairAxis(pair, 1);
  RECT r{RenderParams::RangeOf(p, ha, 0), RenderParams::RangeOf(p, va, 0), RenderParams::RangeOf(p, ha, 1),
         RenderParams::RangeOf(p, va, 1)};
  // The end index is exclusive: a range of 10 to 600 on an axis of 512 becomes 10 to 512.
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, w);
  r.bottom = std::min<LONG>(r.bottom, h);
  if (r.left >= r.right || r.top >= r.bottom) return 0;
  *rect = r;
  return 1;
}

int FindPrimaryChannels(int* red, int* green, int* blue, const CRenderParameters& p, int count) {
  if (ModeIn(RenderParams::PaintMode(p), {0x0B0, 0x0C0, 0x0D0, 0x120, 0x130, 0x140, 0x150, 0x160, 0x180, 0x1C0}))
    return 0;
  // -1 marks a lane that no channel has claimed, and it is returned as such.
  int r = -1, g = -1, b = -1;
  for (int c = 0; c < count; ++c) {
    const COLORREF color = p.GetChannelColor(c);
    const bool wantR = color == 0x0000FF || color == 0x00FFFF || color == 0xFF00FF || color == 0xFFFFFF;
    const bool wantG = color == 0x00FF00 || color == 0x00FFFF || color == 0xFFFF00 || color == 0xFFFFFF;
    const bool wantB = color == 0xFF0000 || color == 0xFF00FF || color == 0xFFFF00 || color == 0xFFFFFF;
    // A black channel adds nothing to any lane, so it is skipped rather than treated as a failure.
    if (color == 0) continue;
    if (!wantR && !wantG && !wantB) return 0;
    // A lane can hold only one channel. Yellow and blue give red 0, green 0, blue 1; red and
    // magenta collide on the red lane and return 0.
    if ((wantR && r >= 0) || (wantG && g >= 0) || (wantB && b >= 0)) return 0;
    if (wantR) r = c;
    if (wantG) g = c;
    if (wantB) b = c;
  }
  *red = r;
  *green = g;
  *blue = b;
  return 1;
}

COLORREF GreyOfColor(COLORREF color, int channelCount) {
  unsigned s = (color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF);
  // The floor gives dark colours, black included, the same weight as a pure primary. The sum is
  // then shared among the channels and capped: pure red with 3 channels gives 255 / 3 = 85, thus
  // 0x555555, and white with 1 channel gives 765, capped to 255.
  if (s < 255) s = 255;
  if (channelCount > 0) s /= static_cast<unsigned>(channelCount);
  if (s >= 256) s = 255;
  return s * 0x010101u;
}
