/*
 * Answers questions about a scan from its parameter set and the hardware model, keeping no state.
 * The detector lookups are the base: the single-pass decision uses them to spot cameras and
 * spectral detectors. For plain stacks that decision then selects either the scanner-paced or the
 * focus-paced brightness correction. The getters of corrected settings pass their three values to
 * one helper, which asks which correction applies and interpolates. A null set gets a fixed answer
 * in the public functions.
 */
#include "scan/setup/ScanParameterQueries.h"

#include <cmath>

#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"

namespace yrel::scan::queries {

namespace {

constexpr int kCameraGroup = 700;
constexpr int kSpectralGroup = 600;

// A positive sampling number is the count itself. Otherwise the count is practically endless: 2^24
// frames for samples of up to 8 bits, 2^20 for wider ones.
int OpenEndedFrames(const CScanParameterSet& set) {
  const int n = set.GetScanFilterSamplingNumber();
  if (n > 0) return n;
  return set.GetScanBitsPerSample() <= 8 ? 16777216 : 1048576;
}

bool IsMode(int mode, std::initializer_list<int> modes) {
  for (int m : modes)
    if (m == mode) return true;
  return false;
}

// The focus variants of the Z modes are not in this list; UsesFocusStackCorrection takes them.
bool ZScanMode(int mode) {
  return IsMode(mode, {eScanModeZScanOnTheFly, eScanModeZScanScanner, eScanModeZSplineOnTheFly,
                       eScanModeZSplineScanner});
}

// One setting three ways: uncorrected, at the stack's first position and at its last.
struct Values {
  double plain, first, last;
};

// The brightness-corrected setting: rules 1 to 4 of the stack correction.
void Correct(const CScanParameterSet& set, const CScanHardwareModel* model, const Values& v, bool scannerAllowed,
             int plane, double* value, double* slope, double* reference) {
  double result = v.plain, change = 0.0;
  const double p1 = set.GetPositionFirst(), p2 = set.GetPositionLast();
  const double step = set.GetScanScalingZ(), z = set.GetScanOffsetZ();
  const bool on = set.GetScanStackBrightnessCorrection() != 0;
  // With the correction off the plain value holds for every plane, and reference keeps whatever
  // the caller put there.
  if (!on) {
    if (value) *value = result;
    if (slope) *slope = 0.0;
    return;
  }
  // The line needs a real distance and step, each above 1e-9 m. If either is too small the focus
  // test below fails as well, so the plain value stays with slope 0.
  if (scannerAllowed && UsesScannerStackCorrection(&set, model) && std::fabs(p2 - p1) > 1e-9 && step > 1e-9) {
    // Change per plane: a step of 1 um, positions 10 um apart and a setting going from 2 to 4 give
    // 1 * 2 / 10 = 0.2. The distance is unsigned, so the sign follows last minus first.
    change = step * (v.last - v.first) / std::fabs(p2 - p1);
    result = v.first - (z - p1) * (v.last - v.first) / (p2 - p1);
    if (reference) *reference = (v.first + v.last) / 2;
  } else if (UsesFocusStackCorrection(&set, model)) {
    // Equal positions leave no line to follow: the first value holds.
    result = std::fabs(p2 - p1) > 1e-9 ? v.first + (z - plane * step - p1) * (v.last - v.first) / (p2 - p1) : v.first;
    // Example: first position 0, last -10 um, offset 0 and step 1 um put plane 5 at -5 um,
    // halfway, so a setting from 2 to 4 gives 3. The slope stays 0 because each plane gets its own
    // value.
    if (reference) *reference = result;
  } else if (reference) {
    *reference = result;
  }
  if (value) *value = result;
  if (slope) *slope = change;
}

}  // namespace

// The method test is the opposite of the one in GetFrameSumCount, so at most one of the two
// exceeds 1 for a given set.
int GetFrameAverageCount(const CScanParameterSet* set) {
  if (!set || set->GetScanFilterMethod() == eFilterMethodSum || set->GetScanFilterMode() != eFilterModeFrame) return 1;
  return OpenEndedFrames(*set);
}

int GetFrameSumCount(const CScanParameterSet* set) {
  if (!set || set->GetScanFilterMethod() != eFilterMethodSum || set->GetScanFilterMode() != eFilterModeFrame) return 1;
  return OpenEndedFrames(*set);
}

int GetFrameAccumulationCount(const CScanParameterSet* set) {
  if (!set || set->GetScanFilterMode() != eFilterModeFrame) return 1;
  return OpenEndedFrames(*set);
}

// Unlike the frame counts, a sampling number of zero or less gives 1 here, not an open-ended
// count.
int GetLineAccumulationCount(const CScanParameterSet* set) {
  if (!set || set->GetScanFilterMode() != eFilterModeLine || set->GetScanFilterSamplingNumber() <= 0) return 1;
  return set->GetScanFilterSamplingNumber();
}

int GetEffectiveBitsPerSample(const CScanParameterSet* set) {
  if (!set) return 8;
  // Read-back scans count as 12 bits whatever sample width the set holds.
  if (IsMode(set->GetScanScanMode(), {eScanModeSplineReadBack, eScanModeReadBack})) return 12;
  return set->GetScanBitsPerSample();
}

int GetScanOrder(const CScanParameterSet* set) {
  if (!set) return eScanOrderInvalid;
  const int mode = set->GetScanScanMode();
  if (mode < 1 || mode > 15) return eScanOrderInvalid;
  // Only in these Z modes does the multiplex type change the order; the other valid modes share
  // one.
  if (ZScanMode(mode))
    return set->GetScanTrackMultiplexType() == eMultiplexTypeFrame ? eScanOrderYZSAT : eScanOrderYSZAT;
  return eScanOrderYSAZT;
}

int DetectorGroup(int id) {
  if (id >= 101 && id <= 104) return 100;
  if (id >= 201 && id <= 208) return 200;
  if (id == 301 || id == 302) return 300;
  if (id == 401 || id == 402) return 400;
  if (id == 501) return 500;
  if (id == 601) return 600;
  if (id >= 701 && id <= 704) return 700;
  return 0;
}

int FindDetector(const CScanHardwareModel* model, int kind) {
  if (!model) return -1;
  // Two passes let one argument carry both meanings: 203 can match only as an identifier, while
  // 200 finds the first of 201..208 in the second pass unless a detector bears 200 itself.
  for (int d = 0; d < model->GetNumberDetectors(); ++d)
    if (model->GetDetectorIdentifier(d) == kind) return d;
  for (int d = 0; d < model->GetNumberDetectors(); ++d)
    if (DetectorGroup(model->GetDetectorIdentifier(d)) == kind) return d;
  return -1;
}

int TrackUsesDetectorKind(const CScanParameterSet* set, const CScanHardwareModel* model, int track, int kind) {
  if (!set || !model) return 0;
  const int c = FindDetector(model, kind);
  if (c < 0) return 0;
  // A negative track asks about all tracks. Whether a track is itself in use is not tested here;
  // TrackUsesCamera adds that.
  const int first = track >= 0 ? track : 0, last = track >= 0 ? track : set->GetTrackCount() - 1;
  // For a single detector only index c matters. For a group every detector of the track is
  // checked, because the used one need not be the first: 202 may be in use while c is 201.
  const bool exact = model->GetDetectorIdentifier(c) == kind;
  for (int t = first; t <= last; ++t) {
    if (exact) {
      if (set->IsDetectorUsed(t, c)) return 1;
      continue;
    }
    for (int i = 0; i < set->GetDetectorCount(t); ++i)
      if (DetectorGroup(model->GetDetectorIdentifier(i)) == kind && set->IsDetectorUsed(t, i)) return 1;
  }
  return 0;
}

int TrackUsesCamera(const CScanParameterSet* set, const CScanHardwareModel* model, int n, bool byUsedIndex) {
  if (!set || !model) return 0;
  int track = n;
  if (byUsedIndex) {
    // Turns n into a track index by counting used tracks only: with tracks 0 and 2 used, n = 1
    // gives track 2. If n is too large, track stays -1 and the answer is 0.
    track = -1;
    for (int t = 0, used = 0; t < set->GetTrackCount() && track < 0; ++t)
      if (set->IsTrackUsed(t) && used++ == n) track = t;
    if (track < 0) return 0;
  }
  return set->IsTrackUsed(track) && TrackUsesDetectorKind(set, model, track, kCameraGroup) ? 1 : 0;
}

int FindSpectralDetector(const CScanParameterSet* set, const CScanHardwareModel* model, int* track, int* detector) {
  if (!set || !model) return 0;
  for (int t = 0; t < set->GetTrackCount(); ++t) {
    if (!set->IsTrackUsed(t)) continue;
    for (int d = 0; d < set->GetDetectorCount(t); ++d)
      if (set->IsDetectorUsed(t, d) && DetectorGroup(model->GetDetectorIdentifier(d)) == kSpectralGroup) {
        // The outputs are written only on a hit, and either may be null.
        if (track) *track = t;
        if (detector) *detector = d;
        return 1;
      }
  }
  return 0;
}

int FindSwitchElementOfDetector(int identifier, const CScanHardwareModel* model) {
  if (!model) return -1;
  // Coupled detectors are listed by index, so each is translated to its identifier before the
  // comparison.
  for (int s = 0; s < model->GetNumberBeamSplitters(); ++s)
    for (int k = 0; k < model->GetNumberBeamSplitterCoupledDetectors(s); ++k)
      if (model->GetDetectorIdentifier(model->GetBeamSplitterCoupledDetector(s, k)) == identifier) return s;
  return -1;
}

int UsesSpectralDetector(const CScanParameterSet* set, const CScanHardwareModel* model) {
  return FindSpectralDetector(set, model, nullptr, nullptr);
}

int IsSinglePassScan(const CScanParameterSet* set, const CScanHardwareModel* model) {
  if (!set || !model) return 0;
  // A camera in a used track rules out a single pass before anything else is considered.
  for (int t = 0; t < set->GetTrackCount(); ++t)
    if (TrackUsesCamera(set, model, t, false)) return 0;
  int t = -1, d = -1;
  // A used spectral detector settles the answer alone: it needs a wavelength and 1 to 8 scan
  // channels, and the time series and track tests below are not reached.
  if (FindSpectralDetector(set, model, &t, &d)) {
    const int channels = set->GetDetectorZovSpectralScanChannels(t, d);
    return set->GetZovWavelengthCount(t, d) > 0 && channels > 0 && channels < 9 ? 1 : 0;
  }
  if (set->GetScanTimeSeries() && set->GetScanScanMode() != eScanModePoint)
    for (int s = 0; s < set->GetTimeStageCount(); ++s) {
      // A stage bleach more than 1e-9 m away from Z 0 rules out the single pass.
      const int b = set->GetTimeStageBleachIndex(s);
      if (b >= 0 && std::fabs(set->GetBleachPositionZ(b)) > 1e-9) return 0;
    }
  // Several tracks still fit in one pass when they are multiplexed by line.
  return set->GetTrackAcquireSize() <= 1 || set->GetScanTrackMultiplexType() == eMultiplexTypeLine ? 1 : 0;
}

int IsSoftwareTimedSeries(const CScanParameterSet* set, const CScanHardwareModel* model) {
  // Missing input answers 1, in line with the 0 that IsSinglePassScan gives for it.
  if (!set || !model) return 1;
  if (!set->GetScanTimeSeries()) return 0;
  if (IsMode(set->GetScanScanMode(), {eScanModeZScanFocus, eScanModeZScanOnTheFly, eScanModeStackFocus,
                                      eScanModeStackOnTheFly, eScanModeZSplineFocus, eScanModeZSplineOnTheFly}))
    return 1;
  return IsSinglePassScan(set, model) ? 0 : 1;
}

int IsLineTimeSeries(const CScanParameterSet* set) {
  if (!set) return 0;
  const int mode = set->GetScanScanMode();
  // Point mode qualifies even without a time series; the line modes also need bidirectional
  // scanning and exactly one used track.
  if (mode == eScanModePoint) return 1;
  int used = 0;
  for (int t = 0; t < set->GetTrackCount(); ++t)
    if (set->IsTrackUsed(t)) ++used;
  return set->GetScanBiDirectional() && set->GetScanTimeSeries() && IsMode(mode, {eScanModeLine, eScanModeSpline}) &&
                 used == 1
             ? 1
             : 0;
}

// Gate for both stage getters: the bleach index must exist and start by number, otherwise they
// return -1.
static int StageBleach(CScanParameterSet* set, int stage) {
  if (!set) return -1;
  const int b = set->GetTimeStageBleachIndex(stage);
  if (b < 0 || b >= set->GetBleachCount() || set->GetBleachStartEvent(b) != eTimeSeriesNumber) return -1;
  // Point mode needs no region; in other modes a missing or zero-sized mask counts as no bleach.
  if (set->GetScanScanMode() != eScanModePoint) {
    const CRegionMask* mask = set->GetBleachRoiMask(b);
    if (!mask || mask->Width() <= 0 || mask->Height() <= 0) return -1;
  }
  return b;
}

int GetStageBleachStartNumber(CScanParameterSet* set, int stage) {
  const int b = StageBleach(set, stage);
  return b < 0 ? -1 : set->GetBleachStartNumber(b);
}

int GetStageBleachRepeat(CScanParameterSet* set, int stage) {
  const int b = StageBleach(set, stage);
  return b < 0 ? -1 : set->GetBleachRepeat(b);
}

int UsesFocusStackCorrection(const CScanParameterSet* set, const CScanHardwareModel* model) {
  if (!set || !model || !set->GetScanStackBrightnessCorrection()) return 0;
  const int mode = set->GetScanScanMode();
  if (IsMode(mode, {eScanModeZScanFocus, eScanModeStackFocus, eScanModeZSplineFocus})) return 1;
  // Several passes take this correction, a single pass the scanner one. UsesScannerStackCorrection
  // mirrors this line, so change both together or a stack could match both or neither.
  if (IsMode(mode, {eScanModeStackOnTheFly, eScanModeStackScanner})) return IsSinglePassScan(set, model) ? 0 : 1;
  return 0;
}

int UsesScannerStackCorrection(const CScanParameterSet* set, const CScanHardwareModel* model) {
  if (!set || !model || !set->GetScanStackBrightnessCorrection()) return 0;
  const int mode = set->GetScanScanMode();
  if (ZScanMode(mode)) return 1;
  if (IsMode(mode, {eScanModeStackOnTheFly, eScanModeStackScanner})) return IsSinglePassScan(set, model);
  return 0;
}

int IsScannerZScanCorrection(const CScanParameterSet* set, const CScanHardwareModel* model) {
  return UsesScannerStackCorrection(set, model) && set && ZScanMode(set->GetScanScanMode()) ? 1 : 0;
}

int GetCorrectedAmplifierGain(const CScanParameterSet* set, const CScanHardwareModel* model, int t, int d, int plane,
                              double* value, double* slope) {
  if (!set) return 0;
  // A null model is allowed: neither correction applies then, and the plain gain comes back with
  // slope 0.
  Correct(*set, model,
          {set->GetDetectorAmplifierGain(t, d), set->GetDetectorAmplifierGainFirst(t, d),
           set->GetDetectorAmplifierGainLast(t, d)},
          true, plane, value, slope, nullptr);
  return 1;
}

int GetCorrectedAmplifierOffset(const CScanParameterSet* set, const CScanHardwareModel* model, int t, int d,
                                int plane, double* value, double* slope) {
  if (!set) return 0;
  Correct(*set, model,
          {set->GetDetectorAmplifierOffset(t, d), set->GetDetectorAmplifierOffsetFirst(t, d),
           set->GetDetectorAmplifierOffsetLast(t, d)},
          true, plane, value, slope, nullptr);
  return 1;
}

int GetCorrectedTransmission(const CScanParameterSet* set, const CScanHardwareModel* model, int t, int a, int plane,
                             double* value, double* slope, double* reference) {
  if (!set || !model) return 0;
  // An attenuator without realtime control is refused the scanner correction, so in a single-pass
  // stack it keeps its plain transmission with slope 0.
  Correct(*set, model,
          {set->GetAttenuatorTransmission(t, a), set->GetAttenuatorTransmissionFirst(t, a),
           set->GetAttenuatorTransmissionLast(t, a)},
          model->IsAttenuatorRealtimeControlled(a) != 0, plane, value, slope, reference);
  return 1;
}

int GetCorrectedDetectorVoltage(const CScanParameterSet* set, const CScanHardwareModel* model, int t, int d,
                                int plane, double* value) {
  if (!set) return 0;
  // The voltage never takes the scanner correction: it varies by plane only under the focus
  // correction, so there is no slope to return.
  Correct(*set, model,
          {set->GetDetectorVoltage(t, d), set->GetDetectorVoltageFirst(t, d), set->GetDetectorVoltageLast(t, d)},
          false, plane, value, nullptr, nullptr);
  return 1;
}

}  // namespace yrel::scan::queries
