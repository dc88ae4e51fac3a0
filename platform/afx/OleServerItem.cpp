/*
 * Ties a server item to its document and turns that document into "Embed Source" data. The
 * constructor adds the item to the document, and the other methods find it again through
 * GetDocument. For the clipboard, OnGetClipboardData has GetEmbedSourceData make a storage, which
 * the document fills in SaveItemToStorage, and puts it into a new data source.
 */
#include "platform/afx/OleServerItem.h"

#include "platform/afx/OleDataSource.h"
#include "platform/afx/OleServerDoc.h"
#include "platform/win/Clipboard.h"

IMPLEMENT_DYNAMIC(COleServerItem, CDocItem)

COleServerItem::COleServerItem(COleServerDoc* serverDoc, BOOL autoDelete) : m_bAutoDelete(autoDelete) {
  if (serverDoc) serverDoc->AddItem(this);
}

COleServerItem::~COleServerItem() {
  // Clears the document's pointer to this item, which would otherwise dangle. An item that belongs
  // to no server document has nothing to clear.
  if (auto* doc = GetDocument())
    if (doc->m_pEmbeddedItem == this) doc->m_pEmbeddedItem = nullptr;
}

COleServerDoc* COleServerItem::GetDocument() const { return DYNAMIC_DOWNCAST(COleServerDoc, m_pDocument); }

BOOL COleServerItem::IsLinkedItem() const {
  COleServerDoc* doc = GetDocument();
  // An item without a document counts as linked.
  return !doc || doc->m_pEmbeddedItem != this;
}

BOOL COleServerItem::OnDrawEx(CDC* dc, DVASPECT aspect, CSize& size) {
  return aspect == DVASPECT_CONTENT && OnDraw(dc, size);
}

BOOL COleServerItem::OnGetExtent(DVASPECT, CSize&) { return FALSE; }

CLIPFORMAT COleServerItem::EmbedSourceFormat() {
  static const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Embed Source"));
  return format;
}

BOOL COleServerItem::GetEmbedSourceData(LPSTGMEDIUM medium) {
  COleServerDoc* doc = GetDocument();
  if (!medium || !doc) return FALSE;
  IStorage* storage = nullptr;
  // With no name given, the storage is a temporary file that vanishes at its last release.
  if (FAILED(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
                              &storage)) ||
      !storage)
    return FALSE;
  if (!doc->SaveItemToStorage(this, storage)) {
    storage->Release();
    return FALSE;
  }
  medium->tymed = TYMED_ISTORAGE;
  medium->pstg = storage;
  // With no release object, ReleaseStgMedium releases `pstg` itself, so the one reference made
  // here passes to the caller with the medium.
  medium->pUnkForRelease = nullptr;
  return TRUE;
}

COleDataSource* COleServerItem::OnGetClipboardData(BOOL, LPPOINT, LPSIZE) {
  STGMEDIUM medium{};
  if (!GetEmbedSourceData(&medium)) return nullptr;
  auto* source = new COleDataSource;
  FORMATETC format{EmbedSourceFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  source->CacheData(EmbedSourceFormat(), &medium, &format);
  return source;
}
