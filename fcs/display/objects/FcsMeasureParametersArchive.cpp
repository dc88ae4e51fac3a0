/*
 * Moves a whole set of measure parameters into or out of one archive block. The same calls serve
 * both directions: the archive knows whether it reads or writes, and each entry is either stored
 * from its member or fills it. Entries are joined by &&, so their order here is their order in the
 * block, and the first failure ends the exchange. Scalars come first, then the record lists, then
 * the beam path and sample carrier, which serialize themselves. The last entries belong to blocks
 * from version 0x10001 on; for an older block that is read, fixed values take their place.
 */
#include "fcs/display/objects/FcsMeasureParameters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "platform/base/Clock.h"
#include "platform/base/SystemTime.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

// ---- the archive block ----

namespace {

// Carries a BOOL as an unsigned number. On reading, every nonzero number becomes TRUE; if the
// exchange fails, the caller's value is left as it was.
BOOL Flag(CParameterArchive& archive, const char* name, BOOL& value) {
  // Any nonzero BOOL is written as 1, so a member holding -1 or 5 gives the same entry as TRUE.
  ULONG flag = value ? 1 : 0;
  if (!archive.ExchangeULong(name, flag)) return FALSE;
  value = flag ? TRUE : FALSE;
  return TRUE;
}

// A start value and its parameter type.
BOOL StartValue(CParameterArchive& archive, const char* name, const char* typeName, double& value, LONG& type,
                double factor, const char* unit) {
  // The value goes before its type, and a failed value skips the type. With factor 1e6, a time
  // held as 0.00005 s stands in the archive as 50.
  return archive.ExchangeDouble(name, value, 3, factor, unit) && archive.ExchangeLong(typeName, type);
}

// The fractions are written in this unit too, and scaled like the times:
// files of every version carry it so, and readers divide it out again.
constexpr const char* kMicroseconds = "\xC2\xB5s";
// The hex escape ends before the m because m is no hex digit. A unit that went on with a letter
// from a to f would be swallowed by the escape and would need a split literal.
constexpr const char* kMicrometres = "\xC2\xB5m";

}  // namespace

// Returns TRUE only when the whole block went through. Members are filled directly as they are
// read, so after a failed read the object holds a mix of new and earlier values, and the caller
// must not treat it as a complete set.
BOOL CFcsMeasureParameters::Exchange(CParameterArchive& archive) {
  const bool writing = archive.IsWriting();
  // The version written. The check further down relies on BeginBlock leaving the version of the
  // block being read in this variable.
  LONG version = 0x10001;
  if (!archive.BeginBlock("MeasureParameters", version) || !EnsureBeamPath() || !EnsureSampleCarrier()) return FALSE;
  // The name goes through a copy because a name that was read has to enter by SetMethodName, not
  // by overwriting the member. On writing, the copy is merely the text to store.
  CSafeString methodName = m_methodName;
  // Takes the two AutoCut entries that have no member behind them. They are written as 0, and what
  // is read into it is dropped; the entries must stay so that those after them keep their places.
  double notKept = 0;
  // Adding, removing or moving an entry in this chain changes the layout of the block. The
  // reserved entries at the end are part of that layout too.
  const bool entries =
      archive.ExchangeString("MethodName", methodName) &&
      // A name read goes in as a set name does, before the next entry can fail.
      (writing || SetMethodName(methodName)) && archive.ExchangeString("MethodComment", MethodComment) &&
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
  // Leaves without EndBlock, as do the other failures below: the block is closed only after a
  // complete exchange.
  if (!entries) return FALSE;
  // Each list gives its own entry version and a function that exchanges one record. The function's
  // result joins the chain, so one failed record stops the lists after it as well as the beam path
  // and the carrier.
  const bool lists =
      ExchangeRecordList(archive, "Lasers", "Laser", 0x10000, m_lasers,
                   [&](FcsLaserRecord& laser, LONG) {
                     // Flag needs a BOOL to refer to, so the record's own flag travels through a
                     // local and is put back afterwards.
                     BOOL inUse = laser.LaserAcquire;
                     // Power is held in watts and archived in milliwatts: 0.015 becomes 15. The
                     // relative power has factor 1 and is archived as it is held.
                     const bool ok = archive.ExchangeString("LaserName", laser.LaserName) &&
                                     archive.ExchangeDouble("LaserPower", laser.LaserPower, 3, 1000.0, "mW") &&
                                     archive.ExchangeDouble("LaserRelativePower", laser.LaserRelativePower, 2, 1.0,
                                                            nullptr) &&
                                     Flag(archive, "LaserInUse", inUse) && ExchangeReserved(archive, 2);
                     // Runs on failure too. If the chain stopped before the flag, the local still
                     // holds the record's own value and nothing changes.
                     laser.LaserAcquire = inUse;
                     return ok;
                   }) &&
      ExchangeRecordList(archive, "Correlations", "Correlation", 0x10000, m_correlations,
                   [&](FcsCorrelationRecord& c, LONG) {
                     // The two channels and the number of components come before the start values,
                     // each of which is a value with its type. The particle number and the
                     // structure parameter are the start values that go unscaled, with factor 1
                     // and no unit.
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
                     // Diameters are held in metres, so 4e-05 is archived as 40.
                     return archive.ExchangeString("DetectorPinholeName", p.PinholeName) &&
                            archive.ExchangeDouble("DetectorPinholeDiameter", p.PinholeDiameter, 3, 1e6, kMicrometres) &&
                            ExchangeReserved(archive, 2);
                   }) &&
      ExchangeRecordList(archive, "AttenuatorPowers", "AttenuatorPower", 0x10001, m_attenuatorPowers,
                   [&](FcsAttenuatorPowerRecord& a, LONG entryVersion) {
                     BOOL inUse = a.AttenuatorAcquire;
                     // Wavelengths are held in metres, so 4.88e-07 is archived as 488.
                     bool ok = archive.ExchangeDouble("AttenuatorWavelength", a.AttenuatorWavelength, 0, 1e9, "nm") &&
                               archive.ExchangeDouble("AttenuatorRelativePower", a.AttenuatorRelativePower, 3, 1.0,
                                                      nullptr) &&
                               Flag(archive, "AttenuatorInUse", inUse) && ExchangeReserved(archive, 2);
                     a.AttenuatorAcquire = inUse;
                     // Entries of version 0x10000 end before this power. Asking for it there would
                     // fail or take a foreign entry, so it is read only from 0x10001 on, and
                     // otherwise the record keeps the power it had. Writing always includes it, to
                     // match the list version given above.
                     if (ok && (archive.IsWriting() || entryVersion >= 0x10001))
                       ok = archive.ExchangeDouble("AttenuatorRelativeHighBleachPower",
                                                   a.AttenuatorRelativeHighBleachPower, 3, 1.0, nullptr);
                     return ok;
                   }) &&
      m_beamPath->Serialize(archive) && m_sampleCarrier->Serialize(archive);
  if (!lists) return FALSE;
  // A block from before 0x10001 ends here. The switches are turned off and the factor is set to 1,
  // so that values from an earlier use of this object do not pass for ones that were read.
  if (!writing && version < 0x10001) {
    AutoCut = FALSE;
    EnableAdditionalLaserShutter = FALSE;
    AOTFFactor = 1;
    HigherLaserPowerBleachMode = FALSE;
    return archive.EndBlock();
  }
  // A new entry at this place needs a higher block version and a branch of its own for blocks that
  // lack it, or existing blocks could no longer be read.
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
    // The right factor is the threshold times 100 with its fraction cut off, against a fixed left
    // factor of 10000: a threshold of 1.5 gives the pair 150 and 10000. DownloadToController sends
    // the pairs and not the thresholds, so without this step the controller would get the pairs
    // from before the read.
    AutoCutThresholdFactorLeftHighIntensity = 10000;
    AutoCutThresholdFactorRightLowIntensity = static_cast<LONG>(AutoCutThresholdLowIntensity * 100);
    AutoCutThresholdFactorLeftLowIntensity = 10000;
  }
  return archive.EndBlock();
}

