#pragma once
// The report of an FCS document as the preview asks for it: the views
// library enters the maker of its report builder here, so that the window
// layer never links it. Without a maker the preview shows what the report
// document already holds.
#include <memory>

#include "platform/base/WinTypes.h"

class CFcsView;

class IFcsReport {
 public:
  virtual ~IFcsReport() = default;
  // The whole report again, with the print bar's kind and entry choice.
  virtual BOOL RefreshReport() = 0;
  // Record -1: the whole report; else that entry appended. Kind 1 full,
  // 2 standard, 3 compressed.
  virtual BOOL BuildReport(int record, int repetition, int kind, BOOL forceAll) = 0;
  // The entries appended since the report was emptied.
  virtual int GetEntriesWritten() const = 0;
  virtual void ResetEntries() = 0;
};

using FcsReportMaker = IFcsReport* (*)(CFcsView& view);
void SetFcsReportMaker(FcsReportMaker maker);
// The report builder of the view (its data and bars); null without a maker.
std::unique_ptr<IFcsReport> MakeFcsReport(CFcsView& view);
