#include "fcs/display/methoddb/FcsMethodDatabase.h"

#include <string>
#include <vector>

#include "dataserver/databases/PackedDatabase.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/FileHelpers.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/afx/Exception.h"
#include "platform/base/FileApi.h"
#include "platform/base/Module.h"
#include "platform/dao/Dao.h"

namespace {

constexpr char kResourceName[] = "FCSMethodDatabase";
constexpr DWORD kMsgMethodsNotOpen = kCategoryInternal | IDS_FCS_METHODS_NOT_OPEN;

// A text column never holds an empty string: an empty text is one blank.
COleVariant TextValue(const CSafeString& text) {
  return COleVariant(text.IsEmpty() ? std::string(" ") : std::string(static_cast<const char*>(text)));
}

COleVariant Flag(BOOL value) { return COleVariant(static_cast<short>(value ? -1 : 0), VT_BOOL); }

}  // namespace

// This library's texts for the access object's messages.
const DatabaseAccessMessages kMethodDatabaseMessages = {
    kCategorySystemResources | IDS_FCS_CANNOT_OPEN_DATABASE, kCategorySystemResources | IDS_FCS_DATABASE_ACCESS_ERROR,
    kCategorySystemResources | IDS_FCS_CANNOT_READ_COLUMN, kCategorySystemResources | IDS_FCS_CANNOT_WRITE_COLUMN,
    kCategorySystemResources | IDS_FCS_DATABASE_READ_ONLY};

CFcsMethodDatabase::CFcsMethodDatabase() { m_access.UseMessages(kMethodDatabaseMessages); }

CFcsMethodDatabase::~CFcsMethodDatabase() { m_access.Close(); }

BOOL CFcsMethodDatabase::GetMethodDatabasePath(CSafeString& path) {
  // The program's folder is drive C.
  return GetDefaultDataFilePath(path, "METHODS", "Methods", ".mdb");
}

BOOL CFcsMethodDatabase::EnsureDatabaseFile(const char* path) {
  if (!path || !*path) return FALSE;
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return TRUE;
  return WriteDatabaseFromResource(YREL_THIS_MODULE(), kResourceName, path);
}

BOOL CFcsMethodDatabase::IsOpen() const { return m_access.IsOpen(); }

BOOL CFcsMethodDatabase::OpenMethodDatabase() {
  if (IsOpen()) return TRUE;
  CSafeString path;
  if (!GetMethodDatabasePath(path)) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  if (!EnsureDatabaseFile(path)) return FALSE;
  if (!m_access.Open(path, FALSE)) return FALSE;
  if (!UpgradeMethodDatabase()) {
    // Closed: the next call opens and upgrades again.
    m_access.Close();
    return FALSE;
  }
  return TRUE;
}

BOOL CFcsMethodDatabase::UpgradeMethodDatabase() {
  if (!IsOpen()) {
    ReportMessage(kMsgMethodsNotOpen);
    return FALSE;
  }
  const COleVariant no(static_cast<short>(0), VT_BOOL);
  BOOL thresholds = FALSE, shutter = FALSE, bleach = FALSE, highBleach = FALSE;
  if (!m_access.FieldExists("FcsMethods", "AutoCutThresholdHighIntensity", thresholds, FALSE) ||
      !m_access.FieldExists("FcsMethods", "EnableAdditionalLaserShutter", shutter, FALSE) ||
      !m_access.FieldExists("FcsMethods", "HigherLaserPowerBleachMode", bleach, FALSE) ||
      !m_access.FieldExists("FcsAttenuatorPowers", "AttenuatorRelativeHighBleachPower", highBleach, FALSE))
    return FALSE;
  if (!thresholds) {
    m_access.AddFieldWithValue("FcsMethods", "AutoCut", VT_BOOL, no, TRUE);  // a failure goes unsaid
    if (!m_access.AddFieldWithValue("FcsMethods", "AutoCutThresholdHighIntensity", VT_R8, COleVariant(70.0), FALSE) ||
        !m_access.AddFieldWithValue("FcsMethods", "AutoCutThresholdLowIntensity", VT_R8, COleVariant(70.0), FALSE))
      return FALSE;
    m_access.DeleteField("FcsMethods", "AutoCutPulseDensityDeviationLevel", TRUE);
    m_access.DeleteField("FcsMethods", "AutoCutIntegrationTime", TRUE);
  }
  if (!shutter && (!m_access.AddFieldWithValue("FcsMethods", "EnableAdditionalLaserShutter", VT_BOOL, no, FALSE) ||
                   !m_access.AddFieldWithValue("FcsMethods", "AOTFFactor", VT_I4, COleVariant(1L), FALSE)))
    return FALSE;
  if (!bleach && !m_access.AddFieldWithValue("FcsMethods", "HigherLaserPowerBleachMode", VT_BOOL, no, FALSE))
    return FALSE;
  if (!highBleach && !m_access.AddFieldWithValue("FcsAttenuatorPowers", "AttenuatorRelativeHighBleachPower", VT_R8,
                                                 COleVariant(0.001), FALSE))
    return FALSE;
  return TRUE;
}

BOOL CFcsMethodDatabase::StoreParameters(CFcsMeasureParameters& parameters) {
  const CSafeString& name = parameters.GetMethodNameText();
  if (name.IsEmpty() || !OpenMethodDatabase()) return FALSE;
  CFcsBeamPath* path = parameters.EnsureBeamPath();
  if (!path) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  CSafeString beamPathName;
  if (!beamPathName.Assign(path->m_name.IsEmpty() ? static_cast<const char*>(name) : static_cast<const char*>(path->m_name)))
    return FALSE;
  const COleVariant method = TextValue(name), beamPath = TextValue(beamPathName);
  CDaoDatabase& db = *m_access.Database();
  try {
    // A method of the same name goes with its parts. The beam path of that
    // name keeps its row (other methods may use it) and takes new parts.
    db.Execute("DELETE FROM [FcsMethods] WHERE [IDMethodName] = ?", {method});
    for (const char* table : {"[FcsDetectors]", "[FcsAttenuators]", "[FcsBeamSplitters]", "[FcsCollimators]"})
      db.Execute((std::string("DELETE FROM ") + table + " WHERE [IDBeamPath] = ?").c_str(), {beamPath});
    const COleVariant adjusted(path->m_pinholeAdjustment, VT_DATE);
    db.Execute("UPDATE [FcsBeamPath] SET [PinholeAdjustment] = ? WHERE [IDBeamPath] = ?", {adjusted, beamPath});
    if (db.GetRecordsAffected() == 0)
      db.Execute("INSERT INTO [FcsBeamPath] ([IDBeamPath], [PinholeAdjustment]) VALUES (?, ?)", {beamPath, adjusted});
    for (int i = 0; i < path->m_detectors.GetSize(); ++i) {
      const FcsDetectorRecord* d = path->m_detectors.GetRecord(i);
      db.Execute("INSERT INTO [FcsDetectors] ([IDBeamPath], [DetectorName], [DetectorPinholeName],"
                 " [DetectorPinholeDiameter], [DetectorPinholePositionX], [DetectorPinholePositionY],"
                 " [DetectorPinholePositionZ], [DetectorFilterSet], [DetectorFilterName])"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {beamPath, TextValue(d->Name), TextValue(d->PinholeName), COleVariant(d->PinholeDiameter),
                  COleVariant(d->PinholePositionX), COleVariant(d->PinholePositionY),
                  COleVariant(d->PinholePositionZ), TextValue(d->FilterSet), TextValue(d->FilterName)});
    }
    for (int i = 0; i < path->m_attenuators.GetSize(); ++i) {
      const FcsAttenuatorRecord* a = path->m_attenuators.GetRecord(i);
      db.Execute("INSERT INTO [FcsAttenuators] ([IDBeamPath], [AttenuatorWavelength], [AttenuatorRelativePower],"
                 " [AttenuatorAcquire]) VALUES (?, ?, ?, ?)",
                 {beamPath, COleVariant(a->Wavelength), COleVariant(a->RelativePower), Flag(a->Acquire)});
    }
    for (int i = 0; i < path->m_beamSplitters.GetSize(); ++i) {
      const FcsBeamSplitterRecord* b = path->m_beamSplitters.GetRecord(i);
      db.Execute("INSERT INTO [FcsBeamSplitters] ([IDBeamPath], [BeamSplitterFilterSet], [BeamSplitterFilter])"
                 " VALUES (?, ?, ?)",
                 {beamPath, TextValue(b->FilterSet), TextValue(b->Filter)});
    }
    for (int i = 0; i < path->m_collimators.GetSize(); ++i) {
      const FcsCollimatorRecord* c = path->m_collimators.GetRecord(i);
      db.Execute("INSERT INTO [FcsCollimators] ([IDBeamPath], [CollimatorName], [CollimatorPosition]) VALUES (?, ?, ?)",
                 {beamPath, TextValue(c->Name), COleVariant(static_cast<long>(c->Position))});
    }
    const CFcsMeasureParameters& p = parameters;
    db.Execute(
        "INSERT INTO [FcsMethods] ([IDMethodName], [IDBeamPath], [MethodComment], [MethodCategory], [MethodStatus],"
        " [MethodUser], [MethodDateTime], [WorkingDirection], [Kinetics], [KineticsMeasureDuration], [KineticsCount],"
        " [KineticsType], [DisplayCountRate], [DisplayCorrelationCurve], [DisplayCountRateHistogram],"
        " [DisplayPulseDensityHistogram], [AutoSave], [AutoSaveDirectory], [AutoSaveCountRate],"
        " [AutoSaveCorrelationCurve], [AutoSaveCountRateHistogram], [AutoSavePulseDensityHistogram],"
        " [AutoSaveFitResults], [AutoPrintMode], [FitAverageType], [FitOutlierTest], [MeasureTime], [BleachTime],"
        " [MeasureRepeatCount], [BaseLineCorrection], [AutoCut], [AutoCutThresholdHighIntensity],"
        " [AutoCutThresholdLowIntensity], [EnableAdditionalLaserShutter], [AOTFFactor], [HigherLaserPowerBleachMode])"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?)",
        {method, beamPath, TextValue(p.MethodComment), TextValue(p.MethodCategory), TextValue(p.MethodStatus),
         TextValue(p.MethodUser), COleVariant(p.MethodDateTime, VT_DATE), COleVariant(static_cast<long>(p.WorkingDirection)),
         Flag(p.Kinetics), COleVariant(p.KineticsMeasureDuration), COleVariant(static_cast<long>(p.KineticsCount)),
         COleVariant(static_cast<long>(p.KineticsType)), Flag(p.DisplayCountRate), Flag(p.DisplayCorrelationCurve),
         Flag(p.DisplayCountRateHistogram), Flag(p.DisplayPulseDensityHistogram), Flag(p.AutoSave),
         TextValue(p.AutoSaveDirectory), Flag(p.AutoSaveCountRate), Flag(p.AutoSaveCorrelationCurve),
         Flag(p.AutoSaveCountRateHistogram), Flag(p.AutoSavePulseDensityHistogram), Flag(p.AutoSaveFitResults),
         COleVariant(static_cast<long>(p.AutoPrintMode)), COleVariant(static_cast<long>(p.FitAverageType)),
         COleVariant(static_cast<long>(p.FitOutlierTest)), COleVariant(p.MeasureTime), COleVariant(p.BleachTime),
         COleVariant(static_cast<long>(p.MeasureRepeatCount)), Flag(p.BaseLineCorrection), Flag(p.AutoCut),
         COleVariant(p.AutoCutThresholdHighIntensity), COleVariant(p.AutoCutThresholdLowIntensity),
         Flag(p.EnableAdditionalLaserShutter), COleVariant(static_cast<long>(p.AOTFFactor)),
         Flag(p.HigherLaserPowerBleachMode)});
    for (int i = 0; i < p.m_correlations.GetSize(); ++i) {
      const FcsCorrelationRecord* c = p.m_correlations.GetRecord(i);
      db.Execute(
          "INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB],"
          " [FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2],"
          " [FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type],"
          " [FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles],"
          " [FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction],"
          " [FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels],"
          " [FitSkipEndChannels]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {method, COleVariant(static_cast<long>(c->CorrelationChannelA)),
           COleVariant(static_cast<long>(c->CorrelationChannelB)), COleVariant(static_cast<long>(c->FitNumberComponents)),
           COleVariant(c->FitDiffusionTime1), COleVariant(static_cast<long>(c->FitDiffusionTime1Type)),
           COleVariant(c->FitDiffusionTime2), COleVariant(static_cast<long>(c->FitDiffusionTime2Type)),
           COleVariant(c->FitDiffusionTime3), COleVariant(static_cast<long>(c->FitDiffusionTime3Type)),
           COleVariant(c->FitFraction1), COleVariant(static_cast<long>(c->FitFraction1Type)),
           COleVariant(c->FitFraction2), COleVariant(static_cast<long>(c->FitFraction2Type)),
           COleVariant(c->FitFraction3), COleVariant(static_cast<long>(c->FitFraction3Type)),
           COleVariant(c->FitNumberParticles), COleVariant(static_cast<long>(c->FitNumberParticlesType)),
           COleVariant(c->FitStructureParam), COleVariant(static_cast<double>(c->FitStructureParamType)),
           COleVariant(c->FitTripletFraction), COleVariant(static_cast<long>(c->FitTripletFractionType)),
           COleVariant(c->FitTripletLifetime), COleVariant(static_cast<long>(c->FitTripletLifetimeType)),
           COleVariant(static_cast<long>(c->FitSkipStartChannels)),
           COleVariant(static_cast<long>(c->FitSkipEndChannels))});
    }
    for (int i = 0; i < p.m_lasers.GetSize(); ++i) {
      const FcsLaserRecord* l = p.m_lasers.GetRecord(i);
      db.Execute("INSERT INTO [FcsLasers] ([IDMethodName], [LaserName], [LaserPower], [LaserAcquire],"
                 " [LaserTubeCurrent]) VALUES (?, ?, ?, ?, ?)",
                 {method, TextValue(l->LaserName), COleVariant(l->LaserPower), Flag(l->LaserAcquire),
                  COleVariant(l->LaserRelativePower)});
    }
    for (int i = 0; i < p.m_pinholeDiameters.GetSize(); ++i) {
      const FcsPinholeDiameterRecord* d = p.m_pinholeDiameters.GetRecord(i);
      db.Execute("INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES (?, ?, ?)",
                 {method, TextValue(d->PinholeName), COleVariant(d->PinholeDiameter)});
    }
    for (int i = 0; i < p.m_attenuatorPowers.GetSize(); ++i) {
      const FcsAttenuatorPowerRecord* a = p.m_attenuatorPowers.GetRecord(i);
      db.Execute("INSERT INTO [FcsAttenuatorPowers] ([IDMethodName], [AttenuatorWavelength],"
                 " [AttenuatorRelativePower], [AttenuatorAcquire], [AttenuatorRelativeHighBleachPower])"
                 " VALUES (?, ?, ?, ?, ?)",
                 {method, COleVariant(a->AttenuatorWavelength), COleVariant(a->AttenuatorRelativePower),
                  Flag(a->AttenuatorAcquire), COleVariant(a->AttenuatorRelativeHighBleachPower)});
    }
  } catch (CException* failure) {
    failure->Delete();
    ReportMessage(kMsgCannotWriteDatabase, m_access.GetPath());
    return FALSE;
  }
  return TRUE;
}
