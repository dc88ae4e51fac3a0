// The application first: its headers bring the framework in the order they need.
#include "automation/host/KqvVbaApp.h"
#include "automation/host/KqvVbaDoc.h"

#include <strings.h>

#include <cctype>
#include <filesystem>

#include "automation/core/HostMessages.h"
#include "automation/host/ApcLegacyEvents.h"
#include "automation/host/KqvVbaDocPeer.h"
#include "automation/host/MacroRunWindow.h"
#include "automation/host/ProjectItems.h"
#include "automation/tools/ProgramOptions.h"
#include "automation/tools/Tools.h"
#include "platform/afx/Archive.h"
#include "platform/afx/OleLock.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/OleStreamFile.h"
#include "platform/base/SystemTime.h"
#include "platform/base/TempFile.h"
#include "platform/base/UserName.h"
#include "platform/com/OleDate.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"
#include "platform/win/CommonDialogs.h"

// Implements the macro project document, a compound file with a "Contents" stream beside the macro
// engine's own storage. Opening runs OnOpenDocument, LoadFromStorage and Serialize, then creates
// the engine project and adds the document to it as an item. Saving runs SaveTo, OnSaveDocument,
// for some projects WriteThroughTemporary, then SaveToStorage and Serialize. The flags rejected_,
// legacyLoaded_ and saveOlder_ carry decisions between these steps. Macros are found by walking
// the engine's items, are named "module.macro", and are run, edited or deleted through project_,
// which is null after DeleteContents until a project is created again.
IMPLEMENT_DYNCREATE(CKqvVbaDoc, COleServerDoc)

namespace {

// Dispatch ids of the document's events. Clients bind to the number, so a value must not change.
constexpr DISPID kOpen = 1001, kClose = 1002, kSystemEvent = 1003, kFullSystemEvent = 1004, kSave = 1005;
constexpr const char16_t* kEngineStorage = u"VBA_Project";
constexpr const char* kDefaultLegacyItem = "Kqv7VbaDocFile";
constexpr const char* kDefaultProjectFolder = "C:\\Data";

std::u16string Wide(LPCSTR text) { return yrel::com::Utf8ToUtf16(text ? text : ""); }

std::string UserName() {
  char buffer[255] = {};
  DWORD size = sizeof buffer;
  return GetUserNameA(buffer, &size) ? std::string(buffer) : std::string();
}

// The local date and time as the system's date conversion writes them.
std::string NowText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return CKqvProjectHeader::MomentText(now);
}

CString FileNameOf(LPCSTR path) {
  const std::string text = path ? path : "";
  const size_t slash = text.find_last_of("/\\");
  return CString(slash == std::string::npos ? text : text.substr(slash + 1));
}

// Gives the part before the last separator of either kind: "C:\Data\a.b" gives "C:\Data", and a
// bare file name gives empty text.
CString DirectoryOf(LPCSTR path) {
  const std::string text = path ? path : "";
  const size_t slash = text.find_last_of("/\\");
  return CString(slash == std::string::npos ? std::string() : text.substr(0, slash));
}

std::string Narrow(BSTR text) { return yrel::com::BstrToUtf8(text); }

}  // namespace

CKqvVbaDoc::CKqvVbaDoc() { AfxOleLockApp(); }

// The engine project is released first, then the sink and the site, on which this object holds its
// own references. The OLE lock taken in the constructor goes last, because the application may end
// once its locks are gone.
CKqvVbaDoc::~CKqvVbaDoc() {
  DeleteContents();
  DisconnectLegacySink();
  if (legacy_) {
    legacy_->Detach();
    legacy_->Release();
  }
  if (site_) {
    site_->Disconnect();
    site_->Release();
  }
  AfxOleUnlockApp();
}

CKqvVbaApp* CKqvVbaDoc::App() const { return CKqvVbaApp::Get(); }

// Makes the site on first use and keeps one reference to it for the destructor to release. The
// dispatch pointer handed back carries its own reference, which the caller releases, as AddOwnItem
// does. Until this has run, Fire has no site and does nothing.
IDispatch* CKqvVbaDoc::GetDispatch() {
  if (!site_) {
    site_ = new CKqvVbaDocPeer(this);
    site_->AddRef();
  }
  IDispatch* dispatch = nullptr;
  site_->GetDispatch(&dispatch);
  return dispatch;
}

// Either fills project_ and returns TRUE or leaves it null. With initNew the project starts empty
// in the storage; without it the caller has to go on to Load, as LoadFromStorage does. A project
// already held is not released here, so DeleteContents must have run before.
BOOL CKqvVbaDoc::CreateEngineProject(IStorage* storage, BOOL initNew) {
  IApc* engine = App() ? App()->GetEngine() : nullptr;
  if (!engine || FAILED(engine->CreateProject(&project_)) || !project_) {
    project_ = nullptr;
    return FALSE;
  }
  if (initNew && FAILED(project_->InitNew(storage))) {
    project_->Release();
    project_ = nullptr;
    return FALSE;
  }
  return TRUE;
}

// Throws when the engine refuses the item. OnNewDocument turns that into FALSE, while
// LoadFromStorage drops the project and passes the exception on.
void CKqvVbaDoc::AddOwnItem() {
  IDispatch* self = GetDispatch();
  const std::u16string name = Wide(kItemName);
  const HRESULT hr = project_ ? project_->AddItem(name.c_str(), APC_ITEM_DOCUMENT, self) : E_UNEXPECTED;
  if (self) self->Release();
  if (FAILED(hr)) throw new COleException(hr);
}

BOOL CKqvVbaDoc::OnNewDocument() {
  if (!COleServerDoc::OnNewDocument()) return FALSE;
  if (!CreateEngineProject(m_lpRootStg, TRUE)) return FALSE;
  project_->put_Mode(APC_MODE_DESIGN);
  try {
    AddOwnItem();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  header_.SetAuthor(UserName());
  header_.SetCreated(NowText());
  return TRUE;
}

BOOL CKqvVbaDoc::OnOpenDocument(LPCSTR path) {
  const CString file = CKqvVbaApp::EnsureProjectExtension(path);
  // Cleared before the load because Serialize reports a file of too new a version through this
  // flag and not by throwing. The base class then sees a successful open, and the test below turns
  // it into a failure.
  rejected_ = FALSE;
  if (!COleServerDoc::OnOpenDocument(file)) return FALSE;
  SetTitle(FileNameOf(file));
  if (rejected_) {
    DeleteContents();
    ShowErrorMessage("Unexpected file format!");
    return FALSE;
  }
  // The event goes through the site that AddOwnItem made during the load. The sink of an older
  // project is dropped after the event, not before it.
  Fire(kOpen);
  if (legacyLoaded_) DisconnectLegacySink();
  return TRUE;
}

void CKqvVbaDoc::LoadFromStorage() {
  COleStreamFile contents;
  CFileException error;
  if (!contents.OpenStream(m_lpRootStg, u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, &error) &&
      !contents.CreateStream(m_lpRootStg, u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &error)) {
    if (error.m_lOsError == STG_E_FILENOTFOUND)
      AfxThrowArchiveException(CArchiveException::badSchema, m_strPathName);
    throw new CFileException(error);
  }
  try {
    // A stream just created by the fallback above is empty and has no header to read.
    if (contents.GetLength() > 0) {
      CArchive archive(&contents, CArchive::load);
      Serialize(archive);
      archive.Close();
    }
    if (rejected_) {
      contents.Abort();
      return;
    }
    // The engine's storage: in the root, or in the older layout under the document's item.
    IStorage* parent = m_lpRootStg;
    IStorage* item = nullptr;
    if (legacyLoaded_ &&
        SUCCEEDED(m_lpRootStg->OpenStorage(yrel::com::Utf8ToUtf16(static_cast<LPCSTR>(legacyItemName_)).c_str(),
                                           nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &item)) &&
        item)
      parent = item;
    IStorage* engineStorage = nullptr;
    // This open only tests whether the storage is there. It and item are released before Load,
    // because a storage opened with exclusive sharing cannot be opened a second time while the
    // first handle is held.
    engineStorageFound_ =
        SUCCEEDED(parent->OpenStorage(kEngineStorage, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &engineStorage)) &&
        engineStorage;
    if (engineStorage) engineStorage->Release();
    if (item) item->Release();
    // item is already released, so parent may be compared here but no longer called.
    const BOOL older = parent != m_lpRootStg;
    // A file without engine storage gets an empty project through InitNew; one that has it is left
    // for Load. The sink can be connected only after this line, since it needs project_, and has
    // to be there before Load.
    if (!CreateEngineProject(m_lpRootStg, !engineStorageFound_)) throw new COleException(E_FAIL);
    if (legacyLoaded_) ConnectLegacySink();
    if (engineStorageFound_) {
      // With the sink connected the engine reads the older layout under the item.
      if (!older) DisconnectLegacySink();
      const HRESULT hr = project_->Load(m_lpRootStg);
      if (FAILED(hr)) throw new COleException(APC_E_STORAGE_LAYOUT);
    }
    AddOwnItem();
    contents.Close();
  } catch (CException*) {
    contents.Abort();
    DeleteContents();
    throw;
  }
}

void CKqvVbaDoc::Serialize(CArchive& archive) {
  // The header goes first and at a fixed size, because loading reads it back before anything else.
  // header_ and legacyLoaded_ change here before the write is known to succeed; OnSaveDocument
  // holds copies to put back after a failure.
  if (archive.IsStoring()) {
    header_.SetItemStorageValue(project_ ? 1 : -1);  // the document's own item
    header_.RefillFiller();
    header_.SetRevision(header_.GetRevision() + 1);
    header_.SetVersion(saveOlder_ ? CKqvProjectHeader::kOlderVersion : CKqvProjectHeader::kCurrentVersion);
    legacyLoaded_ = saveOlder_;
    header_.SetModified(NowText());
    header_.SetModifiedAuthor(UserName());
    archive.Write(header_.Bytes(), CKqvProjectHeader::kSize);
    COleServerDoc::Serialize(archive);  // the embedded objects
    // The older layout names the document's item after the header.
    if (saveOlder_) archive << legacyItemName_;
    return;
  }
  header_.Reset();
  if (archive.Read(header_.Bytes(), CKqvProjectHeader::kSize) != CKqvProjectHeader::kSize)
    AfxThrowArchiveException(CArchiveException::endOfFile, m_strPathName);
  const LONG version = header_.GetVersion();
  if (version > CKqvProjectHeader::kCurrentVersion) {
    rejected_ = TRUE;
    return;
  }
  if (version == 1) {
    header_.ClearReservedTexts();
    BYTE skipped[8];
    archive.Read(skipped, sizeof skipped);
  }
  if (version < CKqvProjectHeader::kCurrentVersion) {
    legacyLoaded_ = TRUE;
    // The item's name stands in the bytes that follow, read without being taken.
    archive.Flush();
    // Flush has moved the file back over what the archive had buffered, so this position is that
    // of the next unread byte. The Seek below returns to it after the look ahead.
    CFile* file = archive.GetFile();
    const ULONGLONG at = file->GetPosition();
    BYTE bytes[80];
    const UINT read = file->Read(bytes, sizeof bytes);
    file->Seek(static_cast<LONGLONG>(at), CFile::begin);
    std::string name;
    // Takes the first run of letters and digits. The bytes 04 44 6F 63 31 00 pass over the 04,
    // collect "Doc1" and stop at the 00. Without such a run the default name is used.
    for (UINT i = 0; i < read; ++i) {
      if (std::isalnum(bytes[i])) name += static_cast<char>(bytes[i]);
      else if (!name.empty()) break;
    }
    legacyItemName_ = name.empty() ? kDefaultLegacyItem : name.c_str();
  } else {
    legacyLoaded_ = FALSE;
    // The embedded objects follow (a stream that ends after the header holds none).
    archive.Flush();
    CFile* file = archive.GetFile();
    if (file->GetPosition() < file->GetLength()) COleServerDoc::Serialize(archive);
  }
  // In the older layout the item's name stands where the list would: it is not read.
}

BOOL CKqvVbaDoc::OnSaveDocument(LPCSTR path) {
  if (!path) return FALSE;
  // The older layout keeps its item's name where embedded objects would stand: with them it is not written.
  POSITION items = GetStartPosition();
  if (saveOlder_ && GetNextClientItem(items)) saveOlder_ = FALSE;
  const CString file = CKqvVbaApp::EnsureProjectExtension(path);
  SetTitle(FileNameOf(file));
  if (saveOlder_) ConnectLegacySink();
  Fire(kSave);
  const CKqvProjectHeader before = header_;
  const BOOL wasLegacy = legacyLoaded_;
  BOOL saved = FALSE;
  // The route depends on how the project was loaded, not on the layout to be written: one loaded
  // from the older layout goes through a temporary file even when it is saved in the current one.
  if (!legacyLoaded_) saved = COleServerDoc::OnSaveDocument(file);
  else saved = WriteThroughTemporary(file);
  if (!saved) {
    header_ = before;
    legacyLoaded_ = wasLegacy;
  }
  DisconnectLegacySink();
  return saved;
}

BOOL CKqvVbaDoc::WriteThroughTemporary(LPCSTR path) {
  // A project of the older layout is written to a temporary file first;
  // only a good write goes on to its path, whichever path that is.
  char folder[MAX_PATH] = {};
  char temporary[MAX_PATH] = {};
  if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "~qvb", 0, temporary)) return FALSE;
  const CKqvProjectHeader before = header_;
  const CString own = m_strPathName;
  BOOL saved = COleServerDoc::OnSaveDocument(temporary);
  if (saved) {
    // Serialize has already run once. A revision of 7 became 8 in the temporary file, returns to 7
    // here and is 8 again in the real one.
    header_ = before;  // one save: the revision counts once
    legacyLoaded_ = TRUE;
    saved = COleServerDoc::OnSaveDocument(path);
  }
  // The document keeps its former path whether or not the writes worked; SaveTo sets the new one
  // after a good save.
  m_strPathName = own;
  std::error_code error;
  std::filesystem::remove(temporary, error);
  return saved;
}

void CKqvVbaDoc::SaveToStorage(CObject* object) {
  COleStreamFile contents;
  CFileException error;
  if (!contents.CreateStream(m_lpRootStg, u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &error))
    throw new CFileException(error);
  try {
    // The engine writes its storage before the header and objects go into Contents. A failure in
    // either part aborts the stream and is thrown on, so the save does not count as done.
    if (project_) {
      const HRESULT hr = project_->Save(m_lpRootStg);
      if (FAILED(hr)) throw new COleException(hr);
    }
    CArchive archive(&contents, CArchive::store);
    archive.m_pDocument = this;
    if (object) object->Serialize(archive);
    else Serialize(archive);
    archive.Close();
    contents.Close();
  } catch (CException*) {
    contents.Abort();
    throw;
  }
}

void CKqvVbaDoc::ReportSaveLoadException(LPCSTR path, CException* e, BOOL saving) {
  char reason[512] = {};
  if (e) e->GetErrorMessage(reason, sizeof reason);
  // LoadFromStorage throws this code when the engine cannot load its storage, and the user gets a
  // sentence in place of the system's text. The buffer starts zeroed and its last byte is left
  // alone, so the text stays terminated.
  if (auto* ole = dynamic_cast<COleException*>(e); ole && ole->m_sc == APC_E_STORAGE_LAYOUT)
    strncpy(reason, "Its macros are stored in a form this program cannot read.", sizeof reason - 1);
  CString text;
  text.Format(saving ? "The macro project could not be saved to %s.\n%s" : "The macro project %s could not be opened.\n%s",
              path ? path : "", reason);
  ShowErrorMessage(text);
}

void CKqvVbaDoc::OnCloseDocument() {
  try {
    // Fired first, while the project and the site still exist. The framework's close can delete
    // this document, so no member may be touched after it.
    Fire(kClose);
    COleServerDoc::OnCloseDocument();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

COleServerItem* CKqvVbaDoc::OnGetEmbeddedItem() { return new CKqvVbaSrvrItem(this); }

void CKqvVbaDoc::DeleteContents() {
  if (project_) {
    project_->Release();
    project_ = nullptr;
  }
  COleServerDoc::DeleteContents();
}

BOOL CKqvVbaDoc::IsModified() {
  VARIANT_BOOL changed = VARIANT_FALSE;
  // The engine keeps its own mark for changes, so either mark makes the document modified. A query
  // that fails counts as no change.
  return COleServerDoc::IsModified() || (project_ && SUCCEEDED(project_->get_Changed(&changed)) && changed);
}

void CKqvVbaDoc::SetTitle(LPCSTR title) {
  if (!title) return;
  COleServerDoc::SetTitle(title);
  // The engine project takes the title as its name. A title set while project_ is null does not
  // reach it, so OnOpenDocument sets the title after the load.
  if (project_) project_->put_Name(Wide(title).c_str());
}

void CKqvVbaDoc::ConnectLegacySink() {
  if (!legacy_) {
    legacy_ = new CApcLegacyEvents(this);
    legacy_->AddRef();
  }
  // A repeated call does nothing while the sink is connected. After a failed attempt the flag
  // stays FALSE and the next call tries again with the same sink object.
  if (project_ && !legacyConnected_) legacyConnected_ = SUCCEEDED(project_->ConnectLegacyEvents(legacy_));
}

void CKqvVbaDoc::DisconnectLegacySink() {
  if (project_ && legacyConnected_) project_->ConnectLegacyEvents(nullptr);
  legacyConnected_ = FALSE;
}

void CKqvVbaDoc::Fire(DISPID event, const VARIANT* args, UINT count) {
  if (site_) site_->Fire(event, args, count);
}

void CKqvVbaDoc::SystemEvent(LONG eventNumber, const VARIANT& parameter) {
  VARIANT args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_I4;
  args[0].lVal = eventNumber;
  args[1] = parameter;  // shallow: the caller keeps it
  Fire(kSystemEvent, args, 2);
}

void CKqvVbaDoc::FullSystemEvent(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                 const VARIANT& parameter) {
  VARIANT args[4];
  for (VARIANT& v : args) VariantInit(&v);
  args[0].vt = VT_I4;
  args[0].lVal = eventNumber;
  args[1].vt = VT_BSTR;
  args[1].bstrVal = yrel::com::BstrFromUtf8(objectName ? objectName : "");
  args[2].vt = VT_I4;
  args[2].lVal = propertyNumber;
  // A bitwise copy whose contents stay the caller's. That is why only the string made above is
  // freed, and the array must not be cleared with VariantClear.
  args[3] = parameter;
  Fire(kFullSystemEvent, args, 4);
  SysFreeString(args[1].bstrVal);
}

// Calls visit with "item.member" for the procedures of document and module items whose attributes
// are 0 and whose start is known. The engine counts items and members from 1, and an entry it
// fails to deliver is passed over. visit returns true to go on and false to end the whole walk,
// not just the current item.
template <class Visit>
void CKqvVbaDoc::WalkMacros(Visit&& visit) {
  if (!project_) return;
  LONG items = 0;
  project_->get_ItemCount(&items);
  for (LONG i = 1; i <= items; ++i) {
    BSTR item = nullptr;
    LONG kind = -1;
    if (FAILED(project_->GetItem(i, &item, &kind))) continue;
    const std::string itemName = Narrow(item);
    SysFreeString(item);
    if (kind != APC_ITEM_DOCUMENT && kind != APC_ITEM_MODULE) continue;
    LONG members = 0;
    project_->get_MemberCount(i, &members);
    for (LONG m = 1; m <= members; ++m) {
      BSTR member = nullptr;
      LONG memberKind = 0, attributes = 0, start = -1;
      if (FAILED(project_->GetMember(i, m, &member, &memberKind, &attributes, &start))) continue;
      const std::string memberName = Narrow(member);
      SysFreeString(member);
      if (memberKind == APC_MEMBER_PROCEDURE && attributes == 0 && start != -1)
        if (!visit(itemName + "." + memberName)) return;
    }
  }
}

LONG CKqvVbaDoc::MacroCount() {
  LONG count = 0;
  WalkMacros([&](const std::string&) { return ++count, true; });
  return count;
}

CString CKqvVbaDoc::MacroName(LONG index) {
  CString found;
  LONG at = 0;
  if (index < 0) return found;
  WalkMacros([&](const std::string& name) {
    // index counts from 0 in the order of the walk. For index 1 the first name compares 0 and
    // moves at to 1, the second matches and ends the walk. An index past the end leaves the empty
    // string.
    if (at++ != index) return true;
    found = name.c_str();
    return false;
  });
  return found;
}

BOOL CKqvVbaDoc::MacroExists(LPCSTR name) {
  BOOL found = FALSE;
  if (!name) return FALSE;
  WalkMacros([&](const std::string& full) { return !(found = full == name); });
  return found;
}

BOOL CKqvVbaDoc::Split(LPCSTR name, CString* module, CString* macro) {
  const std::string text = name ? name : "";
  const size_t point = text.find('.');
  // Cuts at the first point and wants text on both sides. "Module1.Run" has its point at 7 and
  // gives "Module1" and "Run"; "A.b.c" gives "A" and "b.c". "Run", ".Run" and "Run." return FALSE
  // and leave the outputs as they were.
  if (point == std::string::npos || point == 0 || point + 1 == text.size()) return FALSE;
  *module = text.substr(0, point).c_str();
  *macro = text.substr(point + 1).c_str();
  return TRUE;
}

BOOL CKqvVbaDoc::RunMacro(LPCSTR name) {
  if (!MacroExists(name)) {
    ShowErrorMessage("Macro not exist!");
    return FALSE;
  }
  return ScheduleMacroRun(this, name);
}

// S_FALSE means that no run was started. It passes SUCCEEDED, so a caller that needs to know has
// to compare with S_OK.
HRESULT CKqvVbaDoc::RunNow(LPCSTR name) {
  CString module, macro;
  if (!project_ || !Split(name, &module, &macro)) return S_FALSE;
  project_->put_Mode(APC_MODE_RUN);
  BSTR source = nullptr;
  // The source is fetched to learn whether the module exists; its text is freed unread.
  if (FAILED(project_->GetSource(Wide(module).c_str(), &source))) return S_FALSE;
  SysFreeString(source);
  const HRESULT hr = project_->RunProcedure(Wide(module).c_str(), Wide(macro).c_str());
  // The list may name a macro the editor's text no longer has (renamed and
  // not saved): the user hears that it is not there.
  if (hr == DISP_E_MEMBERNOTFOUND || hr == E_INVALIDARG) ShowErrorMessage("Macro not exist!");
  else if (FAILED(hr)) ReportRunError(hr);
  return hr;
}

// The engine tells why a run failed; the user hears it in the host's error
// box with the module and line. A run the user stopped is not reported.
void CKqvVbaDoc::ReportRunError(HRESULT hr) {
  LONG number = 0, line = 0;
  BSTR text = nullptr, module = nullptr;
  if (!project_ || FAILED(project_->GetLastError(&number, &text, &module, &line))) return;
  const std::string reason = text ? yrel::com::BstrToUtf8(text) : std::string();
  const std::string where = module ? yrel::com::BstrToUtf8(module) : std::string();
  SysFreeString(text);
  SysFreeString(module);
  constexpr LONG kUserInterrupt = 18;
  CString message;
  if (hr == APC_E_COMPILE)
    message.Format("Compile error in %s, line %ld:\n\n%s", where.c_str(), static_cast<long>(line), reason.c_str());
  else if (number > 0 && number != kUserInterrupt && !where.empty())
    message.Format("Run-time error '%ld' in %s, line %ld:\n\n%s", static_cast<long>(number), where.c_str(),
                   static_cast<long>(line), reason.c_str());
  else if (number > 0 && number != kUserInterrupt)
    message.Format("Run-time error '%ld':\n\n%s", static_cast<long>(number), reason.c_str());
  if (!message.IsEmpty()) ShowErrorMessage(message);
}

HRESULT CKqvVbaDoc::StepMacro(LPCSTR name) { return RunNow(name); }

HRESULT CKqvVbaDoc::EditMacro(LPCSTR name) {
  CString module, macro;
  if (!project_ || !Split(name, &module, &macro)) return S_FALSE;
  project_->put_Mode(APC_MODE_DESIGN);
  BSTR source = nullptr;
  if (FAILED(project_->GetSource(Wide(module).c_str(), &source))) return S_FALSE;
  SysFreeString(source);
  return project_->ShowProcedure(Wide(module).c_str(), Wide(macro).c_str());
}

HRESULT CKqvVbaDoc::DeleteMacro(LPCSTR name) {
  if (!MacroExists(name)) {
    ShowErrorMessage("Macro not exist!");
    return S_FALSE;
  }
  CString module, macro;
  Split(name, &module, &macro);
  CString question;
  question.Format("Delete macro  %s", static_cast<LPCSTR>(macro));
  if (AskYesNoQuestion(question) != IDYES) return S_FALSE;
  // project_ is used without a test because MacroExists finds nothing when there is no project.
  const HRESULT hr = project_->DeleteMember(Wide(module).c_str(), Wide(macro).c_str());
  if (App()) App()->GetKqv().GetTools().ClearMacroButtonsOf(m_strPathName, macro);
  return hr;
}

HRESULT CKqvVbaDoc::ExecuteLine(LPCSTR line) {
  if (!project_) return S_FALSE;
  project_->put_Mode(APC_MODE_RUN);
  const std::u16string text = Wide(line);
  // Parsing first separates a line that is not valid code from one that fails while running; each
  // has its own message. The first returns S_FALSE, the second the engine's error.
  if (FAILED(project_->ParseLine(text.c_str()))) {
    ShowErrorMessage("Unable to parse expression.");
    return S_FALSE;
  }
  const HRESULT hr = project_->ExecuteLine(text.c_str());
  if (FAILED(hr)) ShowErrorMessage("Unable to execute expression.");
  return hr;
}

BOOL CKqvVbaDoc::Save() { return SaveTo(m_strPathName.IsEmpty()); }

BOOL CKqvVbaDoc::SaveAs() { return SaveTo(TRUE); }

BOOL CKqvVbaDoc::SaveTo(BOOL askPath) {
  CString path = m_strPathName;
  CProgramOptions* options = App() ? App()->GetProgramOptions() : nullptr;
  if (!askPath) {
    // A save to a known path writes the current layout, even for a project loaded from the older
    // one.
    saveOlder_ = FALSE;
  } else {
    // Before any project was saved the dialog starts in the program folder's Data.
    CString last = options ? options->GetProjectFilePath() : CString();
    if (last.IsEmpty()) last = kDefaultProjectFolder;
    CString initial = m_strPathName;
    // A title that is a file name already (a save that failed) takes no second extension.
    if (initial.IsEmpty())
      initial.Format("%s\\%s", static_cast<LPCSTR>(last),
                     static_cast<LPCSTR>(CKqvVbaApp::EnsureProjectExtension(m_strTitle)));
    char file[260] = {};
    strncpy(file, initial, sizeof file - 1);
    // A filter list has null characters between its parts, which a std::string can hold. The
    // dialog reads it through a bare pointer, so the string must outlive the call.
    const std::string filter = CKqvVbaApp::ProjectFileFilter();
    const CString extension = CKqvVbaApp::ProjectDefaultExtension();
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = App() && App()->GetMainFrame() ? App()->GetMainFrame()->m_hWnd : nullptr;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = last;
    dialog.lpstrDefExt = extension;
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // A cancelled dialog leaves here before saveOlder_ or the document's path has changed.
    if (!GetSaveFileNameA(&dialog)) return FALSE;
    path = file;
    // A save that asks for a path keeps the project's layout; Save As writes the current one.
    saveOlder_ = m_strPathName.IsEmpty() ? legacyLoaded_ : FALSE;
  }
  path = CKqvVbaApp::EnsureProjectExtension(path);
  if (!OnSaveDocument(path)) return FALSE;
  // The path and the remembered folder change after a good write; a failed one leaves them alone.
  // SetTitle follows because the framework's SetPathName sets a title of its own.
  SetPathName(path, FALSE);
  SetTitle(FileNameOf(path));
  if (options) options->SetProjectFilePath(DirectoryOf(path));
  return TRUE;
}
