// The session's ends of the line, range and line-scan selections of its
// recording documents, and what the session does with what they report.

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionLinks.h"
#include "dataserver/session/SessionOperations.h"
#include "interfaces/dataserver/IDarvo.h"
#include "platform/base/Utf8.h"

namespace {

// Upper limit, in milliseconds, on the wait for a halted scan to end before SetScannerPositions
// starts the next one.
constexpr DWORD kHaltWaitMs = 1000;

// The word carries the address of the caller's double, and the link's answer comes back through
// it. The callers here pass locals, which live until the call returns.
LinkWord WordOf(double* value) { return reinterpret_cast<LinkWord>(value); }

// The current window's part of a link, while the window is one of the session's.
template <class Part>
Part* CurrentPart(CDarvoSessionRoot& root, Part CRecordingDocument::* part) {
  // The current document pointer is checked against the session's own documents before a member is
  // taken from it. The result points inside the document, so it is valid no longer than the
  // document is.
  CRecordingDocument* document = root.GetCurrentDocument();
  return root.IsValidRecordingDocument(document) ? &(document->*part) : nullptr;
}

}  // namespace

ILineSelectionLink* CSessionLineSelectionPart::GetLinkB() {
  return CurrentPart(m_root, &CRecordingDocument::m_xLineSelectionLink);
}

// Reads both coordinates into locals first, so a failed Op4 leaves the session's line as it was.
// The event comes after the store, so that its receivers find the new line.
LinkResult CSessionLineSelectionPart::Op6() {
  double x = 0, y = 0;
  if (!Op4(WordOf(&x), WordOf(&y))) return 0;
  m_root.SetSelectedLine(x, y);
  m_root.ThrowEvent(eRootLineSelectionChanged, 0);
  return 1;
}

IRangeSelectionLink* CSessionRangeSelectionPart::GetLinkB() {
  return CurrentPart(m_root, &CRecordingDocument::m_xRangeSelectionLink);
}

LinkResult CSessionRangeSelectionPart::Op10() {
  scanfield::RangeSelection& range = m_root.SelectedRange();
  // The locals start from the stored range, and the range is written only after all three reads
  // succeed. A failure halfway therefore never leaves a new upper limit beside an old lower one.
  double upper = range.upper, lower = range.lower, current = range.current;
  if (!Op4(WordOf(&upper)) || !Op5(WordOf(&lower)) || !Op6(WordOf(&current))) return 0;
  range.upper = upper, range.lower = lower, range.current = current;
  m_root.ThrowEvent(eRootRangeSelectionChanged, 0);
  return 1;
}

ILineScanLink* CSessionLineScanPart::GetLinkB() {
  return CurrentPart(m_root, &CRecordingDocument::m_xLineScanLink);
}

LinkResult CSessionLineScanPart::NotifyLineChanged() { return m_root.TakeLineFromDocument() ? 1 : 0; }

// The line stays while the session recording scans.
LinkResult CSessionLineScanPart::IsLocked() {
  COleRecording* recording = m_root.GetSessionRecording();
  return recording && recording->IsScanning() ? 1 : 0;
}

LinkResult CSessionLineScanPart::SetCurve(LinkWord points, LinkWord count) {
  return m_root.SetScannerPositions(reinterpret_cast<const double*>(points), static_cast<long>(count)) ? 1 : 0;
}

LinkResult CSessionLineScanPart::Op14() {
  COleRecording* recording = m_root.GetSessionRecording();
  // The mode name is compared without regard to case. Without a recording, or in another mode, the
  // answer is 0 and the read-back state is not asked for.
  if (!recording || !yrel::platform::EqualNoCaseUtf8(static_cast<const char*>(recording->GetScanMode()), "ReadBack"))
    return 0;
  return static_cast<LinkResult>(recording->GetReadBackState());
}

void CDarvoSessionRoot::PublishRangeSelection() {
  const double stored[3] = {m_range.upper, m_range.lower, m_range.current};
  LinkWord w[6];
  // Each double is split into two link words: value i fills w[2i] and w[2i + 1], so the lower
  // limit (i = 1) lands in w[2] and w[3]. All words are ready before the first call below, so the
  // three calls publish one consistent range.
  for (int i = 0; i < 3; ++i) LinkWordsOfDouble(stored[i], &w[2 * i], &w[2 * i + 1]);
  m_xRangeSelectionLink.Op7(w[0], w[1]);
  m_xRangeSelectionLink.Op8(w[2], w[3]);
  m_xRangeSelectionLink.Op9(w[4], w[5]);
}

void CDarvoSessionRoot::PublishLineSelection() {
  LinkWord w[4];
  LinkWordsOfDouble(m_lineX, &w[0], &w[1]);
  LinkWordsOfDouble(m_lineY, &w[2], &w[3]);
  m_xLineSelectionLink.Op5(w[0], w[1], w[2], w[3]);
}

BOOL CDarvoSessionRoot::TakeLineFromDocument() {
  if (!m_pRecording || !IsValidRecordingDocument(m_pCurrentDocument)) return FALSE;
  double x = 0, y = 0, angle = 0, length = 0;
  // Nothing on the recording changes until all four values have been read. Writing the length test
  // as !(length > 0) also turns away a NaN, and it keeps the division below from seeing zero.
  if (!m_xLineScanLink.GetCenterX(WordOf(&x)) || !m_xLineScanLink.GetCenterY(WordOf(&y)) ||
      !m_xLineScanLink.GetAngle(WordOf(&angle)) || !m_xLineScanLink.GetLength(WordOf(&length)) || !(length > 0))
    return FALSE;
  // The field at zoom 1, over the line's length.
  const double fieldAtZoom1 =
      m_pRecording->GetSamplesPerLine() * m_pRecording->GetSampleSpacing() * 1e-6 * m_pRecording->GetZoomX();
  // With 512 samples, a spacing of 0.5 and a zoom of 2 the field is 512 * 0.5 * 1e-6 * 2 =
  // 5.12e-4, and a line of length 1.28e-4 gives zoom 4. The old zoom enters the product, so this
  // must be worked out before SetZoomX.
  const double zoom = fieldAtZoom1 / length;
  m_pRecording->SetRotation(angle);
  // The link's coordinates are a million times smaller than the recording's: 2e-5 becomes an
  // offset of 20.
  m_pRecording->SetSample0X(x * 1e6);
  m_pRecording->SetSample0Y(y * 1e6);
  m_pRecording->SetZoomX(zoom);
  m_pRecording->SetZoomY(zoom);
  // A running scan gets the new settings at once; otherwise they just stay on the recording.
  if (m_pOperations && m_pRecording->IsScanning()) m_pOperations->ApplyScanResult(m_pRecording);
  ThrowEvent(eRootLinescanLineChanged, 0);
  return TRUE;
}

BOOL CDarvoSessionRoot::SetScannerPositions(const double* points, long count) {
  if (!m_pRecording || !StopFcsMeasurement()) return FALSE;
  // Shared by the idle and the restart path. A current document that is not the session's is
  // replaced by null, so StartReadBackScan never gets a stale window.
  auto startScan = [&] {
    CSessionOperations* operations = EnsureOperations();
    CRecordingDocument* window = IsValidRecordingDocument(m_pCurrentDocument) ? m_pCurrentDocument : nullptr;
    return operations && operations->StartReadBackScan(window, m_pRecording) != nullptr;
  };
  // Idle: the positions are stored first, and the scan starts only if the recording accepted them.
  if (!m_pRecording->IsScanning()) return m_pRecording->SetScannerPositions(points, count) && startScan();
  // A free-curve scan follows a new path as it runs.
  if (m_pRecording->GetNoodleMode()) return m_pRecording->SetScannerPositions(points, count);
  // Other running scans are halted, given the new positions, waited for and then started again.
  // The restart must stay behind the wait, or it would meet a scan that is still ending.
  if (!m_pRecording->Halt()) return TRUE;
  if (!m_pRecording->SetScannerPositions(points, count)) return FALSE;
  if (!m_pRecording->WaitForScanEnd(kHaltWaitMs)) return TRUE;
  return startScan();
}
