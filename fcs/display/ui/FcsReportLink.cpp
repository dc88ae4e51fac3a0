/*
 * Keeps one maker for the whole process; the caller owns each report made.
 */
#include "fcs/display/ui/FcsReportLink.h"

namespace {
FcsReportMaker g_maker = nullptr;
}  // namespace

void SetFcsReportMaker(FcsReportMaker maker) { g_maker = maker; }

std::unique_ptr<IFcsReport> MakeFcsReport(CFcsView& view) {
  return std::unique_ptr<IFcsReport>(g_maker ? g_maker(view) : nullptr);
}
