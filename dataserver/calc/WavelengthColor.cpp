/*
 * Looks up display colours in a table that is interpolated once, on the first call, from a few
 * fixed rows. The colour bar samples the same lookup, so parts of its range outside the table come
 * out black.
 */
#include "dataserver/calc/WavelengthColor.h"

#include <array>
#include <cmath>

namespace {

constexpr int kFirstNm = 173, kLastNm = 1113;
constexpr int kEntries = kLastNm - kFirstNm + 1;

struct Stop {
  int nm;
  int red, green, blue;
};
// The table's fixed rows; the entries between two rows change linearly.
constexpr Stop kStops[] = {
    {173, 0, 0, 1},      {300, 4, 0, 12},     {400, 34, 0, 90},    {450, 80, 0, 255},  {470, 0, 65, 255},
    {488, 0, 183, 255},  {500, 0, 241, 222},  {520, 0, 255, 133},  {543, 73, 255, 0},  {580, 245, 232, 0},
    {600, 255, 128, 0},  {620, 255, 0, 65},   {633, 255, 0, 94},   {650, 232, 0, 97},  {700, 132, 0, 58},
    {800, 40, 0, 17},    {1000, 3, 0, 1},     {1113, 1, 0, 0},
};

std::array<COLORREF, kEntries> BuildTable() {
  std::array<COLORREF, kEntries> table{};
  constexpr int count = sizeof(kStops) / sizeof(kStops[0]);
  for (int i = 0; i + 1 < count; ++i) {
    const Stop& a = kStops[i];
    const Stop& b = kStops[i + 1];
    // Both ends are included, so a row shared by two spans is written twice with the same colour.
    // For example, 425 nm lies halfway between 400 and 450: red 34 and 80 give 57, blue 90 and 255
    // give 172.5, rounded to 173.
    for (int nm = a.nm; nm <= b.nm; ++nm) {
      const double t = static_cast<double>(nm - a.nm) / (b.nm - a.nm);
      auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
      table[static_cast<size_t>(nm - kFirstNm)] =
          RGB(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
    }
  }
  return table;
}

}  // namespace

COLORREF WavelengthColor(double metres) {
  static const std::array<COLORREF, kEntries> table = BuildTable();
  // NaN would pass both range comparisons below and reach the index cast, so it is stopped here.
  if (!std::isfinite(metres)) return 0;
  const double nm = std::trunc(metres * 1e9);
  if (nm < kFirstNm || nm > kLastNm) return 0;
  return table[static_cast<size_t>(nm - kFirstNm)];
}

void BuildWavelengthBar(double first, double last, BYTE table[768]) {
  for (int i = 0; i < 256; ++i) {
    const COLORREF colour = WavelengthColor(first + i * (last - first) / 255);
    table[i] = GetRValue(colour);
    table[256 + i] = GetGValue(colour);
    table[512 + i] = GetBValue(colour);
  }
}
