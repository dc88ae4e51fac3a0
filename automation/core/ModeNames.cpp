/*
 * Answers names for mode numbers and a packed colour for a wavelength. Scan mode names come from
 * the string table with a built-in fallback, special mode names straight from an array. The
 * colours are worked out at compile time: MakeColourTable walks neighbouring rows, Between fills
 * the steps from one to the next, and WavelengthToColor just indexes the result.
 */
#include "automation/core/ModeNames.h"

#include <cmath>

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"

namespace kqv {

CString MakeScanModeName(LONG mode) {
  static const char* const kNames[] = {"Point", "Line", "LineSelect", "Plane", "Stack", "ZScan"};
  if (mode < 0 || mode > 5) return CString();
  // The resource ids must be consecutive and in the order of kNames: mode 3 loads
  // IDS_SCAN_MODE_POINT + 3, or falls back to "Plane".
  return KqvLoadString(IDS_SCAN_MODE_POINT + mode, kNames[mode]);
}

CString MakeSpecialScanModeName(LONG mode) {
  static const char* const kNames[] = {"NoSpecialMode", "FocusStep", "OnTheFly", "ZScanner", "ZScanner"};
  if (mode < 0 || mode > 4) return CString();
  return kNames[mode];
}

namespace {

// The colour rows the table passes through (nm, red, green, blue); between
// two rows each channel runs straight, so it is monotone there.
struct ColourRow {
  int nm, r, g, b;
};
// Rows must rise in nm, because the fill passes over a pair that does not, and must stay within
// kFirstNm to kLastNm, because nm - kFirstNm is the table index.
constexpr ColourRow kColourRows[] = {
    {172, 0, 0, 0},       {173, 0, 0, 1},       {200, 0, 0, 1},       {250, 1, 0, 4},       {300, 4, 0, 12},
    {350, 12, 0, 33},     {380, 23, 0, 60},     {390, 28, 0, 73},     {400, 34, 0, 90},     {405, 37, 0, 97},
    {410, 42, 0, 109},    {420, 51, 0, 136},    {430, 64, 0, 174},    {440, 76, 0, 217},    {450, 80, 0, 255},
    {458, 63, 0, 255},    {460, 57, 0, 255},    {470, 0, 65, 255},    {480, 0, 128, 255},   {488, 0, 183, 255},
    {490, 0, 196, 255},   {500, 0, 241, 222},   {514, 0, 255, 157},   {520, 0, 255, 133},   {530, 0, 255, 96},
    {540, 42, 255, 0},    {543, 73, 255, 0},    {550, 114, 255, 0},   {560, 161, 255, 0},   {561, 165, 255, 0},
    {570, 209, 255, 0},   {580, 245, 232, 0},   {590, 255, 183, 0},   {594, 255, 161, 0},   {600, 255, 128, 0},
    {610, 255, 68, 0},    {620, 255, 0, 65},    {630, 255, 0, 90},    {633, 255, 0, 94},    {640, 254, 0, 100},
    {650, 232, 0, 97},    {660, 210, 0, 90},    {670, 188, 0, 81},    {680, 169, 0, 74},    {690, 149, 0, 65},
    {700, 132, 0, 58},    {750, 72, 0, 32},     {800, 40, 0, 17},     {850, 22, 0, 9},      {900, 12, 0, 5},
    {1000, 3, 0, 1},      {1113, 1, 0, 0},      {1114, 0, 0, 0},
};

constexpr int kFirstNm = 101;
constexpr int kLastNm = 1199;

struct ColourTable {
  unsigned char rgb[kLastNm - kFirstNm + 1][3] = {};
};

constexpr int Between(int from, int to, int step, int steps) {
  // Rounded to the nearest whole level.
  const int scaled = from * steps + (to - from) * step;
  // Adding half a step before the division rounds halves up. Red from 80 at 450 nm to 63 at 458 nm
  // gives, at 454 nm, scaled = 640 - 68 = 572 and (1144 + 8) / 16 = 72. Levels are not negative,
  // so truncation cannot round the wrong way.
  return (scaled * 2 + steps) / (2 * steps);
}

constexpr ColourTable MakeColourTable() {
  ColourTable table;
  const int rows = static_cast<int>(sizeof kColourRows / sizeof kColourRows[0]);
  for (int i = 0; i + 1 < rows; ++i) {
    const ColourRow& a = kColourRows[i];
    const ColourRow& b = kColourRows[i + 1];
    // The end row is left to the next pair, which starts on it. Entries that no pair reaches keep
    // the table's initial zeros, which is black.
    for (int nm = a.nm; nm < b.nm; ++nm) {
      const int step = nm - a.nm, steps = b.nm - a.nm;
      unsigned char* entry = table.rgb[nm - kFirstNm];
      entry[0] = static_cast<unsigned char>(Between(a.r, b.r, step, steps));
      entry[1] = static_cast<unsigned char>(Between(a.g, b.g, step, steps));
      entry[2] = static_cast<unsigned char>(Between(a.b, b.b, step, steps));
    }
  }
  return table;
}

// One entry per nm from 101 to 1199; black outside 173 to 1113 nm.
constexpr ColourTable kColourTable = MakeColourTable();

}  // namespace

LONG WavelengthToColor(LONG nanometres) {
  if (nanometres < kFirstNm || nanometres > kLastNm) return 0;
  const unsigned char* entry = kColourTable.rgb[nanometres - kFirstNm];
  // Red takes the low byte: 470 nm is (0, 65, 255) and gives 0x00FF4100.
  return entry[0] | (entry[1] << 8) | (entry[2] << 16);
}

}  // namespace kqv
