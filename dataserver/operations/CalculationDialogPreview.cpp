// The live preview of a calculation dialog: its plane and time controls, the
// first-images option and the one preview recording it re-uses.
#include <algorithm>
#include <cmath>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationDialog.h"
#include "dataserver/operations/CalculationOperations.h"

namespace {

// Clears a busy flag when the scope ends.
class BusyScope {
 public:
  explicit BusyScope(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
  ~BusyScope() { m_flag = FALSE; }
  // A copy would clear the flag at its own end while the first scope was still running.
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  BOOL& m_flag;
};

bool IsXzKind(int kind) {
  return kind == kImageKindZScan || kind == kImageKindLineTimeSeries || kind == kImageKind9 || kind == kImageKind10;
}

}  // namespace

BOOL CCalculationDialog::InitPreviewControls() {
  if (!m_previewAvailable) return TRUE;
  // The base versions of both counts return 0. Raising them to 1 keeps the upper bound of the
  // clamps at or above the lower one, which std::clamp requires. A remembered plane 7 with 5
  // planes becomes 5.
  const int planes = std::max(1, GetPreviewPlaneCount());
  const int times = std::max(1, GetPreviewTimeCount());
  m_previewPlane = std::clamp(m_previewPlane, 1, planes);
  m_previewTime = std::clamp(m_previewTime, 1, times);
  if (!AddIntControl(&m_previewPlane, kPreviewPlaneEdit, kPreviewPlaneSlider, kPreviewPlaneSpin, 1, 1, 1, planes, 1,
                     10))
    return FALSE;
  if (!AddIntControl(&m_previewTime, kPreviewTimeEdit, kPreviewTimeSlider, kPreviewTimeSpin, 1, 1, 1, times, 1, 10))
    return FALSE;
  SetCheck(kPreviewCheck, m_previewOn ? BST_CHECKED : BST_UNCHECKED);
  UpdatePreviewControls();
  return TRUE;
}

// Shows the plane and time groups only while the preview is on and there are at least two planes
// or time points to choose from, then fits the edit ranges to the current counts. It has to run
// again whenever a source change can alter those counts.
void CCalculationDialog::UpdatePreviewControls() {
  const int p = GetPreviewPlaneCount();
  const int t = GetPreviewTimeCount();
  EnableAndShowControl(kPreviewCheck, m_previewAvailable);
  const BOOL planes = m_previewOn && m_previewAvailable && p >= 2;
  const BOOL times = m_previewOn && m_previewAvailable && t >= 2;
  for (int id : {kPreviewPlaneLabel, kPreviewPlaneSlider, kPreviewPlaneEdit, kPreviewPlaneSpin})
    EnableAndShowControl(id, planes);
  for (int id : {kPreviewTimeLabel, kPreviewTimeSlider, kPreviewTimeEdit, kPreviewTimeSpin})
    EnableAndShowControl(id, times);
  if (!m_previewAvailable) return;
  auto fit = [this](int edit, int slider, int count) {
    const double last = std::max(1, count);
    double minimum = 0, maximum = 0;
    if (!GetBindingRange(edit, &minimum, &maximum)) return;
    // The range is stored as doubles, hence the tolerance. A range that already fits is left
    // alone, which spares the slider a redraw.
    if (std::fabs(minimum - 1) > 1e-10 || std::fabs(maximum - last) > 1e-10) {
      SetBindingRange(edit, 1, last);
      RedrawControl(slider, TRUE);
    }
  };
  fit(kPreviewPlaneEdit, kPreviewPlaneSlider, p);
  fit(kPreviewTimeEdit, kPreviewTimeSlider, t);
}

void CCalculationDialog::ClosePreviewRecording() {
  CRecordingDocument* preview = IsOpenRecording(m_previewId);
  // The id is cleared before the document closes, so an UpdatePreview set off by the close finds
  // no id and does not take this for a preview the user closed.
  m_previewId = 0;
  if (preview) preview->OnCloseDocument();
}

void CCalculationDialog::OnPreviewClicked() {
  m_previewOn = GetCheck(kPreviewCheck) == BST_CHECKED;
  UpdatePreviewControls();
  if (m_previewOn) UpdatePreview();
  else ClosePreviewRecording();
}

// Runs on a copy of the descriptor whose destination is redirected to the preview recording, so
// the user's own destination and the descriptor for "&Apply" stay as chosen. It does nothing in
// the modal form.
void CCalculationDialog::UpdatePreview() {
  // A call that arrives while a preview is being made is dropped, not queued.
  if (m_previewBusy) return;
  BusyScope busy(m_previewBusy);
  if (!m_previewOn || !m_previewAvailable || !m_sessionDialog) return;
  CCalculationDescriptor preview = m_descriptor;
  CRecordingDocument* recording = IsOpenRecording(m_previewId);
  if (m_previewId && !recording) {
    // The user closed the preview's window: the preview goes off.
    m_previewId = 0;
    SetCheck(kPreviewCheck, BST_UNCHECKED);
    // With the box unchecked, this clears m_previewOn and hides the plane and time controls; the
    // id is already 0, so nothing is closed.
    OnPreviewClicked();
    return;
  }
  if (preview.Destination) {
    CRecordingDocument* destination = IsOpenRecording(preview.Destination);
    // The preview recording stands in for the chosen destination and takes its bit depth from that
    // destination's data. A destination without data leaves the present preview untouched.
    if (recording && destination) {
      CImageDataStore* store = destination->PeekMainStore();
      if (!store || !store->HasData()) return;
      preview.DestinationKind =
          store->GetLargestDataType() == kImageType12Bit ? kDestinationReuse12Bit : kDestinationReuse8Bit;
      preview.Destination = m_previewId;
    } else {
      preview.DestinationKind = kDestinationNew8Bit;
      preview.Destination = 0;
    }
  } else if (recording) {
    // The same bit depth is kept, but as a reuse: kDestinationNew12Bit becomes
    // kDestinationReuse12Bit, so a second run writes into the existing preview and opens no
    // further one.
    preview.DestinationKind =
        m_descriptor.DestinationKind == kDestinationNew12Bit ? kDestinationReuse12Bit : kDestinationReuse8Bit;
    preview.Destination = m_previewId;
  } else {
    preview.DestinationKind =
        m_descriptor.DestinationKind == kDestinationNew12Bit ? kDestinationNew12Bit : kDestinationNew8Bit;
  }
  preview.IsPreview = 1;
  CRecordingDocument* result = CalculatePreview(preview);
  // No result closes the old preview. A different recording replaces it, and the old one is closed
  // before the new id is stored because ClosePreviewRecording works on m_previewId. When the same
  // recording comes back, nothing changes.
  if (!result) {
    ClosePreviewRecording();
  } else if (result != recording) {
    ClosePreviewRecording();
    m_previewId = result->GetHandleId();
  }
}

void CCalculationDialog::InitFirstImages() {
  // The edit is bound to this int member, not to the descriptor, so the handlers below copy the
  // count back. A stored count of 0 starts as 1, and 5000 as 1000.
  m_firstImagesCount = std::clamp(static_cast<int>(m_descriptor.FirstImagesCount), 1, 1000);
  AddIntControl(&m_firstImagesCount, kFirstImagesEdit, 0, 0, 1, 1, 1, 1000, 1, 10);
  SetCheck(kFirstImagesCheck, m_descriptor.UseFirstImages ? BST_CHECKED : BST_UNCHECKED);
  ShowControl(kFirstImagesEdit, m_descriptor.UseFirstImages != 0);
}

void CCalculationDialog::OnFirstImagesClicked() {
  m_descriptor.UseFirstImages = GetCheck(kFirstImagesCheck) == BST_CHECKED ? 1 : 0;
  m_descriptor.FirstImagesCount = m_firstImagesCount;
  ShowControl(kFirstImagesEdit, m_descriptor.UseFirstImages != 0);
  UpdatePreview();
}

void CCalculationDialog::OnBoundValueChanged(int editId) {
  switch (editId) {
    case kFirstImagesEdit:
      // Dialogs without the first-images option keep their descriptor fields unchanged.
      if (!m_firstImagesOption) return;
      m_descriptor.UseFirstImages = GetCheck(kFirstImagesCheck) == BST_CHECKED ? 1 : 0;
      m_descriptor.FirstImagesCount = m_firstImagesCount;
      UpdatePreview();
      break;
    case kPreviewTimeEdit:
    case kPreviewPlaneEdit:
      // The plane and time live in members bound to the edits and are no part of the descriptor,
      // so a new run is enough.
      UpdatePreview();
      break;
    default:
      break;
  }
}

// The geometry the preview counts come from: source 1's, and with two
// sources only when source 2 matches it; false when a source is missing.
bool CCalculationDialog::ReadSourceGeometry(int sources, CImageGeometry& geometry, int& kind, BOOL& meanOfRois) {
  CRecordingDocument* first = GetSource1();
  CImageDataStore* store = first ? first->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return false;
  geometry = store->GetGeometry();
  kind = store->GetImageKind();
  meanOfRois = first->IsMeanOfRoiScan();
  if (sources < 2) return true;
  CRecordingDocument* second = GetSource2();
  CImageDataStore* other = second ? second->PeekMainStore() : nullptr;
  if (!other || !other->HasData() || meanOfRois != second->IsMeanOfRoiScan()) return false;
  const CImageGeometry h = other->GetGeometry();
  // Channel counts are not compared: a two-channel and a three-channel recording match if samples,
  // lines, planes and time points agree.
  return geometry.m_nSamples == h.m_nSamples && geometry.m_nLines == h.m_nLines &&
         geometry.m_nPlanes == h.m_nPlanes && geometry.m_nTimePoints == h.m_nTimePoints;
}

// Any case without a usable plane axis answers 1, which makes UpdatePreviewControls hide the plane
// group. That covers missing or unequal sources, the kinds in IsXzKind, and mean-of-ROI scans
// unless the caller counts them.
int CCalculationDialog::GetSourcePlaneCount(int sources, BOOL countMeanOfRois) {
  CImageGeometry g;
  int kind = 0;
  BOOL meanOfRois = FALSE;
  if (!ReadSourceGeometry(sources, g, kind, meanOfRois)) return 1;
  if ((meanOfRois && !countMeanOfRois) || IsXzKind(kind)) return 1;
  return static_cast<int>(g.m_nPlanes);
}

int CCalculationDialog::GetSourceTimeCount(int sources, BOOL countMeanOfRois) {
  CImageGeometry g;
  int kind = 0;
  BOOL meanOfRois = FALSE;
  if (!ReadSourceGeometry(sources, g, kind, meanOfRois)) return 1;
  // Unlike the plane count, the time count does not depend on the image kind.
  if (meanOfRois && !countMeanOfRois) return 1;
  return static_cast<int>(g.m_nTimePoints);
}
