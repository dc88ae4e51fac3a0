// The recording's region and bleach overlays and its links to the services of its owner.
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace {

// Overlays come into being on first request, under the lock so that two threads cannot each create
// one. The callers get the recording's own pointer, not a copy.
CVectorOverlay* Ensure(CVectorOverlay*& overlay) {
  if (overlay == nullptr) {
    overlay = new CVectorOverlay;
    overlay->ShowNumbers(TRUE);
  }
  return overlay;
}

}  // namespace

CVectorOverlay* COleRecording::GetRoiOverlay() {
  Lock();
  CVectorOverlay* overlay = Ensure(m_roiOverlay);
  Unlock();
  return overlay;
}

CVectorOverlay* COleRecording::GetBleachOverlay() {
  Lock();
  CVectorOverlay* overlay = Ensure(m_bleachOverlay);
  Unlock();
  return overlay;
}

// A flag, not a number of regions: -1 if the overlay reports enabled elements, otherwise 0. Asking
// does not create an overlay.
short COleRecording::GetRoiCount() { return m_roiOverlay && m_roiOverlay->IsElementEnabled(-1) ? -1 : 0; }

short COleRecording::GetBleachRegionCount() {
  return m_bleachOverlay && m_bleachOverlay->IsElementEnabled(-1) ? -1 : 0;
}

BOOL COleRecording::QueryOwnerInterface(REFIID iid, void** out) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  // Success needs both a positive answer and a pointer actually delivered.
  return m_interfaceLookupPart.QueryOwnerInterface(reinterpret_cast<LinkWord>(&iid), reinterpret_cast<LinkWord>(out)) &&
         *out != nullptr;
}
