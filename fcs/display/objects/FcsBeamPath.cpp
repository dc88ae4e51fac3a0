#include "fcs/display/objects/FcsBeamPath.h"

#include <climits>
#include <initializer_list>
#include <new>
#include <string>
#include <strings.h>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/FcsRecordColumns.h"
#include "fcs/display/objects/OleFcsMethodParts.h"
#include "platform/com/Bstr.h"

using namespace yrel::fcs::columns;

namespace {

constexpr DWORD kMsgBeamPathIndex = kCategoryInternal | IDS_FCS_INVALID_INDEX;
constexpr DWORD kMsgWriteNotAllowed = kCategoryInternal | IDS_FCS_BEAM_PATH_WRITE_NOT_ALLOWED;
constexpr DWORD kMsgDetailRecordset = kCategorySystemResources | IDS_FCS_CANNOT_OPEN_RECORDSET;
constexpr DWORD kMsgBeamPathAccess = kCategorySystemResources | IDS_FCS_DATABASE_ACCESS_ERROR;

const Columns<FcsDetectorRecord> kDetectorColumns = {
    {"DetectorName", &FcsDetectorRecord::Name, nullptr, nullptr, false, false},
    {"DetectorPinholeName", &FcsDetectorRecord::PinholeName, nullptr, nullptr, false, true},
    {"DetectorPinholeDiameter", nullptr, &FcsDetectorRecord::PinholeDiameter, nullptr, false, false},
    {"DetectorPinholePositionX", nullptr, &FcsDetectorRecord::PinholePositionX, nullptr, false, false},
    {"DetectorPinholePositionY", nullptr, &FcsDetectorRecord::PinholePositionY, nullptr, false, false},
    {"DetectorPinholePositionZ", nullptr, &FcsDetectorRecord::PinholePositionZ, nullptr, false, false},
    {"DetectorFilterSet", &FcsDetectorRecord::FilterSet, nullptr, nullptr, false, true},
    {"DetectorFilterName", &FcsDetectorRecord::FilterName, nullptr, nullptr, false, true}};
const Columns<FcsAttenuatorRecord> kAttenuatorColumns = {
    {"AttenuatorWavelength", nullptr, &FcsAttenuatorRecord::Wavelength, nullptr, false, true},
    {"AttenuatorRelativePower", nullptr, &FcsAttenuatorRecord::RelativePower, nullptr, false, true},
    {"AttenuatorAcquire", nullptr, nullptr, &FcsAttenuatorRecord::Acquire, true, true}};
const Columns<FcsBeamSplitterRecord> kBeamSplitterColumns = {
    {"BeamSplitterFilterSet", &FcsBeamSplitterRecord::FilterSet, nullptr, nullptr, false, true},
    {"BeamSplitterFilter", &FcsBeamSplitterRecord::Filter, nullptr, nullptr, false, true}};
const Columns<FcsCollimatorRecord> kCollimatorColumns = {
    {"CollimatorName", &FcsCollimatorRecord::Name, nullptr, nullptr, false, true},
    {"CollimatorPosition", nullptr, nullptr, &FcsCollimatorRecord::Position, false, true}};

const char* const kDetailTables[kFcsBeamPathLists] = {"FcsDetectors", "FcsAttenuators", "FcsBeamSplitters",
                                                       "FcsCollimators"};

}  // namespace

CFcsBeamPath::CFcsBeamPath() : CFcsDatabaseCommandTarget("FcsBeamPath", "IDBeamPath") {}

CFcsBeamPath::~CFcsBeamPath() {
  if (m_face) {
    m_face->Detach();
    m_face->InternalRelease();
  }
  for (CDaoDatabaseAccess& details : m_details) details.Close();
}

BOOL CFcsBeamPath::CanWrite() {
  if (m_fromMethodDatabase || (m_owner && m_owner->HasController())) return TRUE;
  ReportMessage(kMsgWriteNotAllowed);
  return FALSE;
}

void CFcsBeamPath::MarkModified() {
  if (m_owner) m_owner->UpdateMethodDateTime();
}

void CFcsBeamPath::EmptyLists() {
  m_detectors.SetCount(0);
  m_attenuators.SetCount(0);
  m_beamSplitters.SetCount(0);
  m_collimators.SetCount(0);
}

BOOL CFcsBeamPath::Refresh() {
  if (!IsBound()) return FALSE;
  for (CDaoDatabaseAccess& details : m_details) details.Close();
  if (m_owner && m_owner->HasController()) return TRUE;
  return Load();
}

BOOL CFcsBeamPath::LoadList(FcsBeamPathList list) {
  CDaoDatabaseAccess& details = m_details[list];
  details.UseMessages({kCategorySystemResources | IDS_FCS_CANNOT_OPEN_DATABASE, kMsgBeamPathAccess,
                       kCategorySystemResources | IDS_FCS_CANNOT_READ_COLUMN,
                       kCategorySystemResources | IDS_FCS_CANNOT_WRITE_COLUMN,
                       kCategorySystemResources | IDS_FCS_DATABASE_READ_ONLY});
  details.ShareDatabase(m_access);
  // The name is data: bound, never part of the SQL text.
  const std::string sql = std::string("SELECT * FROM [") + kDetailTables[list] + "] WHERE [IDBeamPath] = ?;";
  if (!details.OpenRecordset(sql.c_str(), {COleVariant(static_cast<const char*>(m_name))})) {
    ReportMessage(kMsgDetailRecordset, kDetailTables[list]);
    return FALSE;
  }
  switch (list) {
    case kFcsDetectors: return LoadRows(details, kDetectorColumns, m_detectors);
    case kFcsAttenuators: return LoadRows(details, kAttenuatorColumns, m_attenuators);
    case kFcsBeamSplitters: return LoadRows(details, kBeamSplitterColumns, m_beamSplitters);
    default: return LoadRows(details, kCollimatorColumns, m_collimators);
  }
}

BOOL CFcsBeamPath::Load() {
  if (!IsBound()) return FALSE;
  if (m_access.IsEOF() || m_access.GetRecordCount() == 0 || !m_access.RereadCurrentRecord()) {
    for (CDaoDatabaseAccess& details : m_details) details.Close();
    EmptyLists();
    return TRUE;
  }
  BOOL anyClosed = FALSE;
  for (CDaoDatabaseAccess& details : m_details) anyClosed = anyClosed || !details.Recordset();
  if (!anyClosed) return TRUE;
  ReadString(m_name, "IDBeamPath");
  for (int list = 0; list < kFcsBeamPathLists; ++list) {
    if (m_details[list].Recordset()) continue;
    if (!LoadList(static_cast<FcsBeamPathList>(list))) {
      for (CDaoDatabaseAccess& details : m_details) details.Close();
      EmptyLists();
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CFcsBeamPath::SetName(const char* name) {
  CSafeString normalized;
  if (!normalized.Assign(name ? name : "") || !NormalizeName(normalized)) return ReportOutOfMemory(), FALSE;
  if (!CanWrite()) return FALSE;
  return WriteString(m_name, normalized, "IDBeamPath");
}

BOOL CFcsBeamPath::SetPinholeAdjustment(double date) {
  if (!CanWrite()) return FALSE;
  return WriteDate(m_pinholeAdjustment, date, "PinholeAdjustment");
}

LONG CFcsBeamPath::GetListCount(FcsBeamPathList list) {
  if (IsBound()) Load();
  switch (list) {
    case kFcsDetectors: return m_detectors.GetSize();
    case kFcsAttenuators: return m_attenuators.GetSize();
    case kFcsBeamSplitters: return m_beamSplitters.GetSize();
    default: return m_collimators.GetSize();
  }
}

BOOL CFcsBeamPath::ResizeDetailRows(FcsBeamPathList list, LONG count) {
  CDaoDatabaseAccess& details = m_details[list];
  while (details.GetRecordCount() > count) {
    if (!details.MoveTo(count, TRUE) || !details.DeleteCurrentRecord()) return FALSE;
  }
  while (details.GetRecordCount() < count) {
    if (!details.AddNew() || !details.SetFieldString(m_name, "IDBeamPath", FALSE) || !details.Update())
      return FALSE;
  }
  return TRUE;
}

BOOL CFcsBeamPath::SetListCount(FcsBeamPathList list, LONG count) {
  if (!CanWrite()) return FALSE;
  // Checked first: a negative count deletes no row, sends nothing and
  // stamps no date.
  if (count < 0) return ReportOutOfMemory(), FALSE;
  if (list == kFcsAttenuators && m_owner && m_attenuators.GetSize() > 0) return TRUE;  // the owner's lines stay
  if (IsBound() && Load() && m_details[list].Recordset() && !ResizeDetailRows(list, count)) {
    ReportMessage(kMsgBeamPathAccess);
    return FALSE;
  }
  BOOL resized = FALSE;
  switch (list) {
    case kFcsDetectors: resized = m_detectors.SetCount(count); break;
    case kFcsAttenuators: resized = m_attenuators.SetCount(count); break;
    case kFcsBeamSplitters: resized = m_beamSplitters.SetCount(count); break;
    default: resized = m_collimators.SetCount(count); break;
  }
  MarkModified();
  return resized || count == 0;
}

namespace {

// The entry's column: stored, then written to the entry's detail row.
template <class Record>
BOOL SetEntryValue(CDaoDatabaseAccess& details, bool bound, const Columns<Record>& columns, CRecordArray<Record>& list,
                   LONG index, const char* name, const COleVariant& value, bool& marks) {
  const Column<Record>* column = FindColumn(columns, name);
  Record* record = list.GetRecord(index);
  if (!column || !record) {
    ReportMessage(kMsgBeamPathIndex);
    return FALSE;
  }
  marks = column->marksModified;
  if (!StoreValue(*column, *record, value)) return ReportOutOfMemory(), FALSE;
  if (!bound) return TRUE;
  return details.MoveTo(index, FALSE) && WriteValue(details, *column, *record);
}

template <class Record>
COleVariant GetEntryValue(const Columns<Record>& columns, CRecordArray<Record>& list, LONG index, const char* name) {
  const Column<Record>* column = FindColumn(columns, name);
  const Record* record = list.GetRecord(index);
  if (!column || !record) {
    ReportMessage(kMsgBeamPathIndex);
    return COleVariant();
  }
  return ValueOf(*column, *record);
}

}  // namespace

BOOL CFcsBeamPath::SetListValue(FcsBeamPathList list, LONG index, const char* column, const COleVariant& value) {
  if (!CanWrite()) return FALSE;
  const bool bound = IsBound() && Load() && m_details[list].Recordset();
  bool marks = false;
  BOOL done = FALSE;
  switch (list) {
    case kFcsDetectors:
      done = SetEntryValue(m_details[list], bound, kDetectorColumns, m_detectors, index, column, value, marks);
      break;
    case kFcsAttenuators:
      done = SetEntryValue(m_details[list], bound, kAttenuatorColumns, m_attenuators, index, column, value, marks);
      break;
    case kFcsBeamSplitters:
      done = SetEntryValue(m_details[list], bound, kBeamSplitterColumns, m_beamSplitters, index, column, value, marks);
      break;
    default:
      done = SetEntryValue(m_details[list], bound, kCollimatorColumns, m_collimators, index, column, value, marks);
      break;
  }
  if (marks) MarkModified();
  return done;
}

COleVariant CFcsBeamPath::GetListValue(FcsBeamPathList list, LONG index, const char* column) {
  if (IsBound()) Load();
  switch (list) {
    case kFcsDetectors: return GetEntryValue(kDetectorColumns, m_detectors, index, column);
    case kFcsAttenuators: return GetEntryValue(kAttenuatorColumns, m_attenuators, index, column);
    case kFcsBeamSplitters: return GetEntryValue(kBeamSplitterColumns, m_beamSplitters, index, column);
    default: return GetEntryValue(kCollimatorColumns, m_collimators, index, column);
  }
}

BOOL CFcsBeamPath::SetEntryName(LONG entry, const char* name) {
  FcsDetectorRecord* detector = m_detectors.GetRecord(entry);
  return detector && detector->Name.Assign(name);
}

BOOL CFcsBeamPath::GetEntryName(LONG entry, CSafeString& name) const {
  name.Empty();
  const FcsDetectorRecord* detector = m_detectors.GetRecord(entry);
  return detector && name.Assign(detector->Name);
}

BOOL CFcsBeamPath::SetPinholePositions(LONG detector, double x, double y, double z) {
  FcsDetectorRecord* record = m_detectors.GetRecord(detector);
  if (!record) return FALSE;
  record->PinholePositionX = x;
  record->PinholePositionY = y;
  record->PinholePositionZ = z;
  return TRUE;
}

namespace {

// One list block of the beam path: each entry ends with the placeholder row.
template <class Record, class Entry>
BOOL ExchangeList(CParameterArchive& archive, const char* listName, const char* entryName, CRecordArray<Record>& list,
                  Entry exchangeEntry) {
  return ExchangeRecordList(archive, listName, entryName, 0x10000, list,
                            [&](Record& record, LONG) { return exchangeEntry(record) && ExchangeReservedSix(archive); });
}

}  // namespace

BOOL CFcsBeamPath::CopyFrom(const CFcsBeamPath& source) {
  if (&source == this) return TRUE;
  m_pinholeAdjustment = source.m_pinholeAdjustment;
  return m_name.Assign(source.m_name) && m_detectors.CopyFrom(source.m_detectors) &&
         m_attenuators.CopyFrom(source.m_attenuators) && m_beamSplitters.CopyFrom(source.m_beamSplitters) &&
         m_collimators.CopyFrom(source.m_collimators);
}

BOOL CFcsBeamPath::Serialize(CParameterArchive& archive) {
  LONG version = 0x10000;
  if (!archive.BeginBlock("BeamPath", version) || !archive.ExchangeString("BeamPathName", m_name) ||
      !ExchangeArchiveDate(archive, "PinholeAdjustment", m_pinholeAdjustment) || !ExchangeReservedSix(archive))
    return FALSE;
  const BOOL lists =
      ExchangeList(archive, "Detectors", "Detector", m_detectors,
                   [&](FcsDetectorRecord& d) {
                     return archive.ExchangeString("DetectorName", d.Name) &&
                            archive.ExchangeString("DetectorPinholeName", d.PinholeName) &&
                            // 3 decimals: a whole number of micrometres would lose
                            // the diameters the pinholes are set to.
                            archive.ExchangeDouble("DetectorPinholeDiameter", d.PinholeDiameter, 3, 1e6, "\xC2\xB5m") &&
                            archive.ExchangeDouble("DetectorPinholePositionX", d.PinholePositionX, 0, 1.0, nullptr) &&
                            archive.ExchangeDouble("DetectorPinholePositionY", d.PinholePositionY, 0, 1.0, nullptr) &&
                            archive.ExchangeDouble("DetectorPinholePositionZ", d.PinholePositionZ, 0, 1.0, nullptr) &&
                            archive.ExchangeString("DetectorFilterSet", d.FilterSet) &&
                            archive.ExchangeString("DetectorFilterName", d.FilterName);
                   }) &&
      ExchangeList(archive, "Attenuators", "Attenuator", m_attenuators,
                   [&](FcsAttenuatorRecord& a) {
                     ULONG acquire = static_cast<ULONG>(a.Acquire);
                     const BOOL ok = archive.ExchangeDouble("AttenuatorWavelength", a.Wavelength, 0, 1e9, "nm") &&
                                     archive.ExchangeDouble("AttenuatorRelativePower", a.RelativePower, 3, 1.0, nullptr) &&
                                     archive.ExchangeULong("AttenuatorInUse", acquire);
                     a.Acquire = static_cast<LONG>(acquire);
                     return ok;
                   }) &&
      ExchangeList(archive, "BeamSplitters", "BeamSplitter", m_beamSplitters,
                   [&](FcsBeamSplitterRecord& b) {
                     return archive.ExchangeString("BeamSplitterFilterSet", b.FilterSet) &&
                            archive.ExchangeString("BeamSplitterFilterName", b.Filter);
                   }) &&
      m_collimators.Exchange(archive, "Collimators");
  return lists && archive.EndBlock();
}

IDispatch* CFcsBeamPath::GetAutomationObject() {
  if (!m_face) m_face = new (std::nothrow) COleFcsBeamPath(this);
  if (!m_face) return nullptr;
  IDispatch* object = static_cast<IFcsBeamPath*>(m_face);
  object->AddRef();
  return object;
}
