/*
 * Turns a parameter set into aligned text tables. Each public method hands a lambda to Run, which
 * gives it a fresh Text, and the lambda prints its rows through Text into a collecting tracer. A
 * failed print, or a filter name that cannot be read, throws DumpFailed, which Run turns into
 * false, so the builders carry no error codes. UsedDetectors and AttenuatorsOn choose the columns
 * of a table, and its rows walk the same index list, which keeps values under their headings.
 * Detector and attenuator indexes address both the set and the hardware model, so the two must
 * describe the same hardware.
 */
#include "scan/parameters/ScanParameterDump.h"

#include <cmath>
#include <string>

#include "interfaces/scan/ScanHardwareIdentifiers.h"
#include "platform/com/OleDate.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/support/Tracer.h"

namespace {

// Thrown to abandon a dump from any depth; Run catches it, so it never reaches a caller of the
// public methods.
struct DumpFailed {};

class Text {
 public:
  // Collecting is switched on before any print; CopyTo later fetches the text from the same
  // tracer.
  Text() { tracer_.SetCollecting(1); }
  // The arguments go on to a printf-style format, so each must have the type its format names: %ld
  // needs a long, hence the long(...) casts around int values at the calls, and %lf needs a
  // double.
  template <class... A>
  void Print(const char* format, A... args) {
    if (!tracer_.Print(format, args...)) throw DumpFailed{};
  }
  template <class... A>
  void Column(int width, const char* format, A... args) {
    if (!tracer_.PrintColumn(width, format, args...)) throw DumpFailed{};
  }
  void Cell(const char* text, int width = kCell) {
    if (!tracer_.PrintTextColumn(width, text)) throw DumpFailed{};
  }
  // Starts a new line and draws 80 dashes without ending that line, so whatever follows has to
  // open with its own "\n".
  void Separator() {
    Print("\n");
    if (!tracer_.PrintText(std::string(80, '-').c_str())) throw DumpFailed{};
  }
  bool CopyTo(CSafeString& out) { return tracer_.GetText(out) != 0; }

  // Default cell width. Heading and value cells of one column must share a width; the timer and
  // marker tables pass 12 and 5 instead.
  static constexpr int kCell = 15;

 private:
  CTracer tracer_;
};

// Runs build against a fresh Text and reports failure as false. The model is checked first, which
// lets the lambdas dereference it without a test of their own.
template <class Build>
bool Run(const CScanHardwareModel* model, CSafeString& out, Build build) {
  if (!model) return false;
  try {
    Text text;
    build(text);
    // The text goes through a local first, so out is assigned only once everything has been built
    // and fetched; an earlier failure leaves it as it was.
    CSafeString result;
    if (!text.CopyTo(result)) return false;
    out = result;
    return true;
  } catch (const DumpFailed&) {
    return false;
  } catch (const std::bad_alloc&) {
    // The builders use std::string and std::vector, which throw bad_alloc when memory runs out;
    // the caller sees the same false as for a failed print.
    return false;
  }
}

// The detector's name in a cell; the camera channels only by the scan dump.
std::string DetectorName(int identifier, bool cameraNames) {
  char buffer[32];
  struct Range {
    int first, last;
    const char* format;
  };
  // Identifier blocks with the name format of each. The number printed is the offset from the
  // first identifier of the block, counted from 0: 101 gives "DD0", 203 gives 203 - 201 = 2 and so
  // "ZOV2", 601 gives "SPECT0".
  static const Range kRanges[] = {{101, 104, "DD%ld"},    {201, 208, "ZOV%ld"}, {301, 302, "NDD_T%ld"},
                                  {401, 402, "NDD_R%ld"}, {501, 501, "MONI%ld"}, {601, 601, "SPECT%ld"}};
  for (const Range& range : kRanges)
    if (identifier >= range.first && identifier <= range.last) {
      std::snprintf(buffer, sizeof buffer, range.format, long(identifier - range.first));
      return buffer;
    }
  static const char* const kCamera[] = {"TV_MONO", "TV_RED", "TV_GREEN", "TV_BLUE"};
  // With cameraNames, 702 gives kCamera[1], "TV_RED"; without it the four camera identifiers fall
  // through to "UNKNOWN", as does any identifier outside the table.
  if (cameraNames && identifier >= 701 && identifier <= 704) return kCamera[identifier - 701];
  return "UNKNOWN";
}

// Detectors whose wavelength ranges are printed: the ZOV block and the SPECT detector. The numbers
// must agree with the blocks in DetectorName.
bool IsSpectral(int identifier) { return (identifier >= 201 && identifier <= 208) || identifier == 601; }

// An unlisted identifier gives an empty name, which still prints as a blank cell and so keeps the
// filter row below under the right splitter.
const char* SplitterName(int identifier) {
  switch (identifier) {
    case 100: return "MBS_DD";
    case 200: return "MBS_NDD";
    case 301: return "DBS_DD1";
    case 302: return "DBS_DD2";
    case 303: return "DBS_DD3";
    case 401: return "DBS_NDDT";
    case 501: return "DBS_NDDR";
    default: return "";
  }
}

// The names are indexed by the mode's value, so their order must follow the scan mode constants; 6
// gives "Frame". Values outside 1 to 15, 0 included, give "Invalid" and never index the table.
const char* ScanModeName(int mode) {
  static const char* const kNames[] = {"Invalid",       "Point",        "Line",          "ZScanFocus",
                                       "ZScanOnTheFly", "ZScanScanner", "Frame",         "StackFocus",
                                       "StackOnTheFly", "StackScanner", "Spline",        "ZSplineFocus",
                                       "ZSplineOnTheFly", "ZSplineScanner", "SplineReadBack", "ReadBack"};
  return mode >= 1 && mode <= 15 ? kNames[mode] : "Invalid";
}

// Works like ScanModeName: 2 gives "Divide", while 0, negative values and values above 6 give
// "None".
const char* RatioTypeName(int type) {
  static const char* const kNames[] = {"None", "Subtract", "Divide", "Ratio", "Hill", "Reference", "Unmix"};
  return type >= 1 && type <= 6 ? kNames[type] : "None";
}

// The date is an OLE automation date, whose whole part counts days and whose fraction is the time
// of day. Only the time is shown: 1.75 prints "Time 18:00:00".
void ClockTime(Text& text, double date) {
  SYSTEMTIME time{};
  // A date that cannot be converted prints as 00:00:00 instead of failing the dump.
  if (!VariantTimeToSystemTime(date, &time)) time = SYSTEMTIME{};
  text.Print("Time %02ld:%02ld:%02ld", long(time.wHour), long(time.wMinute), long(time.wSecond));
}

// Lists the detector indexes that become the columns of a track's table. IsDetectorUsed also
// accepts detectors that only feed a used ratio channel, so those get a column too. The count of
// -1 for a missing track gives an empty list.
std::vector<int> UsedDetectors(const CScanParameterSet& set, int t) {
  std::vector<int> used;
  for (int d = 0; d < set.GetDetectorCount(t); ++d)
    if (set.IsDetectorUsed(t, d)) used.push_back(d);
  return used;
}

// Returns indexes, not positions: with attenuators 0 and 2 on, the list is {0, 2}, and the rows
// look up the set and the model by these values.
std::vector<int> AttenuatorsOn(const CScanParameterSet& set, int t) {
  std::vector<int> on;
  for (int a = 0; a < set.GetAttenuatorCount(t); ++a)
    if (set.GetAttenuatorOn(t, a)) on.push_back(a);
  return on;
}

// Tells detectors flagged for acquisition from those listed only because a ratio channel reads
// them.
void DetectorTypeRow(Text& text, const CScanParameterSet& set, int t, const std::vector<int>& used) {
  text.Cell("\nType");
  for (int d : used) text.Cell(set.GetDetectorAcquire(t, d) ? "Image Channel" : "Ratio Source");
}

// Prints a label and one value for each entry of columns. The value function receives the index
// stored in the entry, not the entry's position, and its result must fit the format: the callers
// return double for their %lf formats. With no columns only the label is printed.
template <class Value>
void NumberRow(Text& text, const char* label, const char* format, const std::vector<int>& columns, Value value) {
  text.Cell(label);
  for (int c : columns) text.Column(Text::kCell, format, value(c));
}

void TrackHeader(Text& text, int t) {
  text.Separator();
  text.Print("\n T R A C K %ld ", long(t));
  text.Separator();
}

// Prints one track as a list of light path settings followed by tables for detectors, attenuators
// and beam splitters. Values are scaled on the way out: metres by 1e9 for nm or 1e6 for µm,
// fractions by 100 for percent. The default pinhole of 0.001 m prints as 1000.00.
void ScanTrack(Text& text, const CScanParameterSet& set, const CScanHardwareModel& model, int t) {
  TrackHeader(text, t);
  text.Print("\nCollimator 1         %ld", long(set.GetTrackCollimator1Position(t)));
  text.Print("\nCollimator 2         %ld", long(set.GetTrackCollimator2Position(t)));
  text.Print("\nZovCenterWavelength  %.0lf nm", set.GetTrackZovCenterWavelength(t) * 1e9);
  CSafeString name;
  // From here on the light path parts are optional: a negative number, such as an unset marker of
  // -10000, or an empty name leaves the line out.
  if (set.GetCondensorFrontlens(t) >= 0) text.Print("\nCondensor Frontlens  %ld", long(set.GetCondensorFrontlens(t)));
  if (set.GetFieldStop(t) >= 0) text.Print("\nField Stop           %.1lf %%", set.GetFieldStop(t) * 100.0);
  if (set.GetCondensorAperture(t) >= 0) text.Print("\nCondensor Aperture   %.2lf", set.GetCondensorAperture(t));
  if (set.GetCondensorRevolver(t, name) && !name.IsEmpty())
    text.Print("\nCondensor Revolver   %s", static_cast<const char*>(name));
  if (set.GetFilterTransmission(t) >= 0)
    text.Print("\nFilter Transmission  %.2lf %%", set.GetFilterTransmission(t) * 100.0);
  if (set.GetTransmittedLightLamp(t) >= 0 && set.GetTransmittedLightLampIntensity(t) >= 0)
    text.Print("\nTransmitted Light Lamp %ld, %1lf %%", long(set.GetTransmittedLightLamp(t)),
               set.GetTransmittedLightLampIntensity(t) * 100.0);
  if (set.GetReflectedLightLamp(t) >= 0 && set.GetReflectedLightLampIntensity(t) >= 0)
    text.Print("\nReflected Light Lamp %ld, %1lf %%", long(set.GetReflectedLightLamp(t)),
               set.GetReflectedLightLampIntensity(t) * 100.0);
  if (set.GetTubeLens(t, name) && !name.IsEmpty()) text.Print("\nTube Lens            %s", static_cast<const char*>(name));

  text.Print("\n");
  // These indexes address both the track's detectors in the set and the detectors of the model.
  const std::vector<int> used = UsedDetectors(set, t);
  text.Cell("\nDetectors");
  for (int d : used) text.Cell(DetectorName(model.GetDetectorIdentifier(d), true).c_str());
  DetectorTypeRow(text, set, t, used);
  NumberRow(text, "\nVoltage", "%.2lf", used, [&](int d) { return set.GetDetectorVoltage(t, d); });
  NumberRow(text, "\nAmplGain", "%.2lf", used, [&](int d) { return set.GetDetectorAmplifierGain(t, d); });
  NumberRow(text, "\nAmplOffset", "%.2lf", used, [&](int d) { return set.GetDetectorAmplifierOffset(t, d); });
  NumberRow(text, "\nPinhole [µm]", "%.2lf", used, [&](int d) { return set.GetDetectorPinholeDiameter(t, d) * 1e6; });
  text.Cell("\nFilter");
  for (int d : used) {
    // The getter fails only for a missing track or detector; the whole dump is then given up
    // instead of printing a row with a gap.
    if (!set.GetDetectorFilter(t, d, name)) throw DumpFailed{};
    text.Cell(name);
  }
  // Finds how many wavelength rows the table needs: the largest range count among the spectral
  // detectors, so counts of 3 and 1 give three rows. The summed flag notes whether a detector 601
  // is present, which adds the ZovChans row.
  int ranges = 0;
  bool summed = false;
  for (int d : used) {
    const int identifier = model.GetDetectorIdentifier(d);
    if (IsSpectral(identifier) && set.GetZovWavelengthCount(t, d) > ranges) ranges = set.GetZovWavelengthCount(t, d);
    if (identifier == 601) summed = true;
  }
  if (summed) {
    text.Cell("\nZovChans");
    for (int d : used)
      if (model.GetDetectorIdentifier(d) == 601) {
        text.Column(Text::kCell, "%ld", long(set.GetDetectorZovSpectralScanChannels(t, d)));
        text.Cell("");
      }
  }
  // The label counts from 1, the range index from 0, hence k - 1. A spectral detector with fewer
  // ranges prints 0.0-0.0 nm, as the getters return 0.0 past its last range; a detector that is
  // not spectral gets a blank cell to hold its column.
  for (int k = 1; k <= ranges; ++k) {
    text.Column(Text::kCell, "\nWavelength %ld", long(k));
    for (int d : used) {
      if (IsSpectral(model.GetDetectorIdentifier(d)))
        text.Column(Text::kCell, "%.1lf-%.1lf nm", set.GetZovWavelengthStart(t, d, k - 1) * 1e9,
                    set.GetZovWavelengthEnd(t, d, k - 1) * 1e9);
      else
        text.Cell("");
    }
  }

  text.Print("\n");
  // Attenuators that are off get no column. The wavelength is a fact of the hardware and comes
  // from the model, the transmission from the track; both are looked up by the same attenuator
  // index.
  const std::vector<int> on = AttenuatorsOn(set, t);
  NumberRow(text, "\nAttenuators", "%.0lf nm", on, [&](int a) { return model.GetAttenuatorWavelength(a) * 1e9; });
  NumberRow(text, "\nTransmission", "%.2lf %%", on, [&](int a) { return set.GetAttenuatorTransmission(t, a) * 100.0; });

  text.Print("\n");
  text.Cell("\nBeamSplitters");
  for (int s = 0; s < set.GetBeamSplitterCount(t); ++s) text.Cell(SplitterName(model.GetBeamSplitterIdentifier(s)));
  text.Cell("\nFilter");
  for (int s = 0; s < set.GetBeamSplitterCount(t); ++s) {
    if (!set.GetBeamSplitterFilter(t, s, name)) throw DumpFailed{};
    text.Cell(name);
  }
}

// Prints the ratio channels chosen by GetRatioUsed as columns, and nothing at all, not even the
// title, when there are none.
void Ratios(Text& text, const CScanParameterSet& set, const CScanHardwareModel& model) {
  std::vector<int> used;
  for (int r = 0; r < set.GetRatioCount(); ++r)
    if (set.GetRatioUsed(r)) used.push_back(r);
  if (used.empty()) return;
  text.Print("\n");
  text.Separator();
  text.Print("\n R A T I O S");
  text.Separator();
  text.Cell("\nType");
  for (int r : used) text.Cell(RatioTypeName(set.GetRatioType(r)));
  // The same six constant rows are printed whatever the ratio type; GetRatioConstant gives 0.0 for
  // an index past its array.
  for (int k = 1; k <= 6; ++k) {
    text.Column(Text::kCell, "\nConstant %ld", long(k));
    for (int r : used) text.Column(Text::kCell, "%.3lf", set.GetRatioConstant(r, k - 1));
  }
  for (int s = 1; s <= 2; ++s) {
    text.Column(Text::kCell, "\nSource %ld", long(s));
    for (int r : used) {
      // A track source of 1 with a channel source whose detector identifier is 203 prints
      // "T1-ZOV2".
      const long track = set.GetRatioTrackSource(r, s - 1);
      const std::string name = DetectorName(model.GetDetectorIdentifier(set.GetRatioChannelSource(r, s - 1)), false);
      if (name == "UNKNOWN")
        text.Column(Text::kCell, "T%ld-UNKNOWN", track);
      else
        text.Column(Text::kCell, "T%ld-%s", track, name.c_str());
    }
  }
}

}  // namespace

// Prints the global settings, then the used tracks, then the ratio channels. Dereferencing model
// is allowed in the lambda because Run returns before calling it when model is null.
bool CScanParameterDump::DumpScan(const CScanParameterSet& set, const CScanHardwareModel* model, CSafeString& out) {
  return Run(model, out, [&](Text& text) {
    CSafeString objective;
    set.GetScanObjective(objective);
    text.Print("\nImageSize     X: %ld, Y: %ld, Z: %ld, T: %ld", long(set.GetScanDimensionX()),
               long(set.GetScanDimensionY()), long(set.GetScanDimensionZ()), long(set.GetScanDimensionT()));
    text.Print("\nBitsPerSample %ld", long(set.GetScanBitsPerSample()));
    text.Print("\nOffset        X: %.2lf µm, Y: %.2lf µm, Z: %.2lf µm", set.GetScanOffsetX() * 1e6,
               set.GetScanOffsetY() * 1e6, set.GetScanOffsetZ() * 1e6);
    text.Print("\nZoom          X: %.2lf, Y: %.2lf", set.GetScanZoomX(), set.GetScanZoomY());
    text.Print("\nScaling       Z: %.3lf µm", set.GetScanScalingZ() * 1e6);
    text.Print("\nInterpolation Y:%ld", long(set.GetScanInterpolationY()));
    text.Print("\nRotation      %.2lf°", set.GetScanRotation());
    text.Print("\nObjective     %s", static_cast<const char*>(objective));
    text.Print("\nCamera        X: %ld, Y: %ld, Bin: %ld, Sub: %ld, OX: %.1lf, OY: %.1lf",
               long(set.GetCameraFrameWidth()), long(set.GetCameraFrameHeight()), long(set.GetCameraBinning()),
               long(set.GetCameraSuperSampling()), set.GetCameraOffsetX(), set.GetCameraOffsetY());
    text.Print("\nScanMode      %s", ScanModeName(set.GetScanScanMode()));
    if (set.GetScanTimeSeries()) text.Print("Timeseries");
    text.Print("\nBiDirectional %ld", set.GetScanBiDirectional() ? 1L : 0L);
    // The ratio the engine derives the integration time from.
    text.Print("\nPixelPeriod   %.2lf µs [Integration ratio %.0lf%%]", set.GetScanPixelPeriod() * 1e6,
               set.GetDefaultIntegrationTimeRatio() * 100.0);
    // A sampling number of 1 or less prints "None", whatever mode and method hold. Otherwise the
    // parts join on one line: line mode, averaging and 4 samples give "Line, Average, 4". A mode
    // or method outside the tested values adds no text.
    if (set.GetScanFilterSamplingNumber() > 1) {
      text.Print("\nFilter        ");
      if (set.GetScanFilterMode() == eFilterModeLine) text.Print("Line");
      if (set.GetScanFilterMode() == eFilterModeFrame) text.Print("Frame");
      if (set.GetScanFilterMethod() == eFilterMethodAverage) text.Print(", Average");
      if (set.GetScanFilterMethod() == eFilterMethodSum) text.Print(", Sum");
      text.Print(", %ld", long(set.GetScanFilterSamplingNumber()));
    } else {
      text.Print("\nFilter        None");
    }
    text.Separator();
    text.Print("\n T R A C K S ");
    text.Separator();
    if (set.GetScanTrackMultiplexType() == eMultiplexTypeLine) text.Print("\nMultiplexType    Line");
    if (set.GetScanTrackMultiplexType() == eMultiplexTypeFrame) text.Print("\nMultiplexType    Frame");
    // IsTrackUsed also accepts a track that is not acquired but feeds a used ratio channel, so
    // such source tracks are printed as well.
    for (int t = 0; t < set.GetTrackCount(); ++t)
      if (set.IsTrackUsed(t)) ScanTrack(text, set, *model, t);
    Ratios(text, set, *model);
    text.Print("\n");
  });
}

// Prints the settings that are held in a First and a Last version. Rows ending in 1 show the First
// values and belong with Position1, rows ending in 2 show the Last values and belong with
// Position2.
bool CScanParameterDump::DumpStackBrightnessCorrection(const CScanParameterSet& set, const CScanHardwareModel* model,
                                                       CSafeString& out) {
  return Run(model, out, [&](Text& text) {
    text.Separator();
    text.Print("\n S t a c k   B r i g h t n e s s   C o r r e c t i o n");
    text.Separator();
    text.Print("\nEnabled:       %ld", long(set.GetScanStackBrightnessCorrection()));
    text.Print("\nPosition1:     %.3lf µm", set.GetPositionFirst() * 1e6);
    text.Print("\nPosition2:     %.3lf µm", set.GetPositionLast() * 1e6);
    for (int t = 0; t < set.GetTrackCount(); ++t) {
      if (!set.IsTrackUsed(t)) continue;
      TrackHeader(text, t);
      text.Print("\n");
      // The column choice is that of ScanTrack, so a detector that only feeds a ratio channel has
      // its two voltages listed too.
      const std::vector<int> used = UsedDetectors(set, t);
      text.Cell("\nDetectors");
      for (int d : used) text.Cell(DetectorName(model->GetDetectorIdentifier(d), false).c_str());
      DetectorTypeRow(text, set, t, used);
      NumberRow(text, "\nVoltage1", "%.2lf", used, [&](int d) { return set.GetDetectorVoltageFirst(t, d); });
      NumberRow(text, "\nVoltage2", "%.2lf", used, [&](int d) { return set.GetDetectorVoltageLast(t, d); });
      NumberRow(text, "\nAmplGain1", "%.2lf", used, [&](int d) { return set.GetDetectorAmplifierGainFirst(t, d); });
      NumberRow(text, "\nAmplGain2", "%.2lf", used, [&](int d) { return set.GetDetectorAmplifierGainLast(t, d); });
      NumberRow(text, "\nAmplOffset1", "%.2lf", used,
                [&](int d) { return set.GetDetectorAmplifierOffsetFirst(t, d); });
      NumberRow(text, "\nAmplOffset2", "%.2lf", used, [&](int d) { return set.GetDetectorAmplifierOffsetLast(t, d); });
      text.Print("\n");
      const std::vector<int> on = AttenuatorsOn(set, t);
      NumberRow(text, "\nAttenuators", "%.0lf nm", on, [&](int a) { return model->GetAttenuatorWavelength(a) * 1e9; });
      NumberRow(text, "\nTransmission1", "%.2lf %%", on,
                [&](int a) { return set.GetAttenuatorTransmissionFirst(t, a) * 100.0; });
      NumberRow(text, "\nTransmission2", "%.2lf %%", on,
                [&](int a) { return set.GetAttenuatorTransmissionLast(t, a) * 100.0; });
    }
    text.Print("\n");
  });
}

// Prints the start condition, the used time stages, the bleaches, and last the timer and marker
// tables. An event code picks which stored number is shown, since trigger, cycle count, clock time
// and duration are read by separate getters; a code without a case prints "Unknown".
bool CScanParameterDump::DumpTimeSeries(const CScanParameterSet& set, const CScanHardwareModel* model,
                                        CSafeString& out) {
  return Run(model, out, [&](Text& text) {
    text.Separator();
    text.Print("\n T i m e s e r i e s");
    text.Separator();
    text.Print("\nEnabled :           %ld", long(set.GetScanTimeSeries()));
    text.Print("\nTime Interval Is :  %s", set.GetTimeSeriesIntervalIsTreatedAsPause() ? "Pause" : "Inteval");
    text.Print("\nStart Event :       ");
    switch (set.GetTimeSeriesStartEvent()) {
      case eTimeSeriesNone: text.Print("None"); break;
      case eTimeSeriesTrigger: text.Print("Trigger %ld", long(set.GetTimeSeriesStartTriggerIn())); break;
      case eTimeSeriesClock: ClockTime(text, set.GetTimeSeriesStartClockTime()); break;
      case eTimeSeriesDuration: text.Print("Duration %.4lfs", set.GetTimeSeriesStartTime()); break;
      default: text.Print("Unknown");
    }
    text.Print("\nStart Trigger Out : ");
    // 0 stands for no trigger and prints "-"; any other value is printed as the trigger number.
    if (set.GetTimeSeriesStartTriggerOut())
      text.Print("Trigger %ld", long(set.GetTimeSeriesStartTriggerOut()));
    else
      text.Print("-");

    for (int s = 0; s < set.GetTimeStageCount(); ++s) {
      // Skipped stages keep their number, so with only stages 0 and 2 in use the titles read 0 and
      // 2.
      if (!set.GetTimeStageUsed(s)) continue;
      text.Separator();
      text.Print("\n S t a g e %ld ", long(s));
      text.Separator();
      text.Print("\n   End Event :      ");
      switch (set.GetTimeStageEndEvent(s)) {
        case eTimeSeriesNone: text.Print("None"); break;
        case eTimeSeriesNumber: text.Print("Cycles %ld", long(set.GetTimeStageTimeCycles(s))); break;
        case eTimeSeriesTrigger: text.Print("Trigger %ld", long(set.GetTimeStageTriggerIn(s))); break;
        case eTimeSeriesClock: ClockTime(text, set.GetTimeStageClockTime(s)); break;
        case eTimeSeriesDuration: text.Print("Duration %.6lfs", set.GetTimeStageDuration(s)); break;
        default: text.Print("Unknown");
      }
      text.Print("\n   Trigger Out :    ");
      if (set.GetTimeStageTriggerOut(s))
        text.Print("Trigger %ld", long(set.GetTimeStageTriggerOut(s)));
      else
        text.Print("None");
      text.Print("\n   Interval :       %.6lf s", set.GetTimeStageTimeInterval(s));
      text.Print("\n   Bleach Index :   %.ld", long(set.GetTimeStageBleachIndex(s)));
      text.Print("\n   Bleach Only :    %.ld", long(set.GetTimeStageBleachOnly(s)));
    }

    // Unlike the stages, bleaches are not tested for use; each one in the set is printed.
    for (int b = 0; b < set.GetBleachCount(); ++b) {
      text.Separator();
      text.Print("\n B l e a c h %ld ", long(b));
      text.Separator();
      text.Print("\n   Start Event :       ");
      // A trigger can come together with another start event, so it is printed ahead of the
      // switch: trigger 2 with a start number of 5 gives "Trigger 2, Cycles 5".
      if (set.GetBleachTriggerIn(b) > 0) text.Print("Trigger %ld, ", long(set.GetBleachTriggerIn(b)));
      switch (set.GetBleachStartEvent(b)) {
        case eTimeSeriesNone: text.Print("None"); break;
        case eTimeSeriesNumber: text.Print("Cycles %ld", long(set.GetBleachStartNumber(b))); break;
        // The trigger was dealt with ahead of the switch; the case keeps this event from printing
        // "Unknown".
        case eTimeSeriesTrigger: break;
        case eTimeSeriesDuration: text.Print("Time %.6lfs", set.GetBleachStartTime(b)); break;
        default: text.Print("Unknown");
      }
      text.Print("\n   Start Trigger Out : ");
      if (set.GetBleachTriggerOut(b))
        text.Print("Trigger %ld", long(set.GetBleachTriggerOut(b)));
      else
        text.Print("-");
      text.Print("\n   End Event :         ");
      switch (set.GetBleachEndEvent(b)) {
        case eTimeSeriesNone: text.Print("None"); break;
        case eTimeSeriesNumber: text.Print("Cycles %ld", long(set.GetBleachCycles(b))); break;
        case eTimeSeriesDuration: text.Print("Duration %.6lfs", set.GetBleachDuration(b)); break;
        default: text.Print("Unknown");
      }
      if (set.GetBleachRepeat(b) > 0) text.Print("\n   Repeat :            %ld", long(set.GetBleachRepeat(b)));
      if (set.GetBleachSpot(b))
        text.Print("\n   Spot position :    (%.2lf µm, %.2lf µm)", set.GetBleachSpotX(b) * 1e6,
                   set.GetBleachSpotY(b) * 1e6);
      // Only a position above 1e-9 m, one nanometre, is shown; zero and negative values leave the
      // line out.
      if (set.GetBleachPositionZ(b) > 1e-9)
        text.Print("\n   position z :       %.2lf µm", set.GetBleachPositionZ(b) * 1e6);
      // A bleach has its own attenuator list, apart from those of the tracks, but its indexes
      // address the same attenuators in the model.
      std::vector<int> on;
      for (int a = 0; a < set.GetBleachAttenuatorCount(b); ++a)
        if (set.GetBleachAttenuatorOn(b, a)) on.push_back(a);
      text.Print("\n   Attenuators  ");
      for (int a : on) text.Column(Text::kCell, "%.0lf nm", model->GetAttenuatorWavelength(a) * 1e9);
      text.Print("\n   Transmission ");
      for (int a : on) text.Column(Text::kCell, "%.2lf %%", set.GetBleachAttenuatorTransmission(b, a) * 100.0);
    }

    text.Separator();
    text.Print("\n T i m e r s");
    text.Separator();
    const int timers = set.GetTimerCount();
    text.Cell("\nTimer");
    for (int i = 0; i < timers; ++i) text.Column(12, "%ld", long(i));
    text.Cell("\nInterval [s] ");
    for (int i = 0; i < timers; ++i) text.Column(12, "%.4lf", set.GetTimerTimeInterval(i));
    // Prints a row of trigger numbers with "-" for 0. The value function is called twice for a
    // nonzero entry, so it must be a plain read. The width must be that of the table's heading
    // row: 12 for timers, 5 for markers.
    auto triggers = [&](const char* label, int count, int width, auto value) {
      text.Cell(label);
      for (int i = 0; i < count; ++i) {
        if (value(i))
          text.Column(width, "%ld", long(value(i)));
        else
          text.Cell("-", width);
      }
    };
    triggers("\nTriggerIn", timers, 12, [&](int i) { return set.GetTimerTriggerIn(i); });
    triggers("\nTriggerOut", timers, 12, [&](int i) { return set.GetTimerTriggerOut(i); });

    text.Print("\n");
    text.Separator();
    text.Print("\n M a r k e r s");
    text.Separator();
    const int markers = set.GetMarkerCount();
    text.Cell("\nMarker");
    for (int m = 0; m < markers; ++m) text.Column(5, "%ld", long(m));
    triggers("\nTriggerIn", markers, 5, [&](int m) { return set.GetMarkerTriggerIn(m); });
    triggers("\nTriggerOut", markers, 5, [&](int m) { return set.GetMarkerTriggerOut(m); });
    text.Print("\n");
  });
}
