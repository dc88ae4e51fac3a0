/*
 * Keeps a document and its embedded items in a compound file, reached through one root storage
 * that creating, opening and saving replace. An open installs the file's storage and then reads
 * the item list from it through Serialize. A save writes into a fresh storage, commits it, and
 * only then tells the client items to go on with it. Errors from the storage travel as exceptions
 * thrown by pointer, which the open and the save catch, report, delete and turn into FALSE.
 */
#include "platform/afx/OleDocument.h"

#include <strings.h>

#include <filesystem>

#include <algorithm>

#include "platform/afx/Archive.h"
#include "platform/afx/OleClientItem.h"
#include "platform/afx/OleServerItem.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/OleStreamFile.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/com/Utf16.h"

IMPLEMENT_DYNAMIC(COleDocument, CDocument)
IMPLEMENT_DYNAMIC(CDocItem, CCmdTarget)

namespace {

constexpr DWORD kOpenWrite = STGM_READWRITE | STGM_TRANSACTED | STGM_SHARE_DENY_WRITE;
constexpr DWORD kOpenRead = STGM_READ | STGM_TRANSACTED | STGM_SHARE_DENY_WRITE;
// With STGM_TRANSACTED, creating over an existing file leaves its contents alone until the commit;
// a failed save relies on this.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE;

// Sorts a storage failure into the file exception that fits, so the user reads about a missing
// file or denied access; other codes travel unchanged in a COleException. The exception is on the
// heap, and whoever catches it must call Delete.
[[noreturn]] void ThrowStorage(HRESULT hr, LPCSTR path) {
  if (hr == STG_E_FILENOTFOUND) AfxThrowFileException(CFileException::fileNotFound, hr, path);
  if (hr == STG_E_PATHNOTFOUND) AfxThrowFileException(CFileException::badPath, hr, path);
  if (hr == STG_E_ACCESSDENIED) AfxThrowFileException(CFileException::accessDenied, hr, path);
  throw new COleException(hr);
}

}  // namespace

CDocItem::~CDocItem() {
  if (m_pDocument) m_pDocument->RemoveItem(this);
}

COleDocument::~COleDocument() {
  // The qualified name says what happens in a destructor anyway: overrides of derived classes are
  // gone by now. Items end before the root storage is released.
  COleDocument::DeleteContents();
  SetRootStorage(nullptr);
}

void COleDocument::DeleteContents() {
  // Last first: an item's end may end others it made.
  while (!m_docItemList.empty()) {
    CDocItem* item = m_docItemList.back();
    if (auto* client = DYNAMIC_DOWNCAST(COleClientItem, item)) client->Release(OLECLOSE_NOSAVE);
    // Unlinking comes before the delete: it shortens the list, so the loop ends, and clears the
    // item's m_pDocument, so ~CDocItem does not call back here.
    RemoveItem(item);
    delete item;
  }
  CDocument::DeleteContents();
}

// Null and an item already listed are ignored, so each item is listed once. An item of another
// document leaves that one first, which keeps a single owner to delete it.
void COleDocument::AddItem(CDocItem* item) {
  if (!item || std::find(m_docItemList.begin(), m_docItemList.end(), item) != m_docItemList.end()) return;
  if (item->m_pDocument && item->m_pDocument != this) item->m_pDocument->RemoveItem(item);
  m_docItemList.push_back(item);
  item->m_pDocument = this;
}

void COleDocument::RemoveItem(CDocItem* item) {
  if (!item) return;
  std::erase(m_docItemList, item);
  if (item->m_pDocument == this) item->m_pDocument = nullptr;
}

// A POSITION here is no pointer but a one-based index into the list, which leaves null free to
// mean the end.
POSITION COleDocument::GetStartPosition() const {
  return m_docItemList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

// With three items, position 3 returns element 2 and sets the position to null. Positions are
// plain indexes, so removing an item during a walk shifts the later ones and the walk skips one.
CDocItem* COleDocument::GetNextItem(POSITION& position) const {
  auto index = reinterpret_cast<uintptr_t>(position);
  if (index == 0 || index > m_docItemList.size()) {
    position = nullptr;
    return nullptr;
  }
  CDocItem* item = m_docItemList[index - 1];
  position = index < m_docItemList.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
  return item;
}

// Other kinds of items are passed over. The position already stands behind the item returned, so
// it can be null although the result is not.
COleClientItem* COleDocument::GetNextClientItem(POSITION& position) const {
  while (position)
    if (auto* item = DYNAMIC_DOWNCAST(COleClientItem, GetNextItem(position))) return item;
  return nullptr;
}

COleServerItem* COleDocument::GetNextServerItem(POSITION& position) const {
  while (position)
    if (auto* item = DYNAMIC_DOWNCAST(COleServerItem, GetNextItem(position))) return item;
  return nullptr;
}

COleClientItem* COleDocument::GetInPlaceActiveItem(CWnd* view) {
  POSITION at = GetStartPosition();
  while (COleClientItem* item = GetNextClientItem(at))
    if (item->IsInPlaceActive() && (!view || static_cast<CWnd*>(item->GetActiveView()) == view)) return item;
  return nullptr;
}

// One above the highest number in use: items 1 and 4 give 5, and an empty list gives 1. Gaps are
// not filled.
DWORD COleDocument::GetNewItemNumber() {
  DWORD next = 1;
  for (CDocItem* item : m_docItemList)
    if (auto* client = DYNAMIC_DOWNCAST(COleClientItem, item)) next = std::max(next, client->GetItemNumber() + 1);
  return next;
}

void COleDocument::Serialize(CArchive& archive) {
  archive.m_pDocument = this;
  if (archive.IsStoring()) {
    // Blank items are sorted out before anything is written, because the count goes first and must
    // match the objects that follow it.
    std::vector<COleClientItem*> items;
    POSITION at = GetStartPosition();
    while (COleClientItem* item = GetNextClientItem(at))
      if (!item->IsBlank()) items.push_back(item);
    archive.WriteCount(items.size());
    for (COleClientItem* item : items) archive.WriteObject(item);
    return;
  }
  // Each item joins the document as it is read.
  const DWORD_PTR count = archive.ReadCount();
  for (DWORD_PTR i = 0; i < count; ++i) archive.ReadObject(RUNTIME_CLASS(COleClientItem));
}

void COleDocument::CommitItems(BOOL success) {
  POSITION at = GetStartPosition();
  while (COleClientItem* item = GetNextClientItem(at)) item->CommitItem(success);
}

void COleDocument::SetRootStorage(IStorage* storage) {
  // The new reference is taken before the old one is dropped, so passing the storage already held
  // cannot destroy it.
  if (storage) storage->AddRef();
  if (m_lpRootStg) m_lpRootStg->Release();
  m_lpRootStg = storage;
}

BOOL COleDocument::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  IStorage* storage = nullptr;
  // Without a name the storage becomes a temporary file, which STGM_DELETEONRELEASE removes at the
  // last release.
  if (FAILED(StgCreateDocfile(nullptr, kCreate | STGM_DELETEONRELEASE, 0, &storage)) || !storage) return FALSE;
  SetRootStorage(storage);
  // SetRootStorage took its own reference; this gives back the one from the creation.
  storage->Release();
  return TRUE;
}

BOOL COleDocument::OnOpenDocument(LPCSTR path) {
  if (!path) return FALSE;
  DeleteContents();
  SetModifiedFlag(FALSE);
  const std::u16string name = yrel::com::Utf8ToUtf16(path);
  try {
    IStorage* storage = nullptr;
    HRESULT hr = StgOpenStorage(name.c_str(), nullptr, kOpenWrite, nullptr, 0, &storage);
    // A file that cannot be opened for writing gets a second try for reading. If that fails too,
    // its error is the one reported.
    if (FAILED(hr)) hr = StgOpenStorage(name.c_str(), nullptr, kOpenRead, nullptr, 0, &storage);
    if (FAILED(hr) || !storage) ThrowStorage(FAILED(hr) ? hr : E_FAIL, path);
    SetRootStorage(storage);
    storage->Release();
    m_bSameAsLoad = TRUE;
    LoadFromStorage();
  } catch (CException* e) {
    // Items read before the failure go first, while the root storage is still held.
    DeleteContents();
    SetRootStorage(nullptr);
    ReportSaveLoadException(path, e, FALSE);
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

// The new storage becomes the root while SaveToStorage runs, and the previous one is kept by an
// extra reference until the outcome is known. Success moves the items to the new storage; failure
// puts the previous root back.
BOOL COleDocument::OnSaveDocument(LPCSTR path) {
  if (!path) return FALSE;
  std::error_code error;
  // Must be asked before StgCreateDocfile, which makes the file; the failure path uses it to
  // remove only a file this save created.
  const bool existed = std::filesystem::exists(path, error);
  // The comparison ignores case, so saving "A.doc" as "a.doc" counts as the same file. A document
  // without a path never does.
  m_bSameAsLoad = !m_strPathName.IsEmpty() && strcasecmp(m_strPathName, path) == 0;
  const std::u16string name = yrel::com::Utf8ToUtf16(path);
  IStorage* previous = m_lpRootStg;
  if (previous) previous->AddRef();
  IStorage* storage = nullptr;
  try {
    const HRESULT hr = StgCreateDocfile(name.c_str(), kCreate, 0, &storage);
    if (FAILED(hr) || !storage) ThrowStorage(FAILED(hr) ? hr : E_FAIL, path);
    SetRootStorage(storage);
    SaveToStorage();
    // STGC_ONLYIFCURRENT makes the commit fail rather than overwrite changes someone else
    // committed in the meantime.
    const HRESULT committed = storage->Commit(STGC_ONLYIFCURRENT);
    if (FAILED(committed)) throw new COleException(committed);
    CommitItems(TRUE);
  } catch (CException* e) {
    // Nothing was committed: the file keeps what it held (a new one goes).
    CommitItems(FALSE);
    SetRootStorage(previous);
    // Both references to the new storage, the document's and this one, are dropped before the file
    // is removed.
    if (storage) storage->Release();
    if (previous) previous->Release();
    if (!existed) std::filesystem::remove(path, error);
    m_bSameAsLoad = FALSE;
    ReportSaveLoadException(path, e, TRUE);
    e->Delete();
    return FALSE;
  }
  storage->Release();
  if (previous) previous->Release();
  m_bSameAsLoad = FALSE;
  SetModifiedFlag(FALSE);
  return TRUE;
}

void COleDocument::LoadFromStorage() {
  COleStreamFile file;
  CFileException error;
  // A compound file without this stream was not written by SaveToStorage, so it is reported as a
  // bad format.
  if (!file.OpenStream(m_lpRootStg, u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, &error))
    AfxThrowArchiveException(CArchiveException::badSchema, m_strPathName);
  CArchive archive(&file, CArchive::load);
  Serialize(archive);
  archive.Close();
}

void COleDocument::SaveToStorage(CObject* object) {
  COleStreamFile file;
  CFileException error;
  if (!file.CreateStream(m_lpRootStg, u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &error))
    throw new CFileException(error);
  // The local error is copied to the heap because handlers call Delete on what they catch.
  CArchive archive(&file, CArchive::store);
  archive.m_pDocument = this;
  if (object) object->Serialize(archive);
  else Serialize(archive);
  // The archive is closed first, as closing it flushes its buffer into the stream file.
  archive.Close();
  file.Close();
}

void COleDocument::ReportSaveLoadException(LPCSTR, CException* e, BOOL) {
  if (e) e->ReportError();
}
