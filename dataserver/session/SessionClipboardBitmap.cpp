// The session's clipboard bitmaps: a view's bitmap handed over goes onto
// it, and its paste into a new image window: the
// bitmap, packed as a 24-bit bitmap file image, is imported by the image
// calculation engine (operation 26) as a red, green and blue 8-bit window.
#include <new>
#include <vector>

#include "dataserver/calc/BitmapRecord.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// The clipboard's bitmap as a packed 24-bit block; empty when there is none.
std::vector<BYTE> ReadClipboardBitmap() {
  CBitmapRecord record;
  if (!::OpenClipboard(nullptr)) return {};
  record.SetBitmap(static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP)));
  ::CloseClipboard();
  return std::move(record.Block());
}

}  // namespace

BOOL CDarvoSessionRoot::TakeBitmap(CRecordingDocument*, HBITMAP bitmap) {
  if (!bitmap) return FALSE;
  HBITMAP copy = CopyBitmap(bitmap);
  if (!copy) return FALSE;
  BOOL handed = FALSE;
  if (::OpenClipboard(nullptr)) {
    handed = ::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, copy) != nullptr;
    ::CloseClipboard();
  }
  if (!handed) ::DeleteObject(copy);
  return handed;
}

BOOL CDarvoSessionRoot::CanPasteClipboardBitmap() { return ::IsClipboardFormatAvailable(CF_BITMAP); }

CRecordingDocument* CDarvoSessionRoot::PasteClipboardBitmap() {
  CSessionOperations* operations = EnsureOperations();
  if (!operations) return nullptr;
  std::vector<BYTE> block = ReadClipboardBitmap();
  if (block.empty()) return nullptr;
  auto* job = new (std::nothrow) CImageCalculation();
  if (!job) {
    ReportMessage(kMsgLowOnMemory);
    return nullptr;
  }
  job->SetCode(CSessionOperations::kCodePaste);
  job->Description().DestinationKind = kDestinationNew8Bit;
  job->m_sourceData = std::move(block);
  CRecordingDocument* document = operations->RunCalculation(job);
  job->Release();
  if (!document) return nullptr;
  document->SetModifiedFlag(TRUE);
  SetCurrentDocument(document);
  return document;
}
