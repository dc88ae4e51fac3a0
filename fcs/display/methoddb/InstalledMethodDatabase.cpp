#include "fcs/display/methoddb/InstalledMethodDatabase.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/databases/PackedDatabase.h"
#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "platform/base/FileApi.h"
#include "platform/base/SystemTime.h"
#include "platform/com/OleDate.h"
#include "platform/dao/Dao.h"

namespace {

struct Detector {
  const char* name;
  const char* pinhole;
  double diameter, x, y, z;
  const char* filterSet;
  const char* filter;
};

// The pinholes stand where the unit's drawing has them, not adjusted yet:
// the positions negative, as a reset adjustment leaves them, so that the
// beam path counts as adjusted only once every channel's X, Y and Z are;
// the adjustment shows them as they are and finds where the light is.
constexpr Detector kDetectors[] = {
    {"Ch 1", "FCS_PH1", 70e-6, -250, -250, -100, "FCS_EF1", "LP 560"},
    {"Ch 2", "FCS_PH2", 70e-6, -250, -250, -100, "FCS_EF2", "BP 505-550"},
};
constexpr const char* kSplitters[2][2] = {{"FCS_MBS", "MBS 514"}, {"FCS_DBS", "NFT 545"}};
// The visible collimator at the unit's default place, so that an
// adjustment made with it stays valid.
constexpr long kCollimatorPosition = 1000;
constexpr long kCarrierRows = 2, kCarrierColumns = 4;
constexpr double kCarrierGap = 0.009;  // metres

class Rows {
 public:
  explicit Rows(CDaoDatabaseAccess& access) : m_access(access) {}
  // A new row of the table, its columns set by `fill`, stored.
  template <class Fill>
  BOOL Add(const char* table, Fill fill) {
    const std::string sql = std::string("SELECT * FROM [") + table + "];";
    const BOOL added = m_access.OpenRecordset(sql.c_str()) && m_access.AddNewRecord() && fill(m_access) &&
                       m_access.UpdateNewRecord();
    m_access.CloseRecordset();
    return added;
  }

 private:
  CDaoDatabaseAccess& m_access;
};

BOOL AddBeamPath(CDaoDatabaseAccess& access) {
  Rows rows(access);
  const char* path = kInstalledBeamPath;
  BOOL ok = rows.Add("FcsBeamPath", [&](CDaoDatabaseAccess& a) {
    return a.SetFieldString(path, "IDBeamPath") && a.SetFieldDate(0.0, "PinholeAdjustment");
  });
  for (const Detector& d : kDetectors)
    ok = ok && rows.Add("FcsDetectors", [&](CDaoDatabaseAccess& a) {
      return a.SetFieldString(path, "IDBeamPath") && a.SetFieldString(d.name, "DetectorName") &&
             a.SetFieldString(d.pinhole, "DetectorPinholeName") && a.SetFieldDouble(d.diameter, "DetectorPinholeDiameter") &&
             a.SetFieldDouble(d.x, "DetectorPinholePositionX") && a.SetFieldDouble(d.y, "DetectorPinholePositionY") &&
             a.SetFieldDouble(d.z, "DetectorPinholePositionZ") && a.SetFieldString(d.filterSet, "DetectorFilterSet") &&
             a.SetFieldString(d.filter, "DetectorFilterName");
    });
  for (const auto& s : kSplitters)
    ok = ok && rows.Add("FcsBeamSplitters", [&](CDaoDatabaseAccess& a) {
      return a.SetFieldString(path, "IDBeamPath") && a.SetFieldString(s[0], "BeamSplitterFilterSet") &&
             a.SetFieldString(s[1], "BeamSplitterFilter");
    });
  ok = ok && rows.Add("FcsCollimators", [&](CDaoDatabaseAccess& a) {
    return a.SetFieldString(path, "IDBeamPath") && a.SetFieldString("FCS_COLL_VIS", "CollimatorName") &&
           a.SetFieldLong(kCollimatorPosition, "CollimatorPosition");
  });
  return ok && rows.Add("FcsAttenuators", [&](CDaoDatabaseAccess& a) {
    return a.SetFieldString(path, "IDBeamPath") && a.SetFieldDouble(514e-9, "AttenuatorWavelength") &&
           a.SetFieldDouble(0.01, "AttenuatorRelativePower") && a.SetFieldBool(TRUE, "AttenuatorAcquire");
  });
}

BOOL AddCarrier(CDaoDatabaseAccess& access) {
  // As the template's carriers: no positions, a zero byte per chamber.
  const std::vector<BYTE> distribution(static_cast<size_t>(kCarrierRows * kCarrierColumns), 0);
  return Rows(access).Add("FcsSampleCarriers", [&](CDaoDatabaseAccess& a) {
    return a.SetFieldString(kInstalledCarrier, "IDSampleCarrier") && a.SetFieldDouble(-1.0, "ReferencePositionX") &&
           a.SetFieldDouble(-1.0, "ReferencePositionY") && a.SetFieldLong(kCarrierRows, "Rows") &&
           a.SetFieldLong(kCarrierColumns, "Columns") && a.SetFieldDouble(kCarrierGap, "RowGap") &&
           a.SetFieldDouble(kCarrierGap, "ColumnGap") && a.SetFieldLong(0, "NumberSamplePositions") &&
           a.SetFieldBinary(distribution.data(), static_cast<long>(distribution.size()), "SampleDistribution");
  });
}

// The installation's method on its beam path: both channels' auto-
// correlations and their cross-correlation, one component with the unit's
// focus shape (structure parameter 5) held, 10 s at one place. The triplet
// time is held at a dye's (2 us), far below any diffusion time: a free
// triplet time can take the diffusion's place and move N and the diffusion
// time, while the fraction, free, finds the dye's dark state alone.
const char* const kMethodStatements[] = {
    "INSERT INTO [FcsMethods] ([IDMethodName], [IDBeamPath], [MethodComment], [MethodCategory], [MethodStatus], "
    "[MethodUser], [MethodDateTime], [WorkingDirection], [Kinetics], [KineticsMeasureDuration], [KineticsCount], "
    "[KineticsType], [DisplayCountRate], [DisplayCorrelationCurve], [DisplayCountRateHistogram], "
    "[DisplayPulseDensityHistogram], [AutoSave], [AutoSaveDirectory], [AutoSaveCountRate], [AutoSaveCorrelationCurve], "
    "[AutoSaveCountRateHistogram], [AutoSavePulseDensityHistogram], [AutoSaveFitResults], [AutoPrintMode], "
    "[FitAverageType], [FitOutlierTest], [MeasureTime], [BleachTime], [MeasureRepeatCount], [BaseLineCorrection], "
    "[AutoCutPulseDensityDeviationLevel], [AutoCutIntegrationTime]) VALUES ('%M', '%B', ' ', 'Installation', ' ', "
    "'service', 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, ' ', 1, 1, 0, 0, 1, 0, 1, 0, 10, 0, 1, 0, 0, 0);",
    "INSERT INTO [FcsLasers] ([IDMethodName], [LaserName], [LaserPower], [LaserAcquire], [LaserTubeCurrent]) VALUES "
    "('%M', 'Argon', 0.015, 1, 0.25);",
    "INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES ('%M', 'FCS_PH1', "
    "70e-6);",
    "INSERT INTO [FcsPinholeDiameters] ([IDMethodName], [PinholeName], [PinholeDiameter]) VALUES ('%M', 'FCS_PH2', "
    "70e-6);",
    "INSERT INTO [FcsAttenuatorPowers] ([IDMethodName], [AttenuatorWavelength], [AttenuatorRelativePower], "
    "[AttenuatorAcquire]) VALUES ('%M', 514e-9, 0.01, 1);",
};
constexpr int kCorrelations[3][2] = {{1, 0}, {2, 0}, {1, 2}};

std::string Filled(std::string statement) {
  for (const auto& [mark, text] : {std::pair<std::string, std::string>{"%M", kInstalledMethod}, {"%B", kInstalledBeamPath}})
    for (size_t at; (at = statement.find(mark)) != std::string::npos;) statement.replace(at, mark.size(), text);
  return statement;
}

BOOL AddMethod(CDaoDatabaseAccess& access) {
  try {
    for (const char* statement : kMethodStatements) access.Database()->Execute(Filled(statement).c_str());
    for (const auto& c : kCorrelations) {
      char values[160];
      std::snprintf(values, sizeof values,
                    "VALUES ('%%M', %d, %d, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 5.0, 0, 0, 1, 2e-6, 0, 6, 0);",
                    c[0], c[1]);
      access.Database()->Execute(Filled(std::string(
          "INSERT INTO [FcsCorrelations] ([IDMethodName], [CorrelationChannelA], [CorrelationChannelB], "
          "[FitNumberComponents], [FitDiffusionTime1], [FitDiffusionTime1Type], [FitDiffusionTime2], "
          "[FitDiffusionTime2Type], [FitDiffusionTime3], [FitDiffusionTime3Type], [FitFraction1], [FitFraction1Type], "
          "[FitFraction2], [FitFraction2Type], [FitFraction3], [FitFraction3Type], [FitNumberParticles], "
          "[FitNumberParticlesType], [FitStructureParam], [FitStructureParamType], [FitTripletFraction], "
          "[FitTripletFractionType], [FitTripletLifetime], [FitTripletLifetimeType], [FitSkipStartChannels], "
          "[FitSkipEndChannels]) ") + values).c_str());
    }
  } catch (CDaoException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// The methods come with the installation: modified then.
BOOL StampMethods(CDaoDatabaseAccess& access) {
  SYSTEMTIME time{};
  GetLocalTime(&time);
  double now = 0;
  SystemTimeToVariantTime(&time, &now);
  if (!access.OpenRecordset("SELECT * FROM [FcsMethods];")) return FALSE;
  BOOL ok = TRUE;
  if (access.GetRecordCount() > 0)
    for (BOOL more = access.MoveFirst(TRUE); more && ok; more = access.MoveNext(TRUE))
      ok = access.SetFieldDate(now, "MethodDateTime", TRUE);
  access.CloseRecordset();
  return ok;
}

}  // namespace

BOOL WriteInstalledMethodDatabase(const char* path) {
  if (!path || !*path) return FALSE;
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return TRUE;
  const std::string beside = std::string(path) + ".installing";
  DeleteFileA(beside.c_str());
  if (!CFcsMethodDatabase::EnsureDatabaseFile(beside.c_str())) return FALSE;
  CDaoDatabaseAccess access;
  BOOL written = access.Open(beside.c_str(), FALSE) && AddBeamPath(access) && AddMethod(access) && StampMethods(access) && AddCarrier(access);
  access.Close();
  if (!written || !MoveFileExA(beside.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(beside.c_str());
    ReportMessage(kMsgDatabaseResourceError);
    return FALSE;
  }
  return TRUE;
}
