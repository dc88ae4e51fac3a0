/*
 * Runs a paged sequence over a catalogue of stored recording methods: a method is chosen from a
 * list or a button, the host reuses it as the recording, and the later pages follow from it. Every
 * command handler first calls Activate, which loads the catalogue if a reload is pending, so
 * attaching or a new configuration only has to set a flag. The list and the buttons hold method
 * ids that are looked up in the catalogue, and edits to them are written back to the host's
 * database at once.
 */
#include "uiroot/groups/routinemode/RoutineModeCommandGroup.h"

#include <algorithm>

#include "interfaces/automation/Kqv7VbaEnums.h"
#include "uiroot/framework/CommandGroupList.h"
#include "uiroot/groups/scan/TrackFacts.h"

namespace frontis {

namespace {

// These values are command ids and indices into kNames, and the code tests them as ranges, so
// their order matters. An id less kPageFirst is the page number (kPageStack, 5, is page 3), and an
// id less kButtonFirst is the button's slot (10 is slot 2).
enum : LONG {
  kPrevious = 0, kNext = 1, kPageFirst = 2, kPageStack = 5, kPageTime = 6, kPageLast = 7, kButtonFirst = 8,
  kButtonLast = 12, kListPicture = 13, kList = 14, kSelectButtons = 15, kSelectList = 16, kListDescription = 17,
  kListNotes = 18, kButtonDescription = 19, kButtonNotes = 20, kCurrent = 21, kListAll = 22, kListClear = 23,
  kButtonsAll = 24, kButtonsClear = 25, kFrame = 26, kLine = 27, kStack = 28, kTime = 29, kZScan = 30,
  kLoadDatabase = 31, kExport = 32
};

constexpr LONG kEventActiveRecording = 5, kEventDataChanged = 1002;
constexpr LONG kSharedRecordingChanged = 3, kSharedScanState = 4, kSharedConfigurationLoaded = 6;
constexpr LONG kModeLine = 1, kModeFrame = 3, kModeStack = 4, kModeZScan = 5;
constexpr LONG kSystemVisPos = 3, kKindMotorized = 2;
// The high bit marks an OLE system colour index, so the colour follows the user's Windows scheme.
constexpr OLE_COLOR kButtonFace = 0x8000000F;

const char* const kNames[CRoutineModeCommandGroup::kCommandCount] = {
    "RoutineMode.Page.Previous", "RoutineMode.Page.Next", "RoutineMode.Page.SelectMethode",
    "RoutineMode.Page.MicroscopeSetup", "RoutineMode.Page.ImageSetup", "RoutineMode.Page.StackSetup",
    "RoutineMode.Page.TimeSeriesSetup", "RoutineMode.Page.DisplayInfo", "RoutineMode.Method.Button1",
    "RoutineMode.Method.Button2", "RoutineMode.Method.Button3", "RoutineMode.Method.Button4",
    "RoutineMode.Method.Button5", "RoutineMode.Method.ListPicture", "RoutineMode.Method.List",
    "RoutineMode.Method.SelectButtons", "RoutineMode.Method.SelectList", "RoutineMode.Method.ListDescription",
    "RoutineMode.Method.ListNotes", "RoutineMode.Method.ButtonDescription", "RoutineMode.Method.ButtonNotes",
    "RoutineMode.Method.Current", "RoutineMode.Method.List.SelectAll", "RoutineMode.Method.List.ClearAll",
    "RoutineMode.Method.ButtonList.SelectAll", "RoutineMode.Method.ButtonList.ClearAll", "RoutineMode.Display.Frame",
    "RoutineMode.Display.Line", "RoutineMode.Display.Stack", "RoutineMode.Display.Time", "RoutineMode.Display.ZScan",
    "RoutineMode.LoadDatabase", "RoutineMode.Export"};

std::string Narrow(BSTR text) {
  std::string out;
  if (text) BstrToText(text, out);
  return out;
}

bool Contains(const CLongArray& ids, LONG id) {
  for (int i = 0; i < ids.GetCount(); ++i)
    if (ids.GetAt(i) == id) return true;
  return false;
}

}  // namespace

void CRoutineModeCommandGroup::FinalRelease() {
  SetCommandDistributor(nullptr);
  methods_.clear();
}

bool CRoutineModeCommandGroup::BuildCommands() {
  using G = CRoutineModeCommandGroup;
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (LONG id = 0; id < kCommandCount; ++id) {
    Record* r = BuildRecord(base, static_cast<int>(id), kNames[id], id);
    if (!r) return false;
    // Each id falls into exactly one branch. A new command needs its place in the enum, in kNames
    // and in one of these conditions, or it gets no handler here.
    if (id == kPrevious) {
      r->IsEnabled = &G::IsEnabled;
      r->ExecuteCommand = &G::Execute;
    } else if (id == kNext) {
      r->IsVisible = &G::IsVisible;
      r->IsEnabled = &G::IsEnabled;
      r->ExecuteCommand = &G::Execute;
    } else if (id >= kPageFirst && id <= kPageLast) {
      r->IsEnabled = &G::IsEnabled;
      r->IsChecked = &G::IsChecked;
      r->ExecuteCommand = &G::Execute;
    } else if (id >= kButtonFirst && id <= kButtonLast) {
      r->IsEnabled = &G::IsEnabled;
      r->IsChecked = &G::IsChecked;
      r->GetStringValue = &G::GetStringValue;
      r->GetInterface = &G::PictureOf;
      r->ExecuteCommand = &G::Execute;
    } else if (id == kListPicture) {
      r->IsEnabled = &G::IsEnabled;
      r->GetInterface = &G::PictureOf;
    } else if (id == kList) {
      r->GetListSize = &G::GetListSize;
      r->GetListString = &G::GetListString;
      r->GetLongValue = &G::SelectedOf;
      r->ExecuteListCommand = &G::ListCommand;
      r->ExecuteListSelection = &G::ListSelection;
    } else if (id == kSelectButtons || id == kSelectList) {
      r->GetListSize = &G::GetListSize;
      r->GetListString = &G::GetListString;
      r->GetListLongValue = &G::ListFlag;
      r->GetLongValue = &G::SelectedOf;
      r->ExecuteListSelection = &G::ListSelection;
      r->SetLongValue = &G::PutLong;
    } else if (id >= kListDescription && id <= kCurrent) {
      r->GetStringValue = &G::GetStringValue;
    } else if ((id >= kListAll && id <= kButtonsClear) || id == kLoadDatabase || id == kExport) {
      r->ExecuteCommand = &G::Execute;
    } else if (id >= kFrame && id <= kZScan) {
      r->IsVisible = &G::IsVisible;
      r->GetColor = &G::GetColor;
    }
  }
  return true;
}

HRESULT CRoutineModeCommandGroup::SetAutomationObjects(IKqvApplication* application, IKqv* kqv, IFcs* fcs,
                                                       IDispatch* tools, IKqvInfo* info, IKqvConstants* constants,
                                                       IDispatch* options) {
  const HRESULT hr = CAutomationLinks::SetAutomationObjects(application, kqv, fcs, tools, info, constants, options);
  if (FAILED(hr)) return E_FAIL;
  // The catalogue is not read here; the next handler call loads it through Activate.
  reloadPending_ = true;
  // QueryInterface below writes straight into the smart pointer's raw member, so a reference from
  // an earlier attach has to be released first or it would leak.
  recording_.Release();
  VARIANT_BOOL series = VARIANT_FALSE;
  if (!Recording() ||
      FAILED(Recording()->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording_.p))) ||
      FAILED(recording_->get_TimeSeries(&series)))
    return E_FAIL;
  timeSeries_ = series != VARIANT_FALSE;
  return hr;
}

// Setting active_ is what lets OnEvent react, so host events are ignored until a handler has run.
// The pending flag is cleared whatever LoadCatalogue returns: a failed load is not repeated at
// each query but waits for the next attach, configuration load or database command.
void CRoutineModeCommandGroup::Activate() {
  active_ = true;
  if (!reloadPending_) return;
  if (GetStore()) GetStore()->SetSharedLong(kSharedRecordingChanged, 1);
  LoadCatalogue();
  reloadPending_ = false;
}

// Reads the methods first, because the list and button ids are checked against them. An early
// return on an error keeps what was read up to then. The elements of methods_ are replaced, so no
// pointer from MethodById or reference from MethodAt may be held across a load.
bool CRoutineModeCommandGroup::LoadCatalogue() {
  methods_.clear();
  listIds_.SetSize(0);
  buttonIds_.SetSize(0);
  CComPtr<IDarvoGuidedModeDatabase> db;
  if (!Database(db)) return false;
  for (LONG i = 0;; ++i) {
    VARIANT_BOOL moved = VARIANT_FALSE;
    if (FAILED(db->MoveIndex(i, &moved))) return false;
    // The loop has no count to go by; a move that succeeds without moving marks the end.
    if (!moved) break;
    CRoutineMethod method;
    CComBSTR name, description, notes;
    if (FAILED(db->get_IDRecording(&method.id)) || FAILED(db->get_RecordingName(&name)) ||
        FAILED(db->get_RecordingDescription(&description)) || FAILED(db->get_RecordingNotes(&notes)) ||
        FAILED(db->Picture(&method.picture)))
      return false;
    method.name = Narrow(name);
    method.description = Narrow(description);
    method.notes = Narrow(notes);
    methods_.push_back(std::move(method));
  }
  LONG n = 0;
  if (FAILED(db->get_ListMethods(&n))) return false;
  for (LONG i = 0; i < n; ++i) {
    LONG id = 0;
    if (FAILED(db->get_ListMethodId(i, &id))) return false;
    // An id without a method in the catalogue is dropped, so listIds_ can end up shorter than n,
    // and the next WriteBack stores the shorter list.
    if (MethodById(id)) listIds_.Add(id);
  }
  for (LONG i = 0; i < kButtons; ++i) {
    LONG id = 0;
    if (FAILED(db->get_ButtonMethodId(i, &id))) return false;
    // Empty slots hold 0 and are skipped, which closes gaps: stored slots 7, 0, 9 become ids 7 and
    // 9 in slots 0 and 1.
    if (id > 0 && MethodById(id)) buttonIds_.Add(id);
  }
  return true;
}

bool CRoutineModeCommandGroup::Database(CComPtr<IDarvoGuidedModeDatabase>& db) {
  CComPtr<IDispatch> object;
  return Kqv() && SUCCEEDED(Kqv()->get_GuidedModeDatabase(&object)) && object &&
         SUCCEEDED(object->QueryInterface(IID_IDarvoGuidedModeDatabase, reinterpret_cast<void**>(&db.p)));
}

// Without a database the edit stays in memory and a later reload discards it. All button slots are
// rewritten, ids 7 and 9 giving 7, 9 and then 0 for the rest, so that a slot freed by a removal
// does not keep its old id.
void CRoutineModeCommandGroup::WriteBack() {
  CComPtr<IDarvoGuidedModeDatabase> db;
  if (!Database(db)) return;
  db->put_ListMethods(listIds_.GetCount());
  for (int i = 0; i < listIds_.GetCount(); ++i) db->put_ListMethodId(i, listIds_.GetAt(i));
  for (LONG i = 0; i < kButtons; ++i) db->put_ButtonMethodId(i, IdAt(buttonIds_, i) > 0 ? IdAt(buttonIds_, i) : 0);
}

// An index outside the catalogue, such as -1, yields a shared method with empty texts, so callers
// need no check. It is static because a reference to it is returned.
const CRoutineMethod& CRoutineModeCommandGroup::MethodAt(LONG index) const {
  static const CRoutineMethod none;
  return index >= 0 && index < static_cast<LONG>(methods_.size()) ? methods_[index] : none;
}

const CRoutineMethod* CRoutineModeCommandGroup::MethodById(LONG id) const {
  for (const CRoutineMethod& method : methods_)
    if (method.id == id) return &method;
  return nullptr;
}

// 0 (no method) out of range.
LONG CRoutineModeCommandGroup::IdAt(const CLongArray& ids, LONG index) { return ids.GetAt(index); }

void CRoutineModeCommandGroup::FireList(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

void CRoutineModeCommandGroup::FireButtons() { FireList({8, 9, 10, 11, 12}); }

// The recording gives its mode as text, so the number is turned into a name through the tools and
// the two texts are compared. Without a recording no mode matches, which hides the scan mode
// displays and closes the stack page.
bool CRoutineModeCommandGroup::IsScanMode(LONG mode) {
  CComBSTR present;
  if (!recording_ || FAILED(recording_->get_ScanMode(&present))) return false;
  std::u16string name;
  ModeName(Tools(), u"MakeScanModeName", mode, name);
  return WideText(present) == name;
}

// Pages 3 and 4 depend on the recording, the others only on being in range. PreviousPage and
// NextPage step over a page refused here.
bool CRoutineModeCommandGroup::PageEnabled(LONG page) {
  if (page == 3) return IsScanMode(kModeStack) || IsScanMode(kModeZScan);
  if (page == 4) return timeSeries_;
  return page >= 0 && page <= kLastPage;
}

int CRoutineModeCommandGroup::IsVisible(LONG id) {
  Activate();
  switch (id) {
    case kNext: return page_ < kLastPage;
    case kFrame: return IsScanMode(kModeFrame);
    case kLine: return IsScanMode(kModeLine);
    case kStack: return IsScanMode(kModeStack);
    case kTime: return timeSeries_;
    case kZScan: return IsScanMode(kModeZScan);
    default: return TRUE;
  }
}

int CRoutineModeCommandGroup::IsEnabled(LONG id) {
  Activate();
  if (id == kPrevious) return page_ > 0;
  // Next needs a chosen list entry or button on every page, not just on the first.
  if (id == kNext)
    return page_ < kLastPage && (listSelection_ != -1 || buttonSelection_ != -1) &&
           (listIds_.GetCount() > 0 || buttonIds_.GetCount() > 0);
  if (id >= kPageFirst && id <= kPageLast) return PageEnabled(id - kPageFirst);
  if (id >= kButtonFirst && id <= kButtonLast) return id - kButtonFirst < buttonIds_.GetCount();
  if (id == kListPicture) return FALSE;
  return TRUE;
}

int CRoutineModeCommandGroup::IsChecked(LONG id) {
  Activate();
  if (id >= kPageFirst && id <= kPageLast) return page_ == id - kPageFirst;
  if (id >= kButtonFirst && id <= kButtonLast) return buttonSelection_ == id - kButtonFirst;
  return FALSE;
}

// Buttons and the current method are found by id, while descriptions and notes come from the edit
// rows. The indices are not interchangeable: listSelection_ and buttonSelection_ count within
// listIds_ and buttonIds_, listEdit_ and buttonEdit_ within methods_. An id without a method gives
// an empty text and success.
BOOL CRoutineModeCommandGroup::GetStringValue(LONG id, CCommandText& text) {
  Activate();
  text.Empty();
  const CRoutineMethod* byId = nullptr;
  const std::string* value = nullptr;
  if (id >= kButtonFirst && id <= kButtonLast) {
    byId = MethodById(IdAt(buttonIds_, id - kButtonFirst));
    if (!byId) return TRUE;
    value = &byId->name;
  } else if (id == kCurrent) {
    byId = MethodById(current_);
    if (!byId) return TRUE;
    value = &byId->name;
  } else if (id == kListDescription) {
    value = &MethodAt(listEdit_).description;
  } else if (id == kListNotes) {
    value = &MethodAt(listEdit_).notes;
  } else if (id == kButtonDescription) {
    value = &MethodAt(buttonEdit_).description;
  } else if (id == kButtonNotes) {
    value = &MethodAt(buttonEdit_).notes;
  } else {
    return FALSE;
  }
  return text.Assign(value->c_str()) != 0;
}

OLE_COLOR CRoutineModeCommandGroup::GetColor(LONG) {
  Activate();
  return kButtonFace;
}

HRESULT CRoutineModeCommandGroup::PictureOf(LONG id, IUnknown** object) {
  Activate();
  if (!object) return E_INVALIDARG;
  const CRoutineMethod* method = nullptr;
  if (id >= kButtonFirst && id <= kButtonLast) method = MethodById(IdAt(buttonIds_, id - kButtonFirst));
  else if (id == kListPicture) method = MethodById(IdAt(listIds_, listSelection_));
  else return E_FAIL;
  if (!method) return S_OK;
  *object = method->picture;
  if (*object) (*object)->AddRef();
  return S_OK;
}

LONG CRoutineModeCommandGroup::GetListSize(LONG id) {
  Activate();
  if (id == kList) return listIds_.GetCount();
  if (id == kSelectButtons || id == kSelectList) return static_cast<LONG>(methods_.size());
  return 0;
}

BOOL CRoutineModeCommandGroup::GetListString(LONG id, LONG index, CCommandText& text) {
  Activate();
  text.Empty();
  if (id == kList) {
    const CRoutineMethod* method = MethodById(IdAt(listIds_, index));
    return !method || text.Assign(method->name.c_str()) != 0;
  }
  if (id == kSelectButtons || id == kSelectList) return text.Assign(MethodAt(index).name.c_str()) != 0;
  return FALSE;
}

// Both pick lists show the whole catalogue, and the flag marks the rows in use. With buttonIds_
// holding 7 and 9, the row of method 9 gives 1 for kSelectButtons.
LONG CRoutineModeCommandGroup::ListFlag(LONG id, LONG index) {
  Activate();
  const LONG method = MethodAt(index).id;
  if (id == kSelectButtons) return Contains(buttonIds_, method) ? 1 : 0;
  if (id == kSelectList) return Contains(listIds_, method) ? 1 : 0;
  return 0;
}

LONG CRoutineModeCommandGroup::SelectedOf(LONG id) {
  Activate();
  if (id == kList) return listSelection_;
  if (id == kSelectButtons) return buttonEdit_;
  if (id == kSelectList) return listEdit_;
  return -1;
}

BOOL CRoutineModeCommandGroup::ListSelection(LONG id, LONG index) {
  Activate();
  if (id == kList) {
    listSelection_ = index;
    FireCommandChanged(kListPicture);
    // A list entry and a button are never chosen together, so a real choice here clears the
    // button's. An index of -1 only clears the list's choice.
    if (index >= 0) {
      buttonSelection_ = -1;
      FireButtons();
      FireCommandChanged(kNext);
    }
    return TRUE;
  }
  if (id == kSelectButtons) {
    buttonEdit_ = index;
    FireList({kButtonDescription, kButtonNotes});
    return TRUE;
  }
  if (id == kSelectList) {
    listEdit_ = index;
    FireList({kListDescription, kListNotes});
    return TRUE;
  }
  return FALSE;
}

// Makes method `id` current and has the host reuse it as the recording. The
// host says itself when it cannot; the group goes on as after a reuse, so
// that the pages and every group follow the method chosen.
void CRoutineModeCommandGroup::Apply(LONG id) {
  // Applying the current method again does nothing, so NextPage can apply the selection after a
  // button press without a second reuse.
  if (id == current_) return;
  current_ = id;
  FireCommandChanged(kCurrent);
  if (Kqv()) {
    VARIANT_BOOL reused = VARIANT_FALSE;
    Kqv()->ReuseFromGuidedMode(id, &reused);
  }
  if (GetStore()) {
    ULONG changed = 0;
    // A value still at 1 from an earlier change goes to 0 first, so that writing 1 is a change
    // again.
    if (GetStore()->GetSharedLong(kSharedRecordingChanged, changed) && changed == 1)
      GetStore()->SetSharedLong(kSharedRecordingChanged, 0);
    GetStore()->SetSharedLong(kSharedRecordingChanged, 1);
  }
  FireList({kFrame, kLine, kStack, kTime, kZScan});
}

BOOL CRoutineModeCommandGroup::PreviousPage() {
  // Takes the nearest lower page that is enabled: from page 5, with no time series and neither
  // stack mode, pages 4 and 3 are refused and page 2 is taken. On page 0 the loop does not run and
  // the page stays.
  for (LONG h = 1; page_ - h >= 0; ++h)
    if (PageEnabled(page_ - h)) {
      page_ -= h;
      break;
    }
  for (LONG id = 0; id <= 8; ++id) FireCommandChanged(id);
  return TRUE;
}

BOOL CRoutineModeCommandGroup::NextPage() {
  BOOL moved = FALSE;
  // The same search upwards. If no later page is enabled, moved stays FALSE and becomes the
  // command's result.
  for (LONG h = 1; page_ + h <= kLastPage; ++h)
    if (PageEnabled(page_ + h)) {
      page_ += h;
      moved = TRUE;
      break;
    }
  // Leaving the method choice: the stand for viewing, then the chosen method.
  if (moved && page_ == 1) {
    // Moving up, page 1 is reached only from page 0, so this runs once for each departure from the
    // method choice. At most one of the two selections is set, so at most one method is applied
    // below.
    LONG state = 0, kind = 0;
    SHORT known = 0;
    if (Info() && SUCCEEDED(Info()->GetSystemState(&state, &kind, &known)) && known && state != kSystemVisPos &&
        kind == kKindMotorized) {
      SHORT done = 0;
      Info()->SetSystemState(kSystemVisPos, &done);
    }
    if (listSelection_ != -1) Apply(IdAt(listIds_, listSelection_));
    if (buttonSelection_ != -1) Apply(IdAt(buttonIds_, buttonSelection_));
  }
  for (LONG id = 0; id <= 7; ++id) FireCommandChanged(id);
  return moved;
}

void CRoutineModeCommandGroup::RemoveId(CLongArray& ids, LONG id) {
  // Runs from the end because a removal shifts the later ids down by one; going forwards would
  // skip the id after it.
  for (int i = ids.GetCount(); i-- > 0;) {
    if (ids.GetAt(i) != id) continue;
    ids.RemoveAt(i);
    if (i == listSelection_) {
      listSelection_ = -1;
      FireList({kListPicture, kList, kNext});
    }
  }
}

// The row is not passed in: value switches the method at buttonEdit_ or listEdit_, which an
// earlier ListSelection has set. The selection is dropped after the edit because it is a position
// among the ids, and adding or removing one can change what stands there.
BOOL CRoutineModeCommandGroup::PutLong(LONG id, LONG value) {
  Activate();
  if (id == kSelectButtons) {
    const LONG method = MethodAt(buttonEdit_).id;
    if (value == 0) {
      RemoveId(buttonIds_, method);
      WriteBack();
    } else if (buttonIds_.GetCount() < kButtons) {
      if (!Contains(buttonIds_, method)) buttonIds_.Add(method);
      WriteBack();
    }
    buttonSelection_ = -1;
    FireButtons();
    FireCommandListChanged(kSelectButtons);
    FireCommandChanged(kNext);
    return TRUE;
  }
  if (id == kSelectList) {
    const LONG method = MethodAt(listEdit_).id;
    if (value != 0) {
      if (!Contains(listIds_, method)) listIds_.Add(method);
    } else {
      RemoveId(listIds_, method);
    }
    WriteBack();
    listSelection_ = -1;
    FireCommandListChanged(kList);
    FireCommandListChanged(kSelectList);
    FireList({kList, kNext, kListPicture});
    return TRUE;
  }
  return FALSE;
}

BOOL CRoutineModeCommandGroup::ListCommand(LONG id, LONG index) {
  Activate();
  if (id != kList || !Kqv()) return FALSE;
  // Applied here because NextPage applies a method only when it leaves page 0.
  Apply(IdAt(listIds_, index));
  return NextPage();
}

BOOL CRoutineModeCommandGroup::Execute(LONG id) {
  Activate();
  if (id == kPrevious) return PreviousPage();
  if (id == kNext) return NextPage();
  if (id >= kPageFirst && id <= kPageLast) return TRUE;
  if (id >= kButtonFirst && id <= kButtonLast) {
    if (!Kqv()) return FALSE;
    // A button press is choice and Next in one. Both selections are set before NextPage, which
    // reads them when it leaves page 0.
    listSelection_ = -1;
    buttonSelection_ = id - kButtonFirst;
    FireList({kList, kListPicture, kNext});
    FireButtons();
    Apply(IdAt(buttonIds_, buttonSelection_));
    return NextPage();
  }
  VARIANT_BOOL done = VARIANT_FALSE;
  switch (id) {
    case kListAll:
      listIds_.SetSize(0);
      for (const CRoutineMethod& method : methods_) listIds_.Add(method.id);
      WriteBack();
      listSelection_ = -1;
      FireCommandListChanged(kList);
      FireCommandListChanged(kSelectList);
      FireList({kList, kListPicture, kSelectList, kNext});
      return TRUE;
    case kListClear:
      listIds_.SetSize(0);
      listSelection_ = -1;
      WriteBack();
      FireCommandListChanged(kList);
      FireCommandListChanged(kSelectList);
      FireList({kList, kListPicture, kNext, kSelectList, kNext});
      return TRUE;
    case kButtonsAll:
      buttonIds_.SetSize(0);
      // Takes methods in catalogue order until the buttons are full; with fewer methods, WriteBack
      // stores 0 in the slots left over.
      for (size_t i = 0; i < methods_.size() && i < static_cast<size_t>(kButtons); ++i)
        buttonIds_.Add(methods_[i].id);
      WriteBack();
      buttonSelection_ = -1;
      FireButtons();
      FireCommandListChanged(kSelectButtons);
      FireList({kSelectButtons, kNext});
      return TRUE;
    case kButtonsClear:
      buttonIds_.SetSize(0);
      buttonSelection_ = -1;
      WriteBack();
      FireButtons();
      FireCommandListChanged(kSelectButtons);
      FireList({kNext, kSelectButtons, kNext});
      return TRUE;
    case kLoadDatabase:
    case kExport: {
      const HRESULT hr = id == kLoadDatabase ? (Kqv() ? Kqv()->OpenGuidedModeDatabase(&done) : E_FAIL)
                                             : (Kqv() ? Kqv()->ExportToGuidedMode(&done) : E_FAIL);
      // A call can succeed and still report that nothing was done; the catalogue then stays as it
      // is and no notice goes out.
      if (FAILED(hr) || !done) return FALSE;
      // Another database, or a method stored in it: the lists offer what it
      // holds now, read again at their next query.
      reloadPending_ = true;
      for (LONG list : {kList, kSelectButtons, kSelectList}) FireCommandListChanged(list);
      FireButtons();
      // The chosen stored methods' texts are those of the catalogue read anew.
      FireList({kListDescription, kListNotes, kButtonDescription, kButtonNotes});
      return TRUE;
    }
    default: return FALSE;
  }
}

// The time series flag is fetched before the notices go out, because the time page and the time
// display are answered from this copy. If it cannot be read, the old value stays and nothing is
// announced.
void CRoutineModeCommandGroup::OnEvent(LONG eventNumber, const VARIANT&) {
  if ((eventNumber != kEventActiveRecording && eventNumber != kEventDataChanged) || !active_) return;
  VARIANT_BOOL series = VARIANT_FALSE;
  if (!recording_ || FAILED(recording_->get_TimeSeries(&series))) return;
  timeSeries_ = series != VARIANT_FALSE;
  if (GetStore()) GetStore()->SetSharedLong(kSharedRecordingChanged, 1);
  FireList({2, 3, 4, 5, 6, 7, kFrame, kLine, kStack, kTime, kZScan, kTime});
  if (GetStore()) GetStore()->NotifySharedValue(kSharedScanState);
}

// A loaded configuration takes the group back to its start: page 0, no method chosen, and the
// first catalogue row in both pick lists. The state is reset before the notices, so a question
// asked in reply already sees it. With active_ cleared, OnEvent stays quiet until the next handler
// call, which also reloads the catalogue.
void CRoutineModeCommandGroup::OnSharedValueChanged(LONG index, const VARIANT&) {
  if (index != kSharedConfigurationLoaded) return;
  listSelection_ = buttonSelection_ = current_ = -1;
  page_ = 0;
  buttonEdit_ = listEdit_ = 0;
  timeSeries_ = false;
  reloadPending_ = true;
  active_ = false;
  FireList({0, 1, 2, 3, 4, 5, 6, 7, kListPicture, kList, kFrame, kLine, kStack, kTime, kZScan, kCurrent});
  reloadPending_ = true;
  FireCommandListChanged(kSelectButtons);
  FireCommandListChanged(kSelectList);
  FireList({kSelectButtons, kSelectList});
}

}  // namespace frontis
