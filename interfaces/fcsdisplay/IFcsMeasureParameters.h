/*
 * Declares the dispatch contract through which a client fills in and reads back the settings of an
 * FCS measurement. One macro holds the whole member table, and the interface declaration at the
 * end feeds it to the shared dispatch macros, so an entry is written once. Single values are plain
 * read-write properties; repeated data is reached through an index, with writable counts for
 * correlations, lasers, attenuator powers and pinhole diameters. The beam path and sample carrier
 * travel as objects of their own, fetched and set by methods. Nothing is computed or checked here:
 * index ranges and results are up to the object that implements the interface.
 */
#pragma once
// The FCS display server's measure parameters as automation clients see
// them (dispatch only): the method's texts and dates, timing, kinetics,
// display and auto-save switches, fit settings and the auto-cut thresholds
// with their factor pairs; the correlations with their fit start values,
// lasers, attenuator powers and pinhole diameters by index from 0; the beam
// path and sample carrier of the method; passes to the FCS controller. The
// getters of correlation channels, component counts and type codes answer
// doubles holding the entry's integer. DISPIDs and identities are a contract.
#include "platform/com/DispatchInterface.h"

// Identifies the class, not the interface: code that creates or compares classes uses this value,
// while QueryInterface needs the separate identity given at the end of the file. With the Windows
// SDK's definition, DEFINE_GUID only declares the constant in ordinary source files; the storage
// comes from a source file that includes initguid.h ahead of this header. Without such a file, or
// a library holding the value, code that uses the name compiles but does not link. The last eight
// bytes are compared in the order written, so a copy of the value must keep both grouping and
// order.
DEFINE_GUID(CLSID_FcsMeasureParameters, 0x9877506C, 0x4C4D, 0x410C, 0xBF, 0x52, 0xA3, 0x8F, 0xF8, 0x03, 0x62, 0xF2);

// Each entry gives kind, DISPID, name and signature; M is supplied by the macro that expands the
// list. Indexed properties are spelled out as a PROPGET and a PROPPUT under one DISPID, told apart
// by the invoke flag. The high bleach power takes two indices and is a pair of methods, 92 to read
// and 93 to write. Types can differ within a pair: CorrelationChannelA takes the LONG 2 and
// answers the DOUBLE 2.0, whereas FitSkipStartChannels is LONG both ways. A new member needs an
// unused DISPID, from 96 on, and a backslash must end every line but the last.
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
  YREL_DISP_RW(M, 34, CorrelationCount, LONG) \
  M(PROPGET, 35, CorrelationChannelA, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 35, CorrelationChannelA, (LONG Index, LONG value)) \
  M(PROPGET, 36, CorrelationChannelB, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 36, CorrelationChannelB, (LONG Index, LONG value)) \
  M(PROPGET, 37, FitNumberComponents, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 37, FitNumberComponents, (LONG Index, LONG value)) \
  M(PROPGET, 38, FitDiffusionTime1, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 38, FitDiffusionTime1, (LONG Index, DOUBLE value)) \
  M(PROPGET, 39, FitDiffusionTime1Type, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 39, FitDiffusionTime1Type, (LONG Index, LONG value)) \
  M(PROPGET, 40, FitDiffusionTime2, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 40, FitDiffusionTime2, (LONG Index, DOUBLE value)) \
  M(PROPGET, 41, FitDiffusionTime2Type, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 41, FitDiffusionTime2Type, (LONG Index, LONG value)) \
  M(PROPGET, 42, FitDiffusionTime3, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 42, FitDiffusionTime3, (LONG Index, DOUBLE value)) \
  M(PROPGET, 43, FitDiffusionTime3Type, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 43, FitDiffusionTime3Type, (LONG Index, LONG value)) \
  M(PROPGET, 44, FitFraction1, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 44, FitFraction1, (LONG Index, DOUBLE value)) \
  M(PROPGET, 45, FitFraction1Type, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 45, FitFraction1Type, (LONG Index, LONG value)) \
  M(PROPGET, 46, FitFraction2, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 46, FitFraction2, (LONG Index, DOUBLE value)) \
  M(PROPGET, 47, FitFraction2Type, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 47, FitFraction2Type, (LONG Index, LONG value)) \
  M(PROPGET, 48, FitFraction3, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 48, FitFraction3, (LONG Index, DOUBLE value)) \
  M(PROPGET, 49, FitFraction3Type, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 49, FitFraction3Type, (LONG Index, LONG value)) \
  M(PROPGET, 50, FitNumberParticles, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 50, FitNumberParticles, (LONG Index, DOUBLE value)) \
  M(PROPGET, 51, FitNumberParticlesType, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 51, FitNumberParticlesType, (LONG Index, LONG value)) \
  M(PROPGET, 52, FitStructureParam, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 52, FitStructureParam, (LONG Index, DOUBLE value)) \
  M(PROPGET, 53, FitStructureParamType, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 53, FitStructureParamType, (LONG Index, LONG value)) \
  M(PROPGET, 54, FitTripletFraction, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 54, FitTripletFraction, (LONG Index, DOUBLE value)) \
  M(PROPGET, 55, FitTripletFractionType, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 55, FitTripletFractionType, (LONG Index, LONG value)) \
  M(PROPGET, 56, FitTripletLifetime, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 56, FitTripletLifetime, (LONG Index, DOUBLE value)) \
  M(PROPGET, 57, FitTripletLifetimeType, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 57, FitTripletLifetimeType, (LONG Index, LONG value)) \
  YREL_DISP_RW(M, 58, LaserCount, LONG) \
  M(PROPGET, 59, LaserName, (LONG Index, RETVAL BSTR * value)) \
  M(PROPPUT, 59, LaserName, (LONG Index, BSTR value)) \
  M(PROPGET, 60, LaserPower, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 60, LaserPower, (LONG Index, DOUBLE value)) \
  M(PROPGET, 61, LaserAcquire, (LONG Index, RETVAL SHORT * value)) \
  M(PROPPUT, 61, LaserAcquire, (LONG Index, SHORT value)) \
  M(PROPGET, 62, LaserRelativePower, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 62, LaserRelativePower, (LONG Index, DOUBLE value)) \
  YREL_DISP_RW(M, 63, AttenuatorPowersCount, LONG) \
  M(PROPGET, 64, AttenuatorPowersWavelength, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 64, AttenuatorPowersWavelength, (LONG Index, DOUBLE value)) \
  M(PROPGET, 65, AttenuatorPowersPower, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 65, AttenuatorPowersPower, (LONG Index, DOUBLE value)) \
  M(PROPGET, 66, AttenuatorPowersAcquire, (LONG Index, RETVAL SHORT * value)) \
  M(PROPPUT, 66, AttenuatorPowersAcquire, (LONG Index, SHORT value)) \
  YREL_DISP_RW(M, 67, PinholeDiametersCount, LONG) \
  M(PROPGET, 68, PinholeDiametersName, (LONG Index, RETVAL BSTR * value)) \
  M(PROPPUT, 68, PinholeDiametersName, (LONG Index, BSTR value)) \
  M(PROPGET, 69, PinholeDiametersDiameter, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 69, PinholeDiametersDiameter, (LONG Index, DOUBLE value)) \
  YREL_DISP_RW(M, 70, AutoCutThresholdFactorRightHighIntensity, LONG) \
  YREL_DISP_RW(M, 71, AutoCutThresholdFactorLeftHighIntensity, LONG) \
  YREL_DISP_RW(M, 72, AutoCutThresholdFactorRightLowIntensity, LONG) \
  YREL_DISP_RW(M, 73, AutoCutThresholdFactorLeftLowIntensity, LONG) \
  YREL_DISP_RW(M, 74, AutoCut, VARIANT_BOOL) \
  M(METHOD, 75, BeamPath, (RETVAL IDispatch * *value)) \
  M(METHOD, 76, SampleCarrier, (RETVAL IDispatch * *value)) \
  M(METHOD, 77, Copy, (IDispatch * Source, RETVAL SHORT * value)) \
  M(METHOD, 78, SetBeamPath, (IDispatch * BeamPath, RETVAL SHORT * value)) \
  M(METHOD, 79, SetSampleCarrier, (IDispatch * SampleCarrier, RETVAL SHORT * value)) \
  M(PROPGET, 80, FitSkipStartChannels, (LONG Index, RETVAL LONG * value)) \
  M(PROPPUT, 80, FitSkipStartChannels, (LONG Index, LONG value)) \
  M(PROPGET, 81, FitSkipEndChannels, (LONG Index, RETVAL LONG * value)) \
  M(PROPPUT, 81, FitSkipEndChannels, (LONG Index, LONG value)) \
  YREL_DISP_RW(M, 82, AutoCutThresholdHighIntensity, DOUBLE) \
  YREL_DISP_RW(M, 83, AutoCutThresholdLowIntensity, DOUBLE) \
  M(METHOD, 84, SetCurrentStage, (BSTR bstrKey)) \
  M(METHOD, 85, IsStage, (BSTR bstrKey, RETVAL SHORT * value)) \
  M(METHOD, 86, GetCurrentStage, (RETVAL BSTR * value)) \
  M(PROPGET, 87, FitChi, (LONG Index, RETVAL DOUBLE * value)) \
  M(PROPPUT, 87, FitChi, (LONG Index, DOUBLE value)) \
  YREL_DISP_RW(M, 88, EnableAdditionalLaserShutter, VARIANT_BOOL) \
  YREL_DISP_RW(M, 89, AOTFFactor, LONG) \
  M(METHOD, 90, IsStepDAC, (RETVAL VARIANT_BOOL * value)) \
  M(METHOD, 91, IsAdditionalLaserShutter, (RETVAL VARIANT_BOOL * value)) \
  M(METHOD, 92, GetAttenuatorPowersHighBleachPower, (LONG Index, LONG lChannel, RETVAL DOUBLE * value)) \
  M(METHOD, 93, SetAttenuatorPowersHighBleachPower, (LONG Index, LONG lChannel, DOUBLE Power)) \
  YREL_DISP_RW(M, 94, HigherLaserPowerBleachMode, VARIANT_BOOL) \
  M(PROPGET, 95, NumberCutSections, (LONG Index, RETVAL LONG * value)) \
  M(PROPPUT, 95, NumberCutSections, (LONG Index, LONG value))
// Expands the table, which must be defined by this point and is passed by its bare name. Invoke
// returns the RETVAL parameter apart from the arguments, and the arguments arrive in reverse. For
// SetAttenuatorPowersHighBleachPower(0, 1, 2.5), rgvarg[0] holds the power 2.5, rgvarg[1] the
// channel 1 and rgvarg[2] the index 0. When FitChi is put for index 3, rgvarg[0] is the new value,
// named DISPID_PROPERTYPUT, and rgvarg[1] is the 3. SHORT and VARIANT_BOOL are the same type in
// C++ but VT_I2 and VT_BOOL to automation, so swapping them in the table changes the contract.
YREL_DISPINTERFACE(IFcsMeasureParameters, IFCSMEASUREPARAMETERS_MEMBERS, 0x0AFE87AB, 0x8B72, 0x47A2, 0x94, 0xAE, 0xB4, 0x0B,
                   0x68, 0x8A, 0x32, 0x48);
