#pragma once
// Questions the scan set-up and the engine's jobs ask of a parameter set:
// accumulation counts and sample width, the order of the data, whether all
// tracks fit in one scanner pass, who paces a time series, the detector
// kinds of a track, and the detector and attenuator settings of a plane of a
// stack with brightness correction. Free functions; they only read.
// Positions and steps in metres (as the set keeps them).
class CScanHardwareModel;
class CScanParameterSet;

namespace yrel::scan::queries {

int GetFrameAverageCount(const CScanParameterSet* set);
int GetFrameSumCount(const CScanParameterSet* set);
int GetFrameAccumulationCount(const CScanParameterSet* set);
int GetLineAccumulationCount(const CScanParameterSet* set);
int GetEffectiveBitsPerSample(const CScanParameterSet* set);

int GetScanOrder(const CScanParameterSet* set);
int IsSinglePassScan(const CScanParameterSet* set, const CScanHardwareModel* model);
int IsSoftwareTimedSeries(const CScanParameterSet* set, const CScanHardwareModel* model);
int IsLineTimeSeries(const CScanParameterSet* set);

// The bleach of time stage s: its start number and repeat count, -1 when it
// has none that starts by frame number with a usable region.
int GetStageBleachStartNumber(CScanParameterSet* set, int stage);
int GetStageBleachRepeat(CScanParameterSet* set, int stage);

// The detector group of an identifier (100, 200 ... 700; 0 for others).
int DetectorGroup(int identifier);
// The first detector with this identifier, else the first of this group, else -1.
int FindDetector(const CScanHardwareModel* model, int identifierOrGroup);
int TrackUsesDetectorKind(const CScanParameterSet* set, const CScanHardwareModel* model, int track, int kind);
int TrackUsesCamera(const CScanParameterSet* set, const CScanHardwareModel* model, int n, bool byUsedIndex);
int FindSpectralDetector(const CScanParameterSet* set, const CScanHardwareModel* model, int* track, int* detector);
int UsesSpectralDetector(const CScanParameterSet* set, const CScanHardwareModel* model);
// The first beam splitter whose coupled detectors hold the detector
// identifier (its filter wheel moves with the splitter's), -1 for none.
int FindSwitchElementOfDetector(int identifier, const CScanHardwareModel* model);

int UsesFocusStackCorrection(const CScanParameterSet* set, const CScanHardwareModel* model);
int UsesScannerStackCorrection(const CScanParameterSet* set, const CScanHardwareModel* model);
int IsScannerZScanCorrection(const CScanParameterSet* set, const CScanHardwareModel* model);
// The setting for plane p (0 = first plane of the stack), and for the
// scanner-paced correction the change per plane step. 0 only for a null set
// (the transmission also for a null model).
int GetCorrectedAmplifierGain(const CScanParameterSet* set, const CScanHardwareModel* model, int track, int detector,
                              int plane, double* value, double* slope);
int GetCorrectedAmplifierOffset(const CScanParameterSet* set, const CScanHardwareModel* model, int track,
                                int detector, int plane, double* value, double* slope);
int GetCorrectedTransmission(const CScanParameterSet* set, const CScanHardwareModel* model, int track,
                             int attenuator, int plane, double* value, double* slope, double* reference);
int GetCorrectedDetectorVoltage(const CScanParameterSet* set, const CScanHardwareModel* model, int track,
                                int detector, int plane, double* value);

}  // namespace yrel::scan::queries
