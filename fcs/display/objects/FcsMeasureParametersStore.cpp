// The measure parameters bound to a method row: the four lists loaded from
// and resized in their sub-tables, single entry columns written through,
// the whole row read for a copy, and the method saved in one transaction.
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsArchiveEntries.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsRecordColumns.h"
#include "platform/base/SystemTime.h"
#include "platform/com/OleDate.h"
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/win/MessageBox.h"

using yrel::fcs::CFcsControllerDriver;
using namespace yrel::fcs::columns;
namespace dispid = yrel::fcs;

namespace {

// The category and the string id are joined by OR, so they must occupy separate bits of the
// number.
constexpr DWORD kMsgParameterIndex = kCategoryInternal | IDS_FCS_INVALID_INDEX;
constexpr DWORD kMsgSubTableRecordset = kCategorySystemResources | IDS_FCS_CANNOT_OPEN_RECORDSET;
constexpr DWORD kMsgSubTableAccess = kCategorySystemResources | IDS_FCS_DATABASE_ACCESS_ERROR;
constexpr DWORD kMsgNegativeCount = kCategoryInternal | IDS_FCS_NEGATIVE_COUNT;
// The box kind sits in the top four bits of the 32-bit number. SaveAsMethod relies on it: it
// compares the answer of ReportMessage with IDYES.
constexpr DWORD kMsgMethodExists = (kBoxKindYesNo << 28) | kCategoryUserInput | IDS_FCS_METHOD_EXISTS;
constexpr DWORD kMsgCannotWriteRecordset = kCategorySystemResources | IDS_FCS_CANNOT_WRITE_RECORDSET;

// Indexed by FcsParameterList, as m_subTables is, so the order here must follow the enumeration.
// The switches on a list treat the attenuator powers as the default case; a further list needs its
// own case in each of them, or it would work on m_attenuatorPowers.
const char* const kSubTables[kFcsParameterLists] = {"FcsLasers", "FcsCorrelations", "FcsPinholeDiameters",
                                                     "FcsAttenuatorPowers"};

// The columns each list reads from and saves to its sub-table.
const Columns<FcsLaserRecord> kLaserColumns = {
    {"LaserName", &FcsLaserRecord::LaserName, nullptr, nullptr, false, true},
    {"LaserPower", nullptr, &FcsLaserRecord::LaserPower, nullptr, false, true},
    {"LaserAcquire", nullptr, nullptr, &FcsLaserRecord::LaserAcquire, true, true},
    {"LaserTubeCurrent", nullptr, &FcsLaserRecord::LaserRelativePower, nullptr, false, true}};
using C = FcsCorrelationRecord;
// An entry sets one of the three member pointers and leaves the others null; StoreRow tells a text
// column by its first pointer. Adding a column here makes LoadList read it, WriteMethodRow save
// it, and GetListValue and SetListValue find it by name.
const Columns<C> kCorrelationColumns = {
    {"CorrelationChannelA", nullptr, nullptr, &C::CorrelationChannelA, false, true},
    {"CorrelationChannelB", nullptr, nullptr, &C::CorrelationChannelB, false, true},
    {"FitNumberComponents", nullptr, nullptr, &C::FitNumberComponents, false, true},
    {"FitSkipStartChannels", nullptr, nullptr, &C::FitSkipStartChannels, false, true},
    {"FitSkipEndChannels", nullptr, nullptr, &C::FitSkipEndChannels, false, true},
    {"FitDiffusionTime1", nullptr, &C::FitDiffusionTime1, nullptr, false, true},
    {"FitDiffusionTime1Type", nullptr, nullptr, &C::FitDiffusionTime1Type, false, true},
    {"FitDiffusionTime2", nullptr, &C::FitDiffusionTime2, nullptr, false, true},
    {"FitDiffusionTime2Type", nullptr, nullptr, &C::FitDiffusionTime2Type, false, true},
    {"FitDiffusionTime3", nullptr, &C::FitDiffusionTime3, nullptr, false, true},
    {"FitDiffusionTime3Type", nullptr, nullptr, &C::FitDiffusionTime3Type, false, true},
    {"FitFraction1", nullptr, &C::FitFraction1, nullptr, false, true},
    {"FitFraction1Type", nullptr, nullptr, &C::FitFraction1Type, false, true},
    {"FitFraction2", nullptr, &C::FitFraction2, nullptr, false, true},
    {"FitFraction2Type", nullptr, nullptr, &C::FitFraction2Type, false, true},
    {"FitFraction3", nullptr, &C::FitFraction3, nullptr, false, true},
    {"FitFraction3Type", nullptr, nullptr, &C::FitFraction3Type, false, true},
    {"FitNumberParticles", nullptr, &C::FitNumberParticles, nullptr, false, true},
    {"FitNumberParticlesType", nullptr, nullptr, &C::FitNumberParticlesType, false, true},
    {"FitStructureParam", nullptr, &C::FitStructureParam, nullptr, false, true},
    {"FitStructureParamType", nullptr, nullptr, &C::FitStructureParamType, false, true},
    {"FitTripletFraction", nullptr, &C::FitTripletFraction, nullptr, false, true},
    {"FitTripletFractionType", nullptr, nullptr, &C::FitTripletFractionType, false, true},
    {"FitTripletLifetime", nullptr, &C::FitTripletLifetime, nullptr, false, true},
    {"FitTripletLifetimeType", nullptr, nullptr, &C::FitTripletLifetimeType, false, true}};
// Written by their setters only: never read back, never saved.
const Columns<C> kCorrelationSetterColumns = {{"FitChi", nullptr, &C::FitChi, nullptr, false, true},
                                              {"NumberCutSections", nullptr, nullptr, &C::NumberCutSections, false, true}};
const Columns<FcsPinholeDiameterRecord> kPinholeColumns = {
    {"PinholeName", &FcsPinholeDiameterRecord::PinholeName, nullptr, nullptr, false, true},
    {"PinholeDiameter", nullptr, &FcsPinholeDiameterRecord::PinholeDiameter, nullptr, false, true}};
const Columns<FcsAttenuatorPowerRecord> kAttenuatorColumns = {
    {"AttenuatorWavelength", nullptr, &FcsAttenuatorPowerRecord::AttenuatorWavelength, nullptr, false, true},
    {"AttenuatorRelativePower", nullptr, &FcsAttenuatorPowerRecord::AttenuatorRelativePower, nullptr, false, true},
    {"AttenuatorAcquire", nullptr, nullptr, &FcsAttenuatorPowerRecord::AttenuatorAcquire, true, true}};
// Files of older versions lack it: a read that fails keeps 0.0.
const Columns<FcsAttenuatorPowerRecord> kHighBleachColumns = {
    {"AttenuatorRelativeHighBleachPower", nullptr, &FcsAttenuatorPowerRecord::AttenuatorRelativeHighBleachPower,
     nullptr, false, true}};

// A column of a list, looked up in its saved and its setter columns.
template <class Record>
const Column<Record>* Find(const Columns<Record>& main, const Columns<Record>* extra, const char* name) {
  // The saved columns are searched first, then the extra ones if the list has them. The result is
  // null when neither holds the name, which EntryValue and SetEntry report just like a bad index.
  const Column<Record>* column = FindColumn(main, name);
  return column || !extra ? column : FindColumn(*extra, name);
}

// The bound values of one entry written as new-row fields.
template <class Record>
void StoreRow(CDaoDatabase& db, const char* table, const char* method, const Columns<Record>& columns,
              const Record& record) {
  // Names, marks and values grow in step, because the question marks are filled by position. For
  // the pinhole columns the names become [IDMethodName], [PinholeName], [PinholeDiameter] with the
  // marks ?, ?, ? and three values, the method name first.
  std::string names = "[IDMethodName]", marks = "?";
  std::vector<COleVariant> values{COleVariant(method)};
  for (const Column<Record>& column : columns) {
    names += std::string(", [") + column.name + "]";
    marks += ", ?";
    if (column.text) {
      const char* text = record.*column.text;
      values.push_back(COleVariant(text && *text ? text : " "));  // the column never holds an empty text
    } else {
      values.push_back(ValueOf(column, record));
    }
  }
  // Table and column names are joined into the statement as text since they cannot be bound; they
  // come from the constants of this code. The values of the record travel only as parameters, so a
  // quote in a name does not end the statement.
  db.Execute((std::string("INSERT INTO [") + table + "] (" + names + ") VALUES (" + marks + ");").c_str(), values);
}

// A default variant is VT_EMPTY, which is not the database null, so the type is set by hand.
COleVariant NullValue() {
  COleVariant value;
  value.vt = VT_NULL;
  return value;
}


}  // namespace

// A closed record set is the mark that its list must be loaded again; the entries themselves stay.
// SaveAsMethod depends on this: it closes the sub-tables and then still writes the lists from
// memory.
void CFcsMeasureParameters::CloseSubTables() {
  for (CDaoDatabaseAccess& access : m_subTables) access.Close();
}

// Call it only with the sub-tables closed. LoadSubTables takes an open record set to mean a loaded
// list, so a list emptied beside an open one would stay empty.
void CFcsMeasureParameters::EmptyLists() {
  m_lasers.SetCount(0);
  m_correlations.SetCount(0);
  m_pinholeDiameters.SetCount(0);
  m_attenuatorPowers.SetCount(0);
}

// Reads nothing itself. It drops what was derived from the former row, so that the next access
// through LoadSubTables loads the lists of the row now current. The result only says whether there
// is a row to load from.
BOOL CFcsMeasureParameters::Refresh() {
  m_beamPath.reset();
  m_sampleCarrier.reset();
  CloseSubTables();
  EmptyLists();
  return IsBound();
}

// Appends to the list, so the caller empties it first. On FALSE the record set may be open with
// part of the rows added; LoadSubTables then closes and empties everything. The controller may be
// null, in which case nothing is sent.
BOOL CFcsMeasureParameters::LoadList(FcsParameterList list, CFcsControllerDriver* controller) {
  CDaoDatabaseAccess& access = m_subTables[list];
  access.ShareDatabase(m_access);
  std::string sql = std::string("SELECT * FROM [") + kSubTables[list] + "] WHERE [IDMethodName] = ?";
  // SetEntry and ResizeSubTable address a row by its position, so the sequence of the record set
  // has to be that of the list.
  if (list == kFcsCorrelations) sql += " ORDER BY [IDCorrelation]";
  if (!access.OpenRecordset((sql + ";").c_str(), {COleVariant(static_cast<const char*>(m_methodName))})) {
    ReportMessage(kMsgSubTableRecordset, kSubTables[list]);
    return FALSE;
  }
  // A method without rows is a success. The record set stays open, which marks the empty list as
  // loaded.
  if (access.GetRecordCount() == 0) return TRUE;
  int row = 0;
  for (BOOL more = access.MoveFirst(TRUE); more; more = access.MoveNext(TRUE), ++row) {
    // Stays FALSE unless the row was read and also added, so a failure of either kind ends the
    // load below.
    BOOL read = FALSE;
    switch (list) {
      case kFcsLasers: {
        FcsLaserRecord record;
        read = ReadRow(access, kLaserColumns, record) && m_lasers.Add(record);
        break;
      }
      case kFcsCorrelations: {
        FcsCorrelationRecord record;
        // The count is raised before the channels of the new entry are sent: the first row puts
        // count 1 and then writes index 0, the second puts count 2 and then writes index 1. The
        // index thus stays below the count the controller was given.
        if (controller) controller->PutLong(dispid::kDispCorrelationCount, row + 1);
        read = ReadRow(access, kCorrelationColumns, record) && m_correlations.Add(record);
        if (read && controller) {
          controller->PutAt(dispid::kDispCorrelationChannelA, row, CComVariant(record.CorrelationChannelA));
          controller->PutAt(dispid::kDispCorrelationChannelB, row, CComVariant(record.CorrelationChannelB));
        }
        break;
      }
      case kFcsPinholeDiameters: {
        FcsPinholeDiameterRecord record;
        read = ReadRow(access, kPinholeColumns, record) && m_pinholeDiameters.Add(record);
        break;
      }
      default: {
        FcsAttenuatorPowerRecord record;
        // Leaving the switch here keeps read at FALSE, so a failure in these columns fails the
        // load, unlike one in the high bleach column below.
        if (!ReadRow(access, kAttenuatorColumns, record)) break;
        // Reset by hand, as the failed read does not count as an error here and the entry is added
        // all the same.
        if (!ReadRow(access, kHighBleachColumns, record)) record.AttenuatorRelativeHighBleachPower = 0;
        read = m_attenuatorPowers.Add(record);
        break;
      }
    }
    if (!read) return FALSE;
  }
  return TRUE;
}

// Nearly all access to the lists starts here, so loading happens on first use. TRUE means that the
// four record sets are open and the lists match them; FALSE means there is no bound row or a load
// failed. Callers may go on after FALSE and then work on the lists in memory alone.
BOOL CFcsMeasureParameters::LoadSubTables() {
  if (!IsBound()) return FALSE;
  BOOL anyClosed = FALSE;
  for (CDaoDatabaseAccess& access : m_subTables) anyClosed = anyClosed || !access.Recordset();
  // With all four open it returns without looking at the method row. Code that moves to another
  // row therefore has to call Refresh, or the lists of the former method remain.
  if (!anyClosed) return TRUE;
  auto controller = Controller(false);
  // The name is taken from the row first because the query of each sub-table selects by
  // m_methodName.
  ReadString(m_methodName, "IDMethodName");
  for (int list = 0; list < kFcsParameterLists; ++list) {
    // Lists that are still open keep their entries; only the closed ones are emptied and loaded,
    // which lets LoadFromRow renew the correlations alone.
    if (m_subTables[list].Recordset()) continue;
    switch (list) {
      case kFcsLasers: m_lasers.SetCount(0); break;
      case kFcsCorrelations: m_correlations.SetCount(0); break;
      case kFcsPinholeDiameters: m_pinholeDiameters.SetCount(0); break;
      default: m_attenuatorPowers.SetCount(0); break;
    }
    if (!LoadList(static_cast<FcsParameterList>(list), controller.get())) {
      // One failed list discards all four. Otherwise a half-filled list with an open record set
      // would pass as loaded on the next call; this way that call starts over.
      CloseSubTables();
      EmptyLists();
      return FALSE;
    }
  }
  return TRUE;
}

// Brings the number of rows to count, keeping the leading rows. It changes the table only;
// SetListCount resizes the list in memory afterwards, so that row and entry positions agree again.
BOOL CFcsMeasureParameters::ResizeSubTable(FcsParameterList list, LONG count) {
  CDaoDatabaseAccess& access = m_subTables[list];
  if (!access.Recordset() || count < 0) return FALSE;
  // Positions start at 0, so position count is the first row too many. Shrinking from 5 rows to 2
  // deletes the row at position 2 three times, as the later rows move up.
  while (access.GetRecordCount() > count) {
    if (!access.MoveTo(count, TRUE) || !access.DeleteCurrentRecord()) return ReportMessage(kMsgSubTableAccess), FALSE;
  }
  while (access.GetRecordCount() < count) {
    // A new row gets only the method name, without which the query in LoadList would not select
    // it. Its other columns are filled later through SetListValue or by a save.
    if (!access.AddNewRecord() || !access.SetFieldString(m_methodName, "IDMethodName", FALSE) || !access.UpdateNewRecord())
      return ReportMessage(kMsgSubTableAccess), FALSE;
  }
  return TRUE;
}

// The result of the load is not tested: without a bound row the count is that of the list in
// memory, and after a failed load it is 0.
LONG CFcsMeasureParameters::GetListCount(FcsParameterList list) {
  LoadSubTables();
  switch (list) {
    case kFcsLasers: return m_lasers.GetSize();
    case kFcsCorrelations: return m_correlations.GetSize();
    case kFcsPinholeDiameters: return m_pinholeDiameters.GetSize();
    default: return m_attenuatorPowers.GetSize();
  }
}

BOOL CFcsMeasureParameters::SetListCount(FcsParameterList list, LONG count) {
  // Checked first: a negative count deletes no row, sends nothing and
  // stamps no date.
  if (count < 0) {
    ReportMessage(kMsgNegativeCount);
    return FALSE;
  }
  // The table is resized before the list, and a failure there leaves the list as it was. If the
  // sub-tables cannot be loaded, only the list changes and the rows are written when the method is
  // saved.
  if (LoadSubTables() && !ResizeSubTable(list, count)) return FALSE;
  BOOL resized = FALSE;
  switch (list) {
    case kFcsLasers: resized = m_lasers.SetCount(count); break;
    case kFcsCorrelations: resized = m_correlations.SetCount(count); break;
    case kFcsPinholeDiameters: resized = m_pinholeDiameters.SetCount(count); break;
    default: resized = m_attenuatorPowers.SetCount(count); break;
  }
  if (!resized && count > 0) ReportOutOfMemory();
  UpdateMethodDateTime();
  if (list == kFcsCorrelations) PutToController(dispid::kDispCorrelationCount, CComVariant(count));
  // A count of 0 is a success whatever SetCount returned, matching the test above that reports
  // lack of memory only for a positive count.
  return resized || count == 0;
}

namespace {

// Serves the lists of all record types. An unknown column or an index outside the list is reported
// and gives an empty variant, so the caller always gets a value to return.
template <class Record>
COleVariant EntryValue(const Columns<Record>& main, const Columns<Record>* extra, CRecordArray<Record>& list,
                       LONG index, const char* name) {
  const Column<Record>* column = Find(main, extra, name);
  const Record* record = list.GetRecord(index);
  if (!column || !record) {
    ReportMessage(kMsgParameterIndex);
    return COleVariant();
  }
  return ValueOf(*column, *record);
}

// Writes the bound row's column, then stores the value in the entry.
template <class Record>
BOOL SetEntry(CDaoDatabaseAccess* access, const Columns<Record>& main, const Columns<Record>* extra,
              CRecordArray<Record>& list, LONG index, const char* name, const COleVariant& value) {
  const Column<Record>* column = Find(main, extra, name);
  Record* record = list.GetRecord(index);
  if (!column || !record) {
    ReportMessage(kMsgParameterIndex);
    return FALSE;
  }
  // The value goes into a copy first. If it cannot be stored, neither the row nor the entry has
  // changed; if it can, WriteValue takes it from the copy in the form the record holds.
  Record updated = *record;
  if (!StoreValue(*column, updated, value)) return ReportOutOfMemory(), FALSE;
  // Without a record set the value is kept in the list only. The row is found by the same index as
  // the entry, which holds as long as both have the same order and count.
  if (access && access->MoveTo(index, FALSE)) WriteValue(*access, *column, updated);
  *record = updated;
  return TRUE;
}

}  // namespace

COleVariant CFcsMeasureParameters::GetListValue(FcsParameterList list, LONG index, const char* column) {
  LoadSubTables();
  switch (list) {
    // The record type is spelled out here because a bare nullptr gives the template nothing to
    // deduce it from. The lists with extra columns pass a real pointer and can leave it out.
    case kFcsLasers: return EntryValue<FcsLaserRecord>(kLaserColumns, nullptr, m_lasers, index, column);
    case kFcsCorrelations:
      return EntryValue(kCorrelationColumns, &kCorrelationSetterColumns, m_correlations, index, column);
    case kFcsPinholeDiameters: return EntryValue<FcsPinholeDiameterRecord>(kPinholeColumns, nullptr, m_pinholeDiameters, index, column);
    default: return EntryValue(kAttenuatorColumns, &kHighBleachColumns, m_attenuatorPowers, index, column);
  }
}

BOOL CFcsMeasureParameters::SetListValue(FcsParameterList list, LONG index, const char* column,
                                         const COleVariant& value, DISPID controller) {
  // LoadSubTables has to run before the record set is tested, as it is what opens it. The pointer
  // stays null for parameters without a bound row, and SetEntry then changes the list alone.
  CDaoDatabaseAccess* access = LoadSubTables() && m_subTables[list].Recordset() ? &m_subTables[list] : nullptr;
  BOOL stored = FALSE;
  switch (list) {
    case kFcsLasers: stored = SetEntry<FcsLaserRecord>(access, kLaserColumns, nullptr, m_lasers, index, column, value); break;
    case kFcsCorrelations:
      stored = SetEntry(access, kCorrelationColumns, &kCorrelationSetterColumns, m_correlations, index, column, value);
      break;
    case kFcsPinholeDiameters:
      stored = SetEntry<FcsPinholeDiameterRecord>(access, kPinholeColumns, nullptr, m_pinholeDiameters, index, column, value);
      break;
    default:
      stored = SetEntry(access, kAttenuatorColumns, &kHighBleachColumns, m_attenuatorPowers, index, column, value);
      break;
  }
  // Checked first: a bad index writes no row, stamps no date and sends
  // nothing to the controller (after its report).
  if (!stored) return FALSE;
  UpdateMethodDateTime();
  PutToControllerAt(controller, index, CComVariant(value));
  return TRUE;
}

// The list index and the controller channel are separate numbers here: the power is stored under
// index but sent under channel. A negative channel stores the power and skips this sending.
BOOL CFcsMeasureParameters::SetAttenuatorHighBleachPower(LONG index, LONG channel, double power) {
  if (!SetListValue(kFcsAttenuatorPowers, index, "AttenuatorRelativeHighBleachPower", COleVariant(power)))
    return FALSE;
  if (channel >= 0) PutToControllerAt(dispid::kDispAttenuatorRelativeHighBleachPower, channel, CComVariant(power));
  return TRUE;
}

// The text is emptied before the index is checked, so after a bad index the caller holds an empty
// text and not its former one.
BOOL CFcsMeasureParameters::GetPinholeDiametersNameText(LONG index, CSafeString& text) {
  LoadSubTables();
  text.Empty();
  const FcsPinholeDiameterRecord* record = m_pinholeDiameters.GetRecord(index);
  if (!record) return ReportMessage(kMsgParameterIndex), FALSE;
  return text.Assign(record->PinholeName) ? TRUE : (ReportOutOfMemory(), FALSE);
}

BOOL CFcsMeasureParameters::GetLaserNameText(LONG index, CSafeString& text) {
  LoadSubTables();
  text.Empty();
  const FcsLaserRecord* record = m_lasers.GetRecord(index);
  if (!record) return ReportMessage(kMsgParameterIndex), FALSE;
  return text.Assign(record->LaserName) ? TRUE : (ReportOutOfMemory(), FALSE);
}

// The key is read from the row on each call and also kept in m_beamPathKey, which LoadFromRow
// later uses to select the beam path.
BOOL CFcsMeasureParameters::GetBeamPathKey(CSafeString& text) {
  text.Empty();
  if (!IsBound()) return FALSE;
  ReadString(m_beamPathKey, "IDBeamPath");
  return text.Assign(m_beamPathKey);
}

// ---- the whole row ----

BOOL CFcsMeasureParameters::LoadFromRow() {
  // The row is read again first, so that the members below take what the table holds now.
  if (!IsBound() || !m_access.RereadCurrentRecord()) return FALSE;
  // Closing this one makes LoadSubTables below read the correlations anew and send them to the
  // controller again. The other lists are loaded only if their sub-tables are closed.
  m_subTables[kFcsCorrelations].Close();
  CDaoDatabaseAccess& a = m_access;
  CSafeString name;
  // From here on ok gates every read: after the first failure the rest is skipped. Members read
  // before it keep their new values, so FALSE can leave the object partly updated.
  BOOL ok = a.GetFieldString(name, "IDMethodName", "") && m_methodName.Assign(name) &&
            a.GetFieldString(MethodComment, "MethodComment", "") &&
            a.GetFieldString(MethodCategory, "MethodCategory", "") &&
            a.GetFieldString(MethodStatus, "MethodStatus", "") && a.GetFieldString(MethodUser, "MethodUser", "") &&
            a.GetFieldString(AutoSaveDirectory, "AutoSaveDirectory", "");
  struct FlagColumn {
    const char* name;
    BOOL* member;
  };
  const FlagColumn flags[] = {{"Kinetics", &Kinetics},
                              {"DisplayCountRate", &DisplayCountRate},
                              {"DisplayCorrelationCurve", &DisplayCorrelationCurve},
                              {"DisplayCountRateHistogram", &DisplayCountRateHistogram},
                              {"DisplayPulseDensityHistogram", &DisplayPulseDensityHistogram},
                              {"AutoSave", &AutoSave},
                              {"AutoSaveCountRate", &AutoSaveCountRate},
                              {"AutoSaveCorrelationCurve", &AutoSaveCorrelationCurve},
                              {"AutoSaveCountRateHistogram", &AutoSaveCountRateHistogram},
                              {"AutoSavePulseDensityHistogram", &AutoSavePulseDensityHistogram},
                              {"AutoSaveFitResults", &AutoSaveFitResults},
                              {"BaseLineCorrection", &BaseLineCorrection},
                              {"AutoCut", &AutoCut},
                              {"EnableAdditionalLaserShutter", &EnableAdditionalLaserShutter},
                              {"HigherLaserPowerBleachMode", &HigherLaserPowerBleachMode}};
  for (const FlagColumn& flag : flags) ok = ok && a.GetFieldBool(*flag.member, flag.name, FALSE);
  struct LongColumn {
    const char* name;
    LONG* member;
  };
  const LongColumn longs[] = {{"WorkingDirection", &WorkingDirection}, {"KineticsCount", &KineticsCount},
                              {"KineticsType", &KineticsType},         {"AutoPrintMode", &AutoPrintMode},
                              {"FitAverageType", &FitAverageType},     {"FitOutlierTest", &FitOutlierTest},
                              {"MeasureRepeatCount", &MeasureRepeatCount}, {"AOTFFactor", &AOTFFactor}};
  for (const LongColumn& column : longs) {
    // The value passes through a local of type long, and the member changes only if the read
    // succeeded. The limits span the whole range of long, so no stored number falls outside them.
    long value = *column.member;
    ok = ok && a.GetFieldLong(value, column.name, 0, LONG_MIN, LONG_MAX);
    if (ok) *column.member = static_cast<LONG>(value);
  }
  ok = ok && a.GetFieldDouble(KineticsMeasureDuration, "KineticsMeasureDuration", 0, -DBL_MAX, DBL_MAX) &&
       a.GetFieldDouble(MeasureTime, "MeasureTime", 0, -DBL_MAX, DBL_MAX) &&
       a.GetFieldDouble(BleachTime, "BleachTime", 0, -DBL_MAX, DBL_MAX);
  // -1 is also the fallback of both reads, so that a missing threshold can be told from a stored
  // 0, which is valid and is taken over.
  double high = -1, low = -1;
  ok = ok && a.GetFieldDouble(high, "AutoCutThresholdHighIntensity", -1, -DBL_MAX, DBL_MAX) &&
       a.GetFieldDouble(low, "AutoCutThresholdLowIntensity", -1, -DBL_MAX, DBL_MAX);
  // The date is its own fallback: a row without one leaves MethodDateTime as it is.
  ok = ok && a.GetFieldDate(MethodDateTime, "MethodDateTime", MethodDateTime) &&
       a.GetFieldString(m_beamPathKey, "IDBeamPath", "");
  if (!ok) return FALSE;
  // A negative threshold (absent or empty) leaves threshold and pair.
  if (high >= 0) {
    // The threshold is turned into a pair with a fixed left factor of 10000. A threshold of 1.5
    // gives the right factor 150; the cast drops what is left after two decimals, so 1.509 gives
    // 150 as well. WriteMethodRow saves from the pair, not from the threshold.
    AutoCutThresholdHighIntensity = high;
    AutoCutThresholdFactorRightHighIntensity = static_cast<LONG>(high * 100);
    AutoCutThresholdFactorLeftHighIntensity = 10000;
  }
  if (low >= 0) {
    AutoCutThresholdLowIntensity = low;
    AutoCutThresholdFactorRightLowIntensity = static_cast<LONG>(low * 100);
    AutoCutThresholdFactorLeftLowIntensity = 10000;
  }
  // A beam path made here is opened on the row's name already.
  const bool beamPathMadeHere = !m_beamPath;
  if (!LoadSubTables() || !EnsureBeamPath() || !EnsureSampleCarrier()) return FALSE;
  // A beam path that existed before this call may still stand on another name, so it is moved to
  // the key of this row. With an empty key it stays where it is.
  if (!beamPathMadeHere && !m_beamPathKey.IsEmpty()) m_beamPath->SelectByName(m_beamPathKey);
  return TRUE;
}

// Must run inside the transaction of SaveAsMethod, since it deletes rows before writing their
// successors. It returns only TRUE; a failing statement leaves it as an exception, which triggers
// the rollback there.
BOOL CFcsMeasureParameters::WriteMethodRow(CDaoDatabase& db, const CSafeString& beamPathName) {
  // VT_BOOL stands for true as -1, not 1.
  auto flag = [](BOOL value) { return COleVariant(static_cast<short>(value ? -1 : 0), VT_BOOL); };
  // An empty or null text is saved as one blank, the same rule StoreRow follows for list entries.
  auto text = [](const char* value) { return COleVariant(value && *value ? value : " "); };
  auto number = [](LONG value) { return COleVariant(static_cast<long>(value)); };
  const COleVariant method = text(m_methodName);
  // The sequence has to match kColumns below item by item, since the values are bound by position.
  // A new column goes into both at the same place.
  const std::vector<COleVariant> values = {
      text(MethodComment), text(MethodCategory), text(MethodStatus), text(MethodUser), text(AutoSaveDirectory),
      flag(Kinetics), flag(DisplayCountRate), flag(DisplayCorrelationCurve), flag(DisplayCountRateHistogram),
      flag(DisplayPulseDensityHistogram), flag(AutoSave), flag(AutoSaveCountRate), flag(AutoSaveCorrelationCurve),
      flag(AutoSaveCountRateHistogram), flag(AutoSavePulseDensityHistogram), flag(AutoSaveFitResults),
      flag(BaseLineCorrection), number(WorkingDirection), number(KineticsCount), number(KineticsType),
      number(AutoPrintMode), number(FitAverageType), number(FitOutlierTest), number(MeasureRepeatCount),
      COleVariant(KineticsMeasureDuration), COleVariant(MeasureTime), COleVariant(BleachTime),
      COleVariant(EncodeThreshold(AutoCutThresholdFactorRightHighIntensity, AutoCutThresholdFactorLeftHighIntensity)),
      COleVariant(EncodeThreshold(AutoCutThresholdFactorRightLowIntensity, AutoCutThresholdFactorLeftLowIntensity)),
      flag(AutoCut), flag(EnableAdditionalLaserShutter), flag(HigherLaserPowerBleachMode), number(AOTFFactor),
      COleVariant(MethodDateTime, VT_DATE),
      // Without a beam path the method names none (a blank would name a
      // beam path the database does not have).
      beamPathName.IsEmpty() ? NullValue() : text(beamPathName)};
  static const char* const kColumns[] = {
      "MethodComment", "MethodCategory", "MethodStatus", "MethodUser", "AutoSaveDirectory", "Kinetics",
      "DisplayCountRate", "DisplayCorrelationCurve", "DisplayCountRateHistogram", "DisplayPulseDensityHistogram",
      "AutoSave", "AutoSaveCountRate", "AutoSaveCorrelationCurve", "AutoSaveCountRateHistogram",
      "AutoSavePulseDensityHistogram", "AutoSaveFitResults", "BaseLineCorrection", "WorkingDirection",
      "KineticsCount", "KineticsType", "AutoPrintMode", "FitAverageType", "FitOutlierTest", "MeasureRepeatCount",
      "KineticsMeasureDuration", "MeasureTime", "BleachTime", "AutoCutThresholdHighIntensity",
      "AutoCutThresholdLowIntensity", "AutoCut", "EnableAdditionalLaserShutter", "HigherLaserPowerBleachMode",
      "AOTFFactor", "MethodDateTime", "IDBeamPath"};
  std::string set;
  // Builds "[MethodComment] = ?, [MethodCategory] = ?" and so on; the comma is left out only
  // before the first column.
  for (const char* column : kColumns) set += std::string(set.empty() ? "" : ", ") + "[" + column + "] = ?";
  std::vector<COleVariant> bound = values;
  // The method name comes last here because its mark stands in the WHERE clause, after those of
  // the columns. The INSERT below names it first, so there the values are put together again in
  // that order.
  bound.push_back(method);
  db.Execute(("UPDATE [FcsMethods] SET " + set + " WHERE [IDMethodName] = ?;").c_str(), bound);
  // No row changed means that no method of this name exists yet, so it is inserted. This way one
  // routine serves both overwriting and creating.
  if (db.GetRecordsAffected() == 0) {
    std::string names = "[IDMethodName]", marks = "?";
    for (const char* column : kColumns) names += std::string(", [") + column + "]", marks += ", ?";
    bound = {method};
    bound.insert(bound.end(), values.begin(), values.end());
    db.Execute(("INSERT INTO [FcsMethods] (" + names + ") VALUES (" + marks + ");").c_str(), bound);
  }
  // The old rows go first and the lists are then written whole, so entries removed from a list
  // vanish from its table too. What the lists hold in memory at this point is what the method
  // keeps; nothing is loaded here.
  for (const char* table : {"FcsCorrelations", "FcsLasers", "FcsPinholeDiameters", "FcsAttenuatorPowers"})
    db.Execute((std::string("DELETE FROM [") + table + "] WHERE [IDMethodName] = ?;").c_str(), {method});
  const char* name = method.vt == VT_BSTR ? static_cast<const char*>(m_methodName) : "";
  for (int i = 0; i < m_correlations.GetSize(); ++i)
    StoreRow(db, "FcsCorrelations", name, kCorrelationColumns, *m_correlations.GetRecord(i));
  for (int i = 0; i < m_lasers.GetSize(); ++i) StoreRow(db, "FcsLasers", name, kLaserColumns, *m_lasers.GetRecord(i));
  for (int i = 0; i < m_pinholeDiameters.GetSize(); ++i)
    StoreRow(db, "FcsPinholeDiameters", name, kPinholeColumns, *m_pinholeDiameters.GetRecord(i));
  // Attenuator powers only for the attenuators of the own beam path.
  for (int i = 0; i < m_attenuatorPowers.GetSize(); ++i) {
    const FcsAttenuatorPowerRecord& power = *m_attenuatorPowers.GetRecord(i);
    bool matched = false;
    // Wavelengths are compared with a tolerance as they are floating-point numbers: 488e-9 matches
    // 488.4e-9, which is 4e-10 away, but not 489e-9. Without a beam path the loop does not run,
    // nothing matches and no attenuator power is saved.
    for (int k = 0; m_beamPath && k < m_beamPath->m_attenuators.GetSize() && !matched; ++k)
      matched = std::fabs(m_beamPath->m_attenuators.GetRecord(k)->Wavelength - power.AttenuatorWavelength) < 5e-10;
    if (!matched) continue;
    StoreRow(db, "FcsAttenuatorPowers", name, kAttenuatorColumns, power);
    // This column is not among kAttenuatorColumns, so the row just inserted lacks it. It is filled
    // by a second statement that finds the row by method and wavelength.
    db.Execute("UPDATE [FcsAttenuatorPowers] SET [AttenuatorRelativeHighBleachPower] = ? WHERE [IDMethodName] = ?"
               " AND [AttenuatorWavelength] = ?;",
               {COleVariant(power.AttenuatorRelativeHighBleachPower), method,
                COleVariant(power.AttenuatorWavelength)});
  }
  return TRUE;
}

// Saves under the current m_methodName, asking first if that name is taken. FALSE covers a refusal
// by the user as well as a failure.
BOOL CFcsMeasureParameters::SaveAsMethod() {
  if (!IsBound()) return FALSE;
  StampMethodUser();
  CSafeString beamPathName;
  if (m_beamPath && !beamPathName.Assign(m_beamPath->m_name)) return ReportOutOfMemory(), FALSE;
  CDaoDatabase* db = m_access.Database();
  if (!db) return FALSE;
  // The check uses a record set of its own, so m_access keeps its position should the user
  // decline.
  CDaoDatabaseAccess probe;
  probe.ShareDatabase(m_access);
  if (!probe.OpenRecordset("SELECT * FROM [FcsMethods] WHERE [IDMethodName] = ?;",
                           {COleVariant(static_cast<const char*>(m_methodName))})) {
    ReportMessage(kMsgSubTableRecordset, "FcsMethods");
    return FALSE;
  }
  // Noted before the probe is closed, since the count belongs to its open record set.
  const bool exists = probe.GetRecordCount() > 0;
  probe.Close();
  if (exists) {
    if (ReportMessage(kMsgMethodExists, static_cast<const char*>(m_methodName)) != IDYES) return FALSE;
    if (!m_access.CanUpdate()) {
      ReportMessage(kMsgCannotWriteRecordset, "FcsMethods");
      return FALSE;
    }
  }
  // Kept so that a failed save can put back the date that belongs to the method still in the
  // table.
  const double previousDate = MethodDateTime;
  MethodDateTime = LocalDateNow();
  // One transaction: a failure anywhere keeps the old method whole.
  CDaoWorkspace* workspace = db->m_pWorkspace ? db->m_pWorkspace : CDaoWorkspace::Default();
  // The record sets stand on rows that are about to be deleted, so they are closed before the
  // transaction begins. The entries in memory remain for WriteMethodRow.
  CloseSubTables();
  try {
    workspace->BeginTrans();
    // The inner block starts after BeginTrans, so only a transaction that was really opened is
    // rolled back. Its handler takes any exception and throws it on; the outer one turns a
    // CException into a message and FALSE.
    try {
      WriteMethodRow(*db, beamPathName);
      workspace->CommitTrans();
    } catch (...) {
      workspace->Rollback();
      throw;
    }
  } catch (CException* failure) {
    // MFC exceptions are caught by pointer, and the handler that ends them has to delete them.
    failure->Delete();
    MethodDateTime = previousDate;
    ReportMessage(kMsgCannotWriteRecordset, "FcsMethods");
    // The record set follows the table again; the lists load anew.
    m_access.OpenRecordset("SELECT * FROM [FcsMethods];");
    // The sub-tables are closed already, so the next access reads the stored rows. List changes
    // that were not yet in the tables are given up with the failed save.
    EmptyLists();
    return FALSE;
  }
  // Opened anew so that the record set includes a method just inserted. That loses the position,
  // so the saved method is looked up by name to become the current row again.
  m_access.OpenRecordset("SELECT * FROM [FcsMethods];");
  CSafeString key;
  if (key.Assign(m_methodName)) m_access.FindRecord("IDMethodName", key, TRUE);
  return TRUE;
}
