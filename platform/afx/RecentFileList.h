#pragma once
// The most recently used files, newest first, kept in the application's
// profile under a section with one entry per file ("File1", "File2" ... or
// the given format), shown as commands starting at a first command id.
//
// Ownership: the application's member. Threads: the main thread.
#include <vector>

#include "platform/afx/String.h"

class CCmdUI;

class CRecentFileList {
 public:
  // entryFormat is a printf format with one %d, counted from 1.
  CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int maxDisplayLength = 30);

  int GetSize() const { return size_; }
  const CString& operator[](int index) const { return files_[static_cast<size_t>(index)]; }
  // Puts the file first (moving it when already listed; case is ignored).
  virtual void Add(LPCSTR path);
  virtual void Remove(int index);
  virtual void ReadList();
  virtual void WriteList();
  // The name shown for an entry: the path shortened to the display length,
  // without the folder when it is the current one. FALSE for an empty entry.
  BOOL GetDisplayName(CString& name, int index, LPCSTR currentDir, int currentDirLength, BOOL atLeastName = TRUE) const;
  // Shows the entries on the commands m_nStart.. (text "&1 name"), the first
  // disabled and named "Recent File" when the list is empty.
  virtual void UpdateMenu(CCmdUI* ui);

  UINT m_nStart;
  CString m_strSectionName;
  CString m_strEntryFormat;
  int m_nMaxDisplayLength;

 private:
  int size_;
  std::vector<CString> files_;
};
