/*
 * Keeps a fixed number of path slots, newest first, with unused slots empty at the end. Add and
 * Remove shift entries in memory only; ReadList and WriteList move them from and to the
 * application's profile. UpdateMenu turns the filled slots into menu texts through GetDisplayName.
 */
#include "platform/afx/RecentFileList.h"

#include <cstdio>

#include "platform/afx/CmdUI.h"
#include "platform/afx/WinApp.h"

// A size below 1 becomes 1, so slot 0, which Add and UpdateMenu use unchecked, exists. size_ must
// stay declared before files_, whose length is taken from it.
CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int maxDisplayLength)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat), m_nMaxDisplayLength(maxDisplayLength),
      size_(size < 1 ? 1 : size), files_(static_cast<size_t>(size_)) {}

void CRecentFileList::Add(LPCSTR path) {
  if (!path || !*path) return;
  // A path not listed yet counts as sitting in the last slot, so the oldest entry drops out. From
  // A B C, adding C gives C A B and adding D gives D A B.
  int at = size_ - 1;
  for (int i = 0; i < size_; ++i)
    if (files_[static_cast<size_t>(i)].CompareNoCase(path) == 0) {
      at = i;
      break;
    }
  // Everything above the old place moves down one.
  for (int i = at; i > 0; --i) files_[static_cast<size_t>(i)] = files_[static_cast<size_t>(i - 1)];
  files_[0] = path;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= size_) return;
  for (int i = index; i + 1 < size_; ++i) files_[static_cast<size_t>(i)] = files_[static_cast<size_t>(i + 1)];
  files_.back().Empty();
}

namespace {

CString EntryName(const CString& format, int index) {
  CString name;
  name.Format(format, index + 1);
  return name;
}

}  // namespace

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (int i = 0; i < size_; ++i) files_[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, EntryName(m_strEntryFormat, i));
}

void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (int i = 0; i < size_; ++i) {
    const CString& file = files_[static_cast<size_t>(i)];
    app->WriteProfileString(m_strSectionName, EntryName(m_strEntryFormat, i), file.IsEmpty() ? nullptr : static_cast<LPCSTR>(file));
  }
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index, LPCSTR currentDir, int currentDirLength, BOOL) const {
  if (index < 0 || index >= size_ || files_[static_cast<size_t>(index)].IsEmpty()) return FALSE;
  CString path = files_[static_cast<size_t>(index)];
  // Within the current folder the name alone is shown.
  if (currentDir && currentDirLength > 0 && path.GetLength() > currentDirLength &&
      path.Left(currentDirLength).CompareNoCase(CString(currentDir, currentDirLength)) == 0) {
    // The folder has to come with its trailing separator; otherwise the rest begins with one and
    // the full path stays.
    CString rest = path.Mid(currentDirLength);
    if (rest.Find('\\') < 0 && rest.Find('/') < 0) path = rest;
  }
  int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  CString file = path.Mid(slash + 1);
  if (path.GetLength() > m_nMaxDisplayLength) {
    // The file name stays whole; the folders give way to "...".
    int keep = m_nMaxDisplayLength - file.GetLength() - 4;
    int root = path.Find('\\') >= 0 ? path.Find('\\') + 1 : 0;
    // At a limit of 30, "C:\projects\reports\sales\summary.txt" has an 11-letter name, so keep =
    // 30 - 11 - 4 = 15 and the result is "C:\projects\rep...\summary.txt". When no more than the
    // root would remain, the name stands alone, even if it is longer than the limit.
    path = keep > root ? path.Left(keep) + "...\\" + file : file;
  }
  name = path;
  return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* ui) {
  if (!ui) return;
  if (files_[0].IsEmpty()) {
    ui->SetText("Recent File");
    ui->Enable(FALSE);
    return;
  }
  // The loop borrows the caller's m_nID to address one command after another, so the first id is
  // put back at the end.
  UINT first = ui->m_nID;
  for (int i = 0; i < size_; ++i) {
    CString name;
    if (!GetDisplayName(name, i, nullptr, 0)) break;
    // Ampersands in names are doubled so they show as themselves.
    name.Replace("&", "&&");
    CString text;
    text.Format("&%d %s", i + 1, static_cast<LPCSTR>(name));
    ui->m_nID = m_nStart + static_cast<UINT>(i);
    ui->SetText(text);
    ui->Enable(TRUE);
  }
  ui->m_nID = first;
}
