#pragma once
// What a server document shows of itself to a container: the item draws
// the document (OnDraw, into a DC whose mapping it sets, for the content
// aspect), gives its extent (OnGetExtent, 0.01 mm) and writes the document's
// native data (Serialize) when the document is handed over as data (the
// "Embed Source" format of GetClipboardData). A document embedded in a
// container has one such item, its embedded item (COleServerDoc).
//
// Ownership: its document's item; an item made with autoDelete goes with its
// document. Threads: the window thread.
#include "platform/afx/OleDocument.h"
#include "platform/afx/Size.h"
#include "platform/com/OleControl.h"

class CDC;
class COleDataSource;
class COleServerDoc;

typedef DWORD DVASPECT;

class COleServerItem : public CDocItem {
  DECLARE_DYNAMIC(COleServerItem)
 public:
  COleServerItem(COleServerDoc* serverDoc, BOOL autoDelete);
  ~COleServerItem() override;

  COleServerDoc* GetDocument() const;
  // Whether the item stands for a link to part of the document (the
  // document's embedded item does not).
  BOOL IsLinkedItem() const;

  // Draws the item; `size` is its extent (0.01 mm).
  virtual BOOL OnDraw(CDC* dc, CSize& size) = 0;
  // The aspect's drawing: the content aspect through OnDraw, no other.
  virtual BOOL OnDrawEx(CDC* dc, DVASPECT aspect, CSize& size);
  // The extent for the aspect (0.01 mm); FALSE: the item gives none.
  virtual BOOL OnGetExtent(DVASPECT aspect, CSize& size);
  // The document as data: "Embed Source" in a new storage (Serialize writes its contents).
  virtual COleDataSource* OnGetClipboardData(BOOL includeLink, LPPOINT offset, LPSIZE size);
  // A new storage medium holding the item's document; FALSE on failure.
  BOOL GetEmbedSourceData(LPSTGMEDIUM medium);
  // The clipboard format "Embed Source".
  static CLIPFORMAT EmbedSourceFormat();

  BOOL m_bAutoDelete;
};
