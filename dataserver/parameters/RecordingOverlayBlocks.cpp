// The recording's region and bleach overlays as stored blocks.
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace {

// Saving and loading both run under the recording's lock, so an overlay is not swapped during the
// transfer. Saving never creates an overlay: a missing or empty one gives null and size 0.
BYTE* SaveOverlay(const CVectorOverlay* overlay, int& size) {
  size = 0;
  if (overlay == nullptr || overlay->GetElementCount() == 0) return nullptr;
  BYTE* block = overlay->SaveToBuffer(size);
  if (block == nullptr) size = 0;
  return block;
}

}  // namespace

BYTE* COleRecording::SaveRoisToBuffer(int& size) {
  Lock();
  BYTE* block = SaveOverlay(m_roiOverlay, size);
  Unlock();
  return block;
}

BYTE* COleRecording::SaveBleachRegionsToBuffer(int& size) {
  Lock();
  BYTE* block = SaveOverlay(m_bleachOverlay, size);
  Unlock();
  return block;
}

BOOL COleRecording::LoadRoisFromBuffer(const BYTE* block, size_t size, double scaleX, double scaleY) {
  if (block == nullptr) return FALSE;
  Lock();
  // The getter creates the overlay if there is none, so a load works on a new recording. It takes
  // the lock again, which therefore has to be reentrant.
  BOOL ok = GetRoiOverlay()->LoadFromBuffer(block, size, scaleX, scaleY);
  Unlock();
  return ok;
}

BOOL COleRecording::LoadBleachRegionsFromBuffer(const BYTE* block, size_t size, double scaleX, double scaleY) {
  if (block == nullptr) return FALSE;
  Lock();
  BOOL ok = GetBleachOverlay()->LoadFromBuffer(block, size, scaleX, scaleY);
  Unlock();
  return ok;
}
