#include "fcs/display/objects/FcsMeasureParameters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "fcs/display/objects/OleFcsMeasureParameters.h"
#include "platform/base/Clock.h"
#include "platform/base/SystemTime.h"
#include "platform/com/OleDate.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

double Now() {
  SYSTEMTIME time{};
  GetLocalTime(&time);
  double date = 0;
  SystemTimeToVariantTime(&time, &date);
  return date;
}

// A controller call's HRESULT: a failure leaves the operation.
void Check(HRESULT result) {
  if (FAILED(result)) throw new CFcsControllerError(result);
}

}  // namespace

CFcsMeasureParameters::CFcsMeasureParameters() : MethodDateTime(Now()) {}

CFcsMeasureParameters::~CFcsMeasureParameters() {
  if (m_automation) {
    // Clients that still hold the automation object find it detached.
    m_automation->Detach();
    m_automation->ExternalRelease();
  }
}

IDispatch* CFcsMeasureParameters::GetAutomationObject() {
  if (!m_automation) m_automation = new (std::nothrow) COleFcsMeasureParameters(this);
  return m_automation ? m_automation->GetIDispatch(TRUE) : nullptr;
}

IFcsRunParameters* CFcsMeasureParameters::CreateForRun() { return new (std::nothrow) CFcsMeasureParameters; }

double CFcsMeasureParameters::EncodeThreshold(LONG right, LONG left) {
  if (right <= 0 || left == 0) return 100.0;
  return static_cast<double>(right) / left * 100.0;
}

void CFcsMeasureParameters::SetAutoCutThreshold(BOOL high, double threshold) {
  if (std::fabs(threshold) < 1e-50) threshold = 0.01;
  SetAutoCutThresholdFactor(high, TRUE, static_cast<LONG>(threshold * 100));
  SetAutoCutThresholdFactor(high, FALSE, 10000);
}

void CFcsMeasureParameters::SetAutoCutThresholdFactor(BOOL high, BOOL right, LONG factor) {
  LONG& r = high ? AutoCutThresholdFactorRightHighIntensity : AutoCutThresholdFactorRightLowIntensity;
  LONG& l = high ? AutoCutThresholdFactorLeftHighIntensity : AutoCutThresholdFactorLeftLowIntensity;
  (right ? r : l) = factor;
  (high ? AutoCutThresholdHighIntensity : AutoCutThresholdLowIntensity) = EncodeThreshold(r, l);
}

BOOL CFcsMeasureParameters::SetMethodName(const char* text) {
  CSafeString name;
  if (!name.Assign(text) || !name.ReplaceChar('|', 'I') || !name.Replace("\xC2\xB2", "2") ||
      !name.Replace("\xC2\xB3", "3"))
    return FALSE;
  m_methodName = name;
  return TRUE;
}

CFcsBeamPath* CFcsMeasureParameters::EnsureBeamPath() {
  if (!m_beamPath) {
    m_beamPath.reset(new (std::nothrow) CFcsBeamPath);
    if (m_beamPath) m_beamPath->SetOwner(this);
  }
  return m_beamPath.get();
}

CFcsSampleCarrier* CFcsMeasureParameters::EnsureSampleCarrier() {
  if (!m_sampleCarrier) {
    m_sampleCarrier.reset(new (std::nothrow) CFcsSampleCarrier);
    if (m_sampleCarrier) m_sampleCarrier->SetOwner(this);
  }
  return m_sampleCarrier.get();
}

BOOL CFcsMeasureParameters::HasController() {
  // A question, not a use: nothing is reported without a controller.
  IDispatch* controller = nullptr;
  if (!m_session || !m_session->GetController(&controller) || !controller) return FALSE;
  controller->Release();
  return TRUE;
}

void CFcsMeasureParameters::UpdateMethodDateTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  DATE date = 0;
  if (SystemTimeToVariantTime(&now, &date)) MethodDateTime = date;
}

BOOL CFcsMeasureParameters::SetCorrelationEntry(LONG index, const FcsCorrelationRecord& entry) {
  FcsCorrelationRecord* record = m_correlations.GetRecord(index);
  if (!record) return FALSE;
  *record = entry;
  if (entry.FitSkipEndChannels == 0 || entry.FitSkipEndChannels <= entry.FitSkipStartChannels)
    record->FitSkipEndChannels = 2147483647;
  return TRUE;
}

LONG CFcsMeasureParameters::CountActiveCorrelations() const {
  LONG active = 0;
  for (int i = 0; i < m_correlations.GetSize(); ++i) active += m_correlations.GetRecord(i)->CorrelationChannelA > 0;
  return active;
}

LONG CFcsMeasureParameters::CountChannels() const {
  LONG highest = 0;
  for (int i = 0; i < m_correlations.GetSize(); ++i) {
    const FcsCorrelationRecord* entry = m_correlations.GetRecord(i);
    highest = std::max({highest, entry->CorrelationChannelA, entry->CorrelationChannelB});
  }
  LONG used = 0;
  for (LONG channel = 1; channel <= highest; ++channel) {
    for (int i = 0; i < m_correlations.GetSize(); ++i) {
      const FcsCorrelationRecord* entry = m_correlations.GetRecord(i);
      if (entry->CorrelationChannelA == channel || entry->CorrelationChannelB == channel) {
        ++used;
        break;
      }
    }
  }
  return used;
}

void CFcsMeasureParameters::StampMeasureDateTime() { MeasureDateTime = Now(); }

BOOL CFcsMeasureParameters::StampMeasureUser() {
  CSafeString user;
  return GetUserName(user) && MeasureUser.Assign(user);
}

BOOL CFcsMeasureParameters::GetDetectionChannelName(LONG channel, CSafeString& name) const {
  name.Empty();
  return m_beamPath && m_beamPath->GetEntryName(channel, name);
}

BOOL CFcsMeasureParameters::CopyFrom(const IFcsRunParameters& other) {
  const auto* source = dynamic_cast<const CFcsMeasureParameters*>(&other);
  if (!source) return FALSE;
  if (source == this) return TRUE;
#define FCS_MEASURE_COPY(type, name, initial) name = source->name;
  FCS_MEASURE_SCALARS(FCS_MEASURE_COPY)
#undef FCS_MEASURE_COPY
  MethodDateTime = source->MethodDateTime;
  MeasureDateTime = source->MeasureDateTime;
  if (!m_methodName.Assign(source->m_methodName) || !MethodComment.Assign(source->MethodComment) ||
      !MethodCategory.Assign(source->MethodCategory) || !MethodStatus.Assign(source->MethodStatus) ||
      !MethodUser.Assign(source->MethodUser) || !MeasureTask.Assign(source->MeasureTask) ||
      !MeasureSampleComment.Assign(source->MeasureSampleComment) || !MeasureUser.Assign(source->MeasureUser) ||
      !AutoSaveDirectory.Assign(source->AutoSaveDirectory))
    return FALSE;
  if (!m_lasers.CopyFrom(source->m_lasers) || !m_correlations.CopyFrom(source->m_correlations) ||
      !m_pinholeDiameters.CopyFrom(source->m_pinholeDiameters) ||
      !m_attenuatorPowers.CopyFrom(source->m_attenuatorPowers))
    return FALSE;
  if (source->m_beamPath) {
    CFcsBeamPath* beamPath = EnsureBeamPath();
    if (!beamPath || !beamPath->CopyFrom(*source->m_beamPath)) return FALSE;
  } else {
    m_beamPath.reset();
  }
  if (source->m_sampleCarrier) {
    CFcsSampleCarrier* carrier = EnsureSampleCarrier();
    if (!carrier || !carrier->CopyFrom(*source->m_sampleCarrier)) return FALSE;
  } else {
    m_sampleCarrier.reset();
  }
  return TRUE;
}

// ---- the archive block ----

namespace {

BOOL Flag(CParameterArchive& archive, const char* name, BOOL& value) {
  ULONG flag = value ? 1 : 0;
  if (!archive.ExchangeULong(name, flag)) return FALSE;
  value = flag ? TRUE : FALSE;
  return TRUE;
}

// A start value and its parameter type.
BOOL StartValue(CParameterArchive& archive, const char* name, const char* typeName, double& value, LONG& type,
                double factor, const char* unit) {
  return archive.ExchangeDouble(name, value, 3, factor, unit) && archive.ExchangeLong(typeName, type);
}

constexpr const char* kMicroseconds = "\xC2\xB5s";
constexpr const char* kMicrometres = "\xC2\xB5m";

}  // namespace

BOOL CFcsMeasureParameters::Exchange(CParameterArchive& archive) {
  const bool writing = archive.IsWriting();
  LONG version = 0x10001;
  if (!archive.BeginBlock("MeasureParameters", version) || !EnsureBeamPath() || !EnsureSampleCarrier()) return FALSE;
  CSafeString methodName = m_methodName;
  double notKept = 0;
  const bool entries =
      archive.ExchangeString("MethodName", methodName) && archive.ExchangeString("MethodComment", MethodComment) &&
      archive.ExchangeString("MethodCategory", MethodCategory) && archive.ExchangeString("MethodStatus", MethodStatus) &&
      archive.ExchangeString("MethodUser", MethodUser) && archive.ExchangeString("MeasureTask", MeasureTask) &&
      archive.ExchangeString("MeasureSampleComment", MeasureSampleComment) &&
      archive.ExchangeString("MeasureUser", MeasureUser) && ExchangeArchiveDate(archive, "MethodDate", MethodDateTime) &&
      ExchangeArchiveDate(archive, "MeasureDate", MeasureDateTime) &&
      archive.ExchangeLong("WorkingDirection", WorkingDirection) && Flag(archive, "Kinetics", Kinetics) &&
      archive.ExchangeDouble("KineticsMeasureDuration", KineticsMeasureDuration, 2, 1.0, "s") &&
      archive.ExchangeLong("KineticsCount", KineticsCount) && archive.ExchangeLong("KineticsType", KineticsType) &&
      Flag(archive, "DisplayCountRate", DisplayCountRate) &&
      Flag(archive, "DisplayCorrelationCurve", DisplayCorrelationCurve) &&
      Flag(archive, "DisplayCountRateHistogram", DisplayCountRateHistogram) &&
      Flag(archive, "DisplayPulseDensityHistogram", DisplayPulseDensityHistogram) &&
      Flag(archive, "AutoSave", AutoSave) && archive.ExchangeString("AutoSaveDirectory", AutoSaveDirectory) &&
      Flag(archive, "AutoSaveCountRate", AutoSaveCountRate) &&
      Flag(archive, "AutoSaveCorrelationCurve", AutoSaveCorrelationCurve) &&
      Flag(archive, "AutoSaveCountRateHistogram", AutoSaveCountRateHistogram) &&
      Flag(archive, "AutoSavePulseDensityHistogram", AutoSavePulseDensityHistogram) &&
      Flag(archive, "AutoSaveAutoSaveFitResults", AutoSaveFitResults) &&
      archive.ExchangeLong("AutoPrintMode", AutoPrintMode) && archive.ExchangeLong("FitAverageType", FitAverageType) &&
      archive.ExchangeLong("FitOutlierTest", FitOutlierTest) &&
      archive.ExchangeDouble("MeasureTime", MeasureTime, 2, 1.0, "s") &&
      archive.ExchangeDouble("BleachTime", BleachTime, 2, 1.0, "s") &&
      archive.ExchangeLong("MeasureRepeatCount", MeasureRepeatCount) &&
      Flag(archive, "BaseLineCorrection", BaseLineCorrection) &&
      archive.ExchangeDouble("AutoCutPulseDensityDevLevel", notKept, 3, 1.0, nullptr) &&
      archive.ExchangeDouble("AutoCutIntegrationTime", notKept, 3, 1.0, "s") &&
      archive.ExchangeLong("SizeCountRate", SizeCountRate) && archive.ExchangeLong("SizeCrHistogram", SizeCrHistogram) &&
      archive.ExchangeLong("SizePdHistogram", SizePdHistogram) && ExchangeReserved(archive, 4);
  if (!entries || (!writing && !SetMethodName(methodName))) return FALSE;
  const bool lists =
      ExchangeRecordList(archive, "Lasers", "Laser", 0x10000, m_lasers,
                   [&](FcsLaserRecord& laser, LONG) {
                     BOOL inUse = laser.LaserAcquire;
                     const bool ok = archive.ExchangeString("LaserName", laser.LaserName) &&
                                     archive.ExchangeDouble("LaserPower", laser.LaserPower, 3, 1000.0, "mW") &&
                                     archive.ExchangeDouble("LaserRelativePower", laser.LaserRelativePower, 2, 1.0,
                                                            nullptr) &&
                                     Flag(archive, "LaserInUse", inUse) && ExchangeReserved(archive, 2);
                     laser.LaserAcquire = inUse;
                     return ok;
                   }) &&
      ExchangeRecordList(archive, "Correlations", "Correlation", 0x10000, m_correlations,
                   [&](FcsCorrelationRecord& c, LONG) {
                     return archive.ExchangeLong("CorrelationChannelA", c.CorrelationChannelA) &&
                            archive.ExchangeLong("CorrelationChannelB", c.CorrelationChannelB) &&
                            archive.ExchangeLong("FitNumberComponents", c.FitNumberComponents) &&
                            StartValue(archive, "FitDiffusionTime1", "FitDiffusionTime1Type", c.FitDiffusionTime1,
                                       c.FitDiffusionTime1Type, 1e6, kMicroseconds) &&
                            StartValue(archive, "FitDiffusionTime2", "FitDiffusionTime2Type", c.FitDiffusionTime2,
                                       c.FitDiffusionTime2Type, 1e6, kMicroseconds) &&
                            StartValue(archive, "FitDiffusionTime3", "FitDiffusionTime3Type", c.FitDiffusionTime3,
                                       c.FitDiffusionTime3Type, 1e6, kMicroseconds) &&
                            StartValue(archive, "FitFraction1", "FitFraction1Type", c.FitFraction1, c.FitFraction1Type,
                                       1e6, kMicroseconds) &&
                            StartValue(archive, "FitFraction2", "FitFraction2Type", c.FitFraction2, c.FitFraction2Type,
                                       1e6, kMicroseconds) &&
                            StartValue(archive, "FitFraction3", "FitFraction3Type", c.FitFraction3, c.FitFraction3Type,
                                       1e6, kMicroseconds) &&
                            StartValue(archive, "FitNumberParticles", "FitNumberParticlesType", c.FitNumberParticles,
                                       c.FitNumberParticlesType, 1.0, nullptr) &&
                            StartValue(archive, "FitStructureParam", "FitStructureParamType", c.FitStructureParam,
                                       c.FitStructureParamType, 1.0, nullptr) &&
                            StartValue(archive, "FitTripletFraction", "FitTripletFractionType", c.FitTripletFraction,
                                       c.FitTripletFractionType, 1e6, kMicroseconds) &&
                            StartValue(archive, "FitTripletLifetime", "FitTripletLifetimeType", c.FitTripletLifetime,
                                       c.FitTripletLifetimeType, 1e6, kMicroseconds) &&
                            archive.ExchangeLong("FitSkipStartChannels", c.FitSkipStartChannels) &&
                            archive.ExchangeLong("FitSkipEndChannels", c.FitSkipEndChannels) &&
                            ExchangeReserved(archive, 4);
                   }) &&
      ExchangeRecordList(archive, "PinholeDiameters", "PinholeDiameter", 0x10000, m_pinholeDiameters,
                   [&](FcsPinholeDiameterRecord& p, LONG) {
                     return archive.ExchangeString("DetectorPinholeName", p.PinholeName) &&
                            archive.ExchangeDouble("DetectorPinholeDiameter", p.PinholeDiameter, 3, 1e6, kMicrometres) &&
                            ExchangeReserved(archive, 2);
                   }) &&
      ExchangeRecordList(archive, "AttenuatorPowers", "AttenuatorPower", 0x10001, m_attenuatorPowers,
                   [&](FcsAttenuatorPowerRecord& a, LONG entryVersion) {
                     BOOL inUse = a.AttenuatorAcquire;
                     bool ok = archive.ExchangeDouble("AttenuatorWavelength", a.AttenuatorWavelength, 0, 1e9, "nm") &&
                               archive.ExchangeDouble("AttenuatorRelativePower", a.AttenuatorRelativePower, 3, 1.0,
                                                      nullptr) &&
                               Flag(archive, "AttenuatorInUse", inUse) && ExchangeReserved(archive, 2);
                     a.AttenuatorAcquire = inUse;
                     if (ok && (archive.IsWriting() || entryVersion >= 0x10001))
                       ok = archive.ExchangeDouble("AttenuatorRelativeHighBleachPower",
                                                   a.AttenuatorRelativeHighBleachPower, 3, 1.0, nullptr);
                     return ok;
                   }) &&
      m_beamPath->Serialize(archive) && m_sampleCarrier->Serialize(archive);
  if (!lists) return FALSE;
  if (!writing && version < 0x10001) {
    AutoCut = FALSE;
    EnableAdditionalLaserShutter = FALSE;
    AOTFFactor = 1;
    HigherLaserPowerBleachMode = FALSE;
    return archive.EndBlock();
  }
  const bool last = Flag(archive, "AutoCut", AutoCut) &&
                    archive.ExchangeDouble("AutoCutThresholdHighIntensity", AutoCutThresholdHighIntensity, 3, 1.0,
                                           nullptr) &&
                    archive.ExchangeDouble("AutoCutThresholdLowIntensity", AutoCutThresholdLowIntensity, 3, 1.0,
                                           nullptr) &&
                    Flag(archive, "EnableAdditionalLaserShutter", EnableAdditionalLaserShutter) &&
                    archive.ExchangeLong("AOTFFactor", AOTFFactor) &&
                    Flag(archive, "HigherLaserPowerBleachMode", HigherLaserPowerBleachMode);
  if (!last) return FALSE;
  if (!writing) {
    // The factor pairs follow the thresholds read; the thresholds stay as read.
    AutoCutThresholdFactorRightHighIntensity = static_cast<LONG>(AutoCutThresholdHighIntensity * 100);
    AutoCutThresholdFactorLeftHighIntensity = 10000;
    AutoCutThresholdFactorRightLowIntensity = static_cast<LONG>(AutoCutThresholdLowIntensity * 100);
    AutoCutThresholdFactorLeftLowIntensity = 10000;
  }
  return archive.EndBlock();
}

// ---- the controller ----

std::unique_ptr<CFcsControllerDriver> CFcsMeasureParameters::Controller() {
  IDispatch* controller = nullptr;
  if (!m_session || !m_session->GetController(&controller) || !controller) {
    ReportMessage(kMsgNoHardwareConnection);
    return nullptr;
  }
  auto driver = std::make_unique<CFcsControllerDriver>(controller);
  controller->Release();
  return driver;
}

BOOL CFcsMeasureParameters::GetController(IDispatch** controller) {
  if (!controller) return FALSE;
  *controller = nullptr;
  auto driver = Controller();
  if (!driver) return FALSE;
  *controller = driver->Dispatch();
  (*controller)->AddRef();
  return TRUE;
}

BOOL CFcsMeasureParameters::DownloadToController() {
  auto controller = Controller();
  if (!controller) return FALSE;
  const CFcsControllerDriver& c = *controller;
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
    const FcsCorrelationRecord* entry = m_correlations.GetRecord(i);
    if (FAILED(c.PutAt(dispid::kDispCorrelationChannelA, i, CComVariant(entry->CorrelationChannelA))) ||
        FAILED(c.PutAt(dispid::kDispCorrelationChannelB, i, CComVariant(entry->CorrelationChannelB))))
      return FALSE;
  }
  if (!WriteBeamPath(c) || !WriteSampleCarrier(c)) return FALSE;
  // The high-bleach powers of the attenuators the controller knows.
  LONG attenuators = 0;
  if (FAILED(c.GetLong(dispid::kDispAttenuatorCount, attenuators))) return FALSE;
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

BOOL CFcsMeasureParameters::WriteBeamPath(const CFcsControllerDriver& c) {
  CFcsBeamPath* path = EnsureBeamPath();
  if (!path) return FALSE;
  if (FAILED(c.Call(dispid::kDispDisableLighting, {CComVariant(true)}))) return FALSE;
  auto lists = [&]() -> bool {
    if (FAILED(c.PutLong(dispid::kDispDetectorCount, path->m_detectors.GetSize()))) return false;
    for (int i = 0; i < path->m_detectors.GetSize(); ++i) {
      const FcsDetectorRecord* d = path->m_detectors.GetRecord(i);
      if (FAILED(c.PutAt(dispid::kDispDetectorFilterSet, i, CComVariant(static_cast<const char*>(d->FilterSet)))) ||
          FAILED(c.PutAt(dispid::kDispDetectorFilterName, i, CComVariant(static_cast<const char*>(d->FilterName)))) ||
          FAILED(c.PutAt(dispid::kDispDetectorPinholeName, i, CComVariant(static_cast<const char*>(d->PinholeName)))) ||
          FAILED(c.PutAt(dispid::kDispDetectorPinholeDiameter, i, CComVariant(d->PinholeDiameter))) ||
          FAILED(c.PutAt(dispid::kDispDetectorPinholePositionX, i, CComVariant(d->PinholePositionX))) ||
          FAILED(c.PutAt(dispid::kDispDetectorPinholePositionY, i, CComVariant(d->PinholePositionY))) ||
          FAILED(c.PutAt(dispid::kDispDetectorPinholePositionZ, i, CComVariant(d->PinholePositionZ))))
        return false;
    }
    if (FAILED(c.PutLong(dispid::kDispAttenuatorCount, path->m_attenuators.GetSize()))) return false;
    for (int i = 0; i < path->m_attenuators.GetSize(); ++i) {
      const FcsAttenuatorRecord* a = path->m_attenuators.GetRecord(i);
      if (FAILED(c.PutAt(dispid::kDispAttenuatorWavelength, i, CComVariant(a->Wavelength))) ||
          FAILED(c.PutAt(dispid::kDispAttenuatorRelativePower, i, CComVariant(a->RelativePower))) ||
          FAILED(c.PutAt(dispid::kDispAttenuatorAqcuire, i, CComVariant(a->Acquire != 0))))
        return false;
    }
    if (FAILED(c.PutLong(dispid::kDispBeamSplitterCount, path->m_beamSplitters.GetSize()))) return false;
    for (int i = 0; i < path->m_beamSplitters.GetSize(); ++i) {
      const FcsBeamSplitterRecord* b = path->m_beamSplitters.GetRecord(i);
      if (FAILED(c.PutAt(dispid::kDispBeamSplitterFilterSet, i, CComVariant(static_cast<const char*>(b->FilterSet)))) ||
          FAILED(c.PutAt(dispid::kDispBeamSplitterFilter, i, CComVariant(static_cast<const char*>(b->Filter)))))
        return false;
    }
    if (FAILED(c.PutLong(dispid::kDispCollimatorCount, path->m_collimators.GetSize()))) return false;
    for (int i = 0; i < path->m_collimators.GetSize(); ++i) {
      const FcsCollimatorRecord* col = path->m_collimators.GetRecord(i);
      if (FAILED(c.PutAt(dispid::kDispCollimatorName, i, CComVariant(static_cast<const char*>(col->Name)))) ||
          FAILED(c.PutAt(dispid::kDispCollimatorPosition, i, CComVariant(col->Position))))
        return false;
    }
    return true;
  };
  const bool written = lists();
  // The lighting block is lifted also after a failed list, so a failed
  // transfer never leaves the illumination blocked.
  const bool lifted = SUCCEEDED(c.Call(dispid::kDispDisableLighting, {CComVariant(false)}));
  return written && lifted;
}

BOOL CFcsMeasureParameters::WriteSampleCarrier(const CFcsControllerDriver& c) {
  CFcsSampleCarrier* carrier = EnsureSampleCarrier();
  if (!carrier || FAILED(c.PutDouble(dispid::kDispCarrierReferencePositionX, carrier->m_referencePositionX)) ||
      FAILED(c.PutDouble(dispid::kDispCarrierReferencePositionY, carrier->m_referencePositionY)) ||
      FAILED(c.PutDouble(dispid::kDispCarrierRowGap, carrier->m_rowGap)) ||
      FAILED(c.PutDouble(dispid::kDispCarrierColumnGap, carrier->m_columnGap))) {
    return FALSE;
  }
  // Where the controller measures: the grid with its marked chambers, or
  // the free sample positions with their used flags.
  const LONG rows = carrier->GetRows(), columns = carrier->GetColumns();
  if (FAILED(c.PutLong(dispid::kDispCarrierRows, rows)) || FAILED(c.PutLong(dispid::kDispCarrierColumns, columns)) ||
      FAILED(c.PutBool(dispid::kDispUsePosArrayInsteadOfCarrier, carrier->UsesFreePositions()))) {
    return FALSE;
  }
  const LONG free = carrier->GetFreePositionCount();
  const LONG cells = carrier->UsesFreePositions() ? free : rows * columns;
  std::vector<VARIANT_BOOL> use(static_cast<size_t>(std::max<LONG>(cells, 0)));
  for (LONG i = 0; i < cells; ++i) {
    const BOOL used = carrier->UsesFreePositions() ? carrier->IsSamplePositionUsed(i) : carrier->GetSampleInChamber(i);
    use[static_cast<size_t>(i)] = used ? VARIANT_TRUE : VARIANT_FALSE;
  }
  if (free > 0) {
    std::vector<double> x(static_cast<size_t>(free)), y(x.size()), z(x.size());
    for (LONG i = 0; i < free; ++i) {
      x[static_cast<size_t>(i)] = carrier->GetSamplePositionX(i);
      y[static_cast<size_t>(i)] = carrier->GetSamplePositionY(i);
      z[static_cast<size_t>(i)] = carrier->GetSamplePositionZ(i);
    }
    if (FAILED(c.Call(dispid::kDispSetSamplePostions,
                      {CComVariant(free), CFcsControllerDriver::RefTo(x.data()), CFcsControllerDriver::RefTo(y.data()),
                       CFcsControllerDriver::RefTo(z.data())}))) {
      return FALSE;
    }
  }
  return cells <= 0 || SUCCEEDED(c.Call(dispid::kDispSetSampleDistribution,
                                        {CComVariant(cells), CFcsControllerDriver::RefTo(use.data())}));
}

#define FCS_CONTROLLER_OR_FALSE        \
  auto controller = Controller();      \
  if (!controller) return FALSE;       \
  const CFcsControllerDriver& c = *controller

BOOL CFcsMeasureParameters::AskController(DISPID member, std::initializer_list<CComVariant> args) {
  FCS_CONTROLLER_OR_FALSE;
  BOOL answer = FALSE;
  Check(c.CallBool(member, args, answer));
  return answer;
}

BOOL CFcsMeasureParameters::IsMeasureRunning() {
  return AskController(dispid::kDispIsMeasureRunning, {});
}

BOOL CFcsMeasureParameters::StopMeasure() {
  FCS_CONTROLLER_OR_FALSE;
  Check(c.Call(dispid::kDispStopMeasure, {}));
  return TRUE;
}

BOOL CFcsMeasureParameters::StopMeasureAndWait(DWORD timeoutMs) {
  FCS_CONTROLLER_OR_FALSE;
  Check(c.Call(dispid::kDispStopMeasure, {}));
  const uint64_t deadline = yrel::platform::DeadlineAfter(timeoutMs);
  for (;;) {
    BOOL running = FALSE;
    LONG state = 0;
    Check(c.CallBool(dispid::kDispIsMeasureRunning, {}, running));
    Check(c.CallLong(dispid::kDispGetMeasureState, {}, state));
    if (!running && state == 0) return TRUE;
    if (yrel::platform::NowMs() >= deadline) return FALSE;
    Sleep(100);
  }
}

BOOL CFcsMeasureParameters::WaitPinholeAdjustIdle(DWORD timeoutMs) {
  FCS_CONTROLLER_OR_FALSE;
  const uint64_t deadline = yrel::platform::DeadlineAfter(timeoutMs);
  for (;;) {
    BOOL running = FALSE;
    Check(c.CallBool(dispid::kDispIsPinholeAdjustRunning, {}, running));
    if (!running) return TRUE;
    if (yrel::platform::NowMs() >= deadline) return FALSE;
    Sleep(100);
  }
}

BOOL CFcsMeasureParameters::SetSystemStateFcs() {
  return AskController(dispid::kDispSetSystemState, {CComVariant(dispid::kSystemStateFcs)});
}

BOOL CFcsMeasureParameters::IsSystemStateFcs() {
  FCS_CONTROLLER_OR_FALSE;
  LONG state = 0;
  Check(c.CallLong(dispid::kDispGetSystemState, {}, state));
  return state == dispid::kSystemStateFcs;
}

BOOL CFcsMeasureParameters::MoveToMeasurePosition(LONG position) {
  return AskController(dispid::kDispMoveToMeasurePosition, {CComVariant(position)});
}

BOOL CFcsMeasureParameters::GetCurrentStagePosition(double& x, double& y) {
  return AskController(dispid::kDispGetCurrentStagePosition,
                       {CFcsControllerDriver::RefTo(&x), CFcsControllerDriver::RefTo(&y)});
}

BOOL CFcsMeasureParameters::MoveStageToPosition(double x, double y) {
  return AskController(dispid::kDispMoveStageToPosition, {CComVariant(x), CComVariant(y)});
}

BOOL CFcsMeasureParameters::UnlockStageDrives(BOOL unlock) {
  return AskController(dispid::kDispUnlockStageDrives, {CComVariant(unlock != FALSE)});
}

BOOL CFcsMeasureParameters::IsStageBusy() {
  return AskController(dispid::kDispIsStageBusy, {});
}

BOOL CFcsMeasureParameters::GetCurrentFocusPosition(double& z) {
  return AskController(dispid::kDispGetCurrentFocusPosition, {CFcsControllerDriver::RefTo(&z)});
}

BOOL CFcsMeasureParameters::MoveFocusToPosition(double z) {
  return AskController(dispid::kDispMoveFocusToPosition, {CComVariant(z)});
}

BOOL CFcsMeasureParameters::FocusToWorkPosition() {
  return AskController(dispid::kDispFocusToWorkPosition, {});
}

BOOL CFcsMeasureParameters::FocusToLoadPosition() {
  return AskController(dispid::kDispFocusToLoadPosition, {});
}

BOOL CFcsMeasureParameters::IsFocusBusy() {
  return AskController(dispid::kDispIsFocusBusy, {});
}

BOOL CFcsMeasureParameters::DisableLighting(BOOL disable) {
  return AskController(dispid::kDispDisableLighting, {CComVariant(disable != FALSE)});
}

BOOL CFcsMeasureParameters::SwitchCameraMirror(LONG position) {
  return AskController(dispid::kDispSwitchCameraMirror, {CComVariant(position)});
}

double CFcsMeasureParameters::GetStageSpeed(LONG index) {
  auto controller = Controller();
  if (!controller) return -1;
  double speed = -1;
  Check(controller->CallDouble(dispid::kDispGetStageSpeed, {CComVariant(index)}, speed));
  return speed;
}

LONG CFcsMeasureParameters::GetCorrelationBufferSize() {
  auto controller = Controller();
  if (!controller) return 0;
  LONG size = 0;
  Check(controller->CallLong(dispid::kDispGetCorrelationBufferSize, {}, size));
  return size;
}

namespace {

BOOL SetBuffer(const CFcsControllerDriver& c, DISPID member, std::initializer_list<CComVariant> args) {
  BOOL done = FALSE;
  Check(c.CallBool(member, args, done));
  return done;
}

}  // namespace

BOOL CFcsMeasureParameters::SetCountRateBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                               const char* time, const char* countRate, const char* cutData,
                                               const char* usage, const char* cutSections) {
  FCS_CONTROLLER_OR_FALSE;
  return SetBuffer(c, dispid::kDispSetCountRateBuffer,
                   {CComVariant(channels), CComVariant(kinetics), CComVariant(positions), CComVariant(repeats),
                    CComVariant(size), CComVariant(time), CComVariant(countRate), CComVariant(cutData),
                    CComVariant(usage), CComVariant(cutSections)});
}

BOOL CFcsMeasureParameters::SetCountRateHistogramBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats,
                                                        LONG size, const char* timeDifference, const char* frequency,
                                                        const char* usage, const char* cutSections) {
  FCS_CONTROLLER_OR_FALSE;
  return SetBuffer(c, dispid::kDispSetCountRateHistogramBuffer,
                   {CComVariant(channels), CComVariant(kinetics), CComVariant(positions), CComVariant(repeats),
                    CComVariant(size), CComVariant(timeDifference), CComVariant(frequency), CComVariant(usage),
                    CComVariant(cutSections)});
}

BOOL CFcsMeasureParameters::SetPulseDensityHistogramBuffer(LONG channels, LONG kinetics, LONG positions,
                                                           LONG repeats, LONG size, const char* timeDifference,
                                                           const char* frequency, const char* usage,
                                                           const char* cutSections) {
  FCS_CONTROLLER_OR_FALSE;
  return SetBuffer(c, dispid::kDispSetPulseDensityHistogramBuffer,
                   {CComVariant(channels), CComVariant(kinetics), CComVariant(positions), CComVariant(repeats),
                    CComVariant(size), CComVariant(timeDifference), CComVariant(frequency), CComVariant(usage),
                    CComVariant(cutSections)});
}

BOOL CFcsMeasureParameters::SetCorrelationBuffer(LONG channels, LONG kinetics, LONG positions, LONG repeats, LONG size,
                                                 const char* time, const char* curve, const char* usage,
                                                 const char* cutSections) {
  FCS_CONTROLLER_OR_FALSE;
  return SetBuffer(c, dispid::kDispSetCorrelationBuffer,
                   {CComVariant(channels), CComVariant(kinetics), CComVariant(positions), CComVariant(repeats),
                    CComVariant(size), CComVariant(time), CComVariant(curve), CComVariant(usage),
                    CComVariant(cutSections)});
}

BOOL CFcsMeasureParameters::SetRawDataSaveParams(LONG files, const char* baseName, const char* directory) {
  FCS_CONTROLLER_OR_FALSE;
  Check(c.Call(dispid::kDispSetRawDataSaveParams, {CComVariant(files), CComVariant(baseName), CComVariant(directory)}));
  return TRUE;
}

BOOL CFcsMeasureParameters::MoveDuringMeasure(BOOL move, LONG speedIndex, double distance, BOOL alongY) {
  FCS_CONTROLLER_OR_FALSE;
  Check(c.Call(dispid::kDispMoveDuringMeasure,
               {CComVariant(move != FALSE), CComVariant(speedIndex), CComVariant(distance), CComVariant(alongY != FALSE)}));
  return TRUE;
}

BOOL CFcsMeasureParameters::StartMeasure() {
  {
    FCS_CONTROLLER_OR_FALSE;
    BOOL ok = FALSE;
    Check(c.CallBool(dispid::kDispIsHardwareOk, {}, ok));
    if (!ok) {
      ReportMessage(kMsgHardwareErrorReported);
      return FALSE;
    }
  }
  if (!CheckStageAndFocusInitialization()) return FALSE;
  return AskController(dispid::kDispStartMeasure, {});
}

BOOL CFcsMeasureParameters::StartMeasureOnePosition(LONG position) {
  {
    FCS_CONTROLLER_OR_FALSE;
    BOOL ok = FALSE;
    Check(c.CallBool(dispid::kDispIsHardwareOk, {}, ok));
    if (!ok) {
      ReportMessage(kMsgHardwareErrorReported);
      return FALSE;
    }
  }
  if (!EnsureSampleCarrier() || !CheckStageAndFocusInitialization()) return FALSE;
  return AskController(dispid::kDispStartMeasureOnePosition, {CComVariant(position)});
}

BOOL CFcsMeasureParameters::CheckStageAndFocusInitialization(BOOL checkStage, BOOL checkFocus) {
  auto controller = Controller();
  if (!controller) return FALSE;
  const CFcsControllerDriver& c = *controller;
  BOOL stage = TRUE, focus = TRUE;
  if (checkStage) Check(c.CallBool(dispid::kDispIsStageInitialized, {}, stage));
  const bool carrierWithoutPositions =
      m_sampleCarrier && m_sampleCarrier->GetNumberSamplePositions() < 0;
  if (checkFocus && !carrierWithoutPositions) Check(c.CallBool(dispid::kDispIsFocusInitialized, {}, focus));
  if (stage && focus) return TRUE;
  const BOOL confirmed = m_session->RunDriveInitializationDialog(!stage, !focus);
  // Whatever the dialog did, no initialisation is left half done.
  BOOL aborted = FALSE;
  c.CallBool(dispid::kDispAbortInitializeStage, {}, aborted);
  c.CallBool(dispid::kDispAbortInitializeFocus, {}, aborted);
  return confirmed;
}

BOOL CFcsMeasureParameters::GetCurrentStage(CSafeString& name) {
  name.Empty();
  FCS_CONTROLLER_OR_FALSE;
  CComVariant text;
  Check(c.CallText(dispid::kDispGetCurrentStage, {}, text));
  return name.Assign(yrel::com::BstrToUtf8(text.bstrVal).c_str());
}

BOOL CFcsMeasureParameters::SetCurrentStage(const char* name) {
  FCS_CONTROLLER_OR_FALSE;
  Check(c.Call(dispid::kDispSetCurrentStage, {CComVariant(name)}));
  return TRUE;
}

BOOL CFcsMeasureParameters::IsStage(const char* name) {
  FCS_CONTROLLER_OR_FALSE;
  LONG value = 0;
  Check(c.CallLong(dispid::kDispIsStage, {CComVariant(name)}, value));
  return value != 0;
}

BOOL CFcsMeasureParameters::PrepareForImport(LONG fitAverageType) {
  FitAverageType = fitAverageType;
  if (!m_correlations.SetCount(1)) return FALSE;
  FcsCorrelationRecord* entry = m_correlations.GetRecord(0);
  if (!entry) return FALSE;
  entry->CorrelationChannelA = 1;
  entry->CorrelationChannelB = 0;
  CFcsBeamPath* beamPath = EnsureBeamPath();
  return beamPath && beamPath->SetEntryCount(1);
}
