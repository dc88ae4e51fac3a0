#pragma once
// The FCS display server's measure parameters as automation clients see
// them (dispatch only): the method's texts and dates, timing, kinetics,
// display and auto-save switches, fit settings and the auto-cut thresholds
// with their factor pairs. DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

DEFINE_GUID(CLSID_FcsMeasureParameters, 0x9877506C, 0x4C4D, 0x410C, 0xBF, 0x52, 0xA3, 0x8F, 0xF8, 0x03, 0x62, 0xF2);

#define IFCSMEASUREPARAMETERS_MEMBERS(M) \
  YREL_DISP_RW(M, 1, MethodName, BSTR) \
  YREL_DISP_RW(M, 2, MethodComment, BSTR) \
  YREL_DISP_RW(M, 3, MethodCategory, BSTR) \
  YREL_DISP_RW(M, 4, MethodStatus, BSTR) \
  YREL_DISP_RW(M, 5, MethodUser, BSTR) \
  YREL_DISP_RW(M, 6, MethodDateTime, DATE) \
  YREL_DISP_RW(M, 7, MeasureTask, BSTR) \
  YREL_DISP_RW(M, 8, MeasureSampleComment, BSTR) \
  YREL_DISP_RW(M, 9, MeasureUser, BSTR) \
  YREL_DISP_RW(M, 10, MeasureDateTime, DATE) \
  YREL_DISP_RW(M, 11, WorkingDirection, LONG) \
  YREL_DISP_RW(M, 12, Kinetics, SHORT) \
  YREL_DISP_RW(M, 13, KineticsMeasureDuration, DOUBLE) \
  YREL_DISP_RW(M, 14, KineticsCount, LONG) \
  YREL_DISP_RW(M, 15, KineticsType, LONG) \
  YREL_DISP_RW(M, 16, DisplayCountRate, SHORT) \
  YREL_DISP_RW(M, 17, DisplayCorrelationCurve, SHORT) \
  YREL_DISP_RW(M, 18, DisplayCountRateHistogram, SHORT) \
  YREL_DISP_RW(M, 19, DisplayPulseDensityHistogram, SHORT) \
  YREL_DISP_RW(M, 20, AutoSave, SHORT) \
  YREL_DISP_RW(M, 21, AutoSaveDirectory, BSTR) \
  YREL_DISP_RW(M, 22, AutoSaveCountRate, SHORT) \
  YREL_DISP_RW(M, 23, AutoSaveCorrelationCurve, SHORT) \
  YREL_DISP_RW(M, 24, AutoSaveCountRateHistogram, SHORT) \
  YREL_DISP_RW(M, 25, AutoSavePulseDensityHistogram, SHORT) \
  YREL_DISP_RW(M, 26, AutoSaveFitResults, SHORT) \
  YREL_DISP_RW(M, 27, AutoPrintMode, LONG) \
  YREL_DISP_RW(M, 28, FitAverageType, LONG) \
  YREL_DISP_RW(M, 29, FitOutlierTest, LONG) \
  YREL_DISP_RW(M, 30, MeasureTime, DOUBLE) \
  YREL_DISP_RW(M, 31, BleachTime, DOUBLE) \
  YREL_DISP_RW(M, 32, MeasureRepeatCount, LONG) \
  YREL_DISP_RW(M, 33, BaseLineCorrection, SHORT) \
  YREL_DISP_RW(M, 70, AutoCutThresholdFactorRightHighIntensity, LONG) \
  YREL_DISP_RW(M, 71, AutoCutThresholdFactorLeftHighIntensity, LONG) \
  YREL_DISP_RW(M, 72, AutoCutThresholdFactorRightLowIntensity, LONG) \
  YREL_DISP_RW(M, 73, AutoCutThresholdFactorLeftLowIntensity, LONG) \
  YREL_DISP_RW(M, 74, AutoCut, VARIANT_BOOL) \
  YREL_DISP_RW(M, 82, AutoCutThresholdHighIntensity, DOUBLE) \
  YREL_DISP_RW(M, 83, AutoCutThresholdLowIntensity, DOUBLE) \
  YREL_DISP_RW(M, 88, EnableAdditionalLaserShutter, VARIANT_BOOL) \
  YREL_DISP_RW(M, 89, AOTFFactor, LONG) \
  YREL_DISP_RW(M, 94, HigherLaserPowerBleachMode, VARIANT_BOOL)
YREL_DISPINTERFACE(IFcsMeasureParameters, IFCSMEASUREPARAMETERS_MEMBERS, 0x0AFE87AB, 0x8B72, 0x47A2, 0x94, 0xAE, 0xB4, 0x0B,
                   0x68, 0x8A, 0x32, 0x48);
