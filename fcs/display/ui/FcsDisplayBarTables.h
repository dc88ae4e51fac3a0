#pragma once
// The check boxes of the FCS dialog bars that keep a flag in the profile:
// caption, profile key, default; and the command ids of the bars' buttons.
#include "platform/base/WinTypes.h"

struct FcsProfileFlag {
  const char* caption;
  const char* key;
  long defaultValue;
};

enum FcsBarCommand : UINT {
  kFcsCmdReuse = 1146,
  kFcsCmdPrint = 1209,
  kFcsCmdPrintSetup = 1210,
  kFcsCmdLandscape = 1295,
  kFcsCmdPortrait = 1296,
  kFcsCmdCorrelationMode = 1366,
  kFcsCmdFitMode = 1367,
  kFcsCmdCutMode = 1368,
  kFcsCmdCarrierMode = 1369,
  kFcsCmdKineticsMode = 1370,
  kFcsCmdDiagramsMode = 1371,
  kFcsCmdPreviewMode = 1372,
  kFcsCmdCopyGraphs = 1373,
  kFcsCmdSaveData = 1374,
  kFcsCmdExport = 1375,
  kFcsCmdColumns = 1376,
  kFcsCmdCopyTable = 1377,
  kFcsCmdSaveTable = 1378,
  kFcsCmdCountRateDiagram = 1379,
  kFcsCmdCorrelationCurve = 1380,
  kFcsCmdCountRateHistogram = 1381,
  kFcsCmdPulseHistogram = 1382,
  kFcsCmdLegend = 1383,
  kFcsCmdColours = 1384,
  kFcsCmdColumnFlags = 1385,
  kFcsCmdResultColumnFlags = 1386,
  kFcsCmdOrderByCorrelation = 1460,
  kFcsCmdStandardReport = 1465,
  kFcsCmdFullReport = 1466,
  kFcsCmdCompressedReport = 1467,
  kFcsCmdClose = 1476,
  kFcsCmdCoincidenceMode = 1494,
  kFcsCmdHideUnusedRows = 1503,
  kFcsCmdInfo = 1558,
  kFcsCmdPrintAll = 1559,
  kFcsCmdPrintSelection = 1560,
  kFcsCmdPrintCurrent = 1561,
  kFcsCmdReload = 1799,
};
