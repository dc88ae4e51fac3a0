#pragma once
// CRecordingScanAreaPart: the document's scan-area target. Frames the XY
// view finishes go to the session's scan-field settings with the recording
// the document shows as their source; the session hands back the field of
// the next scan, which the view's frame shows on request.
//
// Member of its document; the view is attached while its crop frame is in
// use and detaches itself when it goes. Main thread only.
#include "dataserver/document/ScanAreaTarget.h"

class CRecordingDocument;

// A scan field: centre (stage metres), size (metres) and rotation (degrees).
struct ScanField {
  double centreX = 0, centreY = 0;
  double width = 0, height = 0;
  double rotation = 0;
};

class CRecordingScanAreaPart final : public IScanAreaTarget {
 public:
  explicit CRecordingScanAreaPart(CRecordingDocument& document) : m_document(document) {}

  void AttachView(IScanAreaFrameView* view) { m_view = view; }
  void DetachView(IScanAreaFrameView* view) {
    if (m_view == view) m_view = nullptr;
  }
  IScanAreaFrameView* View() const { return m_view; }

  // ---- from the view ----
  // The frame as the next scan's field; the crop's start reuses the shown
  // recording's frame size and is announced as reused parameters.
  void SetScanArea(int scan, double rotation, double centreX, double centreY, double width, double height,
                   BOOL start, BOOL final) override;
  void SetScanWidth(int scan, double width) override;
  void SetScanHeight(int scan, double height) override;
  // Nothing to set: the crop's start sends its first frame before.
  void BeginScanArea(int) override {}

  // ---- from the session ----
  void SetScanField(const ScanField& field) {
    m_field = field;
    m_hasField = TRUE;
  }
  // FALSE when the session has handed no field yet.
  BOOL GetScanField(ScanField* field) const;
  // The stored field onto the view's frame; FALSE without either or when
  // the frame refuses it (crop off).
  BOOL SetFrameFromScan();
  // The view's crop ends and its frame is dropped; FALSE without a view.
  BOOL ResetFrame();

 private:
  // The session's settings and the shown recording (a reference to release);
  // FALSE when either is missing.
  BOOL Reach(IScanFieldAccess** session, class COleRecording** source) const;

  CRecordingDocument& m_document;
  IScanAreaFrameView* m_view = nullptr;
  ScanField m_field;
  BOOL m_hasField = FALSE;
};
