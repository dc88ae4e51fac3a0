// The session's paste of the clipboard's bitmap into a new image window: the
// bitmap, packed as a 24-bit bitmap file image, is imported by the image
// calculation engine (operation 26) as a red, green and blue 8-bit window.
#include <new>
#include <vector>

#include "dataserver/calc/BitmapRecord.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/win/Clipboard.h"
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
