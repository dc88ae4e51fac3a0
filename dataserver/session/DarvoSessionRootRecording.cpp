// The IDarvo members that act on the session recording and its databases:
// bleach and shift correction starts, the region lists' validity, the
// guided-mode database, and the scaling of the current window's image.
#include <string>

#include "dataserver/databases/GuidedModeDatabase.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/ImageScalingDialog.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/AutomationAnswers.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DatabaseFileDialogs.h"

namespace {
using automation::Bool;
using automation::Guarded;

constexpr int kThumbnailSize = 128;
constexpr DWORD kNoImageWindow = kCategoryInternal | 3395;  // "No current image window ..."
}  // namespace

STDMETHODIMP CDarvoSessionRoot::Bleach(LONG MultiplexOrder, SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pRecording && Guarded([&] {
                   // The FCS measurement has to stop before the scan starts. The && keeps that
                   // order and prevents the scan when stopping fails, which the client then sees
                   // as FALSE.
                   return StopFcsMeasurement() && m_pRecording->StartScan(FALSE, FALSE, TRUE, FALSE, MultiplexOrder) != 0;
                 }));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::AutoDdsShiftCorrection(LONG TrackMultiplexOrder, SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pRecording && Guarded([&] {
                   // Follows the same order as Bleach: the correction is not tried while an FCS
                   // measurement could not be stopped.
                   return StopFcsMeasurement() && m_pRecording->AutoDdsCorrection(TrackMultiplexOrder) != 0;
                 }));
  return S_OK;
}

// Valid means no more than that the region list has at least one entry; the shapes themselves are
// not examined. Without a session recording the answer is FALSE.
STDMETHODIMP CDarvoSessionRoot::IsValidRoi(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pRecording && m_pRecording->GetRoiCount() != 0);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::IsValidBleachRoi(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pRecording && m_pRecording->GetBleachRegionCount() != 0);
  return S_OK;
}

// The bleach regions become one rectangle over the next scan's whole frame
// ("Whole frame" of the bleach controls); the views and the editor follow
// as after a loaded region list.
STDMETHODIMP CDarvoSessionRoot::SetBleachRegionFrame(SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pRecording && Guarded([&] {
                   CVectorOverlay* overlay = m_pRecording->GetBleachRoiOverlay(0);
                   const long samples = m_pRecording->GetSamplesPerLine(), lines = m_pRecording->GetLinesPerPlane();
                   // Tested before the old regions are removed, so a recording without an overlay
                   // or without a usable frame size keeps its bleach regions.
                   if (!overlay || samples < 1 || lines < 1) return FALSE;
                   overlay->RemoveAllElements();
                   // The corners are in samples and lines. A frame of 512 by 256 gives (0, 0) and
                   // (512, 256): the far corner lies one past the last sample, 511, so the
                   // rectangle covers the full width.
                   const OverlayPoint corners[] = {{0.0, 0.0}, {double(samples), double(lines)}};
                   if (!overlay->AddElement(kOverlayRectangle, 2, corners)) return FALSE;
                   IOverlayEditPipe* pipe = GetOverlayEditPipe();
                   // The views are refreshed and the overlay is attached again only if the pipe
                   // accepts the change.
                   if (pipe->OnOverlayChanged()) {
                     pipe->RefreshOverlay();
                     // The overlay travels as its address in a LinkWord, which has a meaning only
                     // inside this process and only while the overlay lives.
                     pipe->AttachOverlay(reinterpret_cast<LinkWord>(overlay));
                   }
                   return TRUE;
                 }));
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::ImageScalingModalDialog(SHORT* result) {
  if (!result) return E_POINTER;
  *result = automation::kFalse;
  CRecordingDocument* document = GetRecordingDocument(nullptr, FALSE);
  if (!document) return S_OK;
  // A window can exist without image data. That case gets a message, while having no window at all
  // returns FALSE silently.
  CImageDataStore* store = document->PeekMainStore();
  if (!store) {
    ReportMessage(kNoImageWindow);
    return S_OK;
  }
  CImageScalingDialog dialog;
  // Only the answer 1 means that the user accepted. On anything else the document is neither
  // marked as changed nor redrawn.
  if (!Guarded([&] { return dialog.Run(store) == 1; })) return S_OK;
  // A new voxel size is unsaved data: closing the window must offer to save it.
  document->SetModifiedFlag(TRUE);
  // The null sender leaves no view out, so each view of the document redraws with the new scaling.
  document->UpdateAllViews(nullptr, 0, nullptr);
  *result = automation::kTrue;
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::OpenGuidedModeDatabase(SHORT* result) {
  if (!result) return E_POINTER;
  CSafeString path;
  *result = Bool(Guarded([&] {
    return m_databases.GetGuidedModeDatabaseFile(path) && !OpenImageDatabase(this, path).empty();
  }));
  // As in OpenDatabase, the recent list is announced as changed only after a successful open.
  if (*result) ThrowEvent(eRootRecentFilelistChanged, 0);
  return S_OK;
}

STDMETHODIMP CDarvoSessionRoot::ExportToGuidedMode(SHORT* result) {
  if (!result) return E_POINTER;
  *result = automation::kFalse;
  CRecordingDocument* document = GetRecordingDocument(nullptr, FALSE);
  CImageDataStore* main = document ? document->PeekMainStore() : nullptr;
  COleRecording* recording = nullptr;
  // GetRecording hands out a reference that is released further down. This test stands ahead of
  // the export, so its early return has no reference to give back.
  if (!main || !main->GetRecording(&recording) || !recording) return S_OK;
  *result = Bool(Guarded([&] {
    // The thumbnail is passed as a callable, so it is rendered only if the export asks for it. The
    // callable holds the bare document pointer and must not be kept beyond this call.
    return m_databases.ExportToGuidedMode(recording, document->GetScanned(),
                                          [document] { return document->RenderThumbnail(kThumbnailSize, kThumbnailSize); });
  }));
  // Gives back the reference from GetRecording once the export no longer needs it, whether the
  // export answered TRUE or FALSE.
  recording->Release();
  return S_OK;
}

// Loads the numbered record into the session recording itself, so its former settings are
// replaced. Without a session recording the database is not asked.
STDMETHODIMP CDarvoSessionRoot::ReuseFromGuidedMode(LONG slIDRecording, SHORT* result) {
  if (!result) return E_POINTER;
  *result = Bool(m_pRecording && Guarded([&] { return m_databases.ReuseFromGuidedMode(m_pRecording, slIDRecording); }));
  // Raised after the settings are in place, so a listener that reads the recording on this event
  // finds the reused values.
  if (*result) ThrowEvent(eRootReuse, 0);
  return S_OK;
}
