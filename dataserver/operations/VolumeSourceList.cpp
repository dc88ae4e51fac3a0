/*
 * Filters recordings by kind and, if asked, by plane count.
 */
#include "dataserver/operations/VolumeSourceList.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"

BOOL CVolumeSourceList::AcceptRecording(CRecordingDocument* recording) {
  if (!recording || recording->IsSpectral() || recording->IsMeanOfRoiScan() || recording->IsAnimation()) return FALSE;
  if (m_morePlanesThan <= 0) return TRUE;
  CImageDataStore* store = recording->PeekMainStore();
  // The comparison is strict: a limit of 1 accepts stacks from 2 planes up, and a recording
  // without image data is refused.
  return store && store->HasData() && static_cast<int>(store->GetGeometry().m_nPlanes) > m_morePlanesThan;
}
