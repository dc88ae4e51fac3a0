#pragma once
// CScanParameterDump: a parameter set described as text for diagnostics,
// with the detector, attenuator and beam-splitter facts taken from the scan
// hardware model: the scan settings, the stack brightness correction and the
// time series. Text is UTF-8; table cells count characters.
//
// Stateless; the caller holds the engine's lock while the set is read.
#include "dataserver/foundation/SafeString.h"

class CScanHardwareModel;
class CScanParameterSet;

class CScanParameterDump {
 public:
  // false (text unchanged) without a model or when the text cannot be built.
  static bool DumpScan(const CScanParameterSet& set, const CScanHardwareModel* model, CSafeString& text);
  static bool DumpStackBrightnessCorrection(const CScanParameterSet& set, const CScanHardwareModel* model,
                                            CSafeString& text);
  static bool DumpTimeSeries(const CScanParameterSet& set, const CScanHardwareModel* model, CSafeString& text);
};
