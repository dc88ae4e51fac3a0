/*
 * Turns scan-level requests, which name a device and mostly use SI units, into COM calls on
 * microscope hardware. A typical method writes a trace line, lets CheckHardwareObjects confirm
 * that Initialize has supplied a bound hardware reference and a model, looks the device up by
 * name, converts units, makes the call and judges the answer. The DSP, camera and video switch
 * work differently: they are bound once under bindLock_ and then kept as members. A device that
 * isn't found gives FALSE or a fallback number, while failed HRESULTs from direct interface calls
 * are thrown as CHardwareComError. The trace mask is also stored as a setting, so it outlives the
 * object.
 */
#include "scan/hardware/HardwareAccess.h"

#include <climits>
#include <cmath>

#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/ICollim.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IFocus.h"
#include "interfaces/hardware/IHighResFoc.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/ILaserLines.h"
#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IObjective.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IPinhole.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "interfaces/hardware/ISwitch.h"
#include "platform/base/SectionLock.h"
#include "platform/win/MessageBox.h"
#include "scan/hardware/DeviceCall.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "dataserver/foundation/RegistryPath.h"

using yrel::scan::AsDouble;
using yrel::scan::AsLong;
using yrel::scan::AsShort;
using yrel::scan::AsText;
using yrel::scan::Call;
using yrel::scan::Get;
using yrel::scan::Put;

namespace {

// Trace levels are separate bits so that one mask can combine them: a mask of 5 selects kBinding
// and kQuery. A new level needs an unused power of two.
constexpr int kBinding = 1, kControl = 2, kQuery = 4, kBusy = 16;

// The casts in these helpers fix the variant type the device receives: L gives VT_I4, D gives
// VT_R8 and S gives VT_I2. S narrows to 16 bits, so use it for flags and not for values that may
// exceed 32767.
CComVariant L(long value) { return CComVariant(LONG(value)); }
CComVariant D(double value) { return CComVariant(DOUBLE(value)); }
CComVariant S(long value) { return CComVariant(SHORT(value)); }
// A null pointer becomes an empty string, so optional text arguments can be passed on without a
// check at the call site.
CComVariant T(const char* text) { return CComVariant(text ? text : ""); }

// acos(0) is half of pi, so the factor is 180 / pi without a pi constant. An input of pi / 2 gives
// 90. Used for trace output; devices receive radians.
double Degrees(double radians) { return radians * 90 / std::acos(0.0); }

}  // namespace

// Reads the stored trace mask and applies it to the tracer. With a nonzero mask the constructor
// blocks on a message box until the user answers, so creating this object can stall the calling
// thread.
CHardwareAccess::CHardwareAccess() {
  InitializeCriticalSection(&bindLock_);
  CRegistryPath settings;
  settings.SetBasePath(kSettingsPath);
  long mask = settings.ReadLong(nullptr, "Trace", 0, LONG_MIN, LONG_MAX);
  // The mask is tested first, so a normal start with tracing off shows no dialog. Yes also stores
  // 0, which keeps the question from coming back at the next start; any other answer leaves
  // tracing on with the stored mask.
  if (mask != 0 &&
      MessageBoxA(nullptr, "Warning!\n\nThe diagnostics tracer is enabled.\nDisable now (recommended)?",
                  "YREL Scan Controller", MB_YESNO | MB_TOPMOST | MB_SETFOREGROUND) == IDYES) {
    settings.WriteLong(nullptr, "Trace", 0);
    mask = 0;
  }
  tracer_.SetLevelMask(int(mask));
  // Collecting follows the mask: with no level selected there is nothing to gather, so it is
  // switched off as well. SetTraceFlags keeps the same pairing.
  tracer_.SetCollecting(mask != 0 ? 1 : 0);
  tracer_.SetPrefix(kTracePrefix);
}

CHardwareAccess::~CHardwareAccess() { DeleteCriticalSection(&bindLock_); }

// Only stores the two pointers and returns TRUE without looking at them. A null argument is
// noticed later, when CheckHardwareObjects fails. The objects must outlive their use here, since
// later calls go through these pointers.
BOOL CHardwareAccess::Initialize(const CHardwareRef* hardware, const CScanHardwareModel* model) {
  tracer_.TraceLine(kControl, "Initialize");
  hardware_ = hardware;
  model_ = model;
  return TRUE;
}

// Gate for the device methods: it must return TRUE before hardware_ or model_ is dereferenced.
// Missing pointers are traced, whereas a reference that exists but is not bound yields a plain
// FALSE without a trace line.
BOOL CHardwareAccess::CheckHardwareObjects() {
  if (!hardware_ || !model_) {
    tracer_.TraceLine(kBinding, "!!! CheckHardwareObjects FAILED !!!");
    return FALSE;
  }
  return hardware_->IsBound() ? TRUE : FALSE;
}

// Binds the DSP and its grab buffer interface on first use and returns at once on later calls. The
// flag is tested before the lock for speed and again inside it, because another thread may have
// finished the binding while this one waited. A failed attempt leaves the flag clear, so the next
// call tries again.
BOOL CHardwareAccess::CheckDsp() {
  // The acquire load pairs with the release store at the end: a thread that reads true here also
  // sees the interface pointers written before that store.
  if (dspBound_.load(std::memory_order_acquire)) return TRUE;
  if (!CheckHardwareObjects()) return FALSE;
  yrel::platform::SectionLock lock(bindLock_);
  // Relaxed order is enough here, since the flag is written while bindLock_ is held and the lock
  // itself orders the accesses.
  if (dspBound_.load(std::memory_order_relaxed)) return TRUE;
  CSafeString name;
  model_->GetDspName(name);
  CComPtr<IYrelDsp> dsp = hardware_->GetDsp(name);
  if (!dsp) {
    tracer_.TraceLine(kBinding, "!!! CheckDsp FAILED - no DSP found !!!");
    return FALSE;
  }
  CComPtr<IYrelDspGrabBuffers> buffers;
  const HRESULT hr = dsp->QueryInterface(__uuidof(IYrelDspGrabBuffers), reinterpret_cast<void**>(&buffers));
  // A DSP without this interface is an expected configuration problem and gives FALSE. Other
  // failed results are thrown, so callers must be ready for both outcomes.
  if (hr == E_NOINTERFACE) {
    tracer_.TraceLine(kBinding, "!!! CheckDsp FAILED - no grab buffers interface for DSP!!!");
    return FALSE;
  }
  if (FAILED(hr)) throw CHardwareComError(hr, "IYrelDsp::QueryInterface(IYrelDspGrabBuffers)");
  if (!buffers) {
    tracer_.TraceLine(kBinding, "!!! CheckDsp FAILED - memory allocation problem!!!");
    return FALSE;
  }
  // Both members are filled only after both interfaces have been obtained, so a failure above
  // never leaves a half-bound pair. The flag has to be set last; setting it earlier would let
  // another thread use the pointers before they are assigned.
  dsp_ = dsp;
  dspGrabBuffers_ = buffers;
  dspBound_.store(true, std::memory_order_release);
  return TRUE;
}

// Follows the same double-checked scheme as CheckDsp, with its own flag but the same lock. The
// model may have no name for camera 0; that returns FALSE without a trace line and before the lock
// is taken.
BOOL CHardwareAccess::CheckCamera() {
  if (cameraBound_.load(std::memory_order_acquire)) return TRUE;
  if (!CheckHardwareObjects()) return FALSE;
  CSafeString name;
  if (!model_->GetCameraName(0, name)) return FALSE;
  yrel::platform::SectionLock lock(bindLock_);
  if (cameraBound_.load(std::memory_order_relaxed)) return TRUE;
  CComPtr<ICamera> camera = hardware_->GetCamera(name);
  if (!camera) {
    tracer_.TraceLine(kBinding, "!!! CheckCamera FAILED - Camera object not found !!!");
    return FALSE;
  }
  CComPtr<IYrelCameraGrabBuffers> buffers;
  // The query goes into a local smart pointer, so an early return or a throw releases whatever was
  // obtained and camera_ stays untouched.
  const HRESULT hr = camera->QueryInterface(IID_IYrelCameraGrabBuffers, reinterpret_cast<void**>(&buffers));
  if (hr == E_NOINTERFACE) {
    tracer_.TraceLine(kBinding, "!!! CheckCamera FAILED - no grab buffers interface for Camera!!!");
    return FALSE;
  }
  if (FAILED(hr)) throw CHardwareComError(hr, "ICamera::QueryInterface(IYrelCameraGrabBuffers)");
  if (!buffers) {
    tracer_.TraceLine(kBinding, "!!! CheckCamera FAILED - memory allocation problem!!!");
    return FALSE;
  }
  camera_ = camera;
  cameraGrabBuffers_ = buffers;
  cameraBound_.store(true, std::memory_order_release);
  return TRUE;
}

// Same scheme as CheckDsp, but a single interface is enough, so no QueryInterface step follows the
// lookup. Sharing bindLock_ means that binding one of the three devices makes first-time binding
// of the others wait; calls after binding do not touch the lock.
BOOL CHardwareAccess::CheckVideoSwitch() {
  if (videoSwitchBound_.load(std::memory_order_acquire)) return TRUE;
  if (!CheckHardwareObjects()) return FALSE;
  yrel::platform::SectionLock lock(bindLock_);
  if (videoSwitchBound_.load(std::memory_order_relaxed)) return TRUE;
  CSafeString name;
  model_->GetVideoSwitchName(name);
  CComPtr<IVideoSwitch> videoSwitch = hardware_->GetVideoSwitch(name);
  if (!videoSwitch) {
    tracer_.TraceLine(kBinding, "!!! CheckVideoSwitch FAILED - no hardware object found !!!");
    return FALSE;
  }
  videoSwitch_ = videoSwitch;
  videoSwitchBound_.store(true, std::memory_order_release);
  return TRUE;
}

BOOL CHardwareAccess::GetTraceText(CSafeString& text) { return tracer_.TakeText(text); }

// Stores the mask for the next start and applies it to the running tracer at once. A nonzero mask
// stored here also makes the constructor ask its question next time; 0 stops collecting.
BOOL CHardwareAccess::SetTraceFlags(long mask) {
  CRegistryPath settings;
  settings.SetBasePath(kSettingsPath);
  settings.WriteLong(nullptr, "Trace", mask);
  tracer_.SetLevelMask(int(mask));
  tracer_.SetCollecting(mask != 0 ? 1 : 0);
  return TRUE;
}

// Rebuilds the mask by asking the tracer about each of the 32 bits, so the result reflects what
// the tracer has enabled and not what is stored. A null pointer returns FALSE.
BOOL CHardwareAccess::GetTraceFlags(long* mask) {
  if (!mask) return FALSE;
  long flags = 0;
  // The shift is done on an unsigned value because bit 31 would not fit a signed int. With bits 0
  // and 2 enabled the loop yields 1 | 4 = 5.
  for (int bit = 0; bit < 32; ++bit)
    if (tracer_.IsEnabled(int(1u << bit))) flags |= long(int(1u << bit));
  *mask = flags;
  return TRUE;
}

// ---- filter sets, detectors, amplifiers, pinholes, integrators, DACs, switches, shutters

BOOL CHardwareAccess::ControlFilterSet(const char* wheel, const char* filterId) {
  tracer_.TraceLine(kControl, "ControlFilterSet %s -> %s", wheel, filterId);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device set = hardware_->GetFilterSet(wheel);
  // The null test must come first: the short circuit keeps the call from running on a missing
  // device. An answer of 0 from the wheel counts as a refusal and ends in the same failure path.
  if (!set || AsShort(Call<IFiltersets>(set, "bSetByFilterID", {T(filterId)}), "bSetByFilterID") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

// Selects by position instead of by filter ID. Callers count from 0 while the device call gets
// position + 1, so position 0 is sent as 1. The trace shows the caller's number.
BOOL CHardwareAccess::ControlFilterSet(const char* wheel, long position) {
  tracer_.TraceLine(kControl, "ControlFilterSet %s -> %ld", wheel, position);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device set = hardware_->GetFilterSet(wheel);
  if (!set || AsShort(Call<IFiltersets>(set, "bSetByPosition", {L(position + 1)}), "bSetByPosition") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

// Generates one busy poll per device class. #Operation puts the method name into the trace text,
// and the result is appended to that same entry. The return value is the device's own number, so
// compare it with 0 and not with 1: a COM true is -1. A return of 0 means idle, but also that the
// device could not be reached.
#define YREL_BUSY_POLL_(Operation, Lookup, Interface)                                   \
  long CHardwareAccess::Operation(const char* name) {                                   \
    tracer_.TraceLine(kBusy, #Operation " %s ", name);                                  \
    if (!CheckHardwareObjects()) return 0;                                              \
    CHardwareRef::Device device = hardware_->Lookup(name);                              \
    if (!device) {                                                                      \
      Failed(kBusy);                                                                    \
      return 0;                                                                         \
    }                                                                                   \
    const long busy = AsShort(Call<Interface>(device, "bIsBusy"), "bIsBusy");           \
    tracer_.TraceAppend(kBusy, "<- %ld", busy);                                         \
    return busy;                                                                        \
  }
// Lookup and interface in each line belong together, because the member is called through the
// named interface on whatever the lookup returns. A new device class needs only one more line,
// provided its interface has bIsBusy.
YREL_BUSY_POLL_(IsFilterSetBusy, GetFilterSet, IFiltersets)
YREL_BUSY_POLL_(IsDetectorBusy, GetPhotoDetector, IPhotoDetector)
YREL_BUSY_POLL_(IsPinholeBusy, GetPinhole, IPinhole)
YREL_BUSY_POLL_(IsSwitchBusy, GetSwitch, ISwitch)
YREL_BUSY_POLL_(IsShutterBusy, GetShutter, IShutter)
YREL_BUSY_POLL_(IsCollimatorBusy, GetCollimator, ICollim)
YREL_BUSY_POLL_(IsServoBusy, GetServo, IServo)
YREL_BUSY_POLL_(IsLampBusy, GetLamp, ILamp)
#undef YREL_BUSY_POLL_

BOOL CHardwareAccess::ControlDetectorVoltage(const char* detector, double volts) {
  tracer_.TraceLine(kControl, "ControlDetectorVoltage %s -> %.0lf", detector, volts);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetPhotoDetector(detector);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  Put<IPhotoDetector>(device, "dVoltage", {D(volts)});
  return TRUE;
}

BOOL CHardwareAccess::SwitchDetectorOn(const char* detector, BOOL on) {
  tracer_.TraceLine(kControl, "SwitchDetectorOn %s -> %ld", detector, long(on));
  // Folds "hardware not ready" and "no such detector" into one null device, so both are traced as
  // failures. Most control methods here return silently in the first case.
  CHardwareRef::Device device = CheckHardwareObjects() ? hardware_->GetPhotoDetector(detector) : nullptr;
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  // COM booleans use -1 for true, hence VARIANT_TRUE and not 1.
  Put<IPhotoDetector>(device, "bOn", {S(on ? VARIANT_TRUE : VARIANT_FALSE)});
  return TRUE;
}

// The detector does the conversion itself. A result of -1.0 marks missing hardware or an unknown
// detector, so callers should check for a negative value before using it as a gain.
double CHardwareAccess::TranslateDetectorVoltageToGain(const char* detector, double volts) {
  if (!CheckHardwareObjects()) return -1.0;
  CHardwareRef::Device device = hardware_->GetPhotoDetector(detector);
  if (!device) return -1.0;
  // The member name is passed as text, so its spelling has to match the name the interface
  // declares. Changing it here alone would break the call, and the compiler would not notice.
  return AsDouble(Call<IPhotoDetector>(device, "dTranslateVolatageToGain", {D(volts)}), "dTranslateVolatageToGain");
}

// Inverse of TranslateDetectorVoltageToGain, with the same -1.0 for a device that can't be
// reached.
double CHardwareAccess::TranslateDetectorGainToVoltage(const char* detector, double gain) {
  if (!CheckHardwareObjects()) return -1.0;
  CHardwareRef::Device device = hardware_->GetPhotoDetector(detector);
  if (!device) return -1.0;
  return AsDouble(Call<IPhotoDetector>(device, "dTranslateGainToVolatage", {D(gain)}), "dTranslateGainToVolatage");
}

BOOL CHardwareAccess::ControlAmplifierGain(const char* amplifier, long track, double gain, double delta) {
  tracer_.TraceLine(kControl, "ControlAmplifierGain %s Track%ld -> %.2lf, delta %.4lf", amplifier, track, gain, delta);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetAmplifier(amplifier);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  // Argument order is track, target, increment. Gain and offset of one amplifier are held per
  // track, so the track index goes with each of these calls.
  Call<IAmplifier>(device, "WriteGainWithIncr", {L(track), D(gain), D(delta)});
  return TRUE;
}

BOOL CHardwareAccess::ControlAmplifierOffset(const char* amplifier, long track, double offset, double delta) {
  tracer_.TraceLine(kControl, "ControlAmplifierOffset %s Track%ld -> %.2lf, delta %.4lf", amplifier, track, offset,
                    delta);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetAmplifier(amplifier);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  Call<IAmplifier>(device, "WriteOffsetWithIncr", {L(track), D(offset), D(delta)});
  return TRUE;
}

BOOL CHardwareAccess::WriteAmplifierGainCorrection(const char* amplifier, long track, double value) {
  tracer_.TraceLine(kControl, "WriteAmplifierGainCorrection %s Track%ld -> %.2lf", amplifier, track, value);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetAmplifier(amplifier);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  // An indexed property: the track comes first as the index and the new value last, as COM expects
  // for a property put. The matching read passes the track alone.
  Put<IAmplifier>(device, "dGainCorrectionT", {L(track), D(value)});
  return TRUE;
}

BOOL CHardwareAccess::ReadAmplifierGainCorrection(const char* amplifier, long track, double* value) {
  tracer_.TraceLine(kControl, "ReadAmplifierGainCorrection %s Track%ld <- ", amplifier, track);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetAmplifier(amplifier);
  // The output pointer is checked together with the device, before the property is read, and
  // *value is written only on success.
  if (!device || !value) {
    Failed(kControl);
    return FALSE;
  }
  *value = AsDouble(Get<IAmplifier>(device, "dGainCorrectionT", {L(track)}), "dGainCorrectionT");
  tracer_.TraceLine(kControl, "%.2lf", *value);
  return TRUE;
}

// Does not ask the hardware: an amplifier is reported as idle whatever its name. The trace pair is
// kept so that the log looks like that of the real busy polls.
BOOL CHardwareAccess::IsAmplifierBusy(const char* amplifier) {
  tracer_.TraceLine(kBusy, "IsAmplifierBusy %s ", amplifier);
  tracer_.TraceAppend(kBusy, "<- %ld", 0L);
  return FALSE;
}

BOOL CHardwareAccess::ControlPinholeDiameter(const char* pinhole, double metres) {
  tracer_.TraceLine(kControl, "ControlPinholeDiameter %s -> %.1lf µm", pinhole, metres * 1e6);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetPinhole(pinhole);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  // The pinhole expects micrometres, so 50e-6 m is sent as 50. Passing metres through unscaled
  // would ask for a diameter a million times too small.
  Put<IPinhole>(device, "dDiameter", {D(metres * 1e6)});
  return TRUE;
}

BOOL CHardwareAccess::MovePinholeToStoredXYZPositions(const char* pinhole) {
  tracer_.TraceLine(kControl, "MovePinholeToStoredXYZPositions %s ", pinhole);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetPinhole(pinhole);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  Call<IPinhole>(device, "bMoveToStoredPosition");
  return TRUE;
}

// The array must hold eight readable entries; a null entry is sent as empty text, and a null array
// returns 0. The text order is passed on unchanged, so it is part of the contract with the device.
long CHardwareAccess::IsPinholeAdjusted(const char* pinhole, const char* const texts[8]) {
  if (!CheckHardwareObjects() || !texts) return 0;
  CHardwareRef::Device device = hardware_->GetPinhole(pinhole);
  if (!device) return 0;
  return AsShort(Call<IPinhole>(device, "bIsPinholeAdjusted",
                                {T(texts[0]), T(texts[1]), T(texts[2]), T(texts[3]), T(texts[4]), T(texts[5]),
                                 T(texts[6]), T(texts[7])}),
                 "bIsPinholeAdjusted");
}

BOOL CHardwareAccess::ControlIntegratorTime(const char* integrator, double seconds) {
  tracer_.TraceLine(kControl, "ControlIntegratorTime %s -> %.1lf µs", integrator, seconds * 1e6);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetIntegrator(integrator);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  // Unlike the pinhole, the integrator takes seconds directly. The factor 1e6 above serves only
  // the trace text.
  Put<IIntegrator>(device, "dIntegrationTime", {D(seconds)});
  return TRUE;
}

BOOL CHardwareAccess::SetIntegratorMode(const char* integrator, long modeBits) {
  tracer_.TraceLine(kControl, "SetIntegratorMode %s -> 0x%lx", integrator, modeBits);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetIntegrator(integrator);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  Put<IIntegrator>(device, "lModeBits", {L(modeBits)});
  return TRUE;
}

// Returns the share of the pixel time usable for integration as a fraction. The integrator answers
// in percent, so 85 becomes 0.85. If it can't be reached or answers with a negative number, 0.7 is
// returned, so a caller can't tell the fallback from a real 0.7 except through the trace.
double CHardwareAccess::CalculateMaximumIntegrationTimeRatio(const char* integrator, double pixelSeconds) {
  if (!CheckHardwareObjects()) return 0.7;
  CHardwareRef::Device device = hardware_->GetIntegrator(integrator);
  if (!device) return 0.7;
  const double percent =
      AsDouble(Call<IIntegrator>(device, "dCalcObservationPerc", {D(pixelSeconds)}), "dCalcObservationPerc");
  if (percent < 0) {
    tracer_.TraceLine(kQuery, "CalculateMaximumIntegrationTimeRatio failed %s, %.8lf s", integrator, pixelSeconds);
    return 0.7;
  }
  return percent * 0.01;
}

// Takes the ratio as a fraction, the form CalculateMaximumIntegrationTimeRatio returns, and sends
// it as percent: 0.85 goes out as 85. On failure the result is 1.0, which leaves a multiplied gain
// unchanged.
double CHardwareAccess::CalculateIntegratorGainCorrection(const char* integrator, double pixelSeconds, double ratio) {
  if (!CheckHardwareObjects()) return 1.0;
  CHardwareRef::Device device = hardware_->GetIntegrator(integrator);
  if (!device) return 1.0;
  const double correction = AsDouble(
      Call<IIntegrator>(device, "dCalcGainCorrection", {D(pixelSeconds), D(ratio * 100)}), "dCalcGainCorrection");
  if (correction < 0) {
    tracer_.TraceLine(kQuery, "CalculateIntegratorGainCorrection failed %s, %.8lf s, %.0lf", integrator, pixelSeconds,
                      ratio);
    return 1.0;
  }
  return correction;
}

// Like IsAmplifierBusy, answers FALSE without contacting the device and only leaves a trace.
BOOL CHardwareAccess::IsIntegratorBusy(const char* integrator) {
  tracer_.TraceLine(kBusy, "IsIntegratorBusy %s ", integrator);
  tracer_.TraceAppend(kBusy, "<- %ld", 0L);
  return FALSE;
}

// Returns the DAC's raw value. 0 is also the answer when the DAC can't be found, so it can't serve
// as proof that the output is at zero.
long CHardwareAccess::GetDacValue(const char* dac) {
  if (!CheckHardwareObjects()) return 0;
  CHardwareRef::Device device = hardware_->GetDac(dac);
  if (!device) return 0;
  return AsLong(Get<IDAC>(device, "lValue"), "lValue");
}

BOOL CHardwareAccess::ControlDac(const char* dac, long value) {
  tracer_.TraceLine(kControl, "ControlDac %s -> %ld", dac, value);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetDac(dac);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  Put<IDAC>(device, "lValue", {L(value)});
  return TRUE;
}

BOOL CHardwareAccess::ControlSwitch(const char* name, BOOL on) {
  tracer_.TraceLine(kControl, "ControlSwitch %s -> %ld", name, long(on));
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetSwitch(name);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  Put<ISwitch>(device, "bOn", {S(on ? 1 : 0)});
  return TRUE;
}

BOOL CHardwareAccess::ControlShutter(const char* shutter, long value) {
  tracer_.TraceLine(kControl, "ControlShutter %s -> %ld", shutter, value);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetShutter(shutter);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  Put<IShutter>(device, "lValue", {L(value)});
  return TRUE;
}

// ---- system mode, scanners, collimators, servos, objectives

BOOL CHardwareAccess::ControlSystemMode(long mode) {
  if (!CheckHardwareObjects()) {
    tracer_.TraceLine(kControl, "ControlSystemMode");
    Failed(kControl);
    return FALSE;
  }
  CComPtr<IHardware> hardware = hardware_->GetHardware();
  LONG state = 0, kind = 0;
  VARIANT_BOOL answered = VARIANT_FALSE;
  HRESULT hr = hardware->bGetSystemState(&state, &kind, &answered);
  if (FAILED(hr)) throw CHardwareComError(hr, "IHardware::bGetSystemState");
  if (kind == 2 && mode != state) {
    static const char* const names[] = {"Unknown", "KQV", "FCS", "VIS", "TV"};
    // The table serves only the trace. A mode outside 1 to 4 is logged as Unknown, which also
    // keeps the index inside the array, but the mode itself is still passed to the hardware.
    tracer_.TraceLine(kControl, "ControlSystemMode -> %s", mode >= 1 && mode <= 4 ? names[mode] : names[0]);
    VARIANT_BOOL set = VARIANT_FALSE;
    hr = hardware->bSetSystemState(mode, &set);
    if (FAILED(hr)) throw CHardwareComError(hr, "IHardware::bSetSystemState");
  }
  return answered ? TRUE : FALSE;
}

long CHardwareAccess::IsSystemModeBusy() {
  tracer_.TraceLine(kBusy, "IsSystemModeBusy");
  if (!CheckHardwareObjects()) return 0;
  VARIANT_BOOL busy = VARIANT_FALSE;
  const HRESULT hr = hardware_->GetHardware()->bIsSystemModeBusy(&busy);
  if (FAILED(hr)) throw CHardwareComError(hr, "IHardware::bIsSystemModeBusy");
  tracer_.TraceAppend(kBusy, "<- %ld", long(busy));
  // Hands back the VARIANT_BOOL unchanged, so busy is -1 and not 1. Test for nonzero.
  return busy;
}

// The limit depends on the zoom, so it has to be read again after a zoom change. 0 means that no
// scanner could be asked.
double CHardwareAccess::ReadScannerMaxFrequency(const char* scanner, double zoom) {
  if (!CheckHardwareObjects()) return 0;
  CHardwareRef::Device device = hardware_->GetScanner(scanner);
  if (!device) return 0;
  return AsDouble(Call<IScanner>(device, "dReadMaxFrequency", {D(zoom)}), "dReadMaxFrequency");
}

// Speed steps belong to the scanner, so this conversion and its inverse,
// GetScannerFrequencyFromSpeed, ask the device instead of calculating here. Both return 0 when it
// can't be reached.
long CHardwareAccess::GetScannerSpeedFromFrequency(const char* scanner, double hertz) {
  if (!CheckHardwareObjects()) return 0;
  CHardwareRef::Device device = hardware_->GetScanner(scanner);
  if (!device) return 0;
  return AsLong(Call<IScanner>(device, "lGetSpeedFromFrequency", {D(hertz)}), "lGetSpeedFromFrequency");
}

double CHardwareAccess::GetScannerFrequencyFromSpeed(const char* scanner, long speed) {
  if (!CheckHardwareObjects()) return 0;
  CHardwareRef::Device device = hardware_->GetScanner(scanner);
  if (!device) return 0;
  return AsDouble(Call<IScanner>(device, "dGetScannerFrequencyFromSpeed", {L(speed)}), "dGetScannerFrequencyFromSpeed");
}

BOOL CHardwareAccess::ControlCollimator(const char* collimator, long value) {
  tracer_.TraceLine(kControl, "ControlCollimator %s -> %ld", collimator, value);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetCollimator(collimator);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  Put<ICollim>(device, "lValue", {L(value)});
  return TRUE;
}

BOOL CHardwareAccess::ControlServo(const char* servo, double position) {
  tracer_.TraceLine(kControl, "ControlServo %s -> %.1lf", servo, position);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetServo(servo);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  // Reads the position first so that a servo already in place gets no new command. The tolerance
  // of 1e-10 absorbs only rounding: with the servo at 5.0 a request for 5.0 is skipped, while
  // 5.001 is sent. Either way the method returns TRUE.
  const double current = AsDouble(Get<IServo>(device, "dPosition"), "dPosition");
  if (std::fabs(position - current) > 1e-10) Put<IServo>(device, "dPosition", {D(position)});
  else tracer_.TraceAppend(kControl, " Already correct position");
  return TRUE;
}

// Uses TryInvoke, which reports a failed read as an HRESULT, so an unreadable servo ends as FALSE
// with a trace entry. *position stays untouched unless every step succeeds.
BOOL CHardwareAccess::GetServoCurrentPosition(const char* servo, double* position) {
  tracer_.TraceLine(kQuery, "GetServoCurrentPosition %s ", servo);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetServo(servo);
  CComVariant value;
  // The order matters: device and output pointer are tested before the call, and the value is
  // converted to VT_R8 before dblVal is read. Reading that union member with another type in the
  // variant would give a meaningless number.
  if (!device || !position ||
      FAILED(yrel::scan::TryInvoke(device, yrel::com::DispatchTableOf<IServo>::Get(), "dPosition",
                                   DISPATCH_PROPERTYGET, {}, &value)) ||
      FAILED(value.ChangeType(VT_R8))) {
    Failed(kQuery);
    return FALSE;
  }
  *position = value.dblVal;
  tracer_.TraceAppend(kQuery, "<- %lf", *position);
  return TRUE;
}

BOOL CHardwareAccess::ControlObjectiveRevolver(const char* revolver, const char* objectiveId) {
  tracer_.TraceLine(kControl, "ControlObjectiveRevolver %s -> %s", revolver, objectiveId);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetObjectiveRevolver(revolver);
  if (!device || AsShort(Call<IObjRev>(device, "bSetByObjectiveID", {T(objectiveId)}), "bSetByObjectiveID") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

// Asks the revolver for the ID of the objective now in place and copies it to the caller's string.
// FALSE can also mean that the copy failed, even though the revolver did answer.
BOOL CHardwareAccess::GetCurrentObjective(CSafeString& objectiveId, const char* revolver) {
  tracer_.TraceLine(kQuery, "GetCurrentObjective %s", revolver);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetObjectiveRevolver(revolver);
  if (!device) {
    Failed(kQuery);
    return FALSE;
  }
  const std::string id = AsText(Call<IObjRev>(device, "strGetCurrentObjectiveID"), "strGetCurrentObjectiveID");
  tracer_.TraceLine(kQuery, " <- %s", id.c_str());
  return objectiveId.Assign(id.c_str()) ? TRUE : FALSE;
}

// Works in two steps: the revolver gives the current objective ID, then that ID selects the
// objective whose correction is read. The successful first step has already verified hardware_, so
// the second lookup needs no check of its own.
BOOL CHardwareAccess::GetCurrentObjectiveSphereError(const char* revolver, double* value) {
  tracer_.TraceLine(kQuery, "GetCurrentObjectiveSphereError %s", revolver);
  CSafeString id;
  if (!value || !GetCurrentObjective(id, revolver)) return FALSE;
  CHardwareRef::Device objective = hardware_->GetObjective(revolver, id);
  DOUBLE correction = 0;
  // The objective writes through a reference into a local variable, so the caller's value changes
  // only after a nonzero answer.
  if (!objective ||
      AsShort(Call<IObjective>(objective, "bGetFieldCorr", {yrel::scan::RefDouble(&correction)}), "bGetFieldCorr") ==
          0) {
    Failed(kQuery);
    return FALSE;
  }
  *value = correction;
  tracer_.TraceLine(kQuery, "%lf", correction);
  return TRUE;
}

// Converts a full scan angle into a distance in metres for the given objective, or for the one in
// place if objectiveId is null or empty. 0 signals failure.
double CHardwareAccess::TranslateObjectiveScanAngleToDistance(const char* revolver, const char* objectiveId,
                                                              double radians) {
  tracer_.TraceLine(kQuery, "TranslateObjectiveScanAngleToDistance %s Angle %.2lf °", revolver, Degrees(radians));
  CSafeString id;
  if (objectiveId && *objectiveId) id.Assign(objectiveId);
  else if (!GetCurrentObjective(id, revolver)) {
    Failed(kQuery);
    return 0;
  }
  // The check is needed again here because a caller-supplied ID skips GetCurrentObjective and
  // would reach this lookup unchecked.
  CHardwareRef::Device objective = CheckHardwareObjects() ? hardware_->GetObjective(revolver, id) : nullptr;
  DOUBLE microns = 0;
  // The objective is asked for half the angle, and the half length in micrometres is doubled
  // afterwards. For 0.2 rad it gets 0.1; an answer of 50 gives 50 * 2 * 1e-6 = 1e-4 m. Keep both
  // factors together, or the result is off by two.
  if (!objective || AsShort(Call<IObjective>(objective, "bArcToLength",
                                             {D(radians * 0.5), yrel::scan::RefDouble(&microns)}),
                            "bArcToLength") == 0) {
    Failed(kQuery);
    return 0;
  }
  tracer_.TraceAppend(kQuery, " <- %.2lf µm", microns);
  return microns * 2 * 1e-6;
}

// ---- laser lines, z scanner, focus, lamps

BOOL CHardwareAccess::EnableAom(long track, long number, BOOL on) {
  tracer_.TraceLine(kControl, "EnableAom Track%ld Number%ld -> %ld ", track, number, long(on));
  if (!CheckHardwareObjects()) return FALSE;
  // There is a single laser lines object, so no name is needed; track and number select the
  // modulator within it.
  CHardwareRef::Device lines = hardware_->GetLaserLines();
  if (!lines ||
      AsShort(Call<ILaserLines>(lines, "bEnableAOM", {L(track), L(number), S(on ? 1 : 0)}), "bEnableAOM") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

// Sets a laser line on or off and then its power. Transmission, increment and attenuation arrive
// as fractions and are sent as percent, so 0.25 becomes 25.
BOOL CHardwareAccess::ControlAttenuator(long track, double metres, double transmission, double increment,
                                        double attenuation, BOOL lineOn) {
  const long nm = long(metres * 1e9 + 0.5);
  tracer_.TraceLine(kControl, "ControlAttenuator %.0lf nm Track%ld -> %.1lf %ld delta:%.4lf", double(nm), track,
                    transmission * 100, long(lineOn), increment * 100);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device lines = hardware_->GetLaserLines();
  if (!lines) {
    Failed(kControl);
    return FALSE;
  }
  Call<ILaserLines>(lines, "PutbChannelOn", {L(track), L(nm), S(lineOn ? 1 : 0)});
  if (AsShort(Call<ILaserLines>(lines, "bSetPowerPercWithIncr",
                                {L(track), L(nm), D(transmission * 100), D(increment * 100), D(attenuation * 100)}),
              "bSetPowerPercWithIncr") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

long CHardwareAccess::IsAttenuatorBusy(long track, double metres) {
  tracer_.TraceLine(kBusy, "IsAttenuatorBusy Track%ld %.0lf nm ", track, metres * 1e9);
  if (!CheckHardwareObjects()) return 0;
  CHardwareRef::Device lines = hardware_->GetLaserLines();
  if (!lines) {
    Failed(kBusy);
    return 0;
  }
  // bIsBusy takes no arguments, so the answer covers the laser lines object as a whole. Track and
  // wavelength appear only in the trace.
  const long busy = AsShort(Call<ILaserLines>(lines, "bIsBusy"), "bIsBusy");
  tracer_.TraceAppend(kBusy, "<- %ld", busy);
  return busy;
}

// Lets the z scanner work out the DAC values for a section step and a zoom that cover the given
// number of planes. Step is in metres and sent in micrometres.
BOOL CHardwareAccess::CalculateZScannerStepSize(const char* scanner, double step, long planes, long* scannerDac,
                                                long* zoomDac) {
  // Clearing the outputs first gives the caller zeros on every failure path. A null output is
  // tolerated at this point but makes the method fail further down.
  if (scannerDac) *scannerDac = 0;
  if (zoomDac) *zoomDac = 0;
  tracer_.TraceLine(kControl, "CalculateZScannerStepSize %s Step %.2lf µm, Planes %ld", scanner, step * 1e6, planes);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetHighResFocus(scanner);
  LONG dac = 0, zoom = 0;
  if (!device || !scannerDac || !zoomDac ||
      AsShort(Call<IHighResFoc>(device, "bCalcStepsizeForSectioning",
                                {D(step * 1e6), L(planes), yrel::scan::RefLong(&dac), yrel::scan::RefLong(&zoom)}),
              "bCalcStepsizeForSectioning") == 0) {
    Failed(kControl);
    return FALSE;
  }
  *scannerDac = dac;
  *zoomDac = zoom;
  tracer_.TraceLine(kControl, "<- Scanner Dac %ld, Zoom Dac %ld", long(dac), long(zoom));
  return TRUE;
}

BOOL CHardwareAccess::ZScannerSectionningStart(const char* scanner, double position, double step, long planes) {
  tracer_.TraceLine(kControl, "ZScannerSectionningStart %s -> Pos: %.3lf mm, Step %.2lf µm, Planes %ld", scanner,
                    position * 1e3, step * 1e6, planes);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetHighResFocus(scanner);
  // The third argument is the distance from first to last plane, so it counts gaps and not planes:
  // 11 planes at 0.5 µm give 0.5 * 10 = 5 µm, and a single plane gives 0.
  if (!device || AsShort(Call<IHighResFoc>(device, "bZSectStart",
                                           {D(position * 1e6), D(step * 1e6), D(step * (planes - 1) * 1e6)}),
                         "bZSectStart") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

// Generates the methods that need only a device name. Member is a string literal used both for the
// call and as the label for the conversion; an answer of 0 counts as failure.
#define YREL_PLAIN_STEP_(Operation, Lookup, Interface, Member)                            \
  BOOL CHardwareAccess::Operation(const char* name) {                                     \
    tracer_.TraceLine(kControl, #Operation " %s", name);                                  \
    if (!CheckHardwareObjects()) return FALSE;                                            \
    CHardwareRef::Device device = hardware_->Lookup(name);                                \
    if (!device || AsShort(Call<Interface>(device, Member), Member) == 0) {               \
      Failed(kControl);                                                                   \
      return FALSE;                                                                       \
    }                                                                                     \
    return TRUE;                                                                          \
  }
// The focus drive methods use the Wait members, in line with bZSectStartWait in
// FocusZSectionningStart, and the z scanner methods use the plain ones, in line with bZSectStart.
// Keep start, step and finish of a device in the same family.
YREL_PLAIN_STEP_(ZScannerSectionningStep, GetHighResFocus, IHighResFoc, "bZSectStep")
YREL_PLAIN_STEP_(ZScannerSectionningFinish, GetHighResFocus, IHighResFoc, "bZSectFinish")
YREL_PLAIN_STEP_(FocusZSectionningStep, GetFocus, IFocus, "bZSectStepWait")
YREL_PLAIN_STEP_(FocusZSectionningFinish, GetFocus, IFocus, "bZSectFinishWait")
#undef YREL_PLAIN_STEP_

BOOL CHardwareAccess::ZScannerSetZoomZ(const char* scanner, long dac) {
  tracer_.TraceLine(kControl, "ZScannerSetZoomZ %s -> DAC %ld", scanner, dac);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetHighResFocus(scanner);
  // The DAC number goes out as given, without the unit scaling that positions and steps get.
  if (!device || AsShort(Call<IHighResFoc>(device, "bSetZoom", {L(dac)}), "bSetZoom") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

BOOL CHardwareAccess::FocusMoveToPosition(const char* focus, double metres) {
  tracer_.TraceLine(kControl, "FocusMoveToPosition %s -> %.1lf µm", focus, metres * 1e6);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetFocus(focus);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  // The drive works in micrometres: 0.002 m is sent as 2000. FocusGetPosition applies the inverse
  // factor, so both must change together.
  Put<IFocus>(device, "dPosition", {D(metres * 1e6)});
  return TRUE;
}

BOOL CHardwareAccess::FocusGetPosition(const char* focus, double* metres) {
  tracer_.TraceLine(kQuery, "FocusGetPosition %s", focus);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetFocus(focus);
  if (!device || !metres) {
    Failed(kQuery);
    return FALSE;
  }
  const double microns = AsDouble(Get<IFocus>(device, "dPosition"), "dPosition");
  *metres = microns * 1e-6;
  tracer_.TraceAppend(kQuery, " <- %.1lf µm", microns);
  return TRUE;
}

long CHardwareAccess::IsFocusDriveBusy(const char* focus) {
  tracer_.TraceLine(kBusy, "IsFocusDriveBusy %s ", focus);
  if (!CheckHardwareObjects()) return 0;
  CHardwareRef::Device device = hardware_->GetFocus(focus);
  if (!device) {
    Failed(kQuery);
    return 0;
  }
  const long busy = AsShort(Call<IFocus>(device, "bIsBusy"), "bIsBusy");
  tracer_.TraceAppend(kBusy, "<- %ld", busy);
  return busy;
}

// Replaces *speed with the nearest speed the drive can run. The value is both input and output:
// 0.0015 m/s is sent as 1500 µm/s, and an answer of 1400 comes back as 0.0014. If the drive isn't
// found, the caller's value stays as it was.
BOOL CHardwareAccess::FocusAdjustToPossibleSpeed(const char* focus, double* speed) {
  // Has to precede the trace line, which already reads *speed.
  if (!speed) return FALSE;
  tracer_.TraceLine(kQuery, "FocusAdjustToPossibleSpeed %s %.3lf µm/s", focus, *speed * 1e6);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetFocus(focus);
  if (!device) {
    Failed(kQuery);
    return FALSE;
  }
  *speed = AsDouble(Call<IFocus>(device, "dCalcNearestSpeed", {D(*speed * 1e6)}), "dCalcNearestSpeed") * 1e-6;
  tracer_.TraceAppend(kQuery, " <- %.3lf µm/s", *speed * 1e6);
  return TRUE;
}

// Prepares a continuous z scan and reports how long the caller should wait, in seconds; the method
// itself does not sleep for that time. The drive answers in milliseconds, so 250 becomes 0.25.
BOOL CHardwareAccess::FocusZScanOnTheFlyReadyToGo(const char* focus, double* waitSeconds, double position,
                                                  double step, long planes, double speed, BOOL repeat) {
  // The device wants a "first run" flag, the reverse of repeat: a repeated scan sends 0, a new one
  // 1.
  const long first = repeat ? 0 : 1;
  tracer_.TraceLine(kControl,
                    "FocusZScanOnTheFlyReadyToGo %s -> Pos: %.3lf mm, Step %.2lf µm, Planes %ld, Vel %.3lf mm/s, "
                    "First %ld",
                    focus, position * 1e3, step * 1e6, planes, speed * 1e3, first);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetFocus(focus);
  if (!device || !waitSeconds) {
    Failed(kControl);
    return FALSE;
  }
  // Here the drive gets the number of planes itself, as a double, and not the total distance that
  // the stepwise start calls pass. Mixing up the two forms would scan the wrong range.
  const long ms = AsLong(Call<IFocus>(device, "lZSectQuickStartWait",
                                      {D(position * 1e6), D(step * 1e6), D(double(planes)), D(speed * 1e6), S(first)}),
                         "lZSectQuickStartWait");
  *waitSeconds = ms * 0.001;
  tracer_.TraceLine(kControl, "FocusZScanOnTheFlyReadyToGo - TimeToWait %.3lf s", *waitSeconds);
  return TRUE;
}

BOOL CHardwareAccess::FocusGoWithSpeed(const char* focus, double speed) {
  tracer_.TraceLine(kControl, "FocusGoWithSpeed %s -> Vel %.3lf mm/s", focus, speed * 1e3);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetFocus(focus);
  // Speed is converted from m/s to µm/s, so 0.001 is sent as 1000, while the trace shows mm/s.
  if (!device || AsShort(Call<IFocus>(device, "bGoWithSpeed", {D(speed * 1e6)}), "bGoWithSpeed") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

BOOL CHardwareAccess::FocusZSectionningStart(const char* focus, double position, double step, long planes,
                                             BOOL repeat) {
  const long first = repeat ? 0 : 1;
  tracer_.TraceLine(kControl, "FocusZSectionningStart %s -> Pos: %.3lf mm, Step %.2lf µm, Planes %ld, First %ld",
                    focus, position * 1e3, step * 1e6, planes, first);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetFocus(focus);
  // Takes the same range as ZScannerSectionningStart, step times planes minus one, plus the
  // first-run flag. With 21 planes at 1 µm the range is 20 µm.
  if (!device || AsShort(Call<IFocus>(device, "bZSectStartWait",
                                      {D(position * 1e6), D(step * 1e6), D(step * (planes - 1) * 1e6), S(first)}),
                         "bZSectStartWait") == 0) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}

// Lamps differ in what can be controlled, so the lamp is asked for its abilities first and gets
// only the settings it supports. Settings it lacks are skipped without an error: a lamp reporting
// 3 is put into remote mode and switched, its intensity is ignored, and the result is still TRUE.
BOOL CHardwareAccess::ControlLamp(const char* lamp, BOOL on, double intensity) {
  tracer_.TraceLine(kControl, "Control lamp %s -> %ld, %.1lf %%", lamp, long(on), intensity * 100);
  if (!CheckHardwareObjects()) return FALSE;
  CHardwareRef::Device device = hardware_->GetLamp(lamp);
  if (!device) {
    Failed(kControl);
    return FALSE;
  }
  CComVariant possibilities;
  // The Try variants return an HRESULT, which lets a failure at any step end in one common FALSE.
  // The conversion to VT_I4 has to succeed before lVal may be read.
  bool ok = SUCCEEDED(yrel::scan::TryCall<ILamp>(device, "lGetLampPossibilities", {}, &possibilities)) &&
            SUCCEEDED(possibilities.ChangeType(VT_I4));
  const long bits = ok ? possibilities.lVal : 0;
  // Bit 2 stands for remote control, bit 1 for on/off and bit 16 for intensity. Remote mode is
  // requested before the other two settings, and because each step tests ok, the first failure
  // stops the rest. Settings already made by then are not undone.
  if (ok && (bits & 2)) ok = SUCCEEDED(yrel::scan::TryPut<ILamp>(device, "bRemote", {S(1)}));
  if (ok && (bits & 1)) ok = SUCCEEDED(yrel::scan::TryPut<ILamp>(device, "bOn", {S(on ? 1 : 0)}));
  // Intensity is a fraction for the caller and a percentage for the lamp, so 0.4 is sent as 40.
  if (ok && (bits & 16)) ok = SUCCEEDED(yrel::scan::TryPut<ILamp>(device, "dIntensityPerc", {D(intensity * 100)}));
  if (!ok) {
    Failed(kControl);
    return FALSE;
  }
  return TRUE;
}
