/*
 * Opens the methods database on first need, creating it from a built-in template when the file is
 * missing and adding the fields that older databases lack. The lists of methods, sample carriers
 * and beam paths are each loaded once through the shared m_access and kept until ReleaseAll;
 * callers get plain pointers that this object still owns. The rest works on those lists: finding
 * the methods that use a beam path, saving parameters as a method and handing out the carriers
 * currently loaded.
 */
#include "fcs/display/methoddb/FcsMethodDatabase.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "dataserver/databases/PackedDatabase.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/FileHelpers.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/methoddb/OleFcsMethodDatabase.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsControllerLink.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "platform/afx/Exception.h"
#include "platform/base/FileApi.h"
#include "platform/base/Module.h"
#include "platform/dao/Dao.h"
#include "platform/afx/OleLock.h"

namespace {

constexpr char kResourceName[] = "FCSMethodDatabase";
// A message number joins a category with the id of its text, so one value carries both to
// ReportMessage.
constexpr DWORD kMsgMethodsNotOpen = kCategoryInternal | IDS_FCS_METHODS_NOT_OPEN;

constexpr DWORD kMsgUsedOnce = kCategoryUserInput | IDS_FCS_BEAM_PATH_USED_ONCE;
constexpr DWORD kMsgUsedMany = kCategoryUserInput | IDS_FCS_BEAM_PATH_USED;
constexpr DWORD kMsgCannotOpenRecordset = kCategorySystemResources | IDS_FCS_CANNOT_OPEN_RECORDSET;

}  // namespace

// This library's texts for the access object's messages.
const DatabaseAccessMessages kMethodDatabaseMessages = {
    kCategorySystemResources | IDS_FCS_CANNOT_OPEN_DATABASE, kCategorySystemResources | IDS_FCS_DATABASE_ACCESS_ERROR,
    kCategorySystemResources | IDS_FCS_CANNOT_READ_COLUMN, kCategorySystemResources | IDS_FCS_CANNOT_WRITE_COLUMN,
    kCategorySystemResources | IDS_FCS_DATABASE_READ_ONLY};

// Lets MFC create the object through its runtime class, which requires the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CFcsMethodDatabase, CObject)

// Like the method parts, the database keeps the server loaded while it lives.
CFcsMethodDatabase::CFcsMethodDatabase() {
  AfxOleLockApp();
  m_access.UseMessages(kMethodDatabaseMessages);
}

// The automation face may outlive this object while a client holds a reference. It is detached
// first, while our own reference still keeps it alive, because ExternalRelease may delete it. The
// server is unlocked last, once the lists and the database are closed.
CFcsMethodDatabase::~CFcsMethodDatabase() {
  if (m_face) {
    m_face->Detach();
    m_face->ExternalRelease();
  }
  ReleaseAll();
  AfxOleUnlockApp();
}

BOOL CFcsMethodDatabase::GetMethodDatabasePath(CSafeString& path) {
  // The program's folder is drive C.
  return GetDefaultDataFilePath(path, "METHODS", "Methods", ".mdb");
}

namespace {

// The engine's scripts know no binary values, so the template's carriers
// get their distributions here: a zero byte per chamber (one for a carrier
// without chambers), each row as its own edit.
BOOL WriteTemplateDistributions(const char* path) {
  CDaoDatabaseAccess access;
  access.UseMessages(kMethodDatabaseMessages);
  if (!access.Open(path, FALSE) || !access.OpenRecordset("SELECT * FROM [FcsSampleCarriers];")) return FALSE;
  BOOL written = TRUE;
  // A template without carriers is no error: the loop is skipped and the result stays TRUE.
  if (access.GetRecordCount() > 0) {
    for (BOOL more = access.MoveFirst(TRUE); more && written; more = access.MoveNext(TRUE)) {
      long rows = 0, columns = 0;
      written = access.GetFieldLong(rows, "Rows", 0, 0, 0x7FFFFFFF) &&
                access.GetFieldLong(columns, "Columns", 0, 0, 0x7FFFFFFF);
      // Multiplied in 64 bits, since each factor may be as large as 0x7FFFFFFF. The limit of
      // 1048576 chambers bounds the buffer allocated next.
      const long long chambers = static_cast<long long>(rows) * columns;
      if (!written || chambers > (1 << 20)) return access.Close(), FALSE;
      // An 8 x 12 carrier gets 96 zero bytes, a 0 x 0 carrier gets one.
      const std::vector<BYTE> empty(static_cast<size_t>(std::max<long long>(chambers, 1)), 0);
      written = access.SetFieldBinary(empty.data(), static_cast<long>(empty.size()), "SampleDistribution", TRUE);
    }
  }
  // Closed before the caller moves or deletes the file.
  access.Close();
  return written;
}

}  // namespace

// Leaves an existing file as it is, whatever it contains; bringing its fields up to date is left
// to UpgradeMethodDatabase.
BOOL CFcsMethodDatabase::EnsureDatabaseFile(const char* path) {
  if (!path || !*path) return FALSE;
  if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return TRUE;
  // Completed beside the target, which appears only when whole.
  const std::string beside = std::string(path) + ".template";
  // The folder with the display server's own message when it cannot be made.
  if (!CreateDirectoryPath(beside.c_str(), FALSE, kFcsDirectoryMessages)) return FALSE;
  if (!WriteDatabaseFromResource(YREL_THIS_MODULE(), kResourceName, beside.c_str())) return FALSE;
  // Same folder, so the last step is a rename and the target never shows up half written. If the
  // distributions or the move fail, the copy is deleted and one message covers both cases.
  if (!WriteTemplateDistributions(beside.c_str()) ||
      !MoveFileExA(beside.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(beside.c_str());
    ReportMessage(kMsgDatabaseResourceError);
    return FALSE;
  }
  return TRUE;
}

BOOL CFcsMethodDatabase::IsOpen() const { return m_access.IsDatabaseOpen(); }

// Can be called repeatedly, as an open database returns at once. The order matters: the file must
// exist before it is opened, and it must be open before its fields can be checked.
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
  // The short together with VT_BOOL picks the COleVariant constructor for a boolean; a plain zero
  // would not give that type.
  const COleVariant no(static_cast<short>(0), VT_BOOL);
  BOOL thresholds = FALSE, shutter = FALSE, bleach = FALSE, highBleach = FALSE;
  // One field stands for each group of changes, and all four are looked up before anything is
  // altered. A lookup that fails ends the upgrade, which is different from a field reported as
  // absent.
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
    // The results are ignored: a database that keeps these two fields still counts as upgraded.
    m_access.DeleteField("FcsMethods", "AutoCutPulseDensityDeviationLevel", TRUE);
    m_access.DeleteField("FcsMethods", "AutoCutIntegrationTime", TRUE);
  }
  // The suffix in 1L selects the long constructor, in keeping with VT_I4.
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

// The lists were opened on m_access, so they go before it is closed. Pointers obtained earlier
// from the Ensure methods are invalid afterwards, while the next such call opens and loads
// everything again.
void CFcsMethodDatabase::ReleaseAll() {
  m_carriers.reset();
  m_beamPaths.reset();
  m_methods.reset();
  m_access.Close();
}

// The face is created on the first request and reused after that. GetIDispatch(TRUE) adds a
// reference, which the caller has to release; without memory the result is null.
IDispatch* CFcsMethodDatabase::GetAutomationObject() {
  if (!m_face) m_face = new (std::nothrow) COleFcsMethodDatabase(this);
  return m_face ? m_face->GetIDispatch(TRUE) : nullptr;
}

// Unlike the two methods below, this one makes sure the database is open even when the list is
// already loaded. The list is stored only after Open succeeds, so a failed load leaves nothing
// behind and the next call tries again.
CFcsMeasureParameters* CFcsMethodDatabase::EnsureMethodList() {
  if (!OpenMethodDatabase()) return nullptr;
  if (m_methods) return m_methods.get();
  std::unique_ptr<CFcsMeasureParameters> list(new (std::nothrow) CFcsMeasureParameters);
  if (!list) return ReportMessage(kMsgFcsLowOnMemory), nullptr;
  if (!list->Open(m_access)) return nullptr;
  m_methods = std::move(list);
  return m_methods.get();
}

CFcsSampleCarrier* CFcsMethodDatabase::EnsureSampleCarrierList() {
  if (m_carriers) return m_carriers.get();
  if (!OpenMethodDatabase()) return nullptr;
  FcsPartPtr<CFcsSampleCarrier> list(new (std::nothrow) CFcsSampleCarrier);
  if (!list) return ReportMessage(kMsgFcsLowOnMemory), nullptr;
  // Both settings are made before Open, so they already hold while the list loads.
  list->SetHandedOutByMethodDatabase(TRUE);
  list->SetMirrors(this);
  if (!list->Open(m_access)) return nullptr;
  m_carriers = std::move(list);
  return m_carriers.get();
}

CFcsBeamPath* CFcsMethodDatabase::EnsureBeamPathList() {
  if (m_beamPaths) return m_beamPaths.get();
  if (!OpenMethodDatabase()) return nullptr;
  FcsPartPtr<CFcsBeamPath> list(new (std::nothrow) CFcsBeamPath);
  if (!list) return ReportMessage(kMsgFcsLowOnMemory), nullptr;
  list->SetHandedOutByMethodDatabase(TRUE);
  if (!list->Open(m_access)) return nullptr;
  m_beamPaths = std::move(list);
  return m_beamPaths.get();
}

namespace {

// The methods whose row names the beam path, one a line; FALSE when they
// cannot be read.
BOOL CollectMethods(CDaoDatabaseAccess& database, const char* beamPath, CSafeString& names, int& count,
                    bool& opened) {
  names.Empty();
  count = 0;
  // The query runs on an access object of its own over the shared database, so the recordset of
  // the one passed in is left alone.
  CDaoDatabaseAccess methods;
  methods.ShareDatabase(database);
  // The name is passed as a parameter, so an apostrophe in it needs no quoting.
  opened = methods.OpenRecordset("SELECT * FROM [FcsMethods] WHERE [IDBeamPath] = ?;", {COleVariant(beamPath)});
  if (!opened) return FALSE;
  if (methods.GetRecordCount() == 0) return TRUE;
  for (BOOL more = methods.MoveFirst(TRUE); more; more = methods.MoveNext(TRUE)) {
    CSafeString name;
    if (!methods.GetFieldString(name, "IDMethodName", "")) return FALSE;
    // The count is raised inside the test, so the first name gets no line break in front: two
    // methods A and B give "A\nB" and a count of 2. A failure midway leaves the names gathered so
    // far.
    if ((count++ > 0 && !names.Append("\n")) || !names.Append(name)) return FALSE;
  }
  return TRUE;
}

}  // namespace

// TRUE means in use, but also that the question could not be settled: database closed, name not
// copied or methods unreadable. FALSE is returned when no method names the beam path, and also
// without a list, a name or any record.
BOOL CFcsMethodDatabase::CheckBeamPathInUse() {
  if (!IsOpen()) {
    ReportMessage(kMsgMethodsNotOpen);
    return TRUE;
  }
  CFcsBeamPath* list = EnsureBeamPathList();
  if (!list) return FALSE;
  CSafeString beamPath;
  if (!beamPath.Assign(list->GetName())) return ReportMessage(kMsgFcsLowOnMemory), TRUE;
  if (beamPath.IsEmpty() || !list->GetRecordCount()) return FALSE;
  CSafeString names;
  int count = 0;
  bool opened = false;
  if (!CollectMethods(m_access, beamPath, names, count, opened)) {
    // Only a query that did not open is reported here; a failure while reading rows returns TRUE
    // without a message from this method.
    if (!opened) ReportMessage(kMsgCannotOpenRecordset, "FcsMethods");
    return TRUE;
  }
  if (count == 0) return FALSE;
  ReportMessage(count == 1 ? kMsgUsedOnce : kMsgUsedMany, static_cast<const char*>(beamPath),
                static_cast<const char*>(names));
  return TRUE;
}

// Shows no box about the use, unlike CheckBeamPathInUse, and leaves the names to the caller. A
// closed database, a missing list or an empty name gives TRUE with no names.
BOOL CFcsMethodDatabase::ListMethodsUsingTheBeamPath(CSafeString& names) {
  names.Empty();
  if (!IsOpen()) return TRUE;
  CFcsBeamPath* list = EnsureBeamPathList();
  if (!list) return TRUE;
  CSafeString beamPath;
  if (!beamPath.Assign(list->GetName())) return FALSE;
  if (beamPath.IsEmpty()) return TRUE;
  int count = 0;
  bool opened = false;
  CollectMethods(m_access, beamPath, names, count, opened);
  return TRUE;
}

// The parameters are copied into the shared method list itself, not into a temporary, so the list
// has changed even when the save then fails.
BOOL CFcsMethodDatabase::SaveParametersAsMethod(CFcsMeasureParameters& parameters) {
  CFcsMeasureParameters* list = EnsureMethodList();
  if (!list || !list->CopyParameters(parameters)) return FALSE;
  return list->SaveAsMethod();
}

// The candidates are packed without gaps, the session's carrier first. Without a session the
// method list's carrier is therefore index 0 and index 1 gives null, so a caller can count up from
// 0 until null. m_methods is used directly, not through EnsureMethodList, so asking never opens
// the database.
CFcsSampleCarrier* CFcsMethodDatabase::GetSampleCarrierInstance(int index) {
  CFcsSampleCarrier* candidates[2] = {nullptr, nullptr};
  int found = 0;
  if (m_session)
    if (CFcsMeasureParameters* current = m_session->GetCurrentParameters())
      if (CFcsSampleCarrier* carrier = current->FindSampleCarrier()) candidates[found++] = carrier;
  if (m_methods)
    if (CFcsSampleCarrier* carrier = m_methods->FindSampleCarrier()) candidates[found++] = carrier;
  return index >= 0 && index < found ? candidates[index] : nullptr;
}
