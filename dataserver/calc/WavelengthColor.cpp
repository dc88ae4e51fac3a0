#include "dataserver/calc/WavelengthColor.h"

#include <array>
#include <cmath>

namespace {

constexpr int kFirstNm = 172, kLastNm = 1113;
constexpr int kEntries = kLastNm - kFirstNm + 1;

struct Stop {
  int nm;
  double red, green, blue;
};
// Hues of the visible range with a dim violet and a dim red tail; the
// entries between the stops are interpolated.
constexpr Stop kStops[] = {
    {172, 0.02, 0.0, 0.05}, {380, 0.38, 0.0, 0.55}, {440, 0.0, 0.0, 1.0}, {490, 0.0, 1.0, 1.0},
    {510, 0.0, 1.0, 0.0},   {580, 1.0, 1.0, 0.0},   {645, 1.0, 0.0, 0.0}, {780, 0.45, 0.0, 0.0},
    {1113, 0.02, 0.0, 0.0},
};

std::array<COLORREF, kEntries> BuildTable() {
  std::array<COLORREF, kEntries> table{};
  constexpr int count = sizeof(kStops) / sizeof(kStops[0]);
  for (int i = 0; i + 1 < count; ++i) {
    const Stop& a = kStops[i];
    const Stop& b = kStops[i + 1];
    for (int nm = a.nm; nm <= b.nm; ++nm) {
      const double t = static_cast<double>(nm - a.nm) / (b.nm - a.nm);
      auto mix = [t](double x, double y) { return static_cast<int>(std::lround((x + (y - x) * t) * 255)); };
      table[static_cast<size_t>(nm - kFirstNm)] =
          RGB(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
    }
  }
  return table;
}

}  // namespace

COLORREF WavelengthColor(double metres) {
  static const std::array<COLORREF, kEntries> table = BuildTable();
  if (!std::isfinite(metres)) return 0;
  const double nm = std::floor(metres * 1e9 + 0.5);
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
