#pragma once
// CFcsDocumentWindowTable: the documents of the display server's document
// template with the frame windows that show them, so a clicked window (or
// one of its children) leads to its document.
//
// Owner: the document manager. Threads: the main thread.
#include <vector>

#include "platform/win/WinUser.h"

class CDocTemplate;
class CDocument;

class CFcsDocumentWindowTable {
 public:
  // Rebuilds the table from the template's FCS documents (those that take
  // ranges; the others are left out): each with the frame
  // windows (first frame ancestors) of its views. FALSE when memory runs
  // out (the table is then partial).
  BOOL Rebuild(CDocTemplate* documents);
  // The entry whose frames hold the window or one of its ancestors; -1.
  int FindEntryByWindow(HWND window) const;
  // The entry's document; null outside the table.
  CDocument* GetEntryDocument(int index) const;
  int GetCount() const { return static_cast<int>(m_entries.size()); }

 private:
  struct Entry {
    CDocument* document = nullptr;
    std::vector<HWND> frames;
  };
  std::vector<Entry> m_entries;
};
