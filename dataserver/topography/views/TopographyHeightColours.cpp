/*
 * Gives a height map its false colours and its brightness ramp, and switches a display to them
 * while it paints. SetHeightColours and ReadHeightColours work on the map's palette tables,
 * SetHeightRamp on its separate lookup tables. CHeightColourPaint changes the display parameters
 * for its own lifetime and puts them back when it ends.
 */
#include "dataserver/topography/views/TopographyHeightColours.h"

#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/views/base/DisplayMode.h"

namespace {

// Input level -> red, green and blue.
constexpr int kKnots = 6;
constexpr int kInput[kKnots] = {0, 1, 64, 128, 192, 255};
// Read by column, the knots run from black at 0 through blue at 1, cyan at 64, green at 128 and
// yellow at 192 to red at 255. The step from 0 to 1 sets level 0 apart from the lowest real
// height.
constexpr int kOutput[3][kKnots] = {{0, 0, 0, 0, 255, 255}, {0, 0, 255, 255, 255, 0}, {0, 255, 255, 0, 0, 0}};

// The one primary colour that gives channel 0 a display slot of its own.
constexpr COLORREF kSlotColour = 0x0000FF;

// Holds the use that Palette or Lookup obtained and drops it on every return path. Copying is
// deleted because two holders would drop the same use twice.
class CTablesUse {
 public:
  explicit CTablesUse(CChannelLookupTables* tables) : m_tables(tables) {}
  ~CTablesUse() {
    if (m_tables) m_tables->DropUse();
  }
  CTablesUse(const CTablesUse&) = delete;
  CTablesUse& operator=(const CTablesUse&) = delete;
  CChannelLookupTables* operator->() const { return m_tables; }
  explicit operator bool() const { return m_tables != nullptr; }

 private:
  CChannelLookupTables* m_tables;
};

CChannelLookupTables* Palette(CImageDataStore* map) {
  CChannelLookupTables* tables = nullptr;
  return map && map->GetPaletteTables(&tables) ? tables : nullptr;
}

CChannelLookupTables* Lookup(CImageDataStore* map) {
  CChannelLookupTables* tables = nullptr;
  return map && map->GetLookupTables(&tables) ? tables : nullptr;
}

}  // namespace

BOOL SetHeightColours(CImageDataStore* map) {
  CTablesUse tables(Palette(map));
  if (!tables || !tables->SetChannelCount(3)) return FALSE;
  tables->SetTableMode(CChannelLookupTables::kPolyline);
  if (!tables->SetKnotCount(kKnots)) return FALSE;
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < kKnots; ++k)
      if (!tables->SetKnot(c, k, kInput[k], kOutput[c][k])) return FALSE;
  tables->DropCaches();
  return TRUE;
}

BOOL ReadHeightColours(CImageDataStore* map, BYTE red[256], BYTE green[256], BYTE blue[256]) {
  CTablesUse tables(Palette(map));
  return tables && tables->GetRgbPalette(red, green, blue) ? TRUE : FALSE;
}

BOOL SetHeightRamp(CImageDataStore* map, int lower, int upper) {
  CTablesUse tables(Lookup(map));
  if (!tables) return FALSE;
  lower = std::clamp(lower, 0, 255);
  // The upper end is clamped against the already clamped lower one, so the ramp cannot run
  // backwards: 200 and 100 become 200 and 200.
  upper = std::clamp(upper, lower, 255);
  // If the tables already hold exactly this ramp, they are left untouched and the call succeeds.
  int from[2] = {-1, -1}, to[2] = {-1, -1};
  if (tables->GetChannelCount() == 1 && tables->GetTableMode() == CChannelLookupTables::kRamp &&
      tables->GetKnot(0, 0, from) && tables->GetKnot(0, 1, to) && from[0] == lower && from[1] == 0 &&
      to[0] == upper && to[1] == 255)
    return TRUE;
  if (!tables->SetChannelCount(1)) return FALSE;
  tables->SetTableMode(CChannelLookupTables::kRamp);
  // The upper point first: the lower one may not pass it.
  return tables->SetKnot(0, 1, upper, 255) && tables->SetKnot(0, 0, lower, 0) ? TRUE : FALSE;
}

// The display must outlive this object, since the destructor writes to it.
CHeightColourPaint::CHeightColourPaint(CImageDisplay* display, BOOL active) {
  if (!display || !active) return;
  CDisplayParameters& p = display->Parameters();
  m_display = display;
  m_mode = p.m_displayMode;
  m_colour = p.GetChannelColor(0);
  if ((m_mode & IDisplayMode::kMonoBit) && m_colour == kSlotColour) {
    m_display = nullptr;  // nothing to change or restore
    return;
  }
  p.m_displayMode = m_mode | IDisplayMode::kMonoBit;
  p.SetChannelColor(0, kSlotColour);
  display->InvalidateAllBitmaps(display);
}

CHeightColourPaint::~CHeightColourPaint() {
  if (!m_display) return;
  CDisplayParameters& p = m_display->Parameters();
  // Only the kMonoBit is put back; other mode bits changed in the meantime keep their new state.
  p.m_displayMode = (p.m_displayMode & ~IDisplayMode::kMonoBit) | (m_mode & IDisplayMode::kMonoBit);
  p.SetChannelColor(0, m_colour);
  // Bitmaps made with the temporary colour must not be reused after the restore.
  m_display->InvalidateAllBitmaps(m_display);
}
