/*
 * Serves the rows of one database query as five read-only lists, with nothing cached between
 * calls. Attaching runs the query and keeps the resulting cursor; each text request then moves
 * that cursor to a row and reads either the name or one pair of range columns. Command ids double
 * as indices into the name table and, less one, into the range table.
 */
#include "uiroot/groups/olddye/OldDyeDatabaseCommandGroup.h"

#include <string>

namespace frontis {

namespace {

constexpr const char* kNames[COldDyeDatabaseCommandGroup::kCommandCount] = {
    "OldDyeDatabase.Name", "OldDyeDatabase.Excitation1", "OldDyeDatabase.Excitation2", "OldDyeDatabase.Emission1",
    "OldDyeDatabase.Emission2"};

using Column = HRESULT (STDMETHODCALLTYPE IDarvoFluorescenseDatabase::*)(LONG*);
// Pointers to getters, so that one body in GetListString reads whichever two columns a list shows.
struct RangeColumns {
  Column from, to;
};
// The range columns of lists 1 to 4.
constexpr RangeColumns kRanges[4] = {
    {&IDarvoFluorescenseDatabase::get_Excitation1From, &IDarvoFluorescenseDatabase::get_Excitation1To},
    {&IDarvoFluorescenseDatabase::get_Excitation2From, &IDarvoFluorescenseDatabase::get_Excitation2To},
    {&IDarvoFluorescenseDatabase::get_Emission1From, &IDarvoFluorescenseDatabase::get_Emission1To},
    {&IDarvoFluorescenseDatabase::get_Emission2From, &IDarvoFluorescenseDatabase::get_Emission2To},
};

}  // namespace

void COldDyeDatabaseCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  if (database_) database_->Release();
  database_ = nullptr;
}

bool COldDyeDatabaseCommandGroup::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    Record* record = BuildRecord(base, k, kNames[k], k);
    if (!record) return false;
    record->GetListSize = &COldDyeDatabaseCommandGroup::GetListSize;
    record->GetListString = &COldDyeDatabaseCommandGroup::GetListString;
    record->GetLongValue = &COldDyeDatabaseCommandGroup::GetLongValue;
  }
  return true;
}

HRESULT COldDyeDatabaseCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                          IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                          IDispatch* options) {
  HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  // The old cursor goes before the open can fail, so a failed or repeated attach does not leave
  // the lists on the previous database.
  if (database_) database_->Release();
  database_ = nullptr;
  if (!Kqv()) return FAILED(hr) ? hr : E_FAIL;
  CComBSTR path(std::string_view(""));
  CComBSTR query(std::string_view("Select * FROM [Fluorescence]"));
  CComPtr<IDispatch> object;
  hr = Kqv()->OpenFluorescenceDatabase(path, query, &object);
  if (FAILED(hr)) return hr;
  if (!object) return E_FAIL;
  // This counted reference outlives the local object pointer; FinalRelease or the next attach
  // gives it back.
  return object->QueryInterface(IID_IDarvoFluorescenseDatabase, reinterpret_cast<void**>(&database_));
}

LONG COldDyeDatabaseCommandGroup::GetListSize(LONG) {
  if (!database_) return -1;
  LONG count = 0;
  return SUCCEEDED(database_->Count(&count)) ? count : 0;
}

// A 0 stands for a missing bound: 480 and 490 give "480-490", 0 and 520 give "520", and two zeros
// give an empty text that still counts as success.
BOOL COldDyeDatabaseCommandGroup::FormatRange(LONG from, LONG to, CCommandText& text) {
  if (from != 0 && to != 0) return text.Format("%d-%d", static_cast<int>(from), static_cast<int>(to)) != 0;
  if (from != 0 || to != 0) return text.Format("%d", static_cast<int>(from != 0 ? from : to)) != 0;
  text.Empty();
  return TRUE;
}

BOOL COldDyeDatabaseCommandGroup::GetListString(LONG id, LONG index, CCommandText& text) {
  text.Empty();
  if (!database_ || id < 0 || id >= kCommandCount) return FALSE;
  VARIANT_BOOL selected = VARIANT_FALSE;
  // The getters below read the row the cursor stands on, so the row has to be selected first.
  if (FAILED(database_->Select(index, &selected)) || !selected) return FALSE;
  if (id == 0) {
    CComBSTR name;
    if (FAILED(database_->get_Name(&name))) return FALSE;
    return text.Assign(yrel::com::BstrToUtf8(name).c_str()) != 0;
  }
  LONG from = 0, to = 0;
  // Id 0 has returned by now, so ids 1 to 4 map to entries 0 to 3; id 3 takes the first emission
  // range.
  const RangeColumns& columns = kRanges[id - 1];
  if (FAILED((database_->*columns.from)(&from)) || FAILED((database_->*columns.to)(&to))) return FALSE;
  return FormatRange(from, to, text);
}

}  // namespace frontis
