/*
 * Keeps a beam path's four lists (detectors, attenuators, beam splitters, collimators) in memory
 * and in step with their database detail rows and the owner's controller, if there is one. Column
 * tables tie a column name to a record member and a controller member, so the same templates load,
 * set, read and send each list. Lists load on demand: an open detail recordset marks its list as
 * loaded, and Refresh closes the sets to force a new read. SetListValue checks permission, loads,
 * stores in memory, writes the row, sends the value and then stamps the owner's date. Serialize
 * and CopyFrom leave the detail rows alone.
 */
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
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsRecordColumns.h"
#include "fcs/display/objects/OleFcsMethodParts.h"
#include "platform/com/Bstr.h"

using namespace yrel::fcs::columns;
using yrel::fcs::CFcsControllerDriver;
using namespace yrel::fcs;  // the controller's dispatch identifiers

namespace {

constexpr DWORD kMsgBeamPathIndex = kCategoryInternal | IDS_FCS_INVALID_INDEX;
constexpr DWORD kMsgWriteNotAllowed = kCategoryInternal | IDS_FCS_BEAM_PATH_WRITE_NOT_ALLOWED;
constexpr DWORD kMsgDetailRecordset = kCategorySystemResources | IDS_FCS_CANNOT_OPEN_RECORDSET;
constexpr DWORD kMsgBeamPathAccess = kCategorySystemResources | IDS_FCS_DATABASE_ACCESS_ERROR;

// In each row of these tables exactly one of the three member pointers (text, double, long) is
// set, and that decides the type of the value. DetectorName gives no controller member, so it is
// read and stored but not sent.
const Columns<FcsDetectorRecord> kDetectorColumns = {
    {"DetectorName", &FcsDetectorRecord::Name, nullptr, nullptr, false, false},
    {"DetectorPinholeName", &FcsDetectorRecord::PinholeName, nullptr, nullptr, false, true, kDispDetectorPinholeName},
    {"DetectorPinholeDiameter", nullptr, &FcsDetectorRecord::PinholeDiameter, nullptr, false, false,
     kDispDetectorPinholeDiameter},
    {"DetectorPinholePositionX", nullptr, &FcsDetectorRecord::PinholePositionX, nullptr, false, false,
     kDispDetectorPinholePositionX},
    {"DetectorPinholePositionY", nullptr, &FcsDetectorRecord::PinholePositionY, nullptr, false, false,
     kDispDetectorPinholePositionY},
    {"DetectorPinholePositionZ", nullptr, &FcsDetectorRecord::PinholePositionZ, nullptr, false, false,
     kDispDetectorPinholePositionZ},
    {"DetectorFilterSet", &FcsDetectorRecord::FilterSet, nullptr, nullptr, false, true, kDispDetectorFilterSet},
    {"DetectorFilterName", &FcsDetectorRecord::FilterName, nullptr, nullptr, false, true, kDispDetectorFilterName}};
// These are the names of the database columns. The archive calls AttenuatorAcquire
// "AttenuatorInUse", so renaming an entry here must not be carried over into Serialize.
const Columns<FcsAttenuatorRecord> kAttenuatorColumns = {
    {"AttenuatorWavelength", nullptr, &FcsAttenuatorRecord::Wavelength, nullptr, false, true, kDispAttenuatorWavelength},
    {"AttenuatorRelativePower", nullptr, &FcsAttenuatorRecord::RelativePower, nullptr, false, true,
     kDispAttenuatorRelativePower},
    {"AttenuatorAcquire", nullptr, nullptr, &FcsAttenuatorRecord::Acquire, true, true, kDispAttenuatorAqcuire}};
const Columns<FcsBeamSplitterRecord> kBeamSplitterColumns = {
    {"BeamSplitterFilterSet", &FcsBeamSplitterRecord::FilterSet, nullptr, nullptr, false, true,
     kDispBeamSplitterFilterSet},
    {"BeamSplitterFilter", &FcsBeamSplitterRecord::Filter, nullptr, nullptr, false, true, kDispBeamSplitterFilter}};
const Columns<FcsCollimatorRecord> kCollimatorColumns = {
    {"CollimatorName", &FcsCollimatorRecord::Name, nullptr, nullptr, false, true, kDispCollimatorName},
    {"CollimatorPosition", nullptr, nullptr, &FcsCollimatorRecord::Position, false, true, kDispCollimatorPosition}};

// Indexed by FcsBeamPathList, like kCountMembers below. Both arrays must keep the order of that
// enum, or a list would be read from another list's table or sent under another list's count.
const char* const kDetailTables[kFcsBeamPathLists] = {"FcsDetectors", "FcsAttenuators", "FcsBeamSplitters",
                                                       "FcsCollimators"};
// The controller's count of each list.
const DISPID kCountMembers[kFcsBeamPathLists] = {kDispDetectorCount, kDispAttenuatorCount, kDispBeamSplitterCount,
                                                 kDispCollimatorCount};

// How a list's load ended (kFailed: a controller call or the heap failed,
// which is reported as out of memory).
enum class ListLoad { kLoaded, kNotOpened, kColumnUnread, kFailed };

// Sends the entry's value of one column with the entry's index; columns the
// controller does not follow send nothing.
template <class Record>
HRESULT SendColumn(const CFcsControllerDriver& controller, const Column<Record>& column, const Record& record,
                   LONG index) {
  // S_OK rather than an error, so that a column without a controller member does not end the loop
  // that is sending the record.
  if (!column.controller) return S_OK;
  return controller.PutAt(column.controller, index, CComVariant(ValueOf(column, record)));
}

// The rows of the open detail set become the list. With a controller every
// row first sends the grown count, then each value right after it is read.
template <class Record>
ListLoad LoadAndSend(CDaoDatabaseAccess& details, const Columns<Record>& columns, CRecordArray<Record>& list,
                     DISPID countMember, const CFcsControllerDriver* controller) {
  // Starting from an empty list makes the list size double as the index of the next row, so entry
  // i in memory always comes from row i of the set.
  list.SetCount(0);
  if (details.GetRecordCount() == 0) return ListLoad::kLoaded;
  for (BOOL more = details.MoveFirst(TRUE); more; more = details.MoveNext(TRUE)) {
    const LONG index = list.GetSize();
    if (!list.Add(Record())) return ListLoad::kFailed;
    Record& record = *list.GetRecord(index);
    // The count goes out before the values so that the index sent with them is already within the
    // controller's list. Two rows give: count 1, the values of entry 0, count 2, the values of
    // entry 1.
    if (controller && FAILED(controller->PutLong(countMember, index + 1))) return ListLoad::kFailed;
    for (const Column<Record>& column : columns) {
      // Stops with the entry half filled. That is acceptable because Load empties all the lists
      // after any result other than kLoaded.
      if (!ReadColumn(details, column, record)) return ListLoad::kColumnUnread;
      if (controller && FAILED(SendColumn(*controller, column, record, index))) return ListLoad::kFailed;
    }
  }
  return ListLoad::kLoaded;
}

// Sends every entry of a list, after its count.
template <class Record>
bool SendList(const CFcsControllerDriver& controller, DISPID countMember, const Columns<Record>& columns,
              std::initializer_list<const char*> order, const CRecordArray<Record>& list) {
  if (FAILED(controller.PutLong(countMember, list.GetSize()))) return false;
  for (LONG i = 0; i < list.GetSize(); ++i) {
    const Record* record = list.GetRecord(i);
    // The order comes from the caller, not from the column table. FindColumn's result is used
    // without a test, so each name in the order has to be present in the table.
    for (const char* name : order)
      if (FAILED(SendColumn(controller, *FindColumn(columns, name), *record, i))) return false;
  }
  return true;
}

}  // namespace

// A beam path made here (the one measure parameters own before any method is
// loaded into them) counts as adjusted when it was made.
IMPLEMENT_DYNCREATE(CFcsBeamPath, CFcsDatabaseCommandTarget)

CFcsBeamPath::CFcsBeamPath()
    : CFcsDatabaseCommandTarget("FcsBeamPath", "IDBeamPath"), m_pinholeAdjustment(LocalDateNow()) {}

// Clients may still hold references to the face, which can therefore outlive this object. It is
// detached before this object gives up its own reference.
CFcsBeamPath::~CFcsBeamPath() {
  if (m_face) {
    m_face->Detach();
    m_face->InternalRelease();
  }
  for (CDaoDatabaseAccess& details : m_details) details.Close();
}

// The public setters that reach the database or the controller ask this before they change
// anything, so a refused call leaves memory, rows and hardware as they were. An owner without a
// controller is not enough by itself.
BOOL CFcsBeamPath::CanWrite() {
  if (m_fromMethodDatabase || (m_owner && m_owner->HasController())) return TRUE;
  ReportMessage(kMsgWriteNotAllowed);
  return FALSE;
}

// The change date belongs to the owning method, so a beam path without an owner has nothing to
// stamp.
void CFcsBeamPath::MarkModified() {
  if (m_owner) m_owner->UpdateMethodDateTime();
}

// Clears memory only; the detail rows stay in the database and can be loaded again.
void CFcsBeamPath::EmptyLists() {
  m_detectors.SetCount(0);
  m_attenuators.SetCount(0);
  m_beamSplitters.SetCount(0);
  m_collimators.SetCount(0);
}

// Closing the detail sets is what makes the lists stale, since Load skips a set that is open. With
// a controller the reading waits for the next Load, because loading also drives the hardware;
// otherwise it happens at once.
BOOL CFcsBeamPath::Refresh() {
  if (!IsBound()) return FALSE;
  for (CDaoDatabaseAccess& details : m_details) details.Close();
  if (m_owner && m_owner->HasController()) return TRUE;
  return Load();
}

// Returns a ListLoad as an int, because that enum is local to this file and the class declaration
// cannot name it. Load casts it back.
int CFcsBeamPath::LoadList(FcsBeamPathList list, const CFcsControllerDriver* controller) {
  CDaoDatabaseAccess& details = m_details[list];
  details.UseMessages({kCategorySystemResources | IDS_FCS_CANNOT_OPEN_DATABASE, kMsgBeamPathAccess,
                       kCategorySystemResources | IDS_FCS_CANNOT_READ_COLUMN,
                       kCategorySystemResources | IDS_FCS_CANNOT_WRITE_COLUMN,
                       kCategorySystemResources | IDS_FCS_DATABASE_READ_ONLY});
  // Must come before OpenRecordset: the detail set has no database of its own and reads through
  // the one the beam path's record set uses.
  details.ShareDatabase(m_access);
  // The name is data: bound, never part of the SQL text.
  const std::string sql = std::string("SELECT * FROM [") + kDetailTables[list] + "] WHERE [IDBeamPath] = ?;";
  if (!details.OpenRecordset(sql.c_str(), {COleVariant(static_cast<const char*>(m_name))}))
    return static_cast<int>(ListLoad::kNotOpened);
  const DISPID count = kCountMembers[list];
  ListLoad result;
  switch (list) {
    case kFcsDetectors: result = LoadAndSend(details, kDetectorColumns, m_detectors, count, controller); break;
    case kFcsAttenuators: result = LoadAndSend(details, kAttenuatorColumns, m_attenuators, count, controller); break;
    case kFcsBeamSplitters:
      result = LoadAndSend(details, kBeamSplitterColumns, m_beamSplitters, count, controller);
      break;
    default: result = LoadAndSend(details, kCollimatorColumns, m_collimators, count, controller); break;
  }
  return static_cast<int>(result);
}

// Cheap to call again, which is why getters and setters call it freely: with all four detail sets
// open it returns TRUE after rereading the current record. FALSE means not bound, or a list or
// controller call that failed. Having no current record is no failure; it gives four empty lists.
BOOL CFcsBeamPath::Load() {
  if (!IsBound()) return FALSE;
  const auto controller = OwnerController(m_owner);
  if (m_access.IsEOF() || m_access.GetRecordCount() == 0 || !m_access.RereadCurrentRecord()) {
    for (CDaoDatabaseAccess& details : m_details) details.Close();
    EmptyLists();
    return TRUE;
  }
  BOOL anyClosed = FALSE;
  // One closed set is enough to go on. The loop below then fills only the lists whose sets are
  // closed and keeps the others as they are.
  for (CDaoDatabaseAccess& details : m_details) anyClosed = anyClosed || !details.Recordset();
  if (!anyClosed) return TRUE;
  ReadString(m_name, "IDBeamPath");
  // The light stays off while the hardware follows the lists one value at
  // a time.
  const bool lightingBlocked = controller && SUCCEEDED(controller->Call(kDispDisableLighting, {CComVariant(true)}));
  // With a controller, nothing may be sent unless the light could be switched off first. Starting
  // with kFailed in that case skips the loop entirely and goes straight to the clean-up.
  ListLoad result = controller && !lightingBlocked ? ListLoad::kFailed : ListLoad::kLoaded;
  FcsBeamPathList failed = kFcsDetectors;
  for (int list = 0; list < kFcsBeamPathLists && result == ListLoad::kLoaded; ++list) {
    if (m_details[list].Recordset()) continue;
    result = static_cast<ListLoad>(LoadList(static_cast<FcsBeamPathList>(list), controller.get()));
    // Set on each pass, but the loop ends at the first bad result, so after a failure it names the
    // list that caused it.
    failed = static_cast<FcsBeamPathList>(list);
  }
  // All or nothing: one failed list closes and empties all four, so no mixture of loaded and
  // missing lists remains, and the next Load finds closed sets and starts afresh.
  if (result != ListLoad::kLoaded) {
    for (CDaoDatabaseAccess& details : m_details) details.Close();
    EmptyLists();
    // An unreadable column stays quiet, like the access that read it.
    if (result == ListLoad::kNotOpened) ReportMessage(kMsgDetailRecordset, kDetailTables[failed]);
    if (result == ListLoad::kFailed) ReportOutOfMemory();
  }
  // Runs after a failed load too, so the block is lifted on each path that set it. The message is
  // given only if the load itself had succeeded, which avoids reporting one failure twice.
  if (lightingBlocked && FAILED(controller->Call(kDispDisableLighting, {CComVariant(false)}))) {
    if (result == ListLoad::kLoaded) ReportOutOfMemory();
    result = ListLoad::kFailed;
  }
  return result == ListLoad::kLoaded;
}

// A null name is taken as an empty one. The name is normalized in a local copy, so m_name is
// untouched when the heap fails or writing is refused.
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

// Loads first, unlike GetListSize, which only looks at memory. The result of Load is not passed
// on: when a list cannot be read the lists are emptied, and the caller gets 0.
LONG CFcsBeamPath::GetListCount(FcsBeamPathList list) {
  if (IsBound()) Load();
  return GetListSize(list);
}

BOOL CFcsBeamPath::ResizeDetailRows(FcsBeamPathList list, LONG count) {
  CDaoDatabaseAccess& details = m_details[list];
  // Positions count from 0, so the row at position count is the first surplus one. Going from 5
  // rows to 3 deletes at position 3 twice and keeps rows 0 to 2.
  while (details.GetRecordCount() > count) {
    if (!details.MoveTo(count, TRUE) || !details.DeleteCurrentRecord()) return FALSE;
  }
  while (details.GetRecordCount() < count) {
    // A new row carries just the beam path's name. Without it the row would not match the WHERE
    // clause in LoadList and would be lost to this beam path at the next load.
    if (!details.AddNewRecord() || !details.SetFieldString(m_name, "IDBeamPath", FALSE) || !details.UpdateNewRecord())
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
  // Rows are resized before memory, so a database failure returns with the in-memory list still at
  // its old length. An unbound beam path skips this step and changes memory only.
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
  // The controller follows the list as it is now, also when it could not grow.
  const auto controller = OwnerController(m_owner);
  const bool sent = !controller || SUCCEEDED(controller->PutLong(kCountMembers[list], GetListSize(list)));
  MarkModified();
  // A count of 0 passes whatever SetCount answers, while any other count needs the list to have
  // been resized. In both cases the controller, if present, must have taken the new count.
  return (resized || count == 0) && sent;
}

namespace {

// The entry's column: stored, written to the entry's detail row, then sent
// (a pinhole name is followed by the entry's diameter, which the controller
// looks up per pinhole).
template <class Record>
BOOL SetEntryValue(CDaoDatabaseAccess& details, bool bound, const Columns<Record>& columns, CRecordArray<Record>& list,
                   LONG index, const char* name, const COleVariant& value, const CFcsControllerDriver* controller,
                   bool& marks) {
  const Column<Record>* column = FindColumn(columns, name);
  // Taken before the value is stored, so the caller learns whether the column counts as a change
  // even if a later step fails. The pinhole diameter and positions do not mark the method; the
  // attenuator columns do.
  marks = column && column->marksModified;
  Record* record = list.GetRecord(index);
  // An unknown column name and an index outside the list end in the same message, and nothing has
  // been stored, written or sent by then.
  if (!column || !record) {
    ReportMessage(kMsgBeamPathIndex);
    return FALSE;
  }
  if (!StoreValue(*column, *record, value)) return ReportOutOfMemory(), FALSE;
  // Relies on list entry and detail row sharing one index, as LoadAndSend sets them up. A failed
  // row write does not hold back the send below, but it does make the result FALSE.
  const BOOL written = !bound || (details.MoveTo(index, FALSE) && WriteValue(details, *column, *record));
  if (!controller) return written;
  bool sent = SUCCEEDED(SendColumn(*controller, *column, *record, index));
  if (sent && strcasecmp(column->name, "DetectorPinholeName") == 0)
    sent = SUCCEEDED(SendColumn(*controller, *FindColumn(columns, "DetectorPinholeDiameter"), *record, index));
  return written && sent;
}

template <class Record>
COleVariant GetEntryValue(const Columns<Record>& columns, CRecordArray<Record>& list, LONG index, const char* name) {
  // Works on memory alone, so the caller has to load first. On a bad name or index it reports and
  // returns an empty variant, which is the only sign of failure the caller gets.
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
  // Load has to run before the index is used, because it may replace the list's contents. When
  // this comes out false the value is kept in memory and sent, but no detail row is written.
  const bool bound = IsBound() && Load() && m_details[list].Recordset();
  const auto owned = OwnerController(m_owner);
  const CFcsControllerDriver* controller = owned.get();
  bool marks = false;
  BOOL done = FALSE;
  // The lists hold different record types, so each case picks its own instance of the template
  // together with the matching column table. A table paired with the wrong list would not compile.
  switch (list) {
    case kFcsDetectors:
      done = SetEntryValue(m_details[list], bound, kDetectorColumns, m_detectors, index, column, value, controller, marks);
      break;
    case kFcsAttenuators:
      done = SetEntryValue(m_details[list], bound, kAttenuatorColumns, m_attenuators, index, column, value, controller, marks);
      break;
    case kFcsBeamSplitters:
      done = SetEntryValue(m_details[list], bound, kBeamSplitterColumns, m_beamSplitters, index, column, value, controller, marks);
      break;
    default:
      done = SetEntryValue(m_details[list], bound, kCollimatorColumns, m_collimators, index, column, value, controller, marks);
      break;
  }
  if (marks) MarkModified();
  return done;
}

// Needs no write permission, but may open the detail sets and, with a controller, send the lists
// to the hardware on the way.
COleVariant CFcsBeamPath::GetListValue(FcsBeamPathList list, LONG index, const char* column) {
  if (IsBound()) Load();
  switch (list) {
    case kFcsDetectors: return GetEntryValue(kDetectorColumns, m_detectors, index, column);
    case kFcsAttenuators: return GetEntryValue(kAttenuatorColumns, m_attenuators, index, column);
    case kFcsBeamSplitters: return GetEntryValue(kBeamSplitterColumns, m_beamSplitters, index, column);
    default: return GetEntryValue(kCollimatorColumns, m_collimators, index, column);
  }
}

// Names a detector entry in memory only: no permission check, no row, no controller and no change
// date. FALSE means there is no such entry or the text could not be stored.
BOOL CFcsBeamPath::SetEntryName(LONG entry, const char* name) {
  FcsDetectorRecord* detector = m_detectors.GetRecord(entry);
  return detector && detector->Name.Assign(name);
}

// The output is cleared first, so a caller who ignores FALSE sees an empty name and not the one
// from an earlier call.
BOOL CFcsBeamPath::GetEntryName(LONG entry, CSafeString& name) const {
  name.Empty();
  const FcsDetectorRecord* detector = m_detectors.GetRecord(entry);
  return detector && name.Assign(detector->Name);
}

// Like SetEntryName this changes memory only. To reach the row and the controller as well, a
// position has to go through SetListValue.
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
  // The entry's version is ignored, so all entries are exchanged with the same fields. The
  // placeholders follow only if the entry's own fields succeeded, which keeps the reading position
  // right.
  return ExchangeRecordList(archive, listName, entryName, 0x10000, list,
                            [&](Record& record, LONG) { return exchangeEntry(record) && ExchangeReservedSix(archive); });
}

}  // namespace

// Replaces the in-memory state without writing rows. Date and name go first and the lists follow
// one by one, so FALSE can leave this object partly copied. A copy onto itself returns early.
BOOL CFcsBeamPath::CopyFrom(const CFcsBeamPath& source) {
  if (&source == this) return TRUE;
  m_pinholeAdjustment = source.m_pinholeAdjustment;
  if (!m_name.Assign(source.m_name)) return FALSE;
  const auto controller = OwnerController(m_owner);
  const bool blocked = controller && SUCCEEDED(controller->Call(kDispDisableLighting, {CComVariant(true)}));
  const BOOL copied = m_detectors.CopyFrom(source.m_detectors) && m_beamSplitters.CopyFrom(source.m_beamSplitters) &&
                      m_collimators.CopyFrom(source.m_collimators) && m_attenuators.CopyFrom(source.m_attenuators);
  const bool lifted = !blocked || SUCCEEDED(controller->Call(kDispDisableLighting, {CComVariant(false)}));
  // With no controller only the copying counts. With one, both lighting calls must have succeeded
  // too, even though the lists are copied when the first call fails.
  return copied && (!controller || blocked) && lifted;
}

LONG CFcsBeamPath::GetListSize(FcsBeamPathList list) const {
  switch (list) {
    case kFcsDetectors: return m_detectors.GetSize();
    case kFcsAttenuators: return m_attenuators.GetSize();
    case kFcsBeamSplitters: return m_beamSplitters.GetSize();
    default: return m_collimators.GetSize();
  }
}

// Sends the lists as they stand in memory, without loading them. Each detector's filter set goes
// before its filter name, and the pinhole name before its diameter and positions, which is not the
// order of the column table. The first failure skips the remaining lists.
BOOL CFcsBeamPath::TransferTo(const CFcsControllerDriver& controller) const {
  if (FAILED(controller.Call(kDispDisableLighting, {CComVariant(true)}))) return FALSE;
  const bool sent =
      SendList(controller, kDispDetectorCount, kDetectorColumns,
               {"DetectorFilterSet", "DetectorFilterName", "DetectorPinholeName", "DetectorPinholeDiameter",
                "DetectorPinholePositionX", "DetectorPinholePositionY", "DetectorPinholePositionZ"},
               m_detectors) &&
      SendList(controller, kDispAttenuatorCount, kAttenuatorColumns,
               {"AttenuatorWavelength", "AttenuatorRelativePower", "AttenuatorAcquire"}, m_attenuators) &&
      SendList(controller, kDispBeamSplitterCount, kBeamSplitterColumns,
               {"BeamSplitterFilterSet", "BeamSplitterFilter"}, m_beamSplitters) &&
      SendList(controller, kDispCollimatorCount, kCollimatorColumns, {"CollimatorName", "CollimatorPosition"},
               m_collimators);
  // Lifted also after a failed list: a failed transfer never leaves the
  // illumination blocked.
  const bool lifted = SUCCEEDED(controller.Call(kDispDisableLighting, {CComVariant(false)}));
  return sent && lifted;
}

BOOL CFcsBeamPath::TransferToController() {
  // Without a controller this is FALSE, not a success with nothing to do.
  const auto controller = OwnerController(m_owner);
  return controller && TransferTo(*controller);
}

// One sequence serves reading and writing, so the order of the calls is the file layout and must
// not change. Name and date are exchanged in place: a read that fails later has already replaced
// them, whereas a detector, attenuator or beam splitter list that fails keeps its old entries.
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
                     // The archive exchanges an unsigned number, so the signed member passes
                     // through a local and is copied back afterwards. A value of -1 becomes
                     // 4294967295 and returns as -1.
                     ULONG acquire = static_cast<ULONG>(a.Acquire);
                     // The factor turns the stored metres into the unit shown: 4.88e-7 times 1e9
                     // is 488 nm, kept without decimals.
                     const BOOL ok = archive.ExchangeDouble("AttenuatorWavelength", a.Wavelength, 0, 1e9, "nm") &&
                                     archive.ExchangeDouble("AttenuatorRelativePower", a.RelativePower, 3, 1.0, nullptr) &&
                                     archive.ExchangeULong("AttenuatorInUse", acquire);
                     a.Acquire = static_cast<LONG>(acquire);
                     return ok;
                   }) &&
      ExchangeList(archive, "BeamSplitters", "BeamSplitter", m_beamSplitters,
                   [&](FcsBeamSplitterRecord& b) {
                     // The second entry is "BeamSplitterFilterName" in the archive but
                     // BeamSplitterFilter in the database; existing files depend on the archive's
                     // spelling.
                     return archive.ExchangeString("BeamSplitterFilterSet", b.FilterSet) &&
                            archive.ExchangeString("BeamSplitterFilterName", b.Filter);
                   }) &&
      m_collimators.Exchange(archive, "Collimators");
  return lists && archive.EndBlock();
}

BOOL CFcsBeamPath::HandOverToClients() {
  // Happens even if no client holds the face and FALSE is returned; a later Load then opens the
  // sets again.
  for (CDaoDatabaseAccess& details : m_details) details.Close();
  // The face's own reference is this object's; any other is a client's.
  if (!m_face || m_face->m_dwRef <= 1) return FALSE;
  m_owner = nullptr;
  COleFcsBeamPath* face = m_face;
  // Cleared before Adopt, so that this object's destructor neither detaches the face nor releases
  // it a second time. The count was at least 2, so the release below leaves the clients'
  // references and the face alive.
  m_face = nullptr;
  face->Adopt();
  face->InternalRelease();
  return TRUE;
}

// The face is made on the first request and then reused. Its initial reference stays with this
// object and the caller gets another one to release, so the count is 2 after the first call.
// Returns null if the heap fails.
IDispatch* CFcsBeamPath::GetAutomationObject() {
  if (!m_face) m_face = new (std::nothrow) COleFcsBeamPath(this);
  if (!m_face) return nullptr;
  IDispatch* object = static_cast<IFcsBeamPath*>(m_face);
  object->AddRef();
  return object;
}
