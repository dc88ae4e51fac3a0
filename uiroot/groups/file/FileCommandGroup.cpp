/*
 * Ties a fixed table of command names to ids and routes each id to a call on the host's entry
 * object. BuildCommands attaches the handlers, and every record executes through ExecuteFile,
 * which treats some ids itself and looks up the rest with DialogOf. The recent entries are read
 * from the host's list at the moment they are queried or opened, so OnEvent has nothing to reload
 * and only announces that their answers may differ.
 */
#include "uiroot/groups/file/FileCommandGroup.h"

#include <string>

#include "interfaces/automation/IDarvoMruList.h"
#include "platform/com/Bstr.h"
#include "uiroot/framework/CommandGroupList.h"

namespace frontis {

namespace {

// The handlers switch on the id, not on the position in the table: File.MultiPrint stands at
// position 6 but has id 11, while id 6 is File.RecentFile1.
struct FileCommand {
  const char* name;
  LONG id;
};

constexpr FileCommand kCommands[CFileCommandGroup::kCommandCount] = {
    {"File.NewDatabase", 0},         {"File.OpenDatabase", 1},       {"File.Save", 2},
    {"File.SaveAs", 3},              {"File.Import", 4},             {"File.Export", 5},
    {"File.MultiPrint", 11},         {"File.RecentFile1", 6},        {"File.RecentFile2", 7},
    {"File.RecentFile3", 8},         {"File.RecentFile4", 9},        {"File.RecentFile5", 10},
    {"Process.Add", 12},             {"Process.Subtract", 13},       {"Process.Divide", 14},
    {"Process.Multiply", 15},        {"Process.Ratio", 16},          {"Process.CopyChannel", 17},
    {"Process.Duplicate", 18},       {"Process.Filter", 19},         {"Process.Contrast", 20},
    {"Process.Interpolate", 21},     {"Process.Shift", 22},          {"Process.Deconvolution", 23},
    {"Process.ImageScaling", 28},    {"Process.LinearUnmixing", 29}, {"Process.IonConcentration", 30},
    {"3D.DepthCoding", 24},          {"3D.Projection", 25},          {"3D.StereoImages", 26},
    {"Options.Settings", 27},
};

// The host's dialog members that answer a flag, by command id.
using FlagMember = HRESULT (STDMETHODCALLTYPE IKqv::*)(VARIANT_BOOL*);
// Holds just the members that share the one-flag signature. Null makes ExecuteFile refuse the id,
// so a new dialog command needs a case here or one of its own there.
FlagMember DialogOf(LONG id) {
  switch (id) {
    case 2: return &IKqv::SaveRecording;
    case 3: return &IKqv::SaveRecordingAs;
    case 5: return &IKqv::ExportRecording;
    case 11: return &IKqv::MultiImagePrintWindow;
    case 12: return &IKqv::CalculateAdd;
    case 13: return &IKqv::CalculateSubtract;
    case 14: return &IKqv::CalculateDivide;
    case 15: return &IKqv::CalculateMultiply;
    case 16: return &IKqv::CalculateRatio;
    case 17: return &IKqv::DisplayChannelCopy;
    case 19: return &IKqv::CalculateFilter;
    case 21: return &IKqv::InterpolateContrast;
    case 22: return &IKqv::CalculatePixelShiftDialog;
    case 23: return &IKqv::CalculateDeconvolution;
    case 24: return &IKqv::CalculateDepthCoding;
    case 25: return &IKqv::CalculateProjection;
    case 26: return &IKqv::CalculateStereoImage;
    case 28: return &IKqv::ImageScalingDialog;
    case 29: return &IKqv::LinearUnmixingDialog;
    case 30: return &IKqv::IonConcentrationDialog;
    default: return nullptr;
  }
}

// The file commands whose result is the call's success, not its answer.
bool SucceedsByCall(LONG id) { return id == 2 || id == 3 || id == 5; }

// The document by reference: it is read after the call that fills it, not
// before (the order of a call's arguments is not fixed).
bool Released(HRESULT hr, IDarvoRecordingDoc* const& document) {
  // Success needs both a good result and a document. The reference is given back even when a
  // failed call still filled the pointer.
  const bool made = SUCCEEDED(hr) && document;
  if (document) document->Release();
  return made;
}

}  // namespace

bool CFileCommandGroup::BuildCommands() {
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    Record* record = BuildRecord(base, k, kCommands[k].name, kCommands[k].id);
    if (!record) return false;
    const LONG id = kCommands[k].id;
    record->ExecuteCommand = &CFileCommandGroup::ExecuteFile;
    // Ids 0 to 5 and 11 match neither branch and get only the execute handler.
    if (id >= kFirstRecent && id <= kLastRecent) {
      record->IsVisible = &CFileCommandGroup::HasRecent;
      record->IsEnabled = &CFileCommandGroup::HasRecent;
      record->GetStringValue = &CFileCommandGroup::GetRecentName;
    } else if (id >= 12) {
      record->IsVisible = &CFileCommandGroup::IsAvailable;
      record->IsEnabled = &CFileCommandGroup::IsAvailable;
    }
  }
  return true;
}

// Takes a zero-based entry, so id 6 asks for k = 0 and id 10 for k = 4. With three databases
// listed, k = 3 fails the range check and get_Name is not called.
bool CFileCommandGroup::RecentName(LONG k, std::string& name) {
  name.clear();
  if (!Kqv()) return false;
  CComPtr<IDispatch> object;
  CComPtr<IDarvoMruList> list;
  if (FAILED(Kqv()->get_MruDatabases(&object)) || !object ||
      FAILED(object->QueryInterface(IID_IDarvoMruList, reinterpret_cast<void**>(&list.p))))
    return false;
  LONG count = 0;
  if (FAILED(list->Count(&count)) || k < 0 || k >= count) return false;
  CComBSTR text;
  if (FAILED(list->get_Name(k, &text))) return false;
  name = yrel::com::BstrToUtf8(text);
  // A single blank returns false with the blank still in name, so callers must go by the result
  // and not by the string.
  return !name.empty() && name != " ";
}

int CFileCommandGroup::HasRecent(LONG id) {
  std::string name;
  return RecentName(id - kFirstRecent, name);
}

BOOL CFileCommandGroup::GetRecentName(LONG id, CCommandText& text) {
  text.Empty();
  std::string name;
  if (!RecentName(id - kFirstRecent, name)) return FALSE;
  return text.Assign(name.c_str()) != 0;
}

// Only kOptions asks the host; a null info object, a failed call or a false flag each make it
// unavailable.
int CFileCommandGroup::IsAvailable(LONG id) {
  if (id != kOptions) return TRUE;
  VARIANT_BOOL scanning = VARIANT_FALSE;
  return Info() && SUCCEEDED(Info()->IsKQV(&scanning)) && scanning;
}

// What counts as success depends on the id. Ids 0, 1, 4, 27 and those of SucceedsByCall need only
// a successful call, ids 18 and 20 also need a document, and the recent entries and remaining
// dialogs also need a true answer.
BOOL CFileCommandGroup::ExecuteFile(LONG id) {
  IKqv* kqv = Kqv();
  if (!kqv) return FALSE;
  VARIANT_BOOL answer = VARIANT_FALSE;
  IDarvoRecordingDoc* document = nullptr;
  switch (id) {
    case 0: {
      CComBSTR empty(std::string_view(""));
      return SUCCEEDED(kqv->NewDatabase(empty, &answer));
    }
    case 1: {
      CComBSTR empty(std::string_view(""));
      return SUCCEEDED(kqv->OpenDatabase(empty, &answer));
    }
    case 4: {
      CComBSTR empty(std::string_view(""));
      const HRESULT hr = kqv->ImportRecording(empty, &document);
      // An import that succeeds without a document still counts as done, so the pointer decides
      // only whether there is a reference to release.
      if (document) document->Release();
      return SUCCEEDED(hr);
    }
    case 6: case 7: case 8: case 9: case 10: {
      // The id names a place in the list, not a database, so the name is read again here; if the
      // entry has gone since it was shown, the command fails without a call to open.
      std::string name;
      if (!RecentName(id - kFirstRecent, name)) return FALSE;
      CComBSTR text(name);
      return SUCCEEDED(kqv->OpenDatabase(text, &answer)) && answer;
    }
    case 18: return Released(kqv->DuplicateDarvoRecordingDocObject(&document), document);
    case 20: return Released(kqv->NewRecordingWithCurrentBandC(&document), document);
    case kOptions: {
      // The options dialog's own choice of the acoustic signal stays as it set it.
      const bool shown = SUCCEEDED(kqv->OptionsDialog());
      // Sent once the dialog call has returned, even if that call failed; the result was taken
      // before and is not affected.
      if (GetStore()) GetStore()->NotifySharedValue(7);
      return shown;
    }
    default: {
      const FlagMember member = DialogOf(id);
      if (!member) return FALSE;
      const HRESULT hr = (kqv->*member)(&answer);
      if (FAILED(hr)) return FALSE;
      // After a successful call with a VARIANT_FALSE answer, id 2 returns TRUE and id 12 returns
      // FALSE.
      return SucceedsByCall(id) || answer != VARIANT_FALSE;
    }
  }
}

void CFileCommandGroup::OnEvent(LONG eventNumber, const VARIANT&) {
  if (eventNumber != 9) return;
  // One change to the list can shift several entries to other places, so all five ids are
  // announced.
  for (LONG id = kFirstRecent; id <= kLastRecent; ++id) FireCommandChanged(id);
}

}  // namespace frontis
