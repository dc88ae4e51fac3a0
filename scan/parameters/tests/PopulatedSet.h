/*
 * Fills a parameter set with known values and turns a set into text, so that two sets can be
 * compared as strings. Populate sizes a list before it writes the elements, and many values depend
 * on the index, so that swapped elements change the text. Describe walks the same groups through
 * the getters in a fixed order and prints a list's count ahead of its entries. Entries carry no
 * index in the text; their position tells them apart. A field added to the set needs a line in
 * both functions, or a comparison passes without looking at it.
 */
#pragma once
// A parameter set with a value in every field and element kind, and a text
// that lists every field a set holds, for comparing two sets whole.
#include <cstdio>
#include <string>
#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/parameters/ScanParameterSet.h"

namespace yrel::scan::testing {

// Two tracks of three detectors (detector 1 spectral with two ranges), two
// attenuators and two beam splitters; two ratios, markers, timers, a bleach
// with a mask, two stages, two regions and three scanner positions.
inline void Populate(CScanParameterSet& set) {
  // Neighbouring fields get unequal values, such as 256, 128, 10 and 3 for the four dimensions or
  // 2.0 and 2.5 for the zooms, so an accessor that reaches the wrong field changes the text.
  set.SetScanDimensionX(256);
  set.SetScanDimensionY(128);
  set.SetScanDimensionZ(10);
  set.SetScanDimensionT(3);
  set.SetScanInterpolationY(2);
  set.SetScanScalingZ(0.5e-6);
  set.SetScanRotation(12.5);
  set.SetScanOffsetX(1e-6);
  set.SetScanOffsetY(-2e-6);
  set.SetScanOffsetZ(3e-6);
  set.SetScanObjective("Plan-Apochromat 63x/1.4 Oil");
  set.SetScanZoomX(2.0);
  set.SetScanZoomY(2.5);
  set.SetScanScanMode(eScanModeStackFocus);
  set.SetScanTimeSeries(1);
  set.SetCameraBinning(2);
  set.SetCameraSuperSampling(3);
  set.SetCameraFrameWidth(640);
  set.SetCameraFrameHeight(480);
  set.SetCameraOffsetX(1.5);
  set.SetCameraOffsetY(2.5);
  set.SetScanStackBrightnessCorrection(1);
  set.SetPositionFirst(-5e-6);
  set.SetPositionLast(5e-6);
  set.SetTimeSeriesIntervalIsTreatedAsPause(1);
  set.SetScanBiDirectional(1);
  set.SetScanTrackMultiplexType(eMultiplexTypeFrame);
  set.SetScanFilterMode(eFilterModeFrame);
  set.SetScanFilterMethod(eFilterMethodSum);
  set.SetScanFilterSamplingNumber(4);
  set.SetScanPixelPeriod(2.56e-6);
  set.SetScanBitsPerSample(12);
  set.SetTimeSeriesStartTriggerIn(2);
  set.SetTimeSeriesStartTriggerOut(3);
  set.SetTimeSeriesStartEvent(eTimeSeriesDuration);
  set.SetTimeSeriesStartTime(2.5);
  set.SetTimeSeriesStartClockTime(0.75);
  set.SetScanFitFramesizeToRoi(1);
  set.SetScanUseScanRois(0);
  set.SetUseMaximumPossibleIntegrationTime(0);
  set.SetDefaultIntegrationTimeRatio(0.25);

  // The tracks must exist before the loop writes to them by index; the same order holds for each
  // nested list below.
  set.SetTrackCount(2, false);
  for (int t = 0; t < 2; ++t) {
    set.SetTrackAcquire(t, 1);
    set.SetTrackCollimator1Position(t, 30 + t);
    set.SetTrackCollimator2Position(t, 40 + t);
    // Gives 550 nm for track 0 and 551 nm for track 1, in metres.
    set.SetTrackZovCenterWavelength(t, 550e-9 + t * 1e-9);
    set.SetTrackCameraIntegrationTime(t, 0.1 * (t + 1));
    set.SetCondensorFrontlens(t, t);
    set.SetFieldStop(t, 0.5);
    set.SetCondensorAperture(t, 0.55);
    set.SetCondensorRevolver(t, t ? "DIC" : "Ph2");
    set.SetFilterTransmission(t, 0.25);
    set.SetTubeLens(t, "1x");
    set.SetTransmittedLightLamp(t, 1);
    set.SetTransmittedLightLampIntensity(t, 0.5);
    set.SetReflectedLightLamp(t, 0);
    set.SetReflectedLightLampIntensity(t, 0.75);
    set.SetDetectorCount(t, 3, false);
    for (int d = 0; d < 3; ++d) {
      // Detectors 0 and 1 are acquired and detector 2 is not, so both flag values occur in each
      // track.
      set.SetDetectorAcquire(t, d, d != 2);
      // Unique for each pair of track and detector: track 0 gets 500, 510 and 520, track 1 gets
      // 501, 511 and 521. A mix-up of the two indexes therefore shows.
      set.SetDetectorVoltage(t, d, 500.0 + 10 * d + t);
      set.SetDetectorVoltageFirst(t, d, 400.0 + d);
      set.SetDetectorVoltageLast(t, d, 600.0 + d);
      set.SetDetectorAmplifierGain(t, d, 1.5 + d);
      set.SetDetectorAmplifierGainFirst(t, d, 1.25);
      set.SetDetectorAmplifierGainLast(t, d, 1.75);
      // For detector 0 the product is negative zero, which the %.17g in Describe writes as -0 and
      // not 0.
      set.SetDetectorAmplifierOffset(t, d, -0.1 * d);
      set.SetDetectorAmplifierOffsetFirst(t, d, -0.2);
      set.SetDetectorAmplifierOffsetLast(t, d, 0.2);
      set.SetDetectorPinholeDiameter(t, d, 70e-6 + d * 1e-6);
      set.SetDetectorFilter(t, d, d ? "LP 560" : "BP 505-530");
      set.SetDetectorZovSpectralScanChannels(t, d, 1 + d);
    }
    // Only detector 1 gets ranges here, two of them, so the text also covers detectors whose range
    // count was not set.
    set.SetZovWavelengthCount(t, 1, 2, false);
    set.SetZovWavelengthStart(t, 1, 0, 500e-9);
    set.SetZovWavelengthEnd(t, 1, 0, 520e-9);
    set.SetZovWavelengthStart(t, 1, 1, 600e-9);
    set.SetZovWavelengthEnd(t, 1, 1, 650e-9);
    set.SetAttenuatorCount(t, 2, false);
    // The second argument is the attenuator, so track 0 fills its attenuator 0 and track 1 its
    // attenuator 1. The other attenuator of each track keeps the values it was created with.
    set.SetAttenuatorOn(t, t, 1);
    set.SetAttenuatorTransmission(t, t, 0.05);
    set.SetAttenuatorTransmissionFirst(t, t, 0.02);
    set.SetAttenuatorTransmissionLast(t, t, 0.08);
    set.SetBeamSplitterCount(t, 2, false);
    set.SetBeamSplitterFilter(t, 0, "HFT 488");
    set.SetBeamSplitterFilter(t, 1, "NFT 545");
  }

  set.SetRatioCount(2, false);
  set.SetRatioUsed(0, 1);
  set.SetRatioType(0, eRatioRatio);
  // Constant k holds half its index, from 0 up to 16.5 for k = 33. Describe runs to
  // CRatioChannel::kConstants instead of this literal, so a larger kConstants would add constants
  // that are not filled here.
  for (int k = 0; k < 34; ++k) set.SetRatioConstant(0, k, 0.5 * k);
  // The arguments are ratio, source and value. Source 0 is channel 0 of track 0 and source 1 is
  // channel 1 of track 1.
  set.SetRatioTrackSource(0, 0, 0);
  set.SetRatioChannelSource(0, 0, 0);
  set.SetRatioTrackSource(0, 1, 1);
  set.SetRatioChannelSource(0, 1, 1);
  set.SetRatioFirstImages(0, 0, 2);
  set.SetRatioFirstImages(0, 1, 3);
  // Ratio 1 gets a type and nothing else, which leaves one ratio almost as it was created beside
  // the full one.
  set.SetRatioType(1, eRatioUnmix);

  set.SetMarkerCount(2, false);
  // Only marker 1 is written; marker 0 stays as created, so a value landing on the wrong marker is
  // visible.
  set.SetMarkerTriggerIn(1, 2);
  set.SetMarkerTriggerOut(1, 4);
  set.SetTimerCount(2, false);
  // The two timers get different fields: timer 0 a trigger in, timer 1 a trigger out and an
  // interval of 2.5 s.
  set.SetTimerTriggerIn(0, 1);
  set.SetTimerTriggerOut(1, 3);
  set.SetTimerTimeInterval(1, 2.5);

  set.SetBleachCount(1, false);
  set.SetBleachAttenuatorCount(0, 2, false);
  set.SetBleachAttenuatorOn(0, 1, 1);
  set.SetBleachAttenuatorTransmission(0, 1, 1.0);
  set.SetBleachStartEvent(0, eTimeSeriesDuration);
  set.SetBleachEndEvent(0, eTimeSeriesNumber);
  set.SetBleachStartTime(0, 1.5);
  set.SetBleachStartNumber(0, 5);
  set.SetBleachDuration(0, 0.25);
  set.SetBleachCycles(0, 20);
  set.SetBleachRepeat(0, 2);
  set.SetBleachSpot(0, 1);
  set.SetBleachSpotX(0, 3e-6);
  set.SetBleachSpotY(0, 4e-6);
  set.SetBleachPositionZ(0, 2e-6);
  set.SetBleachTriggerIn(0, 1);
  set.SetBleachTriggerOut(0, 2);
  // RegionMaskBytes gives the buffer size for 40 by 3 pixels. At one bit per pixel that is 120
  // bits or at least 15 bytes, so index 9 below is in range. The call that hands over the mask
  // must pass the same 40 and 3.
  std::vector<uint8_t> bits(RegionMaskBytes(40, 3), 0);
  bits[0] = 0x81;
  // Byte 9 lies in the third group of four bytes, away from the bits in byte 0, so a copy that
  // stops after the first word is noticed.
  bits[9] = 0x01;
  set.SetBleachRoiMask(0, bits.data(), bits.size(), 7, 8, 40, 3);

  set.SetTimeStageCount(2, false);
  set.SetTimeStageUsed(0, 1);
  set.SetTimeStageUsed(1, 1);
  set.SetTimeStageEndEvent(1, eTimeSeriesNumber);
  set.SetTimeStageTimeInterval(1, 0.5);
  set.SetTimeStageDuration(1, 10.0);
  set.SetTimeStageClockTime(1, 0.5);
  set.SetTimeStageTimeCycles(1, 7);
  set.SetTimeStageTriggerIn(1, 3);
  set.SetTimeStageTriggerOut(1, 4);
  // Refers to bleach 0, the only one created above, so the index is valid.
  set.SetTimeStageBleachIndex(1, 0);
  set.SetTimeStageBleachOnly(1, 1);

  set.SetScanRoiCount(2);
  // Region 1 takes the same bits as the bleach but another position and a plane range. Region 0
  // gets no mask, which covers a region that was only created.
  set.SetScanRoiMask(1, bits.data(), bits.size(), 1, 2, 40, 3, 2, 4);
  // The two arrays are read in parallel and must both hold the three entries that the count names.
  const double x[] = {1e-6, 2e-6, 3e-6}, y[] = {-1e-6, 0.0, 1e-6};
  set.SetScannerPositions(x, y, 3);
}

// Every field of the set, one per line.
inline std::string Describe(const CScanParameterSet& s) {
  std::string text;
  // With 17 significant digits two different doubles never print alike, so a rounding loss in a
  // copy shows. The longest label used here has 34 characters; with the sign, digits and exponent
  // the line stays well below the 95 characters that fit, and the newline is not cut off.
  auto add = [&](const char* name, double value) {
    char line[96];
    std::snprintf(line, sizeof line, "%s=%.17g\n", name, value);
    text += line;
  };
  // A getter that reports failure prints the label with an exclamation mark, so a missing text
  // differs from an empty one. The value comes by reference on purpose: the caller fills n in the
  // same argument list, in an order C++ leaves open, and the reference is read only after all
  // arguments are done.
  auto name = [&](const char* label, bool ok, const CSafeString& value) {
    text += std::string(label) + (ok ? "=" + std::string(value) : std::string("!")) + "\n";
  };
  CSafeString n;
// Builds label and getter call from one word: D(ScanZoomX) adds "ScanZoomX=" and the result of
// s.GetScanZoomX(). The macros further down do the same with the loop index as argument, and each
// is undefined after its block.
#define D(Name) add(#Name, double(s.Get##Name()))
  D(ScanDimensionX); D(ScanDimensionY); D(ScanDimensionZ); D(ScanDimensionT); D(ScanInterpolationY);
  D(ScanScalingZ); D(ScanRotation); D(ScanOffsetX); D(ScanOffsetY); D(ScanOffsetZ); D(ScanZoomX); D(ScanZoomY);
  D(ScanScanMode); D(ScanTimeSeries); D(CameraBinning); D(CameraSuperSampling); D(CameraFrameWidth);
  D(CameraFrameHeight); D(CameraOffsetX); D(CameraOffsetY); D(ScanStackBrightnessCorrection); D(PositionFirst);
  D(PositionLast); D(TimeSeriesIntervalIsTreatedAsPause); D(ScanBiDirectional); D(ScanTrackMultiplexType);
  D(ScanFilterMode); D(ScanFilterMethod); D(ScanFilterSamplingNumber); D(ScanPixelPeriod); D(ScanBitsPerSample);
  D(TimeSeriesStartTriggerIn); D(TimeSeriesStartTriggerOut); D(TimeSeriesStartEvent); D(TimeSeriesStartTime);
  D(TimeSeriesStartClockTime); D(ScanFitFramesizeToRoi); D(ScanUseScanRois); D(UseMaximumPossibleIntegrationTime);
  D(DefaultIntegrationTimeRatio);
#undef D
  name("ScanObjective", s.GetScanObjective(n), n);
  // The count comes first, so two sets whose lists differ in length differ here even if the shared
  // entries are equal.
  add("tracks", s.GetTrackCount());
  for (int t = 0; t < s.GetTrackCount(); ++t) {
#define T(Name) add(#Name, double(s.Get##Name(t)))
    T(TrackAcquire); T(TrackCollimator1Position); T(TrackCollimator2Position); T(TrackZovCenterWavelength);
    T(TrackCameraIntegrationTime); T(CondensorFrontlens); T(FieldStop); T(CondensorAperture); T(FilterTransmission);
    T(TransmittedLightLamp); T(TransmittedLightLampIntensity); T(ReflectedLightLamp); T(ReflectedLightLampIntensity);
#undef T
    name("CondensorRevolver", s.GetCondensorRevolver(t, n), n);
    name("TubeLens", s.GetTubeLens(t, n), n);
    add("detectors", s.GetDetectorCount(t));
    for (int d = 0; d < s.GetDetectorCount(t); ++d) {
#define DD(Name) add(#Name, double(s.Get##Name(t, d)))
      DD(DetectorAcquire); DD(DetectorVoltage); DD(DetectorVoltageFirst); DD(DetectorVoltageLast);
      DD(DetectorAmplifierGain); DD(DetectorAmplifierGainFirst); DD(DetectorAmplifierGainLast);
      DD(DetectorAmplifierOffset); DD(DetectorAmplifierOffsetFirst); DD(DetectorAmplifierOffsetLast);
      DD(DetectorPinholeDiameter); DD(DetectorZovSpectralScanChannels);
#undef DD
      name("DetectorFilter", s.GetDetectorFilter(t, d, n), n);
      add("ranges", s.GetZovWavelengthCount(t, d));
      for (int r = 0; r < s.GetZovWavelengthCount(t, d); ++r) {
        add("start", s.GetZovWavelengthStart(t, d, r));
        add("end", s.GetZovWavelengthEnd(t, d, r));
      }
    }
    add("attenuators", s.GetAttenuatorCount(t));
    for (int a = 0; a < s.GetAttenuatorCount(t); ++a) {
      add("AttenuatorOn", s.GetAttenuatorOn(t, a));
      add("AttenuatorTransmission", s.GetAttenuatorTransmission(t, a));
      add("AttenuatorTransmissionFirst", s.GetAttenuatorTransmissionFirst(t, a));
      add("AttenuatorTransmissionLast", s.GetAttenuatorTransmissionLast(t, a));
    }
    add("splitters", s.GetBeamSplitterCount(t));
    for (int b = 0; b < s.GetBeamSplitterCount(t); ++b) name("BeamSplitterFilter", s.GetBeamSplitterFilter(t, b, n), n);
  }
  add("ratios", s.GetRatioCount());
  for (int r = 0; r < s.GetRatioCount(); ++r) {
    add("RatioUsed", s.GetRatioUsed(r));
    add("RatioType", s.GetRatioType(r));
    for (int k = 0; k < CRatioChannel::kConstants; ++k) add("constant", s.GetRatioConstant(r, k));
    // A ratio has two sources, and the three values of one source stay together in the text.
    for (int i = 0; i < 2; ++i) {
      add("RatioChannelSource", s.GetRatioChannelSource(r, i));
      add("RatioTrackSource", s.GetRatioTrackSource(r, i));
      add("RatioFirstImages", s.GetRatioFirstImages(r, i));
    }
  }
  add("markers", s.GetMarkerCount());
  for (int m = 0; m < s.GetMarkerCount(); ++m) {
    add("MarkerTriggerIn", s.GetMarkerTriggerIn(m));
    add("MarkerTriggerOut", s.GetMarkerTriggerOut(m));
  }
  add("timers", s.GetTimerCount());
  for (int i = 0; i < s.GetTimerCount(); ++i) {
    add("TimerTriggerIn", s.GetTimerTriggerIn(i));
    add("TimerTriggerOut", s.GetTimerTriggerOut(i));
    add("TimerTimeInterval", s.GetTimerTimeInterval(i));
  }
  // Used for bleach and region masks alike. A null pointer gives a line of its own, so no mask and
  // an empty mask read differently.
  auto mask = [&](const char* label, const CRegionMask* m) {
    if (!m) {
      text += std::string(label) + "=none\n";
      return;
    }
    add(label, double(m->ByteCount()));
    // Packs four numbers into one: left 7, top 8, width 40 and height 3 give 7084003. The parts
    // stay readable while top, width and height are below 100, as they are in Populate.
    add("frame", m->Left() * 1e6 + m->Top() * 1e4 + m->Width() * 1e2 + m->Height());
    // Planes 2 and 4 give 20000000004, which a double holds exactly.
    add("planes", m->FirstPlane() * 1e10 + m->LastPlane());
    // Walks the bits in units of four bytes, so the byte count is divided by 4 to get the number
    // of elements to read.
    for (size_t w = 0; w < m->ByteCount() / 4; ++w) add("word", double(m->Bits()[w]));
  };
  add("bleaches", s.GetBleachCount());
  for (int b = 0; b < s.GetBleachCount(); ++b) {
#define B(Name) add(#Name, double(s.Get##Name(b)))
    B(BleachStartEvent); B(BleachEndEvent); B(BleachStartTime); B(BleachStartNumber); B(BleachDuration);
    B(BleachCycles); B(BleachRepeat); B(BleachSpot); B(BleachSpotX); B(BleachSpotY); B(BleachPositionZ);
    B(BleachTriggerIn); B(BleachTriggerOut);
#undef B
    add("bleach attenuators", s.GetBleachAttenuatorCount(b));
    for (int a = 0; a < s.GetBleachAttenuatorCount(b); ++a) {
      add("on", s.GetBleachAttenuatorOn(b, a));
      add("transmission", s.GetBleachAttenuatorTransmission(b, a));
    }
    mask("bleach mask", const_cast<CScanParameterSet&>(s).GetBleachRoiMask(b));
  }
  add("stages", s.GetTimeStageCount());
  for (int i = 0; i < s.GetTimeStageCount(); ++i) {
#define G(Name) add(#Name, double(s.Get##Name(i)))
    G(TimeStageUsed); G(TimeStageEndEvent); G(TimeStageTimeInterval); G(TimeStageDuration); G(TimeStageClockTime);
    G(TimeStageTimeCycles); G(TimeStageTriggerIn); G(TimeStageTriggerOut); G(TimeStageBleachIndex);
    G(TimeStageBleachOnly);
#undef G
  }
  add("regions", s.GetScanRoiCount());
  for (int r = 0; r < s.GetScanRoiCount(); ++r) mask("region", s.GetScanRoiMask(r));
  add("positions", s.GetScannerPositionCount());
  for (int i = 0; i < s.GetScannerPositionCount(); ++i) {
    add("x", s.GetScannerPosition(i).x);
    add("y", s.GetScannerPosition(i).y);
  }
  return text;
}

}  // namespace yrel::scan::testing
