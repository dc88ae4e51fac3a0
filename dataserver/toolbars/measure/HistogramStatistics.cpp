/*
 * Turns measured histogram values into finished text lines. Both public functions format their
 * number lines through Format and leave the choice of area unit to AreaLine; no state is kept, so
 * a result depends on the arguments alone.
 */
#include "dataserver/toolbars/measure/HistogramStatistics.h"

#include <cstdarg>

#include "dataserver/foundation/SafeString.h"

namespace {

std::string Format(const char* format, ...) {
  CSafeString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  return static_cast<const char*>(text);
}

std::string AreaLine(double area, const char* separator) {
  // 2.5e-9 m² is shown as 2500.00 square micrometres, 2e-8 m² as 0.0200 square millimetres.
  if (area <= 1e-8) return Format("Area %s %.2lf \xC2\xB5m x \xC2\xB5m", separator, area * 1e12);
  return Format("Area %s %.4lf mm x mm", separator, area * 1e6);
}

}  // namespace

std::vector<std::string> ChannelStatisticsLines(const HistogramChannelStatistics& s) {
  return {Format("Mean = %ld", static_cast<long>(s.mean)),
          Format("Standard deviation = %ld", static_cast<long>(s.standardDeviation)), AreaLine(s.area, "=")};
}

std::vector<std::string> ScatterStatisticsLines(const HistogramScatterStatistics& s, const char* name1,
                                                const char* name2) {
  const long long sum = static_cast<long long>(s.matching) + s.differing;
  // Multiplied in 64 bits, since 100 times a large pixel count would overflow an int. A sum of
  // zero skips the division.
  const long share = sum > 0 ? static_cast<long>(100LL * s.matching / sum) : 0;
  // Taken as the remainder so that both shares add up to 100: 1 matching and 2 differing pixels
  // give 33 and 67.
  const long rest = sum > 0 ? 100 - share : 0;
  return {Format("%ld Pixels match (%ld %%)", static_cast<long>(s.matching), share),
          Format("%ld Pixels differ (%ld %%)", static_cast<long>(s.differing), rest),
          AreaLine(s.area, ":"),
          "Mean :",
          Format("       %s :    %ld", name1 ? name1 : "", static_cast<long>(s.mean1)),
          Format("       %s :    %ld", name2 ? name2 : "", static_cast<long>(s.mean2)),
          "Standard Deviation :",
          Format("       %s :    %ld", name1 ? name1 : "", static_cast<long>(s.standardDeviation1)),
          Format("       %s :    %ld", name2 ? name2 : "", static_cast<long>(s.standardDeviation2))};
}
