#pragma once
// A document kept in a compound file: opened through its root storage
// (read-write, else read-only), saved into a new root storage of the path
// that replaces the file only when it is committed, so a save that fails
// part-way keeps the old file (and a first save that fails leaves none).
// LoadFromStorage and SaveToStorage read and write the storage (by default
// the stream "Contents" through Serialize, or the given object's); they throw the framework's
// exceptions, which the open or save reports (ReportSaveLoadException) and
// turns into FALSE.
//
// A container document also holds items (CDocItem): the objects embedded in
// it (COleClientItem), each kept in a storage "Embedding <n>" of the root
// storage, and its own server items (COleServerItem). Serialize writes and
// reads the list of its client items (a count, then each item as an object
// of its class).
//
// Ownership: the document holds its root storage (the last opened or
// saved) and owns its items; DeleteContents and the destructor delete them.
// Threads: the window thread.
#include <vector>

#include "platform/afx/Document.h"
#include "platform/com/Storage.h"

class CException;
class COleClientItem;
class COleDocument;
class COleServerItem;
class CWnd;

// One item of a container document. Owner: its document (which deletes it
// with its contents); an item deleted first leaves its document's list.
class CDocItem : public CCmdTarget {
  DECLARE_DYNAMIC(CDocItem)
 public:
  ~CDocItem() override;
  COleDocument* GetDocument() const { return m_pDocument; }
  // An item with nothing in it is not saved.
  virtual BOOL IsBlank() const { return FALSE; }

 protected:
  COleDocument* m_pDocument = nullptr;
  friend class COleDocument;
};

class COleDocument : public CDocument {
  DECLARE_DYNAMIC(COleDocument)
 public:
  COleDocument() = default;
  ~COleDocument() override;

  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR path) override;
  BOOL OnSaveDocument(LPCSTR path) override;

  void DeleteContents() override;
  void Serialize(CArchive& archive) override;

  IStorage* GetRootStorage() const { return m_lpRootStg; }
  // While saving: whether the save goes to the file the document was read from.
  BOOL IsSameAsLoad() const { return m_bSameAsLoad; }

  // The items, in the order they were added.
  virtual void AddItem(CDocItem* item);
  virtual void RemoveItem(CDocItem* item);
  POSITION GetStartPosition() const;
  CDocItem* GetNextItem(POSITION& position) const;
  // The next client (server) item from the position on, or null.
  COleClientItem* GetNextClientItem(POSITION& position) const;
  COleServerItem* GetNextServerItem(POSITION& position) const;
  // The client item active in place in the view (null: in any window), or null.
  virtual COleClientItem* GetInPlaceActiveItem(CWnd* view);
  // A number no item of the document has yet (names the item's storage).
  DWORD GetNewItemNumber();

 protected:
  virtual void LoadFromStorage();
  // `object` writes the contents instead of the document (a server item's data).
  virtual void SaveToStorage(CObject* object = nullptr);
  // A failed open or save (default: the exception's message in a box).
  virtual void ReportSaveLoadException(LPCSTR path, CException* e, BOOL saving);
  // Replaces the root storage (a reference is taken).
  void SetRootStorage(IStorage* storage);
  // After the root storage of a save was committed (or the save failed):
  // each client item goes on with the storage it was saved to (or its old one).
  void CommitItems(BOOL success);

  IStorage* m_lpRootStg = nullptr;
  BOOL m_bSameAsLoad = FALSE;
  std::vector<CDocItem*> m_docItemList;
};
