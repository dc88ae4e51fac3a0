// CDarvoTrack: the filling of a new track (normal, lambda, bleach or ratio)
// with its defaults, the stand's settings for laser scanning and one entry
// for each installed detector, laser line, lamp and filter wheel.
#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/ChannelNames.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/CollectionItems.h"
#include "automation/data/DarvoDataChannel.h"
#include "automation/data/DarvoIlluminationChannel.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/DarvoTrack.h"
#include "automation/data/LaserLineNames.h"
#include "automation/hardware/KqvKetra.h"
#include "interfaces/stand/Stativo.h"
#include "platform/atl/AtlBase.h"

namespace {

// The own events off for one scope, the earlier state given back on every way out.
class CNewTrackEventsOff {
 public:
  // The state is read before it is switched off, so nested scopes work: an inner one that finds
  // the events already off leaves them off when it ends.
  CNewTrackEventsOff() : enabled_(AreOwnEventsEnabled()) { SetOwnEventsEnabled(FALSE); }
  ~CNewTrackEventsOff() { SetOwnEventsEnabled(enabled_); }

 private:
  BOOL enabled_;
};

// The stand's settings object, or null.
CComPtr<IMicroscopeSettings> StandSettings(CDarvoSite* site) {
  CComPtr<IMicroscopeSettings> settings;
  IMicroscopeController* stand = site ? site->GetMicroscopeController() : nullptr;
  // A failed call leaves the pointer null, so callers have one test to make for a missing site, a
  // missing stand and a refused request.
  if (stand && FAILED(stand->get_MicroscopeSettings(&settings))) settings.Release();
  return settings;
}

// Takes over the BSTR: the text is copied as UTF-8 first and the string freed afterwards, so the
// caller must not use or free it again. A null string gives empty text, and SysFreeString accepts
// null.
CString TakeStandText(BSTR text) {
  CString result(text ? yrel::com::BstrToUtf8(text).c_str() : "");
  SysFreeString(text);
  return result;
}

}  // namespace

// Fills the track from the general defaults down to the hardware entries. The order matters: the
// multiplex order is set before the lambda channels read it back, and the name slots are cleared
// before they are tested for empty. A FALSE from a later step leaves what was already written in
// place.
BOOL CDarvoTrack::InitializeNewTrack(SHORT lambda, SHORT bleach, LONG order) {
  if (!m_bConnected) return FALSE;
  CDarvoSite* site = Site();
  {
    // Covers the inner block only. The early returns inside it restore the events too, and the
    // detection mode calls after the block run with the earlier state back.
    CNewTrackEventsOff quiet;
    // Acquisition stays off while the track is being filled; the lambda and normal branches at the
    // end of the block set the final value.
    SetAcquire(FALSE);
    SetMultiplexOrder(order);
    SetMultiplexType(1);
    SetSamplingMode(1);
    SetSamplingMethod(1);
    SetSamplingNumber(1);
    SetTimeBetweenStacks(1.0);
    SetSampleObservationTime(4.48e-6);
    SetRatioTrack(0);
    // Flags of this kind go out as -1 for true, the Automation form of a 16-bit boolean.
    SetBleachTrack(bleach ? SHORT(-1) : SHORT(0));
    SetBleachAfterScanNumber(0);
    SetBleachScanNumber(1);
    SetBleachRepeat(1);
    SetBleachCount(1);
    SetZovCenterWavelength(GetZovCenterWavelength());
    SetTriggerIn(kqv::NothingText());
    SetTriggerOut(kqv::NothingText());

    // Both names must be empty before the loop, because an empty name is what marks a slot as
    // free.
    SetCollimator1("");
    SetCollimator1Value(0);
    SetCollimator2("");
    SetCollimator2Value(0);
    if (site) {
      CKetraCollimators& collimators = site->GetHardware().Collimators();
      const LONG count = collimators.GetCount();
      for (LONG index = 0; index < count; ++index) {
        // Selecting moves the collection to that entry, and GetName and GetValue then read the
        // selected one, so no other selection may come in between.
        if (!collimators.SelectByIndex(index)) return FALSE;
        const CString name = collimators.GetName();
        if (!kqv::IsScanCollimator(name)) continue;
        // The first two scan collimators fill the slots in collection order. With scan collimators
        // at indexes 0, 2 and 3, index 0 goes to slot 1, index 2 to slot 2, and index 3 is passed
        // over.
        if (GetCollimator1().IsEmpty()) {
          SetCollimator1(name);
          SetCollimator1Value(collimators.GetValue());
        } else if (GetCollimator2().IsEmpty()) {
          SetCollimator2(name);
          SetCollimator2Value(collimators.GetValue());
        }
      }
    }
    FillStandSettings();

    if (site) {
      // A bleach track gets no detection channels and no beam splitters, only illumination. The
      // results of the add calls are ignored on purpose of the loop's fixed range: an index
      // without installed hardware simply adds nothing.
      if (!bleach)
        for (LONG index = 0; index <= 25; ++index) AddHardwareDetectionChannel(index);
      const LONG lines = site->GetHardware().LaserLines().GetCount();
      for (LONG index = 0; index < lines; ++index) AddLaserLineIlluminationChannel(index, bleach);
      const LONG lamps = site->GetHardware().Lamps().GetCount();
      for (LONG index = 0; index < lamps; ++index) AddLampIlluminationChannel(index, bleach);
      if (!bleach) {
        for (LONG index = 0; index <= 22; ++index) AddHardwareBeamSplitter(index);
        CheckBeamSplitters(TRUE);
      }
    }
    if (lambda) {
      SetLambdaTrack(TRUE);
      // Eight data channels, numbers 52 to 59; 50 and 51 are the ones InitializeRatioTrack uses.
      // Each call returns a counted reference that is not needed here and is released at once.
      for (LONG number = 52; number <= 59; ++number) {
        IDispatch* channel = AddLambdaDataChannel(number);
        if (!channel) return FALSE;
        channel->Release();
      }
      SetAcquire(FALSE);
    } else {
      SetLambdaTrack(FALSE);
      SetAcquire(TRUE);
    }
  }
  if (!lambda && !bleach) {
    if (IsDetectionModeNdd()) ApplyDetectionModeChannels(3);
    else if (IsDetectionModeAdvanced()) ApplyDetectionModeChannels(2);
    else SetDetectionModeAdvanced();
    ApplyDetectionModeChannels(2);
  }
  return TRUE;
}

// Each block works alike: clear the slot, check that the part exists, ask the stand, then write
// name and value together. If the part is missing or the stand refuses, the slot keeps its cleared
// name and neutral value.
void CDarvoTrack::FillStandSettings() {
  CDarvoSite* site = Site();
  CComPtr<IMicroscopeSettings> settings = StandSettings(site);
  // Without settings nothing is cleared or changed. A non-null result also proves that the site is
  // not null, which the next line relies on.
  if (!settings) return;
  CKqvKetra& hardware = site->GetHardware();
  const MicroscopeMode mode = eModeKQV;

  SetCondensorFrontlens("");
  SetCondensorFrontlensUse(0);
  if (hardware.Shutters().Exist("Kondensor Frontlinse")) {
    VARIANT_BOOL on = VARIANT_FALSE;
    if (SUCCEEDED(settings->GetCondensorFrontLens(mode, &on)) && GetCondensorFrontlens().IsEmpty()) {
      SetCondensorFrontlens("Kondensor Frontlinse");
      SetCondensorFrontlensUse(on);
    }
  }
  SetFieldStop("");
  SetFieldStopValue(0.0);
  if (hardware.Servos().Exist("LFB1")) {
    double value = 0.0;
    if (SUCCEEDED(settings->GetTransLightFieldStop(mode, &value)) && GetFieldStop().IsEmpty()) {
      SetFieldStop("LFB1");
      SetFieldStopValue(value);
    }
  }
  SetCondensorAperture("");
  SetCondensorApertureValue(0.0);
  if (hardware.Servos().Exist("KAB1")) {
    double value = 0.0;
    if (SUCCEEDED(settings->GetCondensorAperture(mode, &value)) && GetCondensorAperture().IsEmpty()) {
      SetCondensorAperture("KAB1");
      SetCondensorApertureValue(value);
    }
  }
  SetCondensorRevolver("");
  SetCondensorFilter("");
  CKetraFilterSets& wheels = hardware.FilterSets();
  if (wheels.Exist("FW2")) {
    BSTR filter = nullptr;
    if (SUCCEEDED(settings->GetCondensorFilter(mode, &filter))) {
      // The text is taken before the slot is tested, so the BSTR is freed even when the slot is
      // not written.
      const CString text = TakeStandText(filter);
      if (GetCondensorRevolver().IsEmpty()) {
        SetCondensorRevolver("FW2");
        SetCondensorFilter(text);
      }
    }
  }
  SetTransmissionFilter1("");
  // 1.0 is the fraction for 100 percent transmission, so an unused filter slot dims nothing.
  SetTransmissionFilter1Attenuation(1.0);
  SetTransmissionFilter2("");
  SetTransmissionFilter2Attenuation(1.0);
  SetTubeLensRevolver("");
  SetTubeLensPosition("");
  if (wheels.Exist("Tubelens")) {
    BSTR lens = nullptr;
    if (SUCCEEDED(settings->GetTubeLens(mode, &lens))) {
      const CString text = TakeStandText(lens);
      if (GetTubeLensRevolver().IsEmpty()) {
        SetTubeLensRevolver("Tubelens");
        SetTubeLensPosition(text);
      }
    }
  }
  double transmission = 0.0;
  if (FAILED(settings->GetTransLightFilter(mode, &transmission))) return;
  // This wheel takes the whole transmission, and FW3 and FW4 are then not considered. The stand
  // gives percent, the track holds a fraction: 25 becomes 0.25.
  if (wheels.Exist("FWVirtual")) {
    if (GetTransmissionFilter1().IsEmpty()) {
      SetTransmissionFilter1("FWVirtual");
      SetTransmissionFilter1Attenuation(transmission * 0.01);
    }
    return;
  }
  if (wheels.Exist("FW3") && GetTransmissionFilter1().IsEmpty()) {
    SetTransmissionFilter1("FW3");
    SetTransmissionFilter1Attenuation(transmission * 0.01);
    // FW3 has taken the whole reduction, so FW4 must pass everything. At 25 percent with both
    // wheels, FW3 gets 0.25 and FW4 gets 1.0; with FW4 alone, FW4 gets 0.25.
    transmission = 100.0;
  }
  if (wheels.Exist("FW4") && GetTransmissionFilter2().IsEmpty()) {
    SetTransmissionFilter2("FW4");
    SetTransmissionFilter2Attenuation(transmission * 0.01);
  }
}

// A ratio track takes no detectors, light sources or stand settings, just the scan defaults and
// two data channels.
BOOL CDarvoTrack::InitializeRatioTrack(LONG order) {
  if (!m_bConnected) return FALSE;
  SetName("RatioTrack");
  SetRatioTrack(-1);
  track_.put_Acquire(SHORT(0));
  SetMultiplexOrder(order);
  SetMultiplexType(1);
  SetSamplingMode(1);
  SetSamplingMethod(1);
  SetSamplingNumber(1);
  SetTimeBetweenStacks(1.0);
  SetSampleObservationTime(4.48e-6);
  SetBleachTrack(0);
  SetBleachAfterScanNumber(0);
  SetBleachScanNumber(1);
  SetBleachRepeat(1);
  SetBleachCount(1);
  SetTriggerIn(kqv::NothingText());
  SetTriggerOut(kqv::NothingText());
  SetCollimator1("");
  SetCollimator2("");
  SetCollimator1Value(0);
  SetCollimator2Value(0);
  track_.put_Acquire(SHORT(-1));
  const BOOL first = AddDataChannel(kqv::MakeRatioChannelName(50));
  // Both channels are attempted before the results are combined, so a failure of the first does
  // not keep the second from being added.
  const BOOL second = AddDataChannel(kqv::MakeRatioChannelName(51));
  return first && second;
}

// Turns the zero-based index into a channel number from 1 to 26. Numbers 1 to 22 need the
// photomultiplier of that number, 23 to 26 need a camera: index 21 asks for number 22 among the
// detectors, index 22 is the first camera channel.
BOOL CDarvoTrack::AddHardwareDetectionChannel(LONG index) {
  const LONG number = index + 1;
  CDarvoSite* site = Site();
  if (!site || number < 1 || number > 26) return FALSE;
  if (number <= 22) {
    if (!site->GetHardware().Pmts().Exist(kqv::MakePmtName(number))) return FALSE;
  } else if (!HasCamera()) {
    return FALSE;
  }
  return AddDetectionAndDataChannel(kqv::MakeChannelName(number));
}

BOOL CDarvoTrack::AddDetectionAndDataChannel(LPCSTR name) {
  // The data channel is added only after the detection channel of the same name succeeded.
  return AddDetectionChannel(name) && AddDataChannel(name);
}

// Returns the new entry with a reference the caller must release, or null.
IDispatch* CDarvoTrack::AddLambdaDataChannel(LONG number) {
  const CString name = kqv::MakeRatioChannelName(number);
  if (!AddDataChannel(name)) return nullptr;
  IDispatch* entry = GetDataChannelByName(name);
  if (!entry) return nullptr;
  // The looked-up pointer is treated as borrowed, so this reference is the one handed to the
  // caller; the failed attach below has to give it back.
  entry->AddRef();
  CDarvoDataChannel channel;
  if (!channel.Attach(owner_, entry)) {
    entry->Release();
    return nullptr;
  }
  // Both ratio sources point at this very track through its multiplex order, so that order must be
  // set before this call.
  const LONG order = GetMultiplexOrder();
  channel.SetRatioTrack1(order);
  channel.SetRatioTrack2(order);
  channel.SetRatioChannel1(kqv::MakeChannelName(9));
  channel.SetRatioChannel2("");
  channel.SetRatioType(6);
  return entry;
}

BOOL CDarvoTrack::AddLaserLineIlluminationChannel(LONG index, SHORT) {
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CKetraLaserLines& lines = site->GetHardware().LaserLines();
  LONG wavelength = 0;
  if (!lines.GetLineInfo(index, &wavelength, nullptr, nullptr, nullptr)) return FALSE;
  const CString name = kqv::MakeIlluminationChannelName(lines, index + 1);
  if (name.IsEmpty() || !AddIlluminationChannel(name)) return FALSE;
  CDarvoIlluminationChannel channel;
  if (!channel.Attach(owner_, GetIlluminationChannelByName(name))) return FALSE;
  channel.SetWavelength(wavelength);
  channel.SetPower(0.1);
  channel.SetPowerABC1(0.1);
  channel.SetPowerABC2(0.1);
  // A laser line starts switched off, with the same low power in its three power fields.
  channel.SetAcquire(0);
  return TRUE;
}

BOOL CDarvoTrack::AddLampIlluminationChannel(LONG index, SHORT) {
  CDarvoSite* site = Site();
  if (!site) return FALSE;
  CKetraLamps& lamps = site->GetHardware().Lamps();
  if (!lamps.SelectByIndex(index)) return FALSE;
  const CString name = lamps.GetName();
  if (name.IsEmpty() || !AddIlluminationChannel(name)) return FALSE;
  CDarvoIlluminationChannel channel;
  if (!channel.Attach(owner_, GetIlluminationChannelByName(name))) return FALSE;
  channel.SetWavelength(0);
  // These values hold for other lamps, and for any value the stand does not deliver.
  double intensity = 10.0;
  VARIANT_BOOL on = VARIANT_FALSE;
  if (CComPtr<IMicroscopeSettings> settings = StandSettings(site)) {
    double percent = 0.0;
    if (name == "HAL" || name == "HAL Refl") {
      VARIANT_BOOL lampOn = VARIANT_FALSE;
      // Switch state and intensity are asked separately, so one may fail and the other still
      // count. A HAL lamp that is on at 35 percent gets power 35 and acquire -1. For HBO only the
      // intensity is asked, so it stays off.
      if (SUCCEEDED(settings->GetHALLightLampOn(eModeKQV, &lampOn))) on = lampOn;
      if (SUCCEEDED(settings->GetHALLightLampIntensityPercent(eModeKQV, &percent))) intensity = percent;
    } else if (name == "HBO") {
      if (SUCCEEDED(settings->GetHBOLightLampIntensityPercent(eModeKQV, &percent))) intensity = percent;
    }
  }
  channel.SetPower(intensity);
  channel.SetPowerABC1(intensity);
  channel.SetPowerABC2(intensity);
  channel.SetAcquire(on ? SHORT(-1) : SHORT(0));
  return TRUE;
}

BOOL CDarvoTrack::AddHardwareBeamSplitter(LONG index) {
  const CString name = kqv::MakeBeamSplitterName(index + 1);
  if (name.IsEmpty()) return FALSE;
  // Indexes 0 to 12, numbers 1 to 13, are added without a hardware check; from index 13 on, a
  // filter set with the generated name must exist.
  if (index >= 13) {
    CDarvoSite* site = Site();
    if (!site || !site->GetHardware().FilterSets().Exist(name)) return FALSE;
  }
  return AddBeamSplitterByName(name);
}

BOOL CDarvoTrack::AddBeamSplitterByName(LPCSTR name) { return AddBeamSplitter(name); }
