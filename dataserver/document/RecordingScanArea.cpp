/*
 * Carries the scan area both ways between a recording document and its surroundings. Changes of
 * area, width or height go to the session's scan field together with the main store's recording as
 * their source. In the other direction, the field kept here is applied to the attached view as its
 * frame. Calls that lack a session, recording, view or field have no effect.
 */
#include "dataserver/document/RecordingScanArea.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"

// Writes both outputs even on failure. A non-null source carries a reference the caller must
// release, which is why the setters test the pointer and not this result.
BOOL CRecordingScanAreaPart::Reach(IScanFieldAccess** session, COleRecording** source) const {
  IRecordingSession* owner = m_document.GetSession();
  *session = owner ? owner->GetScanFieldAccess() : nullptr;
  CImageDataStore* store = m_document.PeekMainStore();
  *source = nullptr;
  // The session is tested first, so no recording is fetched when there is nobody to pass it to.
  if (!*session || !store || !store->GetRecording(source) || !*source) return FALSE;
  return TRUE;
}

void CRecordingScanAreaPart::SetScanArea(int, double rotation, double centreX, double centreY, double width,
                                         double height, BOOL start, BOOL) {
  IScanFieldAccess* session = nullptr;
  COleRecording* source = nullptr;
  // The start flag goes on as given, but the last argument is FALSE whatever the caller passed.
  if (Reach(&session, &source)) session->SetScanFieldFromArea(source, rotation, centreX, centreY, width, height, start, FALSE);
  if (source) source->Release();
}

void CRecordingScanAreaPart::SetScanWidth(int, double width) {
  IScanFieldAccess* session = nullptr;
  COleRecording* source = nullptr;
  if (Reach(&session, &source)) session->SetFrameWidthFromLength(source, width);
  if (source) source->Release();
}

void CRecordingScanAreaPart::SetScanHeight(int, double height) {
  IScanFieldAccess* session = nullptr;
  COleRecording* source = nullptr;
  if (Reach(&session, &source)) session->SetLinesFromLength(source, height);
  if (source) source->Release();
}

// On FALSE the caller's structure is left as it was.
BOOL CRecordingScanAreaPart::GetScanField(ScanField* field) const {
  if (!m_hasField) return FALSE;
  *field = m_field;
  return TRUE;
}

BOOL CRecordingScanAreaPart::SetFrameFromScan() {
  if (!m_view || !m_hasField) return FALSE;
  return m_view->SetFrameFromScan(m_field.rotation, m_field.centreX, m_field.centreY, m_field.width, m_field.height);
}

// Needs just the view, unlike SetFrameFromScan, which also needs a stored field.
BOOL CRecordingScanAreaPart::ResetFrame() { return m_view ? m_view->ResetFrame() : FALSE; }
