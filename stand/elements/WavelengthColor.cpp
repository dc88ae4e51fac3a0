/*
 * Looks colours up in a table that the first call builds by linear interpolation between fixed
 * rows.
 */
#include "stand/elements/WavelengthColor.h"

#include <array>
#include <cmath>

namespace stativo {
namespace {

struct Anchor {
  int nm;
  int red, green, blue;
};
// The scale's fixed rows; the entries between them are interpolated.
constexpr Anchor kAnchors[] = {
    {172, 0, 0, 0},        {173, 4, 0, 10},       {400, 34, 0, 90},    {458, 63, 0, 255},
    {488, 0, 183, 255},    {514, 0, 255, 157},    {543, 73, 255, 0},   {600, 255, 128, 0},
    {633, 255, 0, 94},     {700, 132, 0, 58},     {800, 40, 0, 17},    {1113, 1, 0, 1},
};
// One more than the highest wavelength that WavelengthColor lets through, as the wavelength is the
// index.
constexpr int kEntries = 1200;

std::array<LONG, kEntries> BuildTable() {
  std::array<LONG, kEntries> table{};
  constexpr int count = sizeof(kAnchors) / sizeof(kAnchors[0]);
  for (int i = 0; i + 1 < count; ++i) {
    const Anchor& a = kAnchors[i];
    const Anchor& b = kAnchors[i + 1];
    for (int nm = a.nm; nm <= b.nm; ++nm) {
      const double t = static_cast<double>(nm - a.nm) / (b.nm - a.nm);
      auto mix = [t](int x, int y) { return static_cast<LONG>(std::lround(x + (y - x) * t)); };
      // Halfway from 400 to 458, at 429, red is 48.5 and blue 172.5, rounded to 49 and 173:
      // 0x00AD0031. A row shared by two spans gets the same colour from both.
      table[nm] = mix(a.red, b.red) | (mix(a.green, b.green) << 8) | (mix(a.blue, b.blue) << 16);
    }
  }
  return table;
}

}  // namespace

LONG WavelengthColor(LONG nanometres) {
  static const std::array<LONG, kEntries> table = BuildTable();
  // Keeps the index inside the table; negative values end here too.
  if (nanometres < 101 || nanometres > 1199) return 0;
  return table[nanometres];
}

}  // namespace stativo
