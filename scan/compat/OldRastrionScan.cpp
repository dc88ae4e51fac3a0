// Scan operations and queries of the compatibility object: starts and
// stops, regions, events and triggers, scan field and timing, read-back and
// the system information, forwarded to the engine and its core.
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "interfaces/hardware/IYrelDsp.h"
#include "platform/com/Bstr.h"
#include "scan/compat/OldRastrion.h"
#include "scan/compat/OldRecordTransfer.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/parameters/ScanOptions.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/ScanCalibrationSettings.h"
#include "dataserver/foundation/RegistryPath.h"

using namespace yrel::scan::records;
using yrel::scan::compat::ByteArrayView;

namespace {

// COM represents true as -1, with all bits set, so a plain 1 would fail a comparison with
// VARIANT_TRUE.
constexpr VARIANT_BOOL kTrue = -1;
VARIANT_BOOL Bool(bool value) { return value ? kTrue : 0; }
bool LineMode(int mode) { return (mode >= eScanModeLine && mode <= eScanModeZScanScanner) || mode == eScanModeReadBack; }
// Tells Region which list receives the mask, and whether it replaces an entry or is appended.
enum RegionKind { kScanRoi, kMeanRoi, kBleachRoi };

}  // namespace

// Starting and stopping.
HRESULT COldRastrion::StartScan(LONG mode, VARIANT_BOOL continuous, VARIANT_BOOL, VARIANT_BOOL* ok) {
  // The mode code is first stored in the recording and translated together with the stored special
  // mode. Channels are mapped to images before the engine starts, and a failed mapping prevents
  // the start.
  if (!Bound() || !engine_->HasCore() || !ok) return E_FAIL;
  recording_.SetInt(recording::ScanMode, mode);
  const int scanMode = ScanModeFromCode(mode, recording_.Int(recording::SpecialScanMode));
  // A code without a match keeps the current scan mode; the scan is still started.
  if (scanMode > 0) set_->SetScanScanMode(scanMode);
  if (!MapChannelsToImages()) return E_FAIL;
  engine_->ApplyScanSettings();
  // A start that fails is reported through ok, while the method itself returns S_OK. Callers must
  // look at both.
  const HRESULT started = continuous ? engine_->StartContinuousScan() : engine_->StartSingleScan();
  *ok = Bool(SUCCEEDED(started));
  return S_OK;
}

HRESULT COldRastrion::Halt() { return engine_ ? engine_->Halt() : E_FAIL; }
HRESULT COldRastrion::Finish() { return engine_ ? engine_->Finish() : E_FAIL; }

HRESULT COldRastrion::IsScanning(VARIANT_BOOL* ok) {
  if (!engine_ || !ok) return E_FAIL;
  *ok = Bool(engine_->IsScanning());
  return S_OK;
}

// There is no separate query for bleaching: any active job that is not a scan is reported as one.
HRESULT COldRastrion::IsBleaching(VARIANT_BOOL* bleaching) {
  if (!engine_ || !bleaching) return E_FAIL;
  *bleaching = Bool(engine_->IsJobActive() && !engine_->IsScanning());
  return S_OK;
}

// Both numeric arguments are ignored; what is bleached comes from the settings made earlier, such
// as those of SetBleachRoi.
HRESULT COldRastrion::Bleach(LONG, LONG, VARIANT_BOOL* ok) {
  if (!engine_ || !ok) return E_FAIL;
  *ok = Bool(SUCCEEDED(engine_->StartBleach()));
  return S_OK;
}

// Starts the automatic adjustment for one track. Without a hardware model it returns S_OK with ok
// false, whereas a failed channel mapping is an error.
HRESULT COldRastrion::StartAutoBC(LONG, LONG trackMultiplexOrder, VARIANT_BOOL* ok) {
  if (!engine_ || !ok) return E_FAIL;
  *ok = 0;
  if (!MapChannelsToImages() || !engine_->HasCore()) return E_FAIL;
  const CScanHardwareModel* model = engine_->Model();
  if (!model) return S_OK;
  if (!set_) return E_FAIL;
  // The caller counts tracks from one and the engine from zero, so order 1 becomes track 0.
  int track = trackMultiplexOrder - 1;
  for (int t = 0; t < set_->GetTrackCount(); ++t) {
    if (!set_->IsTrackUsed(t)) continue;
    // If any used track acquires with a detector of type 600, the adjustment goes to track 0
    // regardless of the order the caller passed.
    for (int d = 0; d < set_->GetDetectorCount(t); ++d)
      if (set_->GetDetectorAcquire(t, d) && model->GetDetectorType(d) == 600) track = 0;
  }
  *ok = Bool(SUCCEEDED(engine_->StartAutoBrightnessContrast(track, -1)));
  return S_OK;
}

// The track order counts from one here too, and a failed start shows up only in ok.
HRESULT COldRastrion::AutoDdsCorrection(LONG trackMultiplexOrder, VARIANT_BOOL* ok) {
  if (!engine_ || !ok || !MapChannelsToImages()) return E_FAIL;
  *ok = Bool(SUCCEEDED(engine_->StartDdsCorrection(trackMultiplexOrder - 1, -1)));
  return S_OK;
}

HRESULT COldRastrion::StartReadBack(LONG average, VARIANT_BOOL continuous, VARIANT_BOOL* ok) {
  if (!engine_) return E_FAIL;
  if (!ok) return E_INVALIDARG;
  *ok = SUCCEEDED(engine_->StartReadBack(average, continuous != 0)) ? 1 : 0;
  // The worker is started after the attempt whatever its outcome, which only ok reports.
  engine_->StartAuxiliaryWorker();
  return S_OK;
}

// Regions: the mask must hold whole 32-bit word rows for its rectangle.
HRESULT COldRastrion::Region(LONG left, LONG top, LONG width, LONG height, const VARIANT& mask, int kind) {
  ByteArrayView view(mask);
  std::vector<uint8_t> bits;
  if (view.bytes) {
    try {
      // The copy can throw, and an exception must not cross a COM interface, so it is turned into
      // an error code.
      bits.assign(view.bytes, view.bytes + view.size);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  // An absent or empty mask is passed on as a null pointer with size zero, leaving only the
  // rectangle to describe the region.
  const void* data = bits.empty() ? nullptr : bits.data();
  switch (kind) {
    // Setting the count to one first discards a list built up by AddRoiToMeanOfRoisList; the new
    // region takes index 0.
    case kScanRoi:
      return set_->SetScanRoiCount(1) &&
                     set_->SetScanRoiMask(0, data, bits.size(), left, top, width, height, 0, 2147483647)
                 ? S_OK
                 : E_INVALIDARG;
    // Appends to the list: with two regions present the count grows to three and the mask goes to
    // index 2. If the mask is refused the count returns to two, so no empty entry is left behind.
    case kMeanRoi: {
      const int n = set_->GetScanRoiCount();
      if (!set_->SetScanRoiCount(n + 1)) return E_OUTOFMEMORY;
      if (set_->SetScanRoiMask(n, data, bits.size(), left, top, width, height, 0, 2147483647)) return S_OK;
      set_->SetScanRoiCount(n);
      return E_INVALIDARG;
    }
    // Bleach regions have their own storage, and index 0 is replaced on each call.
    default:
      return set_->SetBleachRoiMask(0, data, bits.size(), left, top, width, height) ? S_OK : E_INVALIDARG;
  }
}

HRESULT COldRastrion::SetRoi(LONG left, LONG top, LONG width, LONG height, VARIANT mask, VARIANT_BOOL reduced,
                             VARIANT_BOOL* ok) {
  if (!Bound() || !engine_->HasCore() || !ok) return E_FAIL;
  *ok = 0;
  // Multiplying as unsigned avoids signed overflow, which is undefined in C++. A region of 512 by
  // 0 gives zero, which switches scan regions off and leaves the stored mask alone.
  const bool use = int32_t(uint32_t(width) * uint32_t(height)) > 0;
  if (use) {
    const HRESULT stored = Region(left, top, width, height, mask, kScanRoi);
    if (FAILED(stored)) return stored;
  }
  // The use flag changes only after the mask has been accepted, so a refused region leaves the
  // earlier switch settings in place.
  set_->SetScanUseScanRois(use ? 1 : 0);
  set_->SetScanFitFramesizeToRoi(reduced ? 1 : 0);
  *ok = kTrue;
  engine_->ApplyRoiSettings();
  return S_OK;
}

// This empties the same list that SetRoi writes to, so a region set there is removed as well. The
// flag that switches scan regions on is not touched.
HRESULT COldRastrion::EmptyMeanOfRoisList() {
  if (!Bound() || !engine_->HasCore()) return E_FAIL;
  set_->SetScanRoiCount(0);
  engine_->ApplyRoiSettings();
  return S_OK;
}

// Each call adds one region to the scan region list. Call EmptyMeanOfRoisList first to begin a new
// set; otherwise the regions already there, including one from SetRoi, remain part of it.
HRESULT COldRastrion::AddRoiToMeanOfRoisList(LONG left, LONG top, LONG width, LONG height, VARIANT mask,
                                             VARIANT_BOOL* ok) {
  if (!Bound() || !engine_->HasCore() || !ok) return E_FAIL;
  *ok = 0;
  const HRESULT stored = Region(left, top, width, height, mask, kMeanRoi);
  if (FAILED(stored)) return stored;
  *ok = kTrue;
  engine_->ApplyRoiSettings();
  return S_OK;
}

HRESULT COldRastrion::SetBleachRoi(LONG left, LONG top, LONG width, LONG height, VARIANT mask, VARIANT_BOOL* ok) {
  if (!Bound() || !engine_->HasCore() || !ok) return E_FAIL;
  *ok = 0;
  const HRESULT stored = Region(left, top, width, height, mask, kBleachRoi);
  if (FAILED(stored)) return stored;
  *ok = kTrue;
  // Bleach regions are applied through the bleach settings, not the region settings used for
  // scanning.
  engine_->ApplyBleachSettings();
  return S_OK;
}

// The value is only kept here. TotalTimePerFrame uses it in place of the frame's line count once
// it is at least 1, so passing 0 restores the normal count.
HRESULT COldRastrion::SetRoiLines(LONG lines) {
  roiLines_ = lines;
  return S_OK;
}

// Expects a byte array of packed pairs, each an 8-byte X followed by an 8-byte Y.
HRESULT COldRastrion::SetScannerPositions(VARIANT positions, LONG count, VARIANT_BOOL* ok) {
  if (!Bound() || !engine_->HasCore() || !ok) return E_FAIL;
  *ok = 0;
  ByteArrayView view(positions);
  // Fewer than two positions, or a variant without bytes, is not an error: the method returns S_OK
  // and ok stays false.
  if (count < 2 || !view.bytes) return S_OK;
  // Dividing the size instead of multiplying the count rules out overflow. An array of 160 bytes
  // holds 10 positions, so a count of 11 is refused; surplus bytes are ignored.
  if (view.size / 16 < size_t(count)) return E_INVALIDARG;
  std::vector<double> x, y;
  try {
    x.resize(size_t(count));
    y.resize(size_t(count));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  for (LONG i = 0; i < count; ++i) {
    // The bytes are copied with memcpy because the array need not be aligned for double.
    std::memcpy(&x[size_t(i)], view.bytes + 16 * size_t(i), 8);
    std::memcpy(&y[size_t(i)], view.bytes + 16 * size_t(i) + 8, 8);
  }
  if (set_->SetScannerPositions(x.data(), y.data(), count)) {
    // Timing depends on the path, so it is updated only when the new positions were accepted.
    engine_->UpdateTiming();
    *ok = kTrue;
  }
  return S_OK;
}

// Events and triggers.
HRESULT COldRastrion::GetNumberEvents(LONG* events) {
  if (!engine_ || !events) return E_FAIL;
  *events = 0;
  long count = 0;
  const HRESULT result = engine_->GetEventCount(&count);
  *events = count;
  return result;
}

// Hands over queued events as one byte array. Only the distance between first and last matters: 0
// to 4 and 5 to 9 both ask for five events.
HRESULT COldRastrion::GetEvents(LONG first, LONG last, VARIANT* events) {
  if (!engine_ || !events) return E_FAIL;
  if (first > last) return E_INVALIDARG;
  long queued = 0;
  if (FAILED(engine_->GetEventCount(&queued))) return E_FAIL;
  // The 64-bit difference cannot overflow, even for the widest range of LONG values. With ten
  // asked for and three queued, three are returned.
  const int64_t asked = int64_t(last) - int64_t(first) + 1;
  const int64_t n = std::min<int64_t>(asked, queued);
  // The limit keeps the total byte size within a LONG, and so within the ULONG passed to
  // SafeArrayCreateVector.
  if (n < 0 || n > std::numeric_limits<LONG>::max() / yrel::scan::kReportedEventSize) return E_INVALIDARG;
  std::vector<CReportedEvent> taken;
  try {
    // The buffer is allocated before any event is removed, so running out of memory here leaves
    // the queue intact.
    taken.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // With nothing queued the engine is not called, and the caller receives an empty array instead
  // of an error.
  if (n > 0 && FAILED(engine_->RemoveEvents(taken.data(), long(n)))) return E_FAIL;
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, ULONG(n * yrel::scan::kReportedEventSize));
  if (!array) return E_OUTOFMEMORY;
  uint8_t* bytes = nullptr;
  if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&bytes)))) {
    SafeArrayDestroy(array);
    return E_FAIL;
  }
  // Fields are copied one at a time to fixed offsets: time at 0, kind at 8, the long parameter at
  // 12 and the double at 16. The layout the caller sees therefore does not depend on how the
  // compiler pads CReportedEvent.
  for (int64_t i = 0; i < n; ++i) {
    uint8_t* record = bytes + i * yrel::scan::kReportedEventSize;
    const CReportedEvent& e = taken[size_t(i)];
    std::memcpy(record, &e.time, 8);
    std::memcpy(record + 8, &e.kind, 4);
    std::memcpy(record + 12, &e.longParameter, 4);
    std::memcpy(record + 16, &e.doubleParameter, 8);
  }
  // The array must be unlocked before it is handed over, since a locked SAFEARRAY cannot be
  // destroyed.
  SafeArrayUnaccessData(array);
  // VariantInit does not release earlier contents, so the caller should pass an empty variant.
  // Afterwards the caller owns the array and frees it by clearing the variant.
  VariantInit(events);
  events->vt = VT_ARRAY | VT_UI1;
  events->parray = array;
  return S_OK;
}

HRESULT COldRastrion::SendTriggerOut(LONG index) { return engine_ ? engine_->SendTriggerOut(index) : E_FAIL; }
HRESULT COldRastrion::EnableTriggerInEvent(LONG index, VARIANT_BOOL enable) {
  return engine_ ? engine_->EnableTriggerInEvent(index, enable != 0) : E_FAIL;
}
HRESULT COldRastrion::MarkerActivatedInUi(LONG marker) { return engine_ ? engine_->ActivateMarker(marker) : E_FAIL; }
HRESULT COldRastrion::TimeIntervalActivatedInUi(LONG timer) {
  return engine_ ? engine_->ActivateTimer(timer) : E_FAIL;
}
HRESULT COldRastrion::UseIntervalInstedOfDelay(VARIANT_BOOL interval) {
  if (!set_) return E_FAIL;
  // The stored flag has the opposite sense: asking for an interval clears the treatment as a
  // pause, and asking for a delay sets it.
  set_->SetTimeSeriesIntervalIsTreatedAsPause(interval == 0 ? 1 : 0);
  return S_OK;
}
HRESULT COldRastrion::GetScanState(LONG* state) {
  if (!engine_) return E_FAIL;
  if (!state) return E_INVALIDARG;
  // The local starts at zero and is copied out even when the engine call fails, so state always
  // receives a defined value.
  long value = 0;
  const HRESULT result = engine_->GetScanState(&value);
  *state = value;
  return result;
}

// Scan field, timing and speed.
double COldRastrion::ScanFieldAtZoom1(bool width, bool maximum, HRESULT& result) {
  // Failure is assumed first, so each early return reports it without further code; only a
  // computed geometry changes it to S_OK.
  result = E_FAIL;
  if (!Bound() || !engine_->HasCore()) return 0.0;
  const int mode = set_->GetScanScanMode();
  const int lines = LineMode(mode) ? 1 : set_->GetScanDimensionY();
  CScanGeometryRequest request;
  request.samples = set_->GetScanDimensionX();
  request.lines = lines;
  request.rotation = set_->GetScanRotation();
  request.objective.Assign(recording_.Name(recording::AvailableObjective).c_str());
  request.point = mode == eScanModePoint;
  CScanGeometry g;
  if (!engine_->ComputeScanGeometry(request, g)) return 0.0;
  result = S_OK;
  const double samples = request.samples;
  double metres;
  // A point has no extent of its own, so the reachable travel is given, for the maximum field and
  // the plain one alike.
  if (request.point) {
    metres = width ? g.travelX : g.travelY;
  } else if (!maximum) {
    metres = width ? samples * g.spacingX : lines * g.spacingY;
  } else {
    // The maximum is the box around the rotated field plus the offset travel. With 512 samples and
    // 256 lines at 1 micrometre and a rotation of 90 degrees, the width is 256 micrometres plus
    // travel, because the lines then lie along X.
    const double r = g.rotationUsed * M_PI / 180.0;
    metres = width ? std::fabs(samples * std::cos(r) * g.spacingX) + std::fabs(lines * std::sin(r) * g.spacingY) +
                         g.travelX
                   : std::fabs(samples * std::sin(r) * g.spacingX) + std::fabs(lines * std::cos(r) * g.spacingY) +
                         g.travelY;
  }
  return metres * 1e6;
}

// Generates the four getters, which differ only in side and in whether the maximum is wanted. On
// failure the value is set to zero along with the error code.
#define OLD_SCAN_FIELD(Name, width, maximum)    \
  HRESULT COldRastrion::Name(DOUBLE* value) {   \
    if (!value) return E_FAIL;                  \
    HRESULT result;                             \
    *value = ScanFieldAtZoom1(width, maximum, result); \
    return result;                              \
  }
OLD_SCAN_FIELD(GetScanfieldWidthZoom1, true, false)
OLD_SCAN_FIELD(GetScanfieldHeightZoom1, false, false)
OLD_SCAN_FIELD(GetMaxScanfieldWidth, true, true)
OLD_SCAN_FIELD(GetMaxScanfieldHeight, false, true)
#undef OLD_SCAN_FIELD

HRESULT COldRastrion::CalculateSampleObservationTime(LONG speed, LONG, DOUBLE* time) {
  // Although it reads like a query, this method changes state: the computed time becomes the pixel
  // period of the set and is applied to the engine.
  if (!engine_ || !engine_->HasCore() || !set_ || !engine_->RunningSet() || !time) return E_FAIL;
  CScanParameterSet& running = *engine_->RunningSet();
  const bool point = set_->GetScanScanMode() == eScanModePoint;
  const int mode = running.GetScanScanMode();
  // Spline paths can be too demanding for the wanted speed, so it is lowered one step at a time
  // until the check returns 0. The range test relies on the spline modes being adjacent in the
  // enum.
  if (mode >= eScanModeSpline && mode <= eScanModeSplineReadBack) {
    CSafeString objective;
    set_->GetScanObjective(objective);
    // Speed 1 is the floor and is accepted without a check, which also guarantees that the loop
    // ends.
    while (speed > 1) {
      double pixel = 0.0;
      if (!engine_->ComputePixelTimeForSpeed(pixel, speed, set_->GetScanDimensionX(), set_->GetScanZoomX(), point))
        return E_FAIL;
      const int check = engine_->CheckSplineSpeed(set_->GetScanDimensionX(), pixel, *set_, objective);
      if (check == 0) break;
      // Results 4 and 5 give up at once; other nonzero results try the next lower speed.
      if (check == 4 || check == 5) return E_FAIL;
      --speed;
    }
  }
  double seconds = 0.0;
  // The final time uses the dimensions and zoom of the running set, whereas the search above used
  // those of the bound set.
  if (!engine_->ComputePixelTimeForSpeed(seconds, speed, running.GetScanDimensionX(), running.GetScanZoomX(),
                                         running.GetScanScanMode() == eScanModePoint))
    return E_FAIL;
  *time = seconds;
  set_->SetScanPixelPeriod(seconds);
  engine_->ApplyScanSettings();
  engine_->UpdateTiming();
  return S_OK;
}

// The reverse of CalculateSampleObservationTime, also based on the running set, but it stores and
// applies nothing.
HRESULT COldRastrion::ScanSpeed(DOUBLE pixelTime, LONG, LONG* speed) {
  if (!engine_ || !engine_->HasCore() || !engine_->RunningSet() || !speed) return E_FAIL;
  const CScanParameterSet& running = *engine_->RunningSet();
  int index = 0;
  if (!engine_->ComputeSpeedForPixelTime(index, pixelTime, running.GetScanDimensionX(), running.GetScanZoomX(),
                                         running.GetScanScanMode() == eScanModePoint))
    return E_FAIL;
  *speed = index;
  return S_OK;
}

// Builds the frame time from the line time. A point scan gets the time of a single point, a line
// scan that of one line, and other modes multiply by the number of lines.
HRESULT COldRastrion::TotalTimePerFrame(DOUBLE* time) {
  if (!engine_ || !engine_->HasCore() || !engine_->Access() || !set_ || !time) return E_FAIL;
  const double line = engine_->ComputeLineTime();
  const int mode = set_->GetScanScanMode();
  if (mode == eScanModePoint) {
    const int points = engine_->GetPointsPerLine();
    *time = points > 0 ? line / points : 0.0;
  } else if (LineMode(mode)) {
    *time = line;
  } else {
    const CScanParameterSet* running = engine_->RunningSet();
    // A line count from SetRoiLines takes precedence over the running set. With neither available
    // the count is zero, and so is the time.
    const int lines = roiLines_ >= 1 ? int(roiLines_) : (running ? running->GetScanDimensionY() : 0);
    // Interpolated lines are not scanned, so the time is divided by the interpolation step: 0.001
    // s for 512 lines at step 2 gives 0.256 s. The lower bound of 1 prevents a division by zero.
    const int d = std::max(running ? running->GetScanInterpolationY() : 1, 1);
    *time = line * lines / d;
  }
  return S_OK;
}

HRESULT COldRastrion::ExcitationTimePerFrame(DOUBLE* time) {
  if (!Bound() || !engine_->HasCore() || !time) return E_FAIL;
  double frame = 0.0;
  const HRESULT framed = TotalTimePerFrame(&frame);
  if (FAILED(framed)) return framed;
  int total = 0, dead = 0;
  double factor = 0.0, f = 0.0, second = 0.0, third = 0.0;
  const bool point = set_->GetScanScanMode() == eScanModePoint;
  // The total is checked before it is used as a divisor. Of the remaining outputs only the first
  // excitation factor enters the result.
  if (!engine_->ComputeSamplesIncludingTurnaround(total, dead, factor, set_->GetScanDimensionX(), point) ||
      total <= 0 ||
      !engine_->GetExcitationFactors(f, second, third, set_->GetScanPixelPeriod(), set_->GetScanDimensionX()))
    return E_FAIL;
  // Takes the share of the frame spent on image samples: 512 of 640 samples in a 1 s frame with
  // factor 1 gives 0.8 s. In one-directional scanning the return sweep does not count, so half of
  // that remains, 0.4 s.
  double value = double(set_->GetScanDimensionX()) / total * frame * f;
  if (!set_->GetScanBiDirectional()) value /= 2;
  *time = value;
  return S_OK;
}

HRESULT COldRastrion::GetSamplesPerLineIncludingDeads(LONG* value) {
  if (!value) return E_INVALIDARG;
  if (!Bound() || !engine_->HasCore()) return E_FAIL;
  int total = 0, dead = 0;
  double factor = 0.0;
  // Returns the line length with the turnaround samples included, the same total
  // ExcitationTimePerFrame divides by.
  if (!engine_->ComputeSamplesIncludingTurnaround(total, dead, factor, set_->GetScanDimensionX(),
                                                  set_->GetScanScanMode() == eScanModePoint))
    return E_FAIL;
  *value = total;
  return S_OK;
}

HRESULT COldRastrion::GetMaxSpeed(LONG* speed) {
  if (!engine_ || !engine_->Model() || !speed) return E_FAIL;
  *speed = engine_->Model()->GetMaximumScanSpeedIndex();
  return S_OK;
}

HRESULT COldRastrion::GetNoodleLength(DOUBLE* length) {
  if (!length) return E_INVALIDARG;
  if (!engine_) return E_FAIL;
  // A failed engine call is reported as length 0 with S_OK, so zero can also mean that no value
  // was available.
  double value = 0.0;
  *length = SUCCEEDED(engine_->GetNoodleLength(&value)) ? value : 0.0;
  return S_OK;
}

HRESULT COldRastrion::GetDspTime(DOUBLE* time) {
  if (!engine_ || !engine_->Access() || !time) return E_FAIL;
  *time = engine_->Access()->DspGetCurrentTime();
  return S_OK;
}

// A missing engine, model, revolver name or reading leaves the value at zero, and the method still
// returns S_OK. Only a null pointer is an error.
HRESULT COldRastrion::GetObjectiveSphere(DOUBLE* sphere) {
  if (!sphere) return E_FAIL;
  *sphere = 0.0;
  CSafeString revolver;
  if (engine_ && engine_->Access() && engine_->Model() && engine_->Model()->GetObjectiveRevolverName(revolver) &&
      !revolver.IsEmpty()) {
    double value = 0.0;
    if (engine_->Access()->GetCurrentObjectiveSphereError(revolver, &value)) *sphere = value;
  }
  return S_OK;
}

HRESULT COldRastrion::GetScanMode(LONG* mode) {
  if (!set_ || !mode) return E_FAIL;
  // Translates the scan mode back into the caller's codes using plain enum numbers, which must be
  // kept in step with the eScanMode values. Modes outside 7 to 15 are reported as 3.
  switch (set_->GetScanScanMode()) {
    case 7: case 8: case 9: *mode = 4; break;
    case 10: *mode = 8; break;
    case 11: case 12: case 13: *mode = 9; break;
    case 14: *mode = 7; break;
    case 15: *mode = 10; break;
    default: *mode = 3;
  }
  return S_OK;
}

HRESULT COldRastrion::GetSpecialScanMode(LONG* mode) {
  if (!set_ || !mode) return E_FAIL;
  // The second half of the translation: each group of three modes follows the same order, so mode
  // 12 is reported as code 9 here with special mode 2. Modes without variants give 0.
  switch (set_->GetScanScanMode()) {
    case 3: case 7: case 11: *mode = 1; break;
    case 4: case 8: case 12: *mode = 2; break;
    case 5: case 9: case 13: *mode = 3; break;
    default: *mode = 0;
  }
  return S_OK;
}

// Read-back.
#define OLD_READ_BACK(Name, which)                                                 \
  HRESULT COldRastrion::Get##Name(DOUBLE* value) {                                 \
    if (!value) return E_INVALIDARG;                                               \
    double stored = 0.0;                                                           \
    if (!engine_ || !engine_->GetReadBackCalibration(which, stored)) return E_FAIL; \
    *value = stored;                                                               \
    return S_OK;                                                                   \
  }                                                                                \
  HRESULT COldRastrion::Set##Name(DOUBLE value) {                                  \
    return engine_ && engine_->SetReadBackCalibration(which, value) ? S_OK : E_FAIL; \
  }
// The number selects the calibration value in the engine and must be the same for reading and
// writing, which the shared macro ensures. On failure a getter leaves the caller's value
// untouched.
OLD_READ_BACK(ScannerReadBackOffsetX, 0)
OLD_READ_BACK(ScannerReadBackOffsetY, 1)
OLD_READ_BACK(ScannerReadBackFactorX, 2)
OLD_READ_BACK(ScannerReadBackFactorY, 3)
#undef OLD_READ_BACK

HRESULT COldRastrion::GetReadBackState(LONG* state) {
  if (!engine_ || !engine_->HasCore() || !state) return E_FAIL;
  const int value = engine_->GetReadBackState();
  *state = value == 0 || value == 2 || value == 3 ? value : 1;
  return S_OK;
}

// Returns both read-back channels interleaved in one array of 16-bit values, which the caller then
// owns.
HRESULT COldRastrion::GetReadBackVector(LONG* positions, VARIANT* vector) {
  if (!positions || !vector) return E_INVALIDARG;
  if (!engine_) return E_UNEXPECTED;
  std::vector<uint16_t> first, second;
  if (!engine_->ReadBackVector(first, second)) return E_FAIL;
  // The longer channel sets the length and the shorter one is filled up with zeros, so the pairs
  // stay complete.
  const size_t n = std::max(first.size(), second.size());
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI2, 0, ULONG(2 * n));
  if (!array) return E_FAIL;
  uint16_t* values = nullptr;
  if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&values)))) {
    SafeArrayDestroy(array);
    return E_FAIL;
  }
  for (size_t i = 0; i < n; ++i) {
    // The second channel comes first in each pair. Only the low 12 bits are kept, so 0xF123
    // becomes 0x0123.
    values[2 * i] = i < second.size() ? uint16_t(second[i] & 0x0FFF) : 0;
    values[2 * i + 1] = i < first.size() ? uint16_t(first[i] & 0x0FFF) : 0;
  }
  SafeArrayUnaccessData(array);
  VariantInit(vector);
  vector->vt = VT_ARRAY | VT_UI2;
  // The array holds two values per position, so the reported count is half its number of elements.
  vector->parray = array;
  *positions = LONG(n);
  return S_OK;
}

// Hardware and system information.
HRESULT COldRastrion::GetTotalNumberBytesGrabbed(LONG* low, LONG* high, VARIANT_BOOL* ok) {
  if (!engine_ || !ok) return E_FAIL;
  // The 64-bit count is split into two halves, 0x100000005 giving high 1 and low 5. The low half
  // may look negative as a LONG and must be read as unsigned when joining them. Either half may be
  // omitted, and ok tells whether a scan is running.
  const uint64_t bytes = engine_->GetBytesGrabbed();
  if (low) *low = LONG(uint32_t(bytes & 0xFFFFFFFFu));
  if (high) *high = LONG(uint32_t(bytes >> 32));
  *ok = Bool(engine_->IsScanning());
  return S_OK;
}

// Shared by the three load queries, with which selecting one of the values read in a single call.
// Missing hardware, a missing DSP or a failed read gives a load of zero with S_OK.
static HRESULT DspLoad(IScanEngineOperations* engine, DOUBLE* load, int which) {
  if (!load) return E_FAIL;
  *load = 0.0;
  const CHardwareRef* hardware = engine ? engine->Hardware() : nullptr;
  if (!hardware) return S_OK;
  CComPtr<IYrelDsp> dsp = hardware->GetDsp("Dsp1");
  FLOAT values[3] = {0, 0, 0};
  if (dsp && SUCCEEDED(dsp->GetDspLoad(&values[0], &values[1], &values[2]))) *load = values[which];
  return S_OK;
}
HRESULT COldRastrion::GetSystemLoad(DOUBLE* load) { return DspLoad(engine_, load, 0); }
HRESULT COldRastrion::GetIQueueLoad(DOUBLE* load) { return DspLoad(engine_, load, 1); }
HRESULT COldRastrion::GetOQueueLoad(DOUBLE* load) { return DspLoad(engine_, load, 2); }

// The message is returned whether or not the pinholes are adjusted, and the caller frees the
// string.
HRESULT COldRastrion::ArePinholesAdjusted(VARIANT_BOOL* adjusted, BSTR* message) {
  if (!engine_ || !engine_->HasCore() || !adjusted || !message) return E_FAIL;
  CSafeString text;
  *adjusted = Bool(engine_->ArePinholesAdjusted(text));
  *message = yrel::com::BstrFromUtf8(static_cast<const char*>(text));
  return *message ? S_OK : E_OUTOFMEMORY;
}

HRESULT COldRastrion::AmplifierFromDetectionChannel(LONG trackMultiplexOrder, BSTR name, BSTR* amplifier) {
  if (!amplifier) return E_INVALIDARG;
  if (!engine_ || !engine_->HasCore() || !set_ || !engine_->Model()) return E_FAIL;
  const std::string text = yrel::com::BstrToUtf8(name);
  const int d = DetectorIndexFromName(text.c_str());
  CSafeString result;
  int index = -1;
  // The track order counts from one. An unknown detector or one without an amplifier leaves the
  // name empty, and the caller receives an empty string rather than an error.
  if (d >= 0 && engine_->GetAmplifierOfDetector(index, trackMultiplexOrder - 1, d, *set_))
    engine_->Model()->GetAmplifierName(index, result);
  *amplifier = yrel::com::BstrFromUtf8(static_cast<const char*>(result));
  return *amplifier ? S_OK : E_OUTOFMEMORY;
}

// The automatic brightness and contrast settings of a detection channel,
// in percent here and as fractions in the registry accessors.
HRESULT COldRastrion::GetPmtGainProzent(LONG channel, DOUBLE* gain) {
  if (!gain) return E_INVALIDARG;
  *gain = CScanCalibrationSettings::ReadAutoBcAfterwardsGainCorrection(channel) * 100.0;
  return S_OK;
}
HRESULT COldRastrion::SetPmtGainProzent(DOUBLE gain, LONG channel) {
  // The accessors store fractions, so 120 percent is written as 1.2; the getter multiplies by 100
  // to match.
  return CScanCalibrationSettings::WriteAutoBcAfterwardsGainCorrection(channel, gain * 0.01) ? S_OK : E_FAIL;
}
HRESULT COldRastrion::GetAutoBcThresholdHigh(LONG channel, DOUBLE* threshold) {
  if (!threshold) return E_INVALIDARG;
  *threshold = CScanCalibrationSettings::ReadAutoBcAdjustmentLevel(channel) * 100.0;
  return S_OK;
}
HRESULT COldRastrion::SetAutoBcThresholdHigh(DOUBLE threshold, LONG channel) {
  // Uses the same percent conversion, so a threshold of 90 is stored as 0.9.
  return CScanCalibrationSettings::WriteAutoBcAdjustmentLevel(channel, threshold * 0.01) ? S_OK : E_FAIL;
}
HRESULT COldRastrion::GetOnlyHVAutoBc(VARIANT_BOOL* only) {
  if (!only) return E_INVALIDARG;
  *only = Bool(CScanCalibrationSettings::ReadOnlyHvAutoBc());
  return S_OK;
}
HRESULT COldRastrion::SetOnlyHVAutoBc(VARIANT_BOOL value) {
  // The stored setting has the opposite sense: adjusting only the high voltage means the amplifier
  // gain is not adjusted.
  return CScanCalibrationSettings::WriteAutoBcAdjustAmplifierGain(value == 0) ? S_OK : E_FAIL;
}

HRESULT COldRastrion::NewRastrion(IDispatch** out) {
  if (!out) return E_INVALIDARG;
  // No second object is made: the caller gets another interface pointer to this one.
  // QueryInterface adds a reference, which the caller must release.
  return QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out));
}

// Members without function: grab buffers are bound through the scan
// controller's destination images instead.
HRESULT COldRastrion::SetGrabBuffer(LONG, VARIANT) { return E_FAIL; }
HRESULT COldRastrion::SetSecondaryGrabBuffer(LONG, VARIANT) { return E_FAIL; }
HRESULT COldRastrion::SetTimeStampBuffer(VARIANT) { return E_FAIL; }
HRESULT COldRastrion::ReleaseGrabBuffers() { return E_FAIL; }
HRESULT COldRastrion::FinishAfterMean() { return E_FAIL; }
// Like its neighbours, this returns without writing to its argument, so callers must not read the
// output after the failure code.
HRESULT COldRastrion::RebootDsp(VARIANT_BOOL*) { return E_FAIL; }
HRESULT COldRastrion::ScanFieldXDACRange(LONG*) { return E_FAIL; }
HRESULT COldRastrion::ScanFieldYDACRange(LONG*) { return E_FAIL; }
HRESULT COldRastrion::GetCurrentAbsolutePositon(DOUBLE*) { return E_FAIL; }
