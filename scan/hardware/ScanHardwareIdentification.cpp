// The identification walk of the scan hardware model: the device names a
// scan head of this family can carry, asked for one by one.
#include <cmath>
#include <new>
#include <strings.h>

#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IFilter.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/ILaser.h"
#include "interfaces/hardware/ILaserLines.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IPinhole.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "interfaces/hardware/ISystemInfo.h"
#include "platform/com/Bstr.h"
#include "scan/hardware/DeviceCall.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanDeviceNames.h"
#include "scan/hardware/ScanHardwareModel.h"

using yrel::scan::AsDouble;
using yrel::scan::AsLong;
using yrel::scan::AsShort;
using yrel::scan::AsText;
using yrel::scan::Call;

using namespace yrel::scan::names;

namespace {

// The device answers scaled with these are in nanometres and micrometres, while the model stores
// metres: a line of 488 nm is kept as 4.88e-7.
const double kNano = 1e-9, kMicro = 1e-6;

// A failed write: the walk ends with 0.
struct WriteFailed {};
// Turns the 0 of a failed list or string write into an exception, so the walk steps need no return
// test after each write. Callers have to run under the try block of Build or Refresh, which turns
// the exception into a result of 0.
void Check(int ok) {
  if (!ok) throw WriteFailed{};
}
// Goes through a temporary string, so a failed text assignment throws before the list is touched.
void SetText(CStringList& list, int index, const char* text) {
  CSafeString value;
  Check(value.Assign(text));
  Check(list.SetAtGrow(index, value));
}
void SetText(CStringList& list, int index, const std::string& text) { SetText(list, index, text.c_str()); }
void SetText(CSafeString& name, const char* text) { Check(name.Assign(text)); }

// The four readers below share one pattern: the interface type and member name select the call,
// and the converter gets the same name along with the answer.
template <class I>
long LongOf(IDispatch* device, const char* member, std::initializer_list<CComVariant> args = {}) {
  return AsLong(Call<I>(device, member, args), member);
}
template <class I>
double DoubleOf(IDispatch* device, const char* member, std::initializer_list<CComVariant> args = {}) {
  return AsDouble(Call<I>(device, member, args), member);
}
// Tests for nonzero rather than for 1, because VARIANT_TRUE is -1.
template <class I>
bool FlagOf(IDispatch* device, const char* member, std::initializer_list<CComVariant> args = {}) {
  return AsShort(Call<I>(device, member, args), member) != 0;
}
template <class I>
std::string TextOf(IDispatch* device, const char* member, std::initializer_list<CComVariant> args = {}) {
  return AsText(Call<I>(device, member, args), member);
}

// The filter names of a set into list: entry p - 1 for each position p with
// a filter; the list ends at the last position that had one. Answers the
// set's position count.
long ReadFilterNames(IDispatch* set, CStringList& list, CDynArray<double>* transmissions = nullptr) {
  // Emptied first because a refresh reuses the list: without this, a name from the earlier reading
  // could stay behind at a position that has since lost its filter.
  Check(list.SetSize(0));
  if (transmissions) Check(transmissions->SetSize(0));
  // Positions count from 1 and list entries from 0. With 8 positions and filters at 1, 2 and 5,
  // the entries written are 0, 1 and 4, the list has 5 entries, and the answer is 8.
  const long positions = LongOf<IFiltersets>(set, "lPositionCount");
  for (long p = 1; p <= positions; ++p) {
    CComVariant item = Call<IFiltersets>(set, "pFilterByPosition", {CComVariant(LONG(p))});
    // An empty position is skipped without closing the gap, so an entry's index still tells its
    // position in the wheel.
    if (item.vt != VT_DISPATCH || !item.pdispVal) continue;
    SetText(list, int(p - 1), TextOf<IFilter>(item.pdispVal, "strName"));
    // Written at the same index as the name, so both lists can be read with one position.
    if (transmissions) Check(transmissions->SetAtGrow(int(p - 1), DoubleOf<IFilter>(item.pdispVal, "dTransmission")));
  }
  return positions;
}

// Lets a lookup result be tested in place where just the presence of the device matters and
// nothing is asked of it.
bool HasDevice(const CHardwareRef::Device& device) { return device != nullptr; }

}  // namespace

int CScanHardwareModel::Identify(const CHardwareRef* hardware) {
  // Has to come first: the walk grows lists and sets lamp flags but does not reset them all
  // itself, so records of an earlier walk would mix with the new ones.
  Clear();
  return Build(hardware);
}

// Runs the walk in a fixed order, since later steps look up what earlier ones stored: the board
// flag serves the detectors, the detectors serve the beam splitters, and the shutters serve the
// lasers. A result of 0 does not undo what was stored up to that point.
int CScanHardwareModel::Build(const CHardwareRef* hardware) {
  try {
    // The starting state is "no board", which also holds when no DSP is found. The two flags are
    // opposites from here on.
    zovBoard_ = 0;
    noZovBoard_ = 1;
    if (!hardware) return 0;
    SetText(dsp_, kDsp);
    // A missing DSP is tolerated, but one that is present and fails to answer ends the walk.
    if (CComPtr<IYrelDsp> dsp = hardware->GetDsp(kDsp)) {
      VARIANT_BOOL zov = VARIANT_FALSE;
      if (FAILED(dsp->IsZovInterfaceBoard(&zov))) return 0;
      // Brings VARIANT_TRUE (-1) down to a plain 1.
      zovBoard_ = zov ? 1 : 0;
      noZovBoard_ = zov ? 0 : 1;
    }
    // Needs the board flag set above, because the video channel of a detector can depend on it.
    if (!ReadDetectors(*hardware)) return 0;
    // The group numbers are derived from the finished name lists, so this has to wait until all
    // detectors are stored. Detectors that name the same pinhole, for example, get the same
    // pinhole number.
    if (!AssignGroupIndices(detectorFilterSet_, detectorFilterSetIndex_) ||
        !AssignGroupIndices(detectorPinhole_, detectorPinholeIndex_) ||
        !AssignGroupIndices(detectorPmt_, detectorPmtIndex_))
      return 0;
    // Unlike the optional devices, the system info is required; without it the walk fails.
    CHardwareRef::Device info = hardware->GetSystemInfo();
    if (!info) return 0;
    const int fiberOut = AsShort(Call<ISystemInfo>(info, "bIsFiberOut"), "bIsFiberOut") != 0;
    if (!ReadBeamSplitters(*hardware, fiberOut)) return 0;
    // Found amplifiers are packed: the next free index is taken from the name list, and the four
    // limits go to that same index. If just the second and fifth names answer, they become records
    // 0 and 1.
    for (const char* name : kAmplifiers) {
      CHardwareRef::Device amplifier = hardware->GetAmplifier(name);
      if (!amplifier) continue;
      const int a = amplifiers_.GetSize();
      SetText(amplifiers_, a, name);
      Check(amplifierGainMin_.SetAtGrow(a, DoubleOf<IAmplifier>(amplifier, "dMinGain")));
      Check(amplifierGainMax_.SetAtGrow(a, DoubleOf<IAmplifier>(amplifier, "dMaxGain")));
      Check(amplifierOffsetMin_.SetAtGrow(a, DoubleOf<IAmplifier>(amplifier, "dMinOffset")));
      Check(amplifierOffsetMax_.SetAtGrow(a, DoubleOf<IAmplifier>(amplifier, "dMaxOffset")));
    }
    // Must be filled before ReadLasers, which stores for a laser the index of its shutter in this
    // list.
    for (const char* name : kMainShutters)
      if (HasDevice(hardware->GetSwitch(name))) SetText(shutters_, shutters_.GetSize(), name);
    for (const char* name : kCollimators)
      if (HasDevice(hardware->GetCollimator(name))) SetText(collimators_, collimators_.GetSize(), name);
    if (!ReadAttenuators(*hardware) || !ReadLasers(*hardware)) return 0;
    // The two scanners keep fixed indices 0 and 1. The name is stored even when the device does
    // not answer; the angle is stored just for one that does.
    for (int k = 0; k < 2; ++k) {
      // acos(0) is a quarter turn in radians, so dividing the degrees by 90 converts them: 45
      // degrees gives 1.5708 * 45 / 90 = 0.7854.
      if (CHardwareRef::Device scanner = hardware->GetScanner(kScanners[k]))
        Check(scannerAngle_.SetAtGrow(k, std::acos(0.0) * DoubleOf<IScanner>(scanner, "dReadMaxAngle") / 90));
      SetText(scanners_, k, kScanners[k]);
    }
    // The Z scanner may be registered as a scanner or as a high-resolution focus. The first name
    // that answers as either takes index 2 and ends the search; with no match the list stays at
    // two names and reading entry 2 fails.
    for (const char* name : kZScanners) {
      if (HasDevice(hardware->GetScanner(name)) || HasDevice(hardware->GetHighResFocus(name))) {
        SetText(scanners_, 2, name);
        break;
      }
    }
    // As with the scanners, the DAC names are stored at their fixed index whether or not the
    // device answers, and the limits need the device.
    for (int k = 0; k < 2; ++k) {
      if (CHardwareRef::Device dac = hardware->GetDac(kZoomDacs[k]))
        Check(zoomDacMax_.SetAtGrow(k, int(LongOf<IDAC>(dac, "lMaxValue"))));
      SetText(zoomDacs_, k, kZoomDacs[k]);
    }
    for (int k = 0; k < 2; ++k) {
      if (CHardwareRef::Device dac = hardware->GetDac(kOffsetDacs[k])) {
        Check(offsetDacMax_.SetAtGrow(k, int(LongOf<IDAC>(dac, "lMaxValue"))));
        Check(offsetDacMin_.SetAtGrow(k, int(LongOf<IDAC>(dac, "lMinValue"))));
      }
      SetText(offsetDacs_, k, kOffsetDacs[k]);
    }
    // These two names are taken over without asking the hardware for the devices.
    SetText(objectiveRevolver_, kObjectiveRevolver);
    SetText(focusDrive_, kFocusDrive);
    if (!ReadBeamPath(*hardware)) return 0;
    // The scan speed index is limited by the slower of the two scanners: 14 and 12 give 12. With
    // the first scanner absent it stays 0; with the second absent the first one's value stands
    // alone.
    maxScanSpeed_ = 0;
    CSafeString name;
    if (GetScannerName(0, name)) {
      if (CHardwareRef::Device scanner = hardware->GetScanner(name)) {
        maxScanSpeed_ = int(LongOf<IScanner>(scanner, "lReadMaxSpeed"));
        if (GetScannerName(1, name)) {
          if (CHardwareRef::Device second = hardware->GetScanner(name)) {
            const int speed = int(LongOf<IScanner>(second, "lReadMaxSpeed"));
            if (speed < maxScanSpeed_) maxScanSpeed_ = speed;
          }
        }
      }
    }
    // Reached after all steps have succeeded; every exception caught below becomes a plain 0, so
    // these failures do not reach the caller as exceptions.
    return 1;
  } catch (const CHardwareComError&) {
    return 0;
  } catch (const WriteFailed&) {
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CScanHardwareModel::ReadDetectors(const CHardwareRef& hardware) {
  // Counts found detectors, not table rows, so the records have no gaps. A row with neither a
  // photo detector nor a camera uses up no index.
  int d = 0;
  for (const DetectorRow& row : kDetectors) {
    // The photo detector is asked for first; the row's camera counts just when there is none.
    if (CHardwareRef::Device pmt = hardware.GetPhotoDetector(row.detector)) {
      SetText(detectorPmt_, d, row.detector);
      Check(detectorVoltageMin_.SetAtGrow(d, DoubleOf<IPhotoDetector>(pmt, "dMinVoltage")));
      Check(detectorVoltageMax_.SetAtGrow(d, DoubleOf<IPhotoDetector>(pmt, "dMaxVoltage")));
      Check(detectorId_.SetAtGrow(d, row.identifier));
      Check(detectorBandwidth_.SetAtGrow(d, DoubleOf<IPhotoDetector>(pmt, "dSpectralBandwidth") * kNano));
      const int outputs = int(LongOf<IPhotoDetector>(pmt, "lOutputChannels"));
      Check(detectorSpectral_.SetAtGrow(d, outputs));
      // For identifier 601 the image channels equal the spectral outputs, so 32 outputs give 32
      // image channels. Other detectors deliver one image channel whatever their output count.
      Check(detectorImage_.SetAtGrow(d, row.identifier == 601 ? outputs : 1));
      if (CHardwareRef::Device set = hardware.GetFilterSet(row.filterSet)) {
        SetText(detectorFilterSet_, d, row.filterSet);
        CStringList* filters = detectorFilters_.GetOrCreate(d);
        Check(filters != nullptr);
        // Keeps the wheel's full position count, which RefreshFilters compares later; the length
        // of the name list can be smaller.
        Check(detectorPositions_.SetAtGrow(d, int(ReadFilterNames(set, *filters))));
      } else {
        // Written even without a filter set, so that the name list stays as long as the detector
        // list when AssignGroupIndices numbers it.
        SetText(detectorFilterSet_, d, "");
        Check(detectorPositions_.SetAtGrow(d, 0));
      }
      const long type = LongOf<IPhotoDetector>(pmt, "lDetectorType");
      // A detector of type 2 gets channel 8 when there is no ZOV board, and its input number is
      // not asked for. Otherwise the input number, counted from 1, becomes a channel counted from
      // 0: input 3 is channel 2.
      const long video = type == 2 && zovBoard_ == 0 ? 8 : LongOf<IPhotoDetector>(pmt, "lInputChannelNo") - 1;
      Check(detectorVideo_.SetAtGrow(d, int(video)));
      // Tracks which name is in use, so that the stored name belongs to the integrator that
      // supplied the pixel times, be it the row's own or the fallback.
      const char* integratorName = row.integrator;
      CHardwareRef::Device integrator = hardware.GetIntegrator(integratorName);
      if (!integrator) {
        integratorName = kFallbackIntegrator;
        integrator = hardware.GetIntegrator(integratorName);
      }
      if (integrator) {
        SetText(detectorIntegrator_, d, integratorName);
        Check(detectorPixelMin_.SetAtGrow(d, DoubleOf<IIntegrator>(integrator, "dMinPixelTime")));
        Check(detectorPixelMax_.SetAtGrow(d, DoubleOf<IIntegrator>(integrator, "dMaxPixelTime")));
      }
      // Pinhole diameters come in micrometres: 100 becomes 1e-4 m.
      if (CHardwareRef::Device pinhole = hardware.GetPinhole(row.pinhole)) {
        SetText(detectorPinhole_, d, row.pinhole);
        Check(detectorPinholeMin_.SetAtGrow(d, DoubleOf<IPinhole>(pinhole, "dMinDiameter") * kMicro));
        Check(detectorPinholeMax_.SetAtGrow(d, DoubleOf<IPinhole>(pinhole, "dMaxDiameter") * kMicro));
      } else {
        SetText(detectorPinhole_, d, "");
      }
      ++d;
      continue;
    }
    CComPtr<ICamera> camera = hardware.GetCamera(row.camera);
    if (!camera) continue;
    // Several detector rows may name the same camera. It is looked up among the cameras already
    // stored, so its modes are read once.
    int c = -1;
    for (int i = 0; i < cameras_.GetSize(); ++i)
      if (cameras_.GetAt(i).Compare(row.camera) == 0) c = i;
    if (c < 0) {
      c = cameras_.GetSize();
      SetText(cameras_, c, row.camera);
      // A camera that is present but cannot be read ends the whole walk, unlike an absent one,
      // whose row is skipped.
      if (!ReadCamera(hardware, c, row.camera)) return 0;
    }
    // A camera record has no photomultiplier. Its filter set, integrator and pinhole names are
    // copied from the row without a hardware lookup, and a video channel of -1 marks that it uses
    // none.
    SetText(detectorPmt_, d, "");
    Check(detectorId_.SetAtGrow(d, row.identifier));
    Check(detectorImage_.SetAtGrow(d, 1));
    SetText(detectorFilterSet_, d, row.filterSet);
    Check(detectorPositions_.SetAtGrow(d, 0));
    SetText(detectorIntegrator_, d, row.integrator);
    SetText(detectorPinhole_, d, row.pinhole);
    Check(detectorVideo_.SetAtGrow(d, -1));
    ++d;
  }
  return 1;
}

// Reads the exposure range, then the modes in two passes, monochrome and colour, and last works
// out the supersampling from the frame sizes of all modes together. The index c must be the
// camera's place in the camera name list.
int CScanHardwareModel::ReadCamera(const CHardwareRef& hardware, int c, const char* name) {
  CComPtr<ICamera> camera = hardware.GetCamera(name);
  if (!camera) return 0;
  // The step is received because the call delivers it; it is not stored.
  double minimum = 0, maximum = 0, step = 0;
  if (FAILED(camera->GetExposureTimeRange(&minimum, &maximum, &step))) return 0;
  Check(cameraExposureMin_.SetAtGrow(c, minimum));
  Check(cameraExposureMax_.SetAtGrow(c, maximum));
  // The order here must match the references bound below, which pick the lists by number.
  CDynArray<int>* lists[] = {modeBinning_.GetOrCreate(c), modeSuperSampling_.GetOrCreate(c),
                             modeColour_.GetOrCreate(c),  modeIndex_.GetOrCreate(c),
                             modeWidth_.GetOrCreate(c),   modeHeight_.GetOrCreate(c)};
  CDynArray<double>* intensity = modeIntensity_.GetOrCreate(c);
  // All lists are checked before the references are bound, since a null pointer must not be
  // dereferenced.
  for (CDynArray<int>* list : lists) Check(list != nullptr);
  Check(intensity != nullptr);
  CDynArray<int>&binning = *lists[0], &supersampling = *lists[1], &colour = *lists[2], &index = *lists[3],
  &width = *lists[4], &height = *lists[5];
  LONG binningMode = 0, count = 0;
  // The colour mode is set before the resolution count is asked for, because the second pass asks
  // again after switching to colour and uses that count.
  if (FAILED(camera->put_ColorMode(FALSE)) || FAILED(camera->GetResolutionCount(&count)) ||
      FAILED(camera->GetBinningMode(&binningMode)))
    return 0;
  // Runs on across both passes, while the resolution index restarts: with 5 monochrome and 3
  // colour resolutions, the colour ones become modes 5 to 7 with camera indices 0 to 2.
  int mode = 0;
  auto readModes = [&](LONG resolutions, int colourFlag) {
    for (LONG i = 0; i < resolutions; ++i, ++mode) {
      LONG w = 0, h = 0, cameraMode = 0, bin = 0;
      if (FAILED(camera->GetResolutionValues(i, &w, &h, &cameraMode, &bin))) return false;
      Check(binning.SetAtGrow(mode, int(bin)));
      // The factor falls with the binning: binning 2 gives 1/2 in linear mode and 1/4 in square
      // mode. Binning 0 or another binning mode leaves 1, and the test also prevents a division by
      // zero.
      double factor = 1.0;
      if (bin > 0 && binningMode == eLinear) factor = 1.0 / bin;
      if (bin > 0 && binningMode == eSquare) factor = 1.0 / (double(bin) * bin);
      Check(intensity->SetAtGrow(mode, factor));
      // A first setting from the camera's own mode kind; the frame sizes may replace it below. For
      // other kinds the entry is written back as it reads, so this list grows along with the rest.
      if (cameraMode == eStandard || cameraMode == eBinned) Check(supersampling.SetAtGrow(mode, 0));
      else if (cameraMode == eScanned) Check(supersampling.SetAtGrow(mode, 1));
      else Check(supersampling.SetAtGrow(mode, supersampling.GetAt(mode)));
      Check(colour.SetAtGrow(mode, colourFlag));
      Check(width.SetAtGrow(mode, int(w)));
      Check(height.SetAtGrow(mode, int(h)));
      Check(index.SetAtGrow(mode, int(i)));
    }
    return true;
  };
  if (!readModes(count, 0)) return 0;
  BOOL colourPossible = FALSE;
  if (FAILED(camera->IsColorPossible(&colourPossible))) return 0;
  if (colourPossible) {
    LONG colourCount = 0;
    if (FAILED(camera->put_ColorMode(TRUE)) || FAILED(camera->GetResolutionCount(&colourCount))) return 0;
    if (!readModes(colourCount, 1)) return 0;
  }
  // One million stands for "nothing found yet". Width and height are minimised separately over
  // modes with binning below 2, so the two may come from different modes.
  int smallestWidth = 1000000, smallestHeight = 1000000;
  for (int m = 0; m < binning.GetSize(); ++m) {
    if (binning.GetAt(m) >= 2) continue;
    if (width.GetAt(m) < smallestWidth) smallestWidth = width.GetAt(m);
    if (height.GetAt(m) < smallestHeight) smallestHeight = height.GetAt(m);
  }
  // Skips the step when no such mode exists, and keeps the division below from dividing by zero.
  if (smallestWidth < 1000000 && smallestWidth > 0) {
    for (int m = 0; m < binning.GetSize(); ++m) {
      const int w = binning.GetAt(m) * width.GetAt(m), h = binning.GetAt(m) * height.GetAt(m);
      // Size times binning gives the unbinned extent, which must exceed the smallest frame both
      // ways. The ratio is rounded up: against a smallest width of 650, a width of 1388 gives
      // (1388 + 649) / 650 = 3. Other modes keep their first setting.
      if (w > smallestWidth && h > smallestHeight)
        Check(supersampling.SetAtGrow(m, (w + smallestWidth - 1) / smallestWidth));
    }
  }
  return 1;
}

int CScanHardwareModel::ReadBeamSplitters(const CHardwareRef& hardware, int fiberOut) {
  // Packed like the detectors: skipped rows leave no gap in the splitter records.
  int s = 0;
  for (const SplitterRow& row : kSplitters) {
    CHardwareRef::Device set = hardware.GetFilterSet(row.filterSet);
    if (!set) continue;
    // A present filter set is not enough for these two: 401 also needs a detector of type 300, and
    // 501 one of type 400. The detectors must therefore be stored already.
    if (row.identifier == 401 && GetNumberDetectorsOfType(300) == 0) continue;
    if (row.identifier == 501 && GetNumberDetectorsOfType(400) == 0) continue;
    SetText(splitterFilterSet_, s, row.filterSet);
    Check(splitterId_.SetAtGrow(s, row.identifier));
    CStringList* filters = splitterFilters_.GetOrCreate(s);
    CDynArray<int>* passed = splitterDetectors_.GetOrCreate(s);
    CDynArray<int>* coupled = splitterCoupled_.GetOrCreate(s);
    Check(filters && passed && coupled);
    Check(splitterPositions_.SetAtGrow(s, int(ReadFilterNames(set, *filters))));
    // Marked when both agree: the row allows a fibre output and the system reports one.
    Check(splitterFiber_.SetAtGrow(s, row.fibreOutput && fiberOut ? 1 : 0));
    // The table's identifiers are turned into detector indices. Detectors that were not found are
    // left out, so these lists can be shorter than the row.
    for (int id : row.passed)
      if (const int d = DetectorIndexFromIdentifier(id); d >= 0) Check(passed->Add(d));
    for (int id : row.coupled)
      if (const int d = DetectorIndexFromIdentifier(id); d >= 0) Check(coupled->Add(d));
    ++s;
  }
  return 1;
}

int CScanHardwareModel::ReadAttenuators(const CHardwareRef& hardware) {
  CHardwareRef::Device lines = hardware.GetLaserLines();
  // A system without laser lines is valid and simply has no attenuators.
  if (!lines) return 1;
  const long count = LongOf<ILaserLines>(lines, "lCount");
  for (long i = 0; i < count; ++i) {
    LONG wavelength = 0;
    DOUBLE attenuation = 0;
    SHORT on = 0;
    BSTR laser = nullptr;
    CComVariant answer = Call<ILaserLines>(lines, "bLineInfo",
                                           {CComVariant(LONG(i)), yrel::scan::RefLong(&wavelength),
                                            yrel::scan::RefDouble(&attenuation), yrel::scan::RefShort(&on),
                                            yrel::scan::RefText(&laser)});
    // The name is not used, but the caller owns the returned string. It is freed before the answer
    // is tested, so the early return below does not leak it.
    SysFreeString(laser);
    if (AsShort(answer, "bLineInfo") == 0) return 0;
    const int a = int(i);
    // The queries that take this argument identify the line by its wavelength in nanometres, not
    // by its index.
    const CComVariant nm{LONG(wavelength)};
    Check(attenuatorWavelength_.SetAtGrow(a, wavelength * kNano));
    Check(attenuatorRealtime_.SetAtGrow(a, LongOf<ILaserLines>(lines, "lGetAttenuatorType", {nm}) == 0 ? 1 : 0));
    Check(attenuatorAom_.SetAtGrow(a, int(LongOf<ILaserLines>(lines, "lGetAOMNo", {nm}))));
    // A fixed line has a range of one value, its own wavelength. A tunable line replaces both ends
    // with its limits, and a switchable one with the range the laser lines report as possible.
    long lowest = wavelength, highest = wavelength;
    if (FlagOf<ILaserLines>(lines, "bIsWavelengthTunable", {nm})) {
      lowest = LongOf<ILaserLines>(lines, "lGetTunableWavelengthMinimum", {nm});
      highest = LongOf<ILaserLines>(lines, "lGetTunableWavelengthMaximum", {nm});
    } else if (strcasecmp(TextOf<ILaserLines>(lines, "strChannelStatusFromIndex", {CComVariant(LONG(i))}).c_str(),
                          kSwitchableLine) == 0) {
      lowest = LongOf<ILaserLines>(lines, "lPossibleWavelengthMin");
      highest = LongOf<ILaserLines>(lines, "lPossibleWavelengthMax");
    }
    Check(attenuatorMin_.SetAtGrow(a, lowest * kNano));
    Check(attenuatorMax_.SetAtGrow(a, highest * kNano));
  }
  return 1;
}

int CScanHardwareModel::ReadLasers(const CHardwareRef& hardware) {
  // The number of lasers is not asked for; the first index without a laser ends the loop and is
  // the normal way out.
  for (long k = 0;; ++k) {
    CHardwareRef::Device laser = hardware.GetLaser(k);
    if (!laser) return 1;
    SetText(lasers_, int(k), TextOf<ILaser>(laser, "strName"));
    CDynArray<double>* wavelengths = laserWavelengths_.GetOrCreate(int(k));
    Check(wavelengths != nullptr);
    // A refresh may find fewer lines than before, so the old wavelengths are dropped first.
    Check(wavelengths->SetSize(0));
    const long lines = LongOf<ILaser>(laser, "lLineCount");
    for (long j = 0; j < lines; ++j)
      Check(wavelengths->SetAtGrow(int(j), LongOf<ILaser>(laser, "lWavelength", {CComVariant(LONG(j))}) * kNano));
    Check(laserChangeable_.SetAtGrow(int(k), FlagOf<ILaser>(laser, "IsWavelengthChangeable") ? 1 : 0));
    const std::string shutter = TextOf<ILaser>(laser, "strShutterName");
    // Stays 0, the first shutter, when no stored shutter has the laser's shutter name. The
    // comparison ignores case.
    int index = 0;
    for (int m = 0; m < shutters_.GetSize(); ++m)
      if (strcasecmp(shutters_.GetAt(m), shutter.c_str()) == 0) index = m;
    Check(laserShutter_.SetAtGrow(int(k), index));
  }
}

int CScanHardwareModel::ReadBeamPath(const CHardwareRef& hardware) {
  // The devices of this path are optional: an absent one leaves its values as Clear set them and
  // the step goes on. Failures leave as exceptions, so the return value is 1.
  if (zovBoard_) {
    SetText(videoSwitch_, kVideoSwitch);
    SetText(gratingServo_, kGratingServo);
    if (CHardwareRef::Device servo = hardware.GetServo(kGratingServo)) {
      // A servo used for adjustment alone does not move in operation, so its current position
      // serves as both ends of the centre wavelength range.
      if (FlagOf<IServo>(servo, "bIsOnlyForAdjust")) {
        zovCentreMin_ = zovCentreMax_ = DoubleOf<IServo>(servo, "dPosition") * kNano;
      } else {
        zovCentreMin_ = DoubleOf<IServo>(servo, "dMinPosition") * kNano;
        zovCentreMax_ = DoubleOf<IServo>(servo, "dMaxPosition") * kNano;
      }
    }
  }
  if (CHardwareRef::Device set = hardware.GetFilterSet(kCondenserRevolver)) {
    // The device name alone does not decide; the filter set must also be of kind 2 to count as the
    // condenser revolver.
    if (LongOf<IFiltersets>(set, "lKind") == 2) {
      SetText(condenserRevolver_, kCondenserRevolver);
      ReadFilterNames(set, condenserFilters_);
    }
  }
  // A front lens that is present but not motorized is treated as absent, and the two light
  // shutters below follow the same rule.
  if (CHardwareRef::Device lens = hardware.GetShutter(kCondenserFrontLens))
    if (FlagOf<IShutter>(lens, "bIsMotorized")) SetText(frontLens_, kCondenserFrontLens);
  if (CHardwareRef::Device servo = hardware.GetServo(kCondenserAperture)) {
    SetText(aperture_, kCondenserAperture);
    // Aperture and field stop limits are stored as the servo answers them, without the scaling
    // used for the grating.
    apertureMin_ = DoubleOf<IServo>(servo, "dMinPosition");
    apertureMax_ = DoubleOf<IServo>(servo, "dMaxPosition");
  }
  if (CHardwareRef::Device servo = hardware.GetServo(kFieldStop)) {
    SetText(fieldStop_, kFieldStop);
    fieldStopMin_ = DoubleOf<IServo>(servo, "dMinPosition");
    fieldStopMax_ = DoubleOf<IServo>(servo, "dMaxPosition");
  }
  if (HasDevice(hardware.GetFilterSet(kTubeLensRevolver))) SetText(tubeLens_, kTubeLensRevolver);
  int t = 0;
  for (const char* name : kTransmittedSets) {
    CHardwareRef::Device set = hardware.GetFilterSet(name);
    if (!set) continue;
    SetText(transmittedSets_, t, name);
    CStringList* filters = transmittedFilters_.GetOrCreate(t);
    CDynArray<double>* transmissions = transmittedTransmissions_.GetOrCreate(t);
    Check(filters && transmissions);
    ReadFilterNames(set, *filters, transmissions);
    ++t;
  }
  if (CHardwareRef::Device shutter = hardware.GetShutter(kTransmittedLightShutter))
    if (FlagOf<IShutter>(shutter, "bIsMotorized")) SetText(transmittedShutter_, kTransmittedLightShutter);
  if (CHardwareRef::Device shutter = hardware.GetShutter(kReflectedLightShutter))
    if (FlagOf<IShutter>(shutter, "bIsMotorized")) SetText(reflectedShutter_, kReflectedLightShutter);
  // Lamps are asked for by index until none answers. When several fall on the same side, the last
  // name stays while their abilities add up.
  for (long k = 0;; ++k) {
    CHardwareRef::Device lamp = hardware.GetLampByIndex(k);
    if (!lamp) break;
    const bool reflected = FlagOf<ILamp>(lamp, "bIsReflectedLight");
    const long possibilities = LongOf<ILamp>(lamp, "lGetLampPossibilities");
    const std::string name = TextOf<ILamp>(lamp, "strName");
    SetText(reflected ? reflectedLamp_ : transmittedLamp_, name.c_str());
    int& flags = reflected ? reflectedLampFlags_ : transmittedLampFlags_;
    // Maps the hardware's bits to the model's own flags: possibilities of 0x11 give both flags,
    // hence 3. Flags are added and not cleared here, so they rely on an earlier Clear.
    if (possibilities & 0x01) flags |= kSwitchable;
    if (possibilities & 0x10) flags |= kAdjustable;
  }
  return 1;
}

// A wheel counts as replaced when its position count differs from the one
// identified. The names list alone cannot tell: it ends at the last filled
// position, so a wheel with empty positions at its end would never refresh.
int CScanHardwareModel::RefreshFilters(const CHardwareRef& hardware) {
  for (int d = 0; d < GetNumberDetectors(); ++d) {
    CSafeString name;
    if (!GetDetectorFiltersetName(d, name)) return 0;
    CHardwareRef::Device set = hardware.GetFilterSet(name);
    // A detector may have no filter set, so a missing one is passed over. A beam splitter was
    // recorded because its set answered, so below a missing set fails the refresh.
    if (!set) continue;
    // Tested before the names are read again, so a wheel of another size does not overwrite the
    // stored list.
    if (LongOf<IFiltersets>(set, "lPositionCount") != detectorPositions_.GetAt(d)) return 0;
    CStringList* filters = detectorFilters_.GetOrCreate(d);
    Check(filters != nullptr);
    ReadFilterNames(set, *filters);
  }
  for (int s = 0; s < GetNumberBeamSplitters(); ++s) {
    CSafeString name;
    if (!GetBeamSplitterFiltersetName(s, name)) return 0;
    CHardwareRef::Device set = hardware.GetFilterSet(name);
    if (!set) return 0;
    if (LongOf<IFiltersets>(set, "lPositionCount") != splitterPositions_.GetAt(s)) return 0;
    CStringList* filters = splitterFilters_.GetOrCreate(s);
    Check(filters != nullptr);
    ReadFilterNames(set, *filters);
  }
  return 1;
}

// Updates records in place and leaves the detector and splitter records themselves alone. A 0 may
// come after some lists were already renewed, so it does not mean that nothing changed.
int CScanHardwareModel::Refresh(const CHardwareRef* hardware) {
  if (!hardware) return 0;
  try {
    if (!RefreshFilters(*hardware)) return 0;
    if (CHardwareRef::Device lines = hardware->GetLaserLines()) {
      // The attenuator lists are overwritten index by index and not shortened, so the count has to
      // match first.
      if (LongOf<ILaserLines>(lines, "lCount") != GetNumberAttenuators()) return 0;
      if (!ReadAttenuators(*hardware)) return 0;
    }
    return ReadLasers(*hardware);
  } catch (const CHardwareComError&) {
    return 0;
  } catch (const WriteFailed&) {
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
