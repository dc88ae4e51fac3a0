#pragma once
// The giving side of data transfer: a data object that holds data cached in
// its formats, or renders it when asked (delayed rendering), for a drag
// (DoDragDrop) or for the clipboard (SetClipboard).
//
// Ownership: cached media belong to the source and are freed by Empty and on
// destruction; a receiver gets its own copy of each. A source given to the
// clipboard must be made with new: SetClipboard hands the creator's
// reference to the clipboard, which releases it when emptied or set again.
// A source used only for drags may live on the stack or as a member.
// Threads: the window thread.
#include <vector>

#include "platform/afx/OleDropSource.h"
#include "platform/afx/Rect.h"
#include "platform/afx/UnknownPart.h"
#include "platform/com/DataObject.h"

class COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)
 public:
  COleDataSource() : m_xDataObject(this) {}
  ~COleDataSource() override;

  // The block belongs to the source from now on.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
  // The medium belongs to the source from now on.
  void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
  // Offered now, rendered by OnRenderData when asked for.
  void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  // Frees every cached medium and forgets every format.
  void Empty();

  // What the target did; DROPEFFECT_NONE when the drag was cancelled. The
  // start rectangle is accepted for its form: the drag starts at once.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);
  void SetClipboard();
  static void FlushClipboard();
  // The source last given to the clipboard while its data is still there.
  static COleDataSource* GetClipboardOwner();

  // Delayed rendering: the medium's kind comes from lpFormatEtc->tymed. The
  // base renders global memory through OnRenderGlobalData; both refuse.
  virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
  virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);

  LPDATAOBJECT GetDataObject() { return &m_xDataObject; }

  DECLARE_INTERFACE_MAP()

 private:
  struct Entry {
    FORMATETC format;
    STGMEDIUM medium;  // TYMED_NULL for delayed rendering
  };
  Entry* Find(const FORMATETC& wanted);
  void Add(CLIPFORMAT cf, LPFORMATETC given, DWORD tymed, const STGMEDIUM* medium);

  struct XDataObject : AfxNestedInterface<IDataObject> {
    using AfxNestedInterface::AfxNestedInterface;
    COleDataSource* Outer() { return static_cast<COleDataSource*>(m_pOuter); }
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override;
  } m_xDataObject;
  std::vector<Entry> m_entries;
};
