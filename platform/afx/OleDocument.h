#pragma once
// A document kept in a compound file: opened through its root storage
// (read-write, else read-only), saved into a new root storage of the path
// that replaces the file only when it is committed, so a save that fails
// part-way keeps the old file (and a first save that fails leaves none).
// LoadFromStorage and SaveToStorage read and write the storage (by default
// the stream "Contents" through Serialize); they throw the framework's
// exceptions, which the open or save reports (ReportSaveLoadException) and
// turns into FALSE.
//
// Ownership: the document holds its root storage (the last opened or
// saved). Threads: the window thread.
#include "platform/afx/Document.h"
#include "platform/com/Storage.h"

class CException;

class COleDocument : public CDocument {
  DECLARE_DYNAMIC(COleDocument)
 public:
  COleDocument() = default;
  ~COleDocument() override;

  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR path) override;
  BOOL OnSaveDocument(LPCSTR path) override;

  IStorage* GetRootStorage() const { return m_lpRootStg; }
  // While saving: whether the save goes to the file the document was read from.
  BOOL IsSameAsLoad() const { return m_bSameAsLoad; }

 protected:
  virtual void LoadFromStorage();
  virtual void SaveToStorage();
  // A failed open or save (default: the exception's message in a box).
  virtual void ReportSaveLoadException(LPCSTR path, CException* e, BOOL saving);
  // Replaces the root storage (a reference is taken).
  void SetRootStorage(IStorage* storage);

  IStorage* m_lpRootStg = nullptr;
  BOOL m_bSameAsLoad = FALSE;
};
