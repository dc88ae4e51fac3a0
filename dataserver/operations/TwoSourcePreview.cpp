/*
 * Resolves both source handles to open recordings and compares the state and image size of their
 * main stores.
 */
#include "dataserver/operations/TwoSourcePreview.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationDialog.h"

bool TwoSourcesMatch(CCalculationDialog& dialog, const CCalculationDescriptor& descriptor) {
  CRecordingDocument* first = dialog.IsOpenRecording(descriptor.Source1);
  CRecordingDocument* second = dialog.IsOpenRecording(descriptor.Source2);
  CImageDataStore* a = first ? first->PeekMainStore() : nullptr;
  CImageDataStore* b = second ? second->PeekMainStore() : nullptr;
  if (!a || !b || !a->HasData() || !b->HasData()) return false;
  // Comparing with 0 first makes two different nonzero flags count as equal.
  if ((first->IsMeanOfRoiScan() != 0) != (second->IsMeanOfRoiScan() != 0)) return false;
  const CImageGeometry g = a->GetGeometry(), h = b->GetGeometry();
  // Channel counts and data types are not compared, so sources that differ there still match.
  return g.m_nSamples == h.m_nSamples && g.m_nLines == h.m_nLines && g.m_nPlanes == h.m_nPlanes &&
         g.m_nTimePoints == h.m_nTimePoints;
}
