// CPseudo3dRenderer's settings, palettes and stored form.
#include "dataserver/topography/Pseudo3dRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"

namespace {

// Key colours of the rainbow (red, green, blue), from dark blue to dark red.
constexpr int kRainbow[9][3] = {{0, 0, 175},   {0, 0, 255},   {0, 205, 205}, {0, 230, 0},  {210, 230, 0},
                                {250, 240, 0}, {255, 120, 0}, {255, 0, 0},   {175, 0, 0}};

// Cuts off the fraction, so 254.9 gives 254. NaN fails both comparisons and gives 0.
BYTE ToByte(double v) { return v >= 255 ? 255 : v > 0 ? static_cast<BYTE>(v) : 0; }

// The non-negative residue of v modulo m.
double Residue(double v, double m) {
  // fmod keeps the sign of v, so a negative remainder is lifted by m: -32 modulo 256 gives 224.
  // For a tiny negative v the sum can round to m itself.
  const double r = std::fmod(v, m);
  return r < 0 ? r + m : r;
}

struct Command {
  UINT command;
  int mode;
};
// The one table behind both lookups below, so a new mode needs only one entry here to be found in
// either direction.
constexpr Command kCommands[] = {{1303, CPseudo3dRenderer::eSurfaceFilled},
                                 {1304, CPseudo3dRenderer::eSurfaceGrid},
                                 {1305, CPseudo3dRenderer::eSurfaceProfiles},
                                 {1306, CPseudo3dRenderer::eSurfacePaletteProfiles},
                                 {1307, CPseudo3dRenderer::eSurfaceOpenGl}};

}  // namespace

// An unknown command falls back to the filled surface, whereas CommandOfMode answers an unknown
// mode with 0.
int CPseudo3dRenderer::ModeOfCommand(UINT command) {
  for (const Command& c : kCommands)
    if (c.command == command) return c.mode;
  return eSurfaceFilled;
}

UINT CPseudo3dRenderer::CommandOfMode(int mode) {
  for (const Command& c : kCommands)
    if (c.mode == mode) return c.command;
  return 0;
}

CPseudo3dRenderer::CPseudo3dRenderer() = default;

CPseudo3dRenderer::~CPseudo3dRenderer() = default;

// The renderer takes ownership of the axis and deletes the one it held. After a null the axis is
// missing until Serialize puts a plain CDiagramAxis in its place.
void CPseudo3dRenderer::SetXAxis(CDiagramAxis* axis) { m_xAxis.reset(axis); }
void CPseudo3dRenderer::SetYAxis(CDiagramAxis* axis) { m_yAxis.reset(axis); }
void CPseudo3dRenderer::SetZAxis(CDiagramAxis* axis) { m_zAxis.reset(axis); }

// The projection is created on first use, so the angle methods and Serialize go through here
// before they touch m_projection. Returns 0 when memory runs out.
int CPseudo3dRenderer::EnsureProjection(BOOL silent) {
  if (m_projection) return 1;
  m_projection.reset(new (std::nothrow) CSurfaceProjection);
  if (m_projection) return 1;
  ReportMessage(SilentIf(kMsgLowOnMemory, silent));
  return 0;
}

int CPseudo3dRenderer::SetTipAngle(BOOL silent, double degrees) {
  return EnsureProjection(silent) ? m_projection->SetTipAngle(degrees) : 0;
}

// Reading an angle may create the projection, which is why the getter is not const. A failed
// creation is not reported and reads as 0.0.
double CPseudo3dRenderer::GetTipAngle() { return EnsureProjection(TRUE) ? m_projection->GetTipAngle() : 0.0; }

int CPseudo3dRenderer::SetTurnAngle(BOOL silent, double degrees) {
  return EnsureProjection(silent) ? m_projection->SetTurnAngle(degrees) : 0;
}

double CPseudo3dRenderer::GetTurnAngle() { return EnsureProjection(TRUE) ? m_projection->GetTurnAngle() : 0.0; }

void CPseudo3dRenderer::SetPanX(double value) { m_panX = std::clamp(value, -1.0, 1.0); }

void CPseudo3dRenderer::SetPanY(double value) { m_panY = std::clamp(value, -1.0, 1.0); }

void CPseudo3dRenderer::SetPixelAspect(double ratio) {
  // The negated test also sends NaN to the lower limit.
  const double r = !(ratio >= 0.001) ? 0.001 : ratio > 1000 ? 1000 : ratio;
  // The ratio is split evenly over both axes, so that m_aspectY / m_aspectX is the ratio and their
  // product stays 1: a ratio of 4 gives 0.5 and 2.
  const double e = std::sqrt(r);
  m_aspectX = 1 / e, m_aspectY = e;
}

int CPseudo3dRenderer::SetXUnitFactor(double factor) {
  // Written as a negation so that NaN is refused along with zero and negative factors. The old
  // factor then stays and 0 is returned; Serialize holds a record to the same lower bound.
  if (!(factor >= 1e-50)) return 0;
  m_unitFactorX = factor;
  return 1;
}

int CPseudo3dRenderer::SetYUnitFactor(double factor) {
  if (!(factor >= 1e-50)) return 0;
  m_unitFactorY = factor;
  return 1;
}

int CPseudo3dRenderer::SetZUnitFactor(double factor) {
  if (!(factor >= 1e-50)) return 0;
  m_unitFactorZ = factor;
  return 1;
}

double CPseudo3dRenderer::GetUnitFactor(int axis) const {
  // Any axis number other than 0 or 1 gets the z factor.
  return axis == 0 ? m_unitFactorX : axis == 1 ? m_unitFactorY : m_unitFactorZ;
}

void CPseudo3dRenderer::SetCursor(int axis, BOOL shown, int position) {
  if (axis < 0 || axis > 2) return;
  m_cursorShown[axis] = shown ? TRUE : FALSE;
  m_cursorPosition[axis] = position;
}

void CPseudo3dRenderer::SetSurfaceMode(int mode) {
  // Other modes are ignored. The test relies on eSurfaceFilled and eSurfaceOpenGl being the lowest
  // and highest mode values.
  if (mode >= eSurfaceFilled && mode <= eSurfaceOpenGl) m_surfaceMode = mode;
}

BOOL CPseudo3dRenderer::SetMonochromePalette() {
  m_paletteKind = kPaletteMonochrome;
  return BuildPalette(nullptr);
}

BOOL CPseudo3dRenderer::SetRainbowPalette() {
  m_paletteKind = kPaletteRainbow;
  // For the rainbow the parameter is the number of passes through the key colours over the 256
  // entries.
  m_paletteParameter = 1.0;
  return BuildPalette(nullptr);
}

BOOL CPseudo3dRenderer::SetSixStepPalette() {
  m_paletteKind = kPaletteSixStep;
  // Here the parameter is the number of colour steps over the 256 entries.
  m_paletteParameter = 6.0;
  return BuildPalette(nullptr);
}

// The table holds 256 blue, then 256 green, then 256 red bytes and is copied. With null the table
// kept earlier is used again, or a grey ramp if there is none.
BOOL CPseudo3dRenderer::SetPalette(const BYTE* table) {
  m_paletteKind = kPaletteTable;
  m_paletteParameter = 1.0;
  return BuildPalette(table);
}

BOOL CPseudo3dRenderer::SetFillLevel(double level) {
  // NaN and negative levels become 0. The palette is then rebuilt in its present kind.
  m_fillLevel = !(level >= 0) ? 0.0 : level > 1 ? 1.0 : level;
  return BuildPalette(nullptr);
}

// Fills the 256 entries from the palette kind, its parameter and the fill level, which turns the
// palette round by an offset. A setter must store these before the call. FALSE means that memory
// ran out, and the palette bytes are then unchanged.
BOOL CPseudo3dRenderer::BuildPalette(const BYTE* table) {
  if (!m_palette) {
    m_palette.reset(new (std::nothrow) BYTE[kPaletteBytes]);
    if (!m_palette) return FALSE;
  }
  if (table) {
    // Kept, so that a later fill level rotates this table, not a grey ramp.
    if (!m_table) m_table.reset(new (std::nothrow) BYTE[kPaletteBytes]);
    if (!m_table) return FALSE;
    std::memcpy(m_table.get(), table, kPaletteBytes);
  }
  BYTE* blue = m_palette.get();
  BYTE* green = blue + 256;
  BYTE* red = green + 256;
  // A level of 0.25 turns the palette by 64 entries; level 1 gives 256, which wraps to 0 and looks
  // like level 0.
  const int o = static_cast<int>(Residue(std::floor(m_fillLevel * 256), 256));
  // A non-finite parameter would make the conversion to int below undefined.
  const double P = std::isfinite(m_paletteParameter) ? m_paletteParameter : 0.0;
  for (int i = 0; i < 256; ++i) {
    double r = 0, g = 0, b = 0;
    switch (m_paletteKind) {
      case kPaletteRainbow: {
        // Eight segments of 32 entries join the nine key colours. With P = 1 and no offset, entry
        // 48 gives d = 1.5, halfway between colours 1 and 2: (0, 102, 230).
        const double d = Residue(P * (o + i), 256) / 32;
        // Residue can round up to 256, giving d = 8; the clamp keeps k + 1 inside the table.
        const int k = std::clamp(static_cast<int>(d), 0, 7);
        const double f = d - k;
        r = (1 - f) * kRainbow[k][0] + f * kRainbow[k + 1][0];
        g = (1 - f) * kRainbow[k][1] + f * kRainbow[k + 1][1];
        b = (1 - f) * kRainbow[k][2] + f * kRainbow[k + 1][2];
        break;
      }
      case kPaletteSixStep: {
        const double e = Residue(o + i + 0.5, 256);
        const double f = e * P / 256;
        // Brightness climbs from 128 to just under 256 within each step, while the whole part of f
        // selects the hue. With P = 6 and no offset, entry 127 gives f = 2.99, so it is the third
        // step, green, at 254.
        const double t = 128 + std::floor((f - std::floor(f)) * 256) / 2;
        const double h = P != 0 ? std::floor(f) / P * 6 : 0.0;
        const double l = std::fmod(h, 1.0);
        // With six steps the hues are blue, cyan, green, yellow, red and magenta. The limits lie
        // just under whole numbers, so an h rounded slightly too low still falls in its own
        // branch.
        if (h < 0.9999999999) b = t, g = t * l;
        else if (h < 1.9999999999) g = t, b = t * (1 - l);
        else if (h < 2.9999999999) g = t, r = t * l;
        else if (h < 3.9999999999) r = t, g = t * (1 - l);
        else if (h < 4.9999999999) r = t, b = t * l;
        else b = t, r = t * (1 - l);
        break;
      }
      case kPaletteTable:
        if (m_table) {
          const int j = (o + i) % 256;
          b = m_table[j], g = m_table[256 + j], r = m_table[512 + j];
          break;
        }
        // The table kind without a kept table is drawn as the grey ramp.
        [[fallthrough]];
      default: r = g = b = (i + o) % 256; break;
    }
    red[i] = ToByte(r), green[i] = ToByte(g), blue[i] = ToByte(b);
  }
  return TRUE;
}

BOOL CPseudo3dRenderer::RenderLit(HDC dc, const RECT& targetRect, const RECT& dataRect, const BYTE* samples,
                                  int width, int height, int stride, const SurfaceLighting& lighting) {
  ISurfaceRenderer* surface = GetSurfaceRenderer();
  // Samples are one byte each, and a stride below the width would make rows overlap. FALSE is also
  // the answer when there is no surface renderer.
  if (!surface || !dc || !samples || width <= 0 || height <= 0 || stride < width) return FALSE;
  return surface->DrawSurface(*this, dc, targetRect, dataRect, samples, width, height, stride, lighting);
}

// The same calls read and write, so their order is the layout of the record, and moving one makes
// stored records unreadable. The axes, projection and palette must exist beforehand. A failed
// exchange returns at once and, when reading, leaves the members partly changed.
int CPseudo3dRenderer::SerializeItems(CParameterArchive& a) {
  auto flag = [&](BOOL& value) {
    LONG v = value;
    if (!a.ExchangeBinaryLong(v)) return false;
    // Any non-zero number read becomes TRUE.
    value = v ? TRUE : FALSE;
    return true;
  };
  auto colour = [&](COLORREF& value) {
    LONG v = static_cast<LONG>(value);
    if (!a.ExchangeBinaryLong(v)) return false;
    value = static_cast<COLORREF>(v);
    return true;
  };
  if (!a.ExchangeBinaryInt(m_gridStepX) || !a.ExchangeBinaryInt(m_gridStepY) || !flag(m_autoProfileDirection) ||
      !flag(m_profilesAlongColumns) || !a.ExchangeBinaryInt(m_zMin) || !a.ExchangeBinaryInt(m_zMax) ||
      !a.ExchangeBinaryDouble(m_heightFactor) || !a.ExchangeBinaryBytes(m_palette.get(), kPaletteBytes))
    return 0;
  for (double* v : {&m_paletteParameter, &m_fillLevel, &m_aspectX, &m_aspectY, &m_unitFactorX, &m_unitFactorY,
                    &m_unitFactorZ, &m_unitOffsetX, &m_unitOffsetY, &m_unitOffsetZ})
    if (!a.ExchangeBinaryDouble(*v)) return 0;
  if (!a.ExchangeBinaryInt(m_paletteKind) || !flag(m_showXYAxes) || !flag(m_showZAxis) || !flag(m_showFrame) ||
      !colour(m_lineColor) || !colour(m_fillColor))
    return 0;
  for (BOOL& shown : m_cursorShown)
    if (!flag(shown)) return 0;
  for (int& position : m_cursorPosition)
    if (!a.ExchangeBinaryInt(position)) return 0;
  LONG mode = m_surfaceMode;
  if (!a.ExchangeBinaryLong(mode)) return 0;
  m_surfaceMode = static_cast<int>(mode);
  return m_xAxis->Serialize(a) && m_yAxis->Serialize(a) && m_zAxis->Serialize(a) && m_projection->Serialize(a);
}

// Writes this renderer, or replaces its stored settings by those of a record. A failed read
// returns 0 and keeps the present settings, apart from missing parts that complete has filled in.
int CPseudo3dRenderer::Serialize(CParameterArchive& archive) {
  auto complete = [](CPseudo3dRenderer& r) {
    for (std::unique_ptr<CDiagramAxis>* axis : {&r.m_xAxis, &r.m_yAxis, &r.m_zAxis})
      if (!*axis) axis->reset(new (std::nothrow) CDiagramAxis);
    return r.m_xAxis && r.m_yAxis && r.m_zAxis && r.EnsureProjection(TRUE) && (r.m_palette || r.BuildPalette(nullptr));
  };
  if (!complete(*this)) return 0;
  if (archive.IsWriting()) return SerializeItems(archive);
  // Read into a scratch renderer; taken over only when the whole record is good.
  CPseudo3dRenderer read;
  // The scratch axes and projection start as copies of the present ones, so whatever their own
  // Serialize leaves alone survives the swap below.
  if (!complete(read) || !read.m_xAxis->CopyFrom(*m_xAxis) || !read.m_yAxis->CopyFrom(*m_yAxis) ||
      !read.m_zAxis->CopyFrom(*m_zAxis))
    return 0;
  *read.m_projection = *m_projection;
  if (!read.SerializeItems(archive)) return 0;
  // Values no setter would have let through mark a damaged record.
  const auto finite = [](double v) { return std::isfinite(v); };
  // The negated comparisons also catch NaN, and the finite tests add infinity.
  if (read.m_surfaceMode < eSurfaceFilled || read.m_surfaceMode > eSurfaceOpenGl ||
      read.m_paletteKind < kPaletteMonochrome || read.m_paletteKind > kPaletteTable ||
      !(read.m_unitFactorX >= 1e-50) || !(read.m_unitFactorY >= 1e-50) || !(read.m_unitFactorZ >= 1e-50) ||
      !finite(read.m_unitFactorX) || !finite(read.m_unitFactorY) || !finite(read.m_unitFactorZ) ||
      !(read.m_aspectX > 0) || !(read.m_aspectY > 0) || !finite(read.m_aspectX) || !finite(read.m_aspectY) ||
      !finite(read.m_heightFactor) || !finite(read.m_unitOffsetX) || !finite(read.m_unitOffsetY) ||
      !finite(read.m_unitOffsetZ) || !finite(read.m_paletteParameter) || !(read.m_fillLevel >= 0) ||
      !(read.m_fillLevel <= 1))
    return 0;
  if (read.m_paletteKind == kPaletteTable) {
    // The stored palette is the table turned by the stored fill level: turned back it is the table again.
    read.m_table.reset(new (std::nothrow) BYTE[kPaletteBytes]);
    if (!read.m_table) return 0;
    // BuildPalette put table entry (o + i) % 256 into palette entry i, and this is the reverse:
    // with level 0.25, o is 64 and palette entry 200 goes back to table entry 8.
    const int o = static_cast<int>(Residue(std::floor(read.m_fillLevel * 256), 256));
    for (int plane = 0; plane < 3; ++plane)
      for (int i = 0; i < 256; ++i) read.m_table[256 * plane + (o + i) % 256] = read.m_palette[256 * plane + i];
  }
  // Nothing from here on can fail, so the record is taken over whole. The former axes and
  // projection are deleted with the scratch renderer, which ends the life of any pointer to them.
  m_xAxis.swap(read.m_xAxis), m_yAxis.swap(read.m_yAxis), m_zAxis.swap(read.m_zAxis);
  m_projection.swap(read.m_projection);
  m_palette.swap(read.m_palette), m_table.swap(read.m_table);
  // A member added to SerializeItems must be copied here too, or its value is read and then lost.
  // The pan values are not in the record and stay as they are.
  m_gridStepX = read.m_gridStepX, m_gridStepY = read.m_gridStepY;
  m_autoProfileDirection = read.m_autoProfileDirection, m_profilesAlongColumns = read.m_profilesAlongColumns;
  m_zMin = read.m_zMin, m_zMax = read.m_zMax, m_heightFactor = read.m_heightFactor;
  m_paletteParameter = read.m_paletteParameter, m_fillLevel = read.m_fillLevel;
  m_aspectX = read.m_aspectX, m_aspectY = read.m_aspectY;
  m_unitFactorX = read.m_unitFactorX, m_unitFactorY = read.m_unitFactorY, m_unitFactorZ = read.m_unitFactorZ;
  m_unitOffsetX = read.m_unitOffsetX, m_unitOffsetY = read.m_unitOffsetY, m_unitOffsetZ = read.m_unitOffsetZ;
  m_paletteKind = read.m_paletteKind;
  m_showXYAxes = read.m_showXYAxes, m_showZAxis = read.m_showZAxis, m_showFrame = read.m_showFrame;
  m_lineColor = read.m_lineColor, m_fillColor = read.m_fillColor;
  std::copy(std::begin(read.m_cursorShown), std::end(read.m_cursorShown), m_cursorShown);
  std::copy(std::begin(read.m_cursorPosition), std::end(read.m_cursorPosition), m_cursorPosition);
  m_surfaceMode = read.m_surfaceMode;
  return 1;
}
