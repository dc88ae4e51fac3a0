#include "platform/afx/OleDocument.h"

#include <strings.h>

#include <filesystem>

#include "platform/afx/Archive.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/afx/OleStreamFile.h"
#include "platform/afx/WinApp.h"
#include "platform/com/Utf16.h"

IMPLEMENT_DYNAMIC(COleDocument, CDocument)

namespace {

constexpr DWORD kOpenWrite = STGM_READWRITE | STGM_TRANSACTED | STGM_SHARE_DENY_WRITE;
constexpr DWORD kOpenRead = STGM_READ | STGM_TRANSACTED | STGM_SHARE_DENY_WRITE;
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE;

[[noreturn]] void ThrowStorage(HRESULT hr, LPCSTR path) {
  if (hr == STG_E_FILENOTFOUND) AfxThrowFileException(CFileException::fileNotFound, hr, path);
  if (hr == STG_E_PATHNOTFOUND) AfxThrowFileException(CFileException::badPath, hr, path);
  if (hr == STG_E_ACCESSDENIED) AfxThrowFileException(CFileException::accessDenied, hr, path);
  throw new COleException(hr);
}

}  // namespace

COleDocument::~COleDocument() { SetRootStorage(nullptr); }

void COleDocument::SetRootStorage(IStorage* storage) {
  if (storage) storage->AddRef();
  if (m_lpRootStg) m_lpRootStg->Release();
  m_lpRootStg = storage;
}

BOOL COleDocument::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  IStorage* storage = nullptr;
  if (FAILED(StgCreateDocfile(nullptr, kCreate | STGM_DELETEONRELEASE, 0, &storage)) || !storage) return FALSE;
  SetRootStorage(storage);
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
    if (FAILED(hr)) hr = StgOpenStorage(name.c_str(), nullptr, kOpenRead, nullptr, 0, &storage);
    if (FAILED(hr) || !storage) ThrowStorage(FAILED(hr) ? hr : E_FAIL, path);
    SetRootStorage(storage);
    storage->Release();
    m_bSameAsLoad = TRUE;
    LoadFromStorage();
  } catch (CException* e) {
    DeleteContents();
    SetRootStorage(nullptr);
    ReportSaveLoadException(path, e, FALSE);
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL COleDocument::OnSaveDocument(LPCSTR path) {
  if (!path) return FALSE;
  std::error_code error;
  const bool existed = std::filesystem::exists(path, error);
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
    const HRESULT committed = storage->Commit(STGC_ONLYIFCURRENT);
    if (FAILED(committed)) throw new COleException(committed);
  } catch (CException* e) {
    // Nothing was committed: the file keeps what it held (a new one goes).
    SetRootStorage(previous);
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
  if (!file.OpenStream(m_lpRootStg, u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, &error))
    AfxThrowArchiveException(CArchiveException::badSchema, m_strPathName);
  CArchive archive(&file, CArchive::load);
  Serialize(archive);
  archive.Close();
}

void COleDocument::SaveToStorage() {
  COleStreamFile file;
  CFileException error;
  if (!file.CreateStream(m_lpRootStg, u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &error))
    throw new CFileException(error);
  CArchive archive(&file, CArchive::store);
  Serialize(archive);
  archive.Close();
  file.Close();
}

void COleDocument::ReportSaveLoadException(LPCSTR, CException* e, BOOL) {
  if (e) e->ReportError();
}
