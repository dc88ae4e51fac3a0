// The measure parameters and the FCS controller: attaching to the
// controller session (which seeds the instrument's attenuators and
// pinholes), downloading a whole parameter set, and copying one set into
// another with the pinholes and attenuators matched to the instrument.
#include <cmath>
#include <cstring>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "fcs/display/objects/FcsDevice.h"
#include "fcs/display/objects/FcsMeasureParameters.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

// Category and resource number are joined into one message id, the form in which ReportMessage
// takes it.
constexpr DWORD kMsgNoPinholeInDevice = kCategorySystemResources | IDS_FCS_NO_PINHOLE_IN_DEVICE;
constexpr DWORD kMsgNoAttenuatorInDevice = kCategorySystemResources | IDS_FCS_NO_ATTENUATOR_IN_DEVICE;
constexpr double kDefaultPinholeDiameter = 4e-05;  // metres
// A fraction, so 0.01 stands for 1 %. It serves as both the relative and the high-bleach power of
// a newly seeded attenuator.
constexpr double kDefaultAttenuatorPower = 0.01;

// Lifts the lighting block a copy set, on every way out.
class CLightingBlock {
 public:
  // Accepts null, in which case both ends do nothing. It borrows the driver, so it must be
  // declared after the owner of the driver in order to be destroyed before it.
  explicit CLightingBlock(CFcsControllerDriver* controller) : m_controller(controller) {
    if (m_controller) m_controller->Call(dispid::kDispDisableLighting, {CComVariant(true)});
  }
  ~CLightingBlock() {
    // The result is ignored, as in the constructor. Going through Check could throw out of a
    // destructor, and during another error that would end the program.
    if (m_controller) m_controller->Call(dispid::kDispDisableLighting, {CComVariant(false)});
  }

 private:
  CFcsControllerDriver* m_controller;
};

}  // namespace

// Null detaches and succeeds. A session without a controller succeeds too, but then nothing is
// seeded and the lists stay as they are. Only a missing device or beam path gives FALSE, and even
// then the session stays set.
BOOL CFcsMeasureParameters::AttachToMeasureControl(IFcsControllerLink* session) {
  // Has to come first, because Controller() looks for the controller in this member.
  m_session = session;
  if (!session) return TRUE;
  if (!m_device) return FALSE;
  auto controller = Controller(false);
  if (!controller) return TRUE;
  if (!EnsureBeamPath()) return FALSE;
  // The attenuators of the instrument, each at 1 % and acquired.
  const LONG attenuators = m_device->GetNumberAttenuators();
  // The list is sized before the rows are filled, since the values below are set by row index.
  SetListCount(kFcsAttenuatorPowers, attenuators);
  for (LONG i = 0; i < attenuators; ++i) {
    SetListValue(kFcsAttenuatorPowers, i, "AttenuatorWavelength", COleVariant(m_device->GetAttenuatorWavelength(i)));
    SetListValue(kFcsAttenuatorPowers, i, "AttenuatorRelativePower", COleVariant(kDefaultAttenuatorPower));
    SetAttenuatorHighBleachPower(i, i, kDefaultAttenuatorPower);
    // The short -1 with VT_BOOL is the automation form of true.
    SetListValue(kFcsAttenuatorPowers, i, "AttenuatorAcquire", COleVariant(static_cast<short>(-1), VT_BOOL));
  }
  // One pinhole per channel at 40 um, and the channels' filter sets.
  const LONG channels = m_device->GetNumberChannels();
  SetListCount(kFcsPinholeDiameters, channels);
  for (LONG i = 0; i < channels; ++i) {
    CSafeString pinhole;
    if (m_device->GetPinholeNameOf(i, pinhole))
      SetListValue(kFcsPinholeDiameters, i, "PinholeName", COleVariant(static_cast<const char*>(pinhole)));
    // Set even when the device has no name for the channel's pinhole, so every row ends up with a
    // diameter.
    SetListValue(kFcsPinholeDiameters, i, "PinholeDiameter", COleVariant(kDefaultPinholeDiameter));
  }
  // The number of filter sets goes to the controller before the sets themselves, which are then
  // written by index.
  controller->PutLong(dispid::kDispChannelFilterSetCount, channels);
  for (LONG i = 0; i < channels; ++i) {
    CSafeString filterSet;
    if (m_device->GetEmissionFilterSetName(i, filterSet))
      controller->PutAt(dispid::kDispChannelFilterSet, i, CComVariant(static_cast<const char*>(filterSet)));
  }
  return TRUE;
}

// Stops at the first value the controller refuses and returns FALSE; what was sent until then
// stays in the controller. Failures come back as FALSE and not as a thrown error, because the
// results are tested here and not passed to Check.
BOOL CFcsMeasureParameters::DownloadToController() {
  auto controller = Controller(false);
  if (!controller) return FALSE;
  // Must run before the lists are used: the number of correlations sent below and the loops over
  // the rows depend on their content.
  LoadSubTables();
  const CFcsControllerDriver& c = *controller;
  // The auto cut goes over as its factor pairs; the two thresholds themselves are not sent. The
  // number of correlations closes the chain, so the controller has it before the rows are written
  // by index.
  const bool general =
      SUCCEEDED(c.PutLong(dispid::kDispWorkingDirection, WorkingDirection)) &&
      SUCCEEDED(c.PutBool(dispid::kDispKinetics, Kinetics)) &&
      SUCCEEDED(c.PutDouble(dispid::kDispKineticsMeasureDuration, KineticsMeasureDuration)) &&
      SUCCEEDED(c.PutLong(dispid::kDispKineticsCount, KineticsCount)) &&
      SUCCEEDED(c.PutLong(dispid::kDispKineticsType, KineticsType)) &&
      SUCCEEDED(c.PutDouble(dispid::kDispMeasureTime, MeasureTime)) &&
      SUCCEEDED(c.PutDouble(dispid::kDispBleachTime, BleachTime)) &&
      SUCCEEDED(c.PutLong(dispid::kDispMeasureRepeatCount, MeasureRepeatCount)) &&
      SUCCEEDED(c.PutBool(dispid::kDispBaseLineCorrection, BaseLineCorrection)) &&
      SUCCEEDED(c.PutLong(dispid::kDispAutoCutThresholdFactorRightHighIntensity,
                          AutoCutThresholdFactorRightHighIntensity)) &&
      SUCCEEDED(c.PutLong(dispid::kDispAutoCutThresholdFactorLeftHighIntensity,
                          AutoCutThresholdFactorLeftHighIntensity)) &&
      SUCCEEDED(c.PutLong(dispid::kDispAutoCutThresholdFactorRightLowIntensity,
                          AutoCutThresholdFactorRightLowIntensity)) &&
      SUCCEEDED(c.PutLong(dispid::kDispAutoCutThresholdFactorLeftLowIntensity,
                          AutoCutThresholdFactorLeftLowIntensity)) &&
      SUCCEEDED(c.PutBool(dispid::kDispAutoCut, AutoCut)) &&
      SUCCEEDED(c.PutBool(dispid::kDispEnableAdditionalLaserShutter, EnableAdditionalLaserShutter)) &&
      SUCCEEDED(c.PutLong(dispid::kDispAOTFFactor, AOTFFactor)) &&
      SUCCEEDED(c.PutBool(dispid::kDispHigherLaserPowerBleachMode, HigherLaserPowerBleachMode)) &&
      SUCCEEDED(c.PutLong(dispid::kDispCorrelationCount, m_correlations.GetSize()));
  if (!general) return FALSE;
  for (int i = 0; i < m_correlations.GetSize(); ++i) {
    // Of a correlation only its two channels are sent. The start values for the fit stay on this
    // side.
    const FcsCorrelationRecord* entry = m_correlations.GetRecord(i);
    if (FAILED(c.PutAt(dispid::kDispCorrelationChannelA, i, CComVariant(entry->CorrelationChannelA))) ||
        FAILED(c.PutAt(dispid::kDispCorrelationChannelB, i, CComVariant(entry->CorrelationChannelB))))
      return FALSE;
  }
  if (!WriteBeamPath(c) || !WriteSampleCarrier(c)) return FALSE;
  // The high-bleach powers of the attenuators the controller knows.
  LONG attenuators = 0;
  if (FAILED(c.GetLong(dispid::kDispAttenuatorCount, attenuators))) return FALSE;
  // The controller's rows may be ordered differently from this object's, so they are paired by
  // wavelength and written under the controller's index. If its row 0 matches row 2 here, the
  // power of row 2 goes to index 0. A row without a partner is left alone and not reported, and of
  // several partners the first is taken.
  for (LONG j = 0; j < attenuators; ++j) {
    double wavelength = 0;
    if (FAILED(c.GetDoubleAt(dispid::kDispAttenuatorWavelength, j, wavelength))) return FALSE;
    for (int k = 0; k < m_attenuatorPowers.GetSize(); ++k) {
      const FcsAttenuatorPowerRecord* power = m_attenuatorPowers.GetRecord(k);
      if (std::fabs(power->AttenuatorWavelength - wavelength) > 1e-50) continue;
      if (FAILED(c.PutAt(dispid::kDispAttenuatorRelativeHighBleachPower, j,
                         CComVariant(power->AttenuatorRelativeHighBleachPower))))
        return FALSE;
      break;
    }
  }
  return TRUE;
}

// Sends an empty or default path too, since EnsureBeamPath creates one when none exists. FALSE
// means that it could not be created or that the transfer failed.
BOOL CFcsMeasureParameters::WriteBeamPath(const CFcsControllerDriver& c) {
  CFcsBeamPath* path = EnsureBeamPath();
  return path && path->TransferTo(c);
}

BOOL CFcsMeasureParameters::WriteSampleCarrier(const CFcsControllerDriver& c) {
  CFcsSampleCarrier* carrier = EnsureSampleCarrier();
  return carrier && carrier->TransferTo(c);
}


// Another implementation of the interface fails the cast and gives FALSE, with nothing changed.
BOOL CFcsMeasureParameters::CopyFrom(const IFcsRunParameters& other) {
  auto* source = dynamic_cast<const CFcsMeasureParameters*>(&other);
  // A bound source reads its row first, which changes what it holds.
  return source && CopyParameters(const_cast<CFcsMeasureParameters&>(*source));
}

// Copying onto itself succeeds at once. Otherwise the copy goes part by part with no way back, so
// after FALSE this object may hold a mix of both sets. This object's rows are not sent here as a
// whole; that is the job of DownloadToController.
BOOL CFcsMeasureParameters::CopyParameters(CFcsMeasureParameters& source) {
  if (&source == this) return TRUE;
  auto controller = Controller(false);
  // Loading comes before the first member is copied, so a row that cannot be read leaves this
  // object untouched.
  if (source.IsBound() && !source.LoadFromRow()) return FALSE;
  if (!m_methodName.Assign(source.m_methodName) || !MethodComment.Assign(source.MethodComment) ||
      !MethodCategory.Assign(source.MethodCategory) || !MethodStatus.Assign(source.MethodStatus) ||
      !MethodUser.Assign(source.MethodUser) || !MeasureTask.Assign(source.MeasureTask) ||
      !MeasureSampleComment.Assign(source.MeasureSampleComment) || !MeasureUser.Assign(source.MeasureUser) ||
      !AutoSaveDirectory.Assign(source.AutoSaveDirectory))
    return FALSE;
  // Every scalar but the buffer sizes, which stay this object's own.
  const LONG sizes[3] = {SizeCountRate, SizeCrHistogram, SizePdHistogram};
#define FCS_MEASURE_COPY(type, name, initial) name = source.name;
  // The macro runs over the shared list of scalars, so a scalar added there is copied here without
  // further work. It also overwrites the three sizes, which is why they are saved before and put
  // back after.
  FCS_MEASURE_SCALARS(FCS_MEASURE_COPY)
#undef FCS_MEASURE_COPY
  SizeCountRate = sizes[0], SizeCrHistogram = sizes[1], SizePdHistogram = sizes[2];
  MethodDateTime = source.MethodDateTime;
  MeasureDateTime = source.MeasureDateTime;
  // Declared after controller, so it is destroyed first and the driver still exists when the
  // lighting is released.
  CLightingBlock lighting(controller.get());
  if (!m_correlations.CopyFrom(source.m_correlations) || !m_lasers.CopyFrom(source.m_lasers)) return FALSE;
  // With a controller, the pinhole and attenuator rows describe the instrument: the rows stay, and
  // only their settings are taken over. Without one there is nothing to match, so the lists are
  // replaced as a whole. The sample carrier is copied in that case only.
  if (controller) {
    if (!MatchPinholeDiameters(source) || !MatchAttenuatorPowers(source)) return FALSE;
  } else {
    if (!m_pinholeDiameters.CopyFrom(source.m_pinholeDiameters) ||
        !m_attenuatorPowers.CopyFrom(source.m_attenuatorPowers))
      return FALSE;
    CFcsSampleCarrier* carrier = EnsureSampleCarrier();
    CFcsSampleCarrier* sourceCarrier = source.EnsureSampleCarrier();
    if (!carrier || !sourceCarrier || !carrier->CopyFrom(*sourceCarrier)) return FALSE;
  }
  CFcsBeamPath* beamPath = EnsureBeamPath();
  CFcsBeamPath* sourceBeamPath = source.EnsureBeamPath();
  return beamPath && sourceBeamPath && beamPath->CopyFrom(*sourceBeamPath);
}

// Takes over the diameters by pinhole name, compared with case. A name unknown here is reported
// and skipped, and the result is still TRUE; FALSE means only that memory ran out. Own pinholes
// that the source does not name keep their diameter.
BOOL CFcsMeasureParameters::MatchPinholeDiameters(CFcsMeasureParameters& source) {
  for (int i = 0; i < source.m_pinholeDiameters.GetSize(); ++i) {
    const FcsPinholeDiameterRecord& wanted = *source.m_pinholeDiameters.GetRecord(i);
    CSafeString name;
    if (!name.Assign(wanted.PinholeName)) return ReportOutOfMemory(), FALSE;
    int found = -1;
    for (int k = 0; k < m_pinholeDiameters.GetSize() && found < 0; ++k)
      if (std::strcmp(m_pinholeDiameters.GetRecord(k)->PinholeName, name) == 0) found = k;
    if (found < 0) {
      ReportMessage(kMsgNoPinholeInDevice, static_cast<const char*>(name));
      continue;
    }
    SetListValue(kFcsPinholeDiameters, found, "PinholeDiameter", COleVariant(wanted.PinholeDiameter));
  }
  return TRUE;
}

// Works like the pinhole match, but by wavelength. Unknown wavelengths are reported and skipped,
// and the result is TRUE in any case.
BOOL CFcsMeasureParameters::MatchAttenuatorPowers(CFcsMeasureParameters& source) {
  for (int i = 0; i < source.m_attenuatorPowers.GetSize(); ++i) {
    const FcsAttenuatorPowerRecord wanted = *source.m_attenuatorPowers.GetRecord(i);
    int found = -1;
    // Wavelengths match when they are less than half a nanometre apart: 488.0 and 488.3 nm do, 488
    // and 489 nm do not. The first row within that range wins, even if a later one is nearer.
    for (int k = 0; k < m_attenuatorPowers.GetSize() && found < 0; ++k)
      if (std::fabs(m_attenuatorPowers.GetRecord(k)->AttenuatorWavelength - wanted.AttenuatorWavelength) < 5e-10)
        found = k;
    if (found < 0) {
      ReportMessage(kMsgNoAttenuatorInDevice, static_cast<long>(wanted.AttenuatorWavelength * 1e9));
      continue;
    }
    SetListValue(kFcsAttenuatorPowers, found, "AttenuatorRelativePower", COleVariant(wanted.AttenuatorRelativePower));
    SetAttenuatorHighBleachPower(found, -1, wanted.AttenuatorRelativeHighBleachPower);
    // Any nonzero flag is turned into -1, the automation form of true.
    SetListValue(kFcsAttenuatorPowers, found, "AttenuatorAcquire",
                 COleVariant(static_cast<short>(wanted.AttenuatorAcquire ? -1 : 0), VT_BOOL));
  }
  return TRUE;
}

// Null puts a newly created path in place of the present one and returns before anything is sent
// to the controller. A pointer taken earlier from EnsureBeamPath must not be used after that.
BOOL CFcsMeasureParameters::ReplaceBeamPath(const CFcsBeamPath* source) {
  auto controller = Controller(false);
  if (!source) {
    m_beamPath.reset();
    return EnsureBeamPath() != nullptr;
  }
  // Keeps the lighting disabled during both the copy and the transfer, and releases it on the
  // failure return as well.
  CLightingBlock lighting(controller.get());
  CFcsBeamPath* own = EnsureBeamPath();
  if (!own || !own->CopyFrom(*source)) return FALSE;
  // Without a controller the copy alone counts as success; with one, its refusal gives FALSE
  // although this object already holds the new path.
  return !controller || WriteBeamPath(*controller);
}

// Follows the same course as ReplaceBeamPath, but leaves the lighting alone.
BOOL CFcsMeasureParameters::ReplaceSampleCarrier(const CFcsSampleCarrier* source) {
  auto controller = Controller(false);
  if (!source) {
    m_sampleCarrier.reset();
    return EnsureSampleCarrier() != nullptr;
  }
  CFcsSampleCarrier* own = EnsureSampleCarrier();
  if (!own || !own->CopyFrom(*source)) return FALSE;
  return !controller || WriteSampleCarrier(*controller);
}
