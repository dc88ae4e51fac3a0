// The signal-processor wrappers of the hardware access layer: scan field and
// geometry, processing, tracks, events, masks, scan start and stop, status
// polls, grab buffers, events and time stamps.
#include <cmath>

#include "interfaces/hardware/ILaserLines.h"
#include "scan/hardware/DeviceCall.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanDeviceNames.h"
#include "scan/hardware/ScanHardwareModel.h"

namespace {

// These levels share their values with the constants in CameraAccess.cpp.
constexpr int kControl = 2, kQuery = 4, kStatus = 8, kTraffic = 32;

// Maps any nonzero BOOL to VARIANT_TRUE, which is -1; a plain cast of TRUE would give 1.
VARIANT_BOOL Flag(BOOL on) { return on ? VARIANT_TRUE : VARIANT_FALSE; }

// acos(0) is a quarter turn in radians, so dividing by 90 gives radians per degree: 90 becomes
// about 1.5708.
double Radians(double degrees) { return degrees * std::acos(0.0) / 90; }
double Degrees(double radians) { return radians * 90 / std::acos(0.0); }

// The scan field's geometry in DAC units; integer parts truncate toward zero.
struct Geometry {
  // lines and bleachLines count scan lines; the other members are those counts or pixel distances
  // multiplied by a DAC step.
  long width, offsetX, offsetY, height, lines, bleachX, bleachY, bleachHeight, bleachLines;
};

// Turns pixel counts and line ranges into DAC distances. The ranges are half-open: first 100 and
// end 300 cover 200 lines. With 512 lines and stepY 4, that range gives height 800 and k = (512 -
// 100 - 300) * 4 * 0.5 = 224. At 0 degrees the offsets are X 0 and Y -224; at 90 degrees they are
// X -224 and Y 0.
Geometry FieldGeometry(long pixelsX, long pixelsY, long deadX, double stepX, double stepY, double degrees,
                       long roiFirst, long roiEnd, long bleachFirst, long bleachEnd) {
  const double r = Radians(degrees);
  const double k = (pixelsY - roiFirst - roiEnd) * stepY * 0.5;
  const double p = (pixelsY - bleachFirst - bleachEnd) * stepY * 0.5;
  Geometry g;
  // Dead pixels are added on both sides of the line: 512 pixels with deadX 16 and stepX 4 give
  // (512 + 32) * 4 = 2176.
  g.width = long((pixelsX + 2 * deadX) * stepX);
  g.offsetX = long(-k * std::sin(r));
  g.offsetY = long(-k * std::cos(r));
  g.height = long((roiEnd - roiFirst) * stepY);
  g.lines = roiEnd - roiFirst;
  g.bleachX = long(-p * std::sin(r));
  // The bleach range is turned by the same angle as the scan range, but has its own centre
  // distance p, so the two can have different offsets.
  g.bleachY = long(-p * std::cos(r));
  g.bleachHeight = long((bleachEnd - bleachFirst) * stepY);
  g.bleachLines = bleachEnd - bleachFirst;
  return g;
}

// Pairs one flag bit with the text that the trace prints for it.
struct Word {
  long bit;
  const char* text;
};
// Words are traced in table order, not in bit order: actions 10 (8 + 2) prints ScanInterval before
// ScanGo. The padding gives the words equal width.
const Word kActionWords[] = {{8, "ScanInterval"}, {2, "ScanGo      "}, {16, "BleachGo    "},
                             {32, "TriggerOut  "}, {1, "Report      "}};
// Used only for the trace in DspStartScan. Flags 9 (1 + 8) print CONTINUOUS and USE_ROI; a bit
// without an entry prints nothing but still reaches the device.
const Word kScanFlagWords[] = {{1, "CONTINUOUS "}, {2, "ON_DEMAND "}, {4, "READBACK "}, {8, "USE_ROI "},
                               {16, "BLEACH "},    {32, "Z_SCANNER "}, {64, "PERIOD "}, {128, "PAUSE "},
                               {256, "EVENT "},    {512, "BLEACH_ON_EVENT "}};

}  // namespace

// Turns a device HRESULT into the BOOL of this layer, and the camera and video-switch methods use
// it too. Any success code counts as TRUE, S_FALSE included. On failure it calls Failed with the
// caller's trace level.
BOOL CHardwareAccess::DspResult(HRESULT hr, int level) {
  if (SUCCEEDED(hr)) return TRUE;
  Failed(level);
  return FALSE;
}

BOOL CHardwareAccess::DspSetMultiplexer(long track, long in1, long in2, long in3, long in4) {
  tracer_.TraceLine(kControl, "DspSetMultiplexer Track%ld -> %ld %ld %ld %ld", track, in1, in2, in3, in4);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetMultiplexer(track, in1, in2, in3, in4), kControl);
}

BOOL CHardwareAccess::DspSetZovMultiplexer(long track, const BOOL lh[8], const BOOL ex[4]) {
  // The trace groups the eight flags by even and odd index, while the device call below takes them
  // in index order. Flags 1,0,1,0,1,0,1,0 therefore print as lo 1111 and hi 0000.
  tracer_.TraceLine(kControl, "DspSetZovMultiplexer Track%ld -> lo: %ld%ld%ld%ld hi: %ld%ld%ld%ld ex: %ld%ld%ld%ld",
                    track, long(lh[0]), long(lh[2]), long(lh[4]), long(lh[6]), long(lh[1]), long(lh[3]), long(lh[5]),
                    long(lh[7]), long(ex[0]), long(ex[1]), long(ex[2]), long(ex[3]));
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetZovMultiplexer(track, Flag(lh[0]), Flag(lh[1]), Flag(lh[2]), Flag(lh[3]), Flag(lh[4]),
                                           Flag(lh[5]), Flag(lh[6]), Flag(lh[7]), Flag(ex[0]), Flag(ex[1]),
                                           Flag(ex[2]), Flag(ex[3])),
                   kControl);
}

BOOL CHardwareAccess::DspSetZovInputDataType(long bits, BOOL multiplexed) {
  tracer_.TraceLine(kControl, "DspSetZovInputDataType -> bits %ld mux %ld", bits, multiplexed ? 1L : 0L);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetZovInputDataType(bits, Flag(multiplexed)), kControl);
}

BOOL CHardwareAccess::DspSetBiDirectional(BOOL on) {
  tracer_.TraceLine(kControl, "DspSetBiDirectional -> %ld", long(on));
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetBiDirectional(Flag(on)), kControl);
}

BOOL CHardwareAccess::DspSetBleachQuantity(long quantity) {
  tracer_.TraceLine(kControl, "DspSetBleachQuantity -> %ld", quantity);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetBleachQuantity(quantity), kControl);
}

BOOL CHardwareAccess::SpotBleachPosition(BOOL on, long x, long y) {
  tracer_.TraceLine(kControl, "SpotBleachPosition -> %ld, Position (%ld,%ld)", long(on), x, y);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SpotBleachPosition(Flag(on), x, y), kControl);
}

// Sends the whole scan geometry in three device calls: field, constant illumination, then angle.
// The first failure ends the sequence and nothing is rolled back, so after FALSE the device may
// hold the new field with the old angle. averageX must be at least 1; it reaches the device
// through DspSetProcessingMode, not here.
BOOL CHardwareAccess::DspSetScanField(long pixelsX, long pixelsY, long planesZ, long timePointsT, long deadX,
                                      double stepX, double stepY, double stepZ, double degrees, long averageX,
                                      long averageY, long averageZ, long averageT, long bleachQuantity,
                                      long roiFirst, long roiEnd, long bleachFirst, long bleachEnd) {
  tracer_.TraceLine(kControl, "DspSetScanField -> Pixels X %ld, Y %ld, Z %ld, T %ld", pixelsX, pixelsY, planesZ,
                    timePointsT);
  tracer_.TraceLine(kControl, "DspSetScanField -> Dead X %ld", deadX);
  tracer_.TraceLine(kControl, "DspSetScanField -> DAC-Step X %.2lf, Y %.2lf, Z %.2lf", stepX, stepY, stepZ);
  tracer_.TraceLine(kControl, "DspSetScanField -> dRotation %.2lf °", degrees);
  tracer_.TraceLine(kControl, "DspSetScanField -> Ave X %ld, Y %ld, Z %ld, T %ld", averageX, averageY, averageZ,
                    averageT);
  tracer_.TraceLine(kControl, "DspSetScanField -> Bleach Quantity %ld", bleachQuantity);
  tracer_.TraceLine(kControl, "DspSetScanField -> Scan Roi Y Start %ld, End %ld", roiFirst, roiEnd);
  tracer_.TraceLine(kControl, "DspSetScanField -> Bleach Roi Y Start %ld, End %ld", bleachFirst, bleachEnd);
  // model_ is needed further down for the track count, so it is checked before the first device
  // call and a missing model changes nothing on the device.
  if (!CheckDsp() || !model_ || averageX < 1) return FALSE;
  const Geometry g =
      FieldGeometry(pixelsX, pixelsY, deadX, stepX, stepY, degrees, roiFirst, roiEnd, bleachFirst, bleachEnd);
  // The depth spans the gaps between planes: 11 planes at stepZ 2.5 give 10 * 2.5 = 25. A single
  // plane gives 0, which is raised to 1.
  long depth = long((planesZ - 1) * stepZ);
  if (depth < 1) depth = 1;
  // The arguments run axis by axis, so size and offset alternate (bleachX, bleachHeight, bleachY,
  // bleachLines), unlike the order in SetScanAngle below. Nearly all are integers, so the compiler
  // won't notice a swap.
  if (!DspResult(dsp_->SetScanField(g.width, g.offsetX, pixelsX, 1, deadX, deadX, float(stepX), g.height, g.offsetY,
                                    g.lines, averageY, 1, 1, float(stepY), depth, 0, planesZ, averageZ, 0.0f,
                                    timePointsT, averageT, g.bleachX, g.bleachHeight, g.bleachY, g.bleachLines,
                                    bleachQuantity),
                 kControl))
    return FALSE;
  // Constant illumination is switched on only when the line has no dead pixels.
  if (!DspResult(dsp_->SetTrackAOTFConstantIllumination(model_->GetNumberTracks(), Flag(deadX == 0)), kControl))
    return FALSE;
  return DspResult(dsp_->SetScanAngle(float(degrees), g.offsetX, g.offsetY, g.width, g.height, g.bleachX, g.bleachY,
                                      g.bleachHeight),
                   kControl);
}

// Sends only the angle and the geometry that depends on it, without touching depth, averaging or
// illumination. The geometry is computed afresh from the arguments, so pixel counts, steps and
// ranges must match those last given to DspSetScanField, or the device ends up with two different
// fields.
BOOL CHardwareAccess::DSPSetScanAngle(long pixelsX, long pixelsY, long deadX, double stepX, double stepY,
                                      double degrees, long roiFirst, long roiEnd, long bleachFirst, long bleachEnd) {
  tracer_.TraceLine(kControl, "DSPSetScanAngle -> Pixels X %ld, Y %ld", pixelsX, pixelsY);
  tracer_.TraceLine(kControl, "DSPSetScanAngle -> Dead X %ld", deadX);
  tracer_.TraceLine(kControl, "DSPSetScanAngle -> DAC-Step X %.2lf, Y %.2lf", stepX, stepY);
  tracer_.TraceLine(kControl, "DSPSetScanAngle -> dRotation %.2lf °", degrees);
  tracer_.TraceLine(kControl, "DSPSetScanAngle -> Scan Roi Y Start %ld, End %ld", roiFirst, roiEnd);
  tracer_.TraceLine(kControl, "DSPSetScanAngle -> Bleach Roi Y Start %ld, End %ld", bleachFirst, bleachEnd);
  if (!CheckDsp()) return FALSE;
  const Geometry g =
      FieldGeometry(pixelsX, pixelsY, deadX, stepX, stepY, degrees, roiFirst, roiEnd, bleachFirst, bleachEnd);
  return DspResult(dsp_->SetScanAngle(float(degrees), g.offsetX, g.offsetY, g.width, g.height, g.bleachX, g.bleachY,
                                      g.bleachHeight),
                   kControl);
}

BOOL CHardwareAccess::DspSetLineAverage(long first, long lines, BOOL sumMode) {
  tracer_.TraceLine(kControl, "DspSetLineAverage -> Bits %ld, AveY %ld, Sum Mode %ld", first, lines, long(sumMode));
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetLineAverage(first, lines, Flag(sumMode)), kControl);
}

BOOL CHardwareAccess::DspSetProcessingMode(long bits, long averageX, long averageY, BOOL sumMode) {
  tracer_.TraceLine(kControl, "DspSetProcessingMode -> Bits %ld, AveX %ld, AveY %ld, Sum Mode %ld", bits, averageX,
                    averageY, long(sumMode));
  if (!CheckDsp()) return FALSE;
  // Other bit depths are refused before the device sees them, and the refusal is reported through
  // Failed like a device error.
  if (bits != 8 && bits != 12 && bits != 16) {
    Failed(kControl);
    return FALSE;
  }
  return DspResult(dsp_->SetImageProcessingMode(bits, averageX, averageY, Flag(sumMode)), kControl);
}

// The signal processor and the laser lines both need the same track list. The processor is set
// first, so when the laser lines are missing or fail, it already has the new list.
BOOL CHardwareAccess::DspSetUsedTracks(long count, long t1, long t2, long t3, long t4) {
  tracer_.TraceLine(kControl, "DspSetUsedTracks -> Count %ld, %ld %ld %ld %ld", count, t1, t2, t3, t4);
  if (!CheckDsp()) return FALSE;
  if (!DspResult(dsp_->SetTrackCount(count, t1, t2, t3, t4), kControl)) return FALSE;
  CHardwareRef::Device lines = hardware_->GetLaserLines();
  if (!lines) {
    Failed(kControl);
    return FALSE;
  }
  // Call throws, so a failure of the laser lines leaves this method as CHardwareComError and not
  // as FALSE. The casts to LONG fix the variant type of each argument.
  yrel::scan::Call<ILaserLines>(lines, "SetTracks", {CComVariant(LONG(count)), CComVariant(LONG(t1)),
                                                     CComVariant(LONG(t2)), CComVariant(LONG(t3)),
                                                     CComVariant(LONG(t4))});
  return TRUE;
}

BOOL CHardwareAccess::DspSetScanFrequency(double hertz, double ratio) {
  tracer_.TraceLine(kControl, "DspSetScanFrequency -> %.2lf Hz", hertz);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetScanFrequency(hertz, ratio), kControl);
}

// hertz is both request and answer: it goes in as the wanted frequency and comes back as the one
// the device settles on. After a failure it still holds the request.
BOOL CHardwareAccess::DspAdjustScanFrequency(double* hertz, long rawPixelsX) {
  // The null test has to come before the trace line, which already reads *hertz.
  if (!CheckDsp() || !hertz) return FALSE;
  tracer_.TraceLine(kQuery, "DspAdjustScanFrequency -> Pixels X %ld, %.2lf Hz", rawPixelsX, *hertz);
  double adjusted = 0;
  if (!DspResult(dsp_->AdjustScanSpeed(*hertz, rawPixelsX, &adjusted), kQuery)) return FALSE;
  *hertz = adjusted;
  tracer_.TraceAppend(kQuery, " <- %.2lf Hz", adjusted);
  return TRUE;
}

BOOL CHardwareAccess::DspEnableLineGeneration(BOOL on) {
  tracer_.TraceLine(kControl, "DspEnableLineGeneration -> %ld", long(on));
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->EnableLineGeneration(Flag(on)), kControl);
}

// positions must point to at least count values, because only the pointer and the count are passed
// on.
BOOL CHardwareAccess::DspSendScannerPositions(long count, LONG* positions) {
  tracer_.TraceLine(kControl, "DspSendScannerPositions -> %ld Positions", count);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SendScannerPositions(count, positions), kControl);
}

// Unlike most methods here, this one checks the processor before tracing, so a call without one
// leaves no configuration lines in the trace.
BOOL CHardwareAccess::DspConfigureEvent(long event, long actions, BOOL on, long volume, float startSeconds,
                                        float intervalSeconds, long triggerOut) {
  if (!CheckDsp()) return FALSE;
  static const char* const events[] = {"TriggerIn0   ", "TriggerIn1   ", "TriggerIn2   ",
                                       "TriggerIn3   ", "VolumneNumber", "Timer        "};
  tracer_.TraceLine(kControl, "DspConfigureEvent -> Event ");
  // Events 2 to 7 map to table entries 0 to 5, so event 7 prints Timer. Other numbers print
  // Unknown, but are still sent to the device, which decides about them.
  tracer_.TraceAppend(kControl, "%s", event >= 2 && event <= 7 ? events[event - 2] : "Unknown      ");
  tracer_.TraceLine(kControl, "DspConfigureEvent -> Action ");
  for (const Word& word : kActionWords)
    if (actions & word.bit) tracer_.TraceAppend(kControl, "%s", word.text);
  tracer_.TraceLine(kControl, "DspConfigureEvent -> On %ld, Vol %ld", long(on), volume);
  tracer_.TraceLine(kControl, "DspConfigureEvent -> Start %.2f s, Interval %.1f ms", double(startSeconds),
                    double(intervalSeconds) * 1e3);
  tracer_.TraceLine(kControl, "DspConfigureEvent -> TriggerOut %ld", triggerOut);
  return DspResult(dsp_->ConfigureEvent(event, actions, Flag(on), volume, startSeconds, intervalSeconds, triggerOut),
                   kControl);
}

// Takes the same action bits as DspConfigureEvent, but has no event number, start or interval to
// set.
BOOL CHardwareAccess::DspSetSoftwareEvent(long actions, long triggerOut) {
  tracer_.TraceLine(kControl, "DspSetSoftwareEvent -> Action ");
  for (const Word& word : kActionWords)
    if (actions & word.bit) tracer_.TraceAppend(kControl, "%s", word.text);
  tracer_.TraceAppend(kControl, ", TriggerOut %ld", triggerOut);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetSoftwareEvent(actions, triggerOut), kControl);
}

BOOL CHardwareAccess::DspSetInterval(double seconds) {
  tracer_.TraceLine(kControl, "DspSetInterval -> %.2lf ms", seconds * 1e3);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetScanInterval(float(seconds)), kControl);
}

BOOL CHardwareAccess::DspSetPause(BOOL pause) {
  tracer_.TraceLine(kControl, "DspSetPause -> %ld", long(pause));
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetScanPause(Flag(pause)), kControl);
}

// Defines one mask method. Operation becomes both the method name and, through #, the start of its
// trace line; Member is the device method to call. c is really a pointer despite the [12], so the
// caller must supply twelve readable values, which are read even when only the trace uses them.
#define YREL_DSP_MASK_(Operation, Member)                                                                         \
  BOOL CHardwareAccess::Operation(long number, long repeat, const long c[12]) {                                  \
    tracer_.TraceLine(kControl,                                                                                   \
                      #Operation " -> Number %ld Repeat %ld, %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", number, \
                      repeat, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);          \
    if (!CheckDsp()) return FALSE;                                                                                \
    return DspResult(dsp_->Member(number, repeat, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9],    \
                                  c[10], c[11]),                                                                  \
                     kControl);                                                                                   \
  }
// The two methods differ only in name and device call, so an edit to the macro body changes both.
YREL_DSP_MASK_(DspSetBleachRoiMask, SetBleachRoiMask)
YREL_DSP_MASK_(DspSetRoiMask, SetRoiMask)
#undef YREL_DSP_MASK_

BOOL CHardwareAccess::DspSetAOTFDacIncrementStack(BOOL enable, BOOL stack) {
  tracer_.TraceLine(kControl, "DspSetAOTFDacIncrementStack -> %ld, %ld", long(enable), long(stack));
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetAOTFStackBrightnessCorrection(Flag(enable), Flag(stack)), kControl);
}

BOOL CHardwareAccess::DspSetBiDirectionalShiftCorrection(double shiftX, double shiftY) {
  // The shifts arrive in radians and go to the device that way; only the trace converts them to
  // degrees.
  tracer_.TraceLine(kControl, "DspSetBiDirectionalShiftCorrection -> X %.3lf Y %.3lf°", Degrees(shiftX),
                    Degrees(shiftY));
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->SetBiDirectionalShiftCorrection(float(shiftX), float(shiftY)), kControl);
}

// Finds the integration time that a line of pixelsX pixels gets at a given frequency. The
// frequency is first limited to the scanner's maximum at this zoom, then adjusted by the device,
// then turned into a pixel time. hertz is a copy, so the caller doesn't learn which frequency was
// really used.
BOOL CHardwareAccess::DspCalculateIntegrationTime(double* integration, long pixelsX, double hertz, double ratio,
                                                  double zoom) {
  tracer_.TraceLine(kQuery, "DspCalculateIntegrationTime Request -> Pixels X %ld, Frequency %.3lf Hz, Zoom %.1lf",
                    pixelsX, hertz, zoom);
  if (!CheckDsp() || !integration) return FALSE;
  const double maximum = ReadScannerMaxFrequency(yrel::scan::names::kScanners[0], zoom);
  // A maximum of practically zero means there is no usable limit, and clamping to it would make
  // the pixel time below enormous.
  if (maximum < 1e-20) {
    Failed(kQuery);
    return FALSE;
  }
  if (hertz > maximum) hertz = maximum;
  // pixelsX is tested first because it is a divisor below. The adjustment runs after the clamp, so
  // the device is asked only for a frequency within the limit.
  if (pixelsX < 1 || !DspAdjustScanFrequency(&hertz, pixelsX)) {
    Failed(kQuery);
    return FALSE;
  }
  // Keeps the divisor in the next step above zero if the device adjusts the frequency to 0.
  if (hertz < 1e-20) hertz = 1e-20;
  // Half a scan period is shared among the pixels: 512 pixels at 1000 Hz give 0.5 / 512 / 1000,
  // about 0.977 µs per pixel. The device then derives the integration time from this and ratio.
  if (FAILED(dsp_->IntegrationTimeFromPixelTime(0.5 / pixelsX / hertz, ratio, integration))) {
    Failed(kQuery);
    return FALSE;
  }
  tracer_.TraceLine(kQuery, "DspCalculateIntegrationTime Return -> Integration time %lf µs", *integration * 1e6);
  return TRUE;
}

// The reverse of DspCalculateIntegrationTime: starts from the integration time and finds the
// frequency. *hertz is output only and is written just on success.
BOOL CHardwareAccess::DspCalculateScannerFrequency(double* hertz, long pixelsX, double integration, double ratio,
                                                   double zoom) {
  tracer_.TraceLine(kQuery, "DspCalculateScannerFrequency -> Pixels X %ld, Integration time %.1lf µs, Zoom %.1lf",
                    pixelsX, integration * 1e6, zoom);
  if (!CheckDsp() || !hertz) return FALSE;
  const double maximum = ReadScannerMaxFrequency(yrel::scan::names::kScanners[0], zoom);
  if (maximum < 1e-20 || pixelsX < 1) {
    Failed(kQuery);
    return FALSE;
  }
  double pixel = 0;
  if (FAILED(dsp_->PixelTimeFromIntegrationTime(integration, ratio, &pixel))) {
    Failed(kQuery);
    return FALSE;
  }
  // Compares periods: a full period needs 2 * pixelsX pixel times. 512 pixels of 1 µs need 1024
  // µs, or about 976.6 Hz. With a maximum of 2000 Hz (500 µs) that value is used; with 500 Hz
  // (2000 µs) the scanner's limit wins. A pixel time of 0 also takes the maximum, so the division
  // by it is never reached.
  double frequency = 1 / maximum >= 2 * pixelsX * pixel ? maximum : 0.5 / pixelsX / pixel;
  // The device has the last word, so the result can differ from the frequency computed above.
  if (!DspAdjustScanFrequency(&frequency, pixelsX)) {
    Failed(kQuery);
    return FALSE;
  }
  // Callers get a value above zero, which they can divide by.
  if (frequency < 1e-20) frequency = 1e-20;
  *hertz = frequency;
  tracer_.TraceLine(kQuery, "DspCalculateScannerFrequency <- Frequency %.3lf Hz", frequency);
  return TRUE;
}

BOOL CHardwareAccess::DspStartScan(long flags) {
  tracer_.TraceLine(kControl, "DspStartScan -> Mode ");
  for (const Word& word : kScanFlagWords)
    if (flags & word.bit) tracer_.TraceAppend(kControl, "%s", word.text);
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->StartScan(flags), kControl);
}

BOOL CHardwareAccess::DspStopScan() {
  tracer_.TraceLine(kControl, "DspStopScan");
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->StopScan(), kControl);
}

BOOL CHardwareAccess::DspScanDemand() {
  tracer_.TraceLine(kStatus, "DspScanDemand");
  if (!CheckDsp()) return FALSE;
  return DspResult(dsp_->ScanDemand(), kControl);
}

// As with CameraGetCurrentTime, 0 can be a failed check or query as well as a time.
double CHardwareAccess::DspGetCurrentTime() {
  tracer_.TraceLine(kStatus, "DspGetCurrentTime");
  if (!CheckDsp()) return 0;
  double seconds = 0;
  if (!DspResult(dsp_->GetDspTime(&seconds), kStatus)) return 0;
  tracer_.TraceAppend(kStatus, " <- %.3lfs", seconds);
  return seconds;
}

// TRUE means that the timer is waiting and *alarm holds its alarm time in seconds. FALSE covers
// both a timer that isn't waiting and a failure, with *alarm at 0 in either case.
BOOL CHardwareAccess::DspGetWaitTimer(double* alarm) {
  if (alarm) *alarm = 0;
  tracer_.TraceLine(kStatus, "DspGetWaitTimer");
  if (!CheckDsp()) return FALSE;
  VARIANT_BOOL waiting = VARIANT_FALSE;
  if (!DspResult(dsp_->IsTimerWait(&waiting), kStatus)) return FALSE;
  if (!waiting) {
    tracer_.TraceAppend(kStatus, " <- 0");
    return FALSE;
  }
  // The alarm time is asked for only once the timer is known to wait. It is a second device call,
  // so it can fail by itself and turn the answer into FALSE.
  double seconds = 0;
  if (!DspResult(dsp_->GetDspTimerAlarm(&seconds), kStatus)) return FALSE;
  if (alarm) *alarm = seconds;
  tracer_.TraceAppend(kStatus, " <- 1 %.1lf ms", seconds * 1e3);
  return TRUE;
}

long CHardwareAccess::DspIsBleaching() {
  tracer_.TraceLine(kStatus, "DspIsBleaching");
  if (!CheckDsp()) return 0;
  VARIANT_BOOL value = VARIANT_FALSE;
  if (!DspResult(dsp_->IsBleaching(&value), kStatus)) return 0;
  // A true VARIANT_BOOL is -1; callers get 1 instead.
  const long result = value ? 1 : 0;
  tracer_.TraceAppend(kStatus, " <- %ld ", result);
  return result;
}

// Works like DspIsBleaching: 0 stands for not grabbing and also for a failed check or query.
long CHardwareAccess::DspIsGrabbing() {
  tracer_.TraceLine(kStatus, "DspIsGrabbing");
  if (!CheckDsp()) return 0;
  VARIANT_BOOL value = VARIANT_FALSE;
  if (!DspResult(dsp_->IsGrabbing(&value), kStatus)) return 0;
  const long result = value ? 1 : 0;
  tracer_.TraceAppend(kStatus, " <- %ld ", result);
  return result;
}

// Empty means that both the input and the output figure are exactly 0; the load figure is fetched
// by the same call but not considered. A failure also gives FALSE, so a loop that waits for TRUE
// needs another way to end.
BOOL CHardwareAccess::DspAreQueuesEmpty() {
  tracer_.TraceLine(kStatus, "DspAreQueuesEmpty");
  if (!CheckDsp()) return FALSE;
  float load = 0, input = 0, output = 0;
  if (!DspResult(dsp_->GetDspLoad(&load, &input, &output), kStatus)) return FALSE;
  const BOOL empty = input == 0 && output == 0;
  tracer_.TraceAppend(kStatus, " <- %ld ", long(empty));
  return empty;
}

// Follows the same contract as CameraWaitForNextGrabBuffer, but on the processor's buffers.
// Callers poll it: FALSE with *error FALSE means try again, though a failed processor check looks
// the same.
BOOL CHardwareAccess::DspWaitForNextGrabBuffer(double timeout, long* validBytes, void** buffer, long* timestamps,
                                               long* handle, BOOL* error) {
  if (error) *error = FALSE;
  if (tracer_.IsEnabled(kTraffic)) tracer_.TraceLine(kTraffic, "DspWaitForNextGrabBuffer -> Timeout %lfs ", timeout);
  if (!CheckDsp()) return FALSE;
  const HRESULT hr = dspGrabBuffers_->WaitForNextGrabBuffer(timeout, validBytes, buffer, timestamps, handle);
  // A success code other than S_OK sets *error here and yet ends in the TRUE return below, so
  // callers should look at both.
  if (error) *error = hr != S_OK && hr != E_PENDING;
  if (hr == E_PENDING) {
    tracer_.TraceLine(kTraffic, "DspWaitForNextGrabBuffer -> Pending");
    return FALSE;
  }
  if (FAILED(hr)) {
    Failed(kTraffic);
    return FALSE;
  }
  // The level is tested first, which skips the trace call and its arguments whenever traffic
  // tracing is off. validBytes may be null as far as the trace is concerned.
  if (tracer_.IsEnabled(kTraffic))
    tracer_.TraceLine(kTraffic, "DspWaitForNextGrabBuffer -> Received %ld bytes", validBytes ? *validBytes : 0L);
  return TRUE;
}

// Expects the handle from DspWaitForNextGrabBuffer. Camera handles belong to
// CameraReleaseGrabBuffer, which goes to a different buffer object.
BOOL CHardwareAccess::DspReleaseGrabBuffer(long handle) {
  tracer_.TraceLine(kTraffic, "DspReleaseGrabBuffer");
  if (!CheckDsp()) return FALSE;
  return DspResult(dspGrabBuffers_->ReleaseGrabBuffer(handle), kTraffic);
}

BOOL CHardwareAccess::DspGetNumberEvents(long* count) {
  tracer_.TraceLine(kTraffic, "DspGetNumberEvents");
  if (!CheckDsp()) return FALSE;
  if (!DspResult(dspGrabBuffers_->GetNumberEvents(count), kTraffic)) return FALSE;
  tracer_.TraceAppend(kTraffic, " Received -> %ld events", count ? *count : 0L);
  return TRUE;
}

// events must have room for count entries. DspGetNumberEvents gives the number to size the array
// by.
BOOL CHardwareAccess::DspRemoveEvents(YrelDspEvent* events, long count) {
  tracer_.TraceLine(kTraffic, "DspRemoveEvents %ld events", count);
  if (!CheckDsp()) return FALSE;
  if (!DspResult(dspGrabBuffers_->RemoveEvents(events, count), kTraffic)) return FALSE;
  tracer_.TraceAppend(kTraffic, " succeeded");
  return TRUE;
}

BOOL CHardwareAccess::DspCleanupEventBuffer() {
  tracer_.TraceLine(kTraffic, "DspCleanupEventBuffer");
  if (!CheckDsp()) return FALSE;
  return DspResult(dspGrabBuffers_->CleanupEventBuffer(), kTraffic);
}

// Time stamps are counted, removed and cleaned up by calls separate from those for events, though
// both go through dspGrabBuffers_.
BOOL CHardwareAccess::DspGetNumberTimestamps(long* count) {
  tracer_.TraceLine(kTraffic, "DspGetNumberTimestamps");
  if (!CheckDsp()) return FALSE;
  if (!DspResult(dspGrabBuffers_->GetNumberTimestamps(count), kTraffic)) return FALSE;
  tracer_.TraceAppend(kTraffic, " Received -> %ld timestamps", count ? *count : 0L);
  return TRUE;
}

// timestamps must have room for count doubles; a FALSE return makes no promise about what the
// array then holds.
BOOL CHardwareAccess::DspRemoveTimestamps(double* timestamps, long count) {
  tracer_.TraceLine(kTraffic, "DspRemoveTimestamps %ld timestamps", count);
  if (!CheckDsp()) return FALSE;
  if (!DspResult(dspGrabBuffers_->RemoveTimestamps(timestamps, count), kTraffic)) return FALSE;
  tracer_.TraceAppend(kTraffic, " succeeded");
  return TRUE;
}

BOOL CHardwareAccess::DspCleanupTimestampBuffer() {
  tracer_.TraceLine(kTraffic, "DspCleanupTimestampBuffer");
  if (!CheckDsp()) return FALSE;
  return DspResult(dspGrabBuffers_->CleanupTimestampBuffer(), kTraffic);
}
