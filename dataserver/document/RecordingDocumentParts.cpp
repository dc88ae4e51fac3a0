/*
 * Answers link calls on a recording document from the document itself, its view manager or its
 * stores. Image-data calls become operations on numbered store slots, with pointers carried as
 * integer link words. Line-scan and option calls first test the document's state, then either go
 * on along the link or get a fixed answer. Selection views are made here when a part finds its
 * link B empty.
 */
#include "dataserver/document/RecordingDocumentParts.h"

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/document/RecordingDocument.h"

namespace {
constexpr LinkResult kWhite = 0xFFFFFF;
}

// Does nothing while the manager is unattached. GetLinkB reads its link again afterwards, so its
// callers can still get null.
void MakeSelectionView(CRecordingDocument& document, int viewMode) {
  CRecordingViewManager& manager = document.ViewManager();
  if (manager.IsAttached()) manager.MakeViewIfMissing(viewMode);
}

ICommandLink* CRecordingCommandPart::GetSecondaryDelegate() { return &m_document.ViewManager().m_xToolWindowLink; }

bool CRecordingLineScanPart::LineSelectShown() const {
  return m_document.ViewManager().GetMode() == kViewModeLineSelect;
}

LinkResult CRecordingLineScanPart::IsCurve() { return LineSelectShown() ? ILineScanLink::IsCurve() : 0; }

LinkResult CRecordingLineScanPart::IsStraightLine() {
  return LineSelectShown() ? ILineScanLink::IsStraightLine() : 0;
}

// The store pointer is used only when GetMainStore reports success.
IImageDataLink* CRecordingImageDataPart::GetPrimaryDelegate() {
  CImageDataStore* store = nullptr;
  return m_document.GetMainStore(&store) ? store->GetImageDataLink() : nullptr;
}

// The link word is the address of the caller's CImageDataStore pointer, which the document fills
// in directly.
LinkResult CRecordingImageDataPart::GetMainImageStore(LinkWord out) {
  return m_document.GetMainStore(reinterpret_cast<CImageDataStore**>(out));
}

LinkResult CRecordingImageDataPart::Store(int slot, LinkWord out, LinkWord create) {
  return m_document.GetStore(slot, reinterpret_cast<CImageDataStore**>(out), create != 0);
}

LinkResult CRecordingImageDataPart::Op22() { return m_document.ReleaseStore(2); }
LinkResult CRecordingImageDataPart::Op23() { return m_document.ReleaseStore(3); }
LinkResult CRecordingImageDataPart::Op24() { return m_document.ReleaseStore(6); }
LinkResult CRecordingImageDataPart::Op25() { return m_document.RetireMainStore(); }

LinkResult CRecordingOptionsPart::Op11() {
  IOptionsLink* delegate = GetPrimaryDelegate();
  // The test groups as (printing or no delegate), so a null delegate is never called and printing
  // wins even when a delegate exists.
  return m_document.GetPrinting() || !delegate ? kWhite : delegate->Op11();
}

LinkResult CRecordingOptionsPart::Op12() {
  IOptionsLink* delegate = GetPrimaryDelegate();
  return m_document.GetPrinting() || !delegate ? kWhite : delegate->Op12();
}
