/*
 * Hosts a document object whose view fills a container view, and prints the active one through its
 * IPrint. The object asks to be shown by calling ActivateMe, which obtains an IOleDocumentView,
 * closes any earlier one and keeps the new one in m_pDocumentView. While that pointer is set,
 * SetItemRects drives the document view; without it the item behaves as its base class does.
 * CloseDocumentView is the one place where the stored view is let go. The printing functions find
 * their item from the calling view through ActiveIn.
 */
#include "platform/afx/OleDocObjectItem.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/afx/View.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"

IMPLEMENT_SERIAL(COleDocObjectItem, COleClientItem, 1)

BEGIN_INTERFACE_MAP(COleDocObjectItem, COleClientItem)
  INTERFACE_MEMBER(COleDocObjectItem, IID_IOleDocumentSite, m_xOleDocumentSite)
END_INTERFACE_MAP()

namespace {

// The platform's printer with the job's file as its port, in task memory.
DVTARGETDEVICE* PrinterOf(const CString& output) {
  // The order must match `offsets` below: driver, device, port.
  const std::u16string names[] = {u"WINSPOOL", u"PDF", yrel::com::Utf8ToUtf16(output.str())};
  // The strings follow the 12-byte header, each with its ending zero: "WINSPOOL" takes 18 bytes
  // and starts at 12, "PDF" takes 8 and starts at 30, and the port name starts at 38.
  const size_t header = offsetof(DVTARGETDEVICE, tdData);
  size_t size = header;
  for (const std::u16string& name : names) size += (name.size() + 1) * sizeof(char16_t);
  // The name offsets are 16-bit, so a larger block could not be described.
  if (size > 0xFFFF) return nullptr;
  auto* device = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(size));
  if (!device) return nullptr;
  // Zeroing also leaves the offset of the extended device mode at 0, meaning that there is none.
  std::memset(device, 0, size);
  device->tdSize = static_cast<DWORD>(size);
  WORD* offsets[] = {&device->tdDriverNameOffset, &device->tdDeviceNameOffset, &device->tdPortNameOffset};
  size_t at = header;
  for (int i = 0; i < 3; ++i) {
    *offsets[i] = static_cast<WORD>(at);
    std::memcpy(reinterpret_cast<BYTE*>(device) + at, names[i].c_str(), (names[i].size() + 1) * sizeof(char16_t));
    at += (names[i].size() + 1) * sizeof(char16_t);
  }
  return device;
}

}  // namespace

COleDocObjectItem::COleDocObjectItem(COleDocument* container) : COleClientItem(container) {}

COleDocObjectItem::~COleDocObjectItem() {
  // While this class's steps still run: the view goes with the object.
  Release(OLECLOSE_NOSAVE);
  CloseDocumentView();
}

void COleDocObjectItem::OnGetItemPosition(CRect& position) {
  // A document view takes the whole client area of its host; without a host window the base class
  // decides.
  if (m_pView && m_pView->m_hWnd) {
    RECT client;
    m_pView->GetClientRect(&client);
    position = client;
    return;
  }
  COleClientItem::OnGetItemPosition(position);
}

BOOL COleDocObjectItem::SetItemRects(LPCRECT position, LPCRECT clip) {
  if (!m_pDocumentView) return COleClientItem::SetItemRects(position, clip);
  CRect place;
  if (position) place = *position;
  else OnGetItemPosition(place);
  return SUCCEEDED(m_pDocumentView->SetRect(&place));
}

void COleDocObjectItem::OnDeactivate() {
  COleClientItem::OnDeactivate();
  CloseDocumentView();
}

void COleDocObjectItem::CloseDocumentView() {
  IOleDocumentView* view = m_pDocumentView;
  if (!view) return;
  // The member is cleared before the view is called, so a call that comes back here during
  // CloseView finds null and does not release the view twice.
  m_pDocumentView = nullptr;
  view->CloseView(0);
  // Taking the site away makes the view drop its reference to this item's site before the item
  // drops the view.
  view->SetInPlaceSite(nullptr);
  view->Release();
}

// The object may pass a ready view or null; for null the view is created here through
// IOleDocument. Either way `shown` holds one reference, which moves to m_pDocumentView or is
// released on failure.
STDMETHODIMP COleDocObjectItem::XOleDocumentSite::ActivateMe(IOleDocumentView* view) {
  COleDocObjectItem* item = Outer();
  if (!item->m_pView || !item->m_lpObject) return E_UNEXPECTED;
  IOleDocumentView* shown = view;
  HRESULT hr = S_OK;
  if (shown) {
    shown->AddRef();
    hr = shown->SetInPlaceSite(&item->m_xOleIPSite);
  } else {
    IOleDocument* document = nullptr;
    hr = item->m_lpObject->QueryInterface(IID_IOleDocument, reinterpret_cast<void**>(&document));
    if (SUCCEEDED(hr)) {
      hr = document->CreateView(&item->m_xOleIPSite, nullptr, 0, &shown);
      document->Release();
    }
  }
  if (FAILED(hr) || !shown) {
    if (shown) shown->Release();
    return FAILED(hr) ? hr : E_FAIL;
  }
  // A view shown before (in this or another view of the container) goes first.
  CView* host = item->m_pView;
  item->CloseDocumentView();
  item->m_pView = host;
  // Stored before activation, so that SetItemRects already reaches this view if called meanwhile,
  // and a failed UIActivate can be undone by CloseDocumentView.
  item->m_pDocumentView = shown;
  hr = shown->UIActivate(TRUE);
  if (FAILED(hr)) {
    item->CloseDocumentView();
    return hr;
  }
  CRect place;
  item->OnGetItemPosition(place);
  shown->SetRect(&place);
  shown->Show(TRUE);
  return S_OK;
}

COleDocObjectItem* COleDocObjectItem::ActiveIn(CView* caller) {
  auto* doc = caller ? DYNAMIC_DOWNCAST(COleDocument, caller->GetDocument()) : nullptr;
  return doc ? DYNAMIC_DOWNCAST(COleDocObjectItem, doc->GetInPlaceActiveItem(caller)) : nullptr;
}

BOOL COleDocObjectItem::OnPreparePrinting(CView* caller, CPrintInfo* info, BOOL) {
  // Printing is never refused: a preview, or an item without IPrint, returns TRUE with `info`
  // unchanged, and m_bDocObject stays as it was.
  if (!info || info->m_bPreview) return TRUE;
  COleDocObjectItem* item = ActiveIn(caller);
  IPrint* print = nullptr;
  if (!item || !item->m_lpObject ||
      FAILED(item->m_lpObject->QueryInterface(IID_IPrint, reinterpret_cast<void**>(&print))))
    return TRUE;
  LONG first = 1, pages = 0;
  if (SUCCEEDED(print->GetPageInfo(&first, &pages)) && pages > 0) {
    info->SetMinPage(static_cast<UINT>(first));
    // The last page is inclusive: first 3 with 4 pages gives 6.
    info->SetMaxPage(static_cast<UINT>(first + pages - 1));
  }
  print->Release();
  info->m_bDocObject = TRUE;
  return TRUE;
}

void COleDocObjectItem::OnPrint(CView* caller, CPrintInfo* info, BOOL printAll) {
  if (!info) return;
  COleDocObjectItem* item = ActiveIn(caller);
  IPrint* print = nullptr;
  if (!item || !item->m_lpObject ||
      FAILED(item->m_lpObject->QueryInterface(IID_IPrint, reinterpret_cast<void**>(&print)))) {
    // Without an object that can print, the job is told to stop.
    info->m_bContinuePrinting = FALSE;
    return;
  }
  DVTARGETDEVICE* device = PrinterOf(info->m_strOutput);
  // Both structures are passed by address and come from task memory, so the object can replace
  // them; whatever the pointers hold after the call is freed below.
  auto* pages = static_cast<PAGESET*>(CoTaskMemAlloc(sizeof(PAGESET)));
  HRESULT hr = device && pages ? S_OK : E_OUTOFMEMORY;
  if (SUCCEEDED(hr)) {
    pages->cbStruct = sizeof(PAGESET);
    pages->fOddPages = pages->fEvenPages = TRUE;
    // PAGESET has room for one range, so sizeof is enough for exactly this count.
    pages->cPageRange = 1;
    pages->rgPages[0].nFromPage = printAll ? 1 : static_cast<LONG>(info->GetFromPage());
    pages->rgPages[0].nToPage = printAll ? PAGESET_TOLASTPAGE : static_cast<LONG>(info->GetToPage());
    LONG printed = 0, last = 0;
    // The object prints the whole range in this one call, to the file named as the device's port.
    hr = print->Print(PRINTFLAG_PRINTTOFILE, &device, &pages, nullptr, nullptr,
                      static_cast<LONG>(info->GetMinPage()), &printed, &last);
  }
  if (device) CoTaskMemFree(device);
  if (pages) CoTaskMemFree(pages);
  print->Release();
  if (FAILED(hr)) info->m_bContinuePrinting = FALSE;
}
