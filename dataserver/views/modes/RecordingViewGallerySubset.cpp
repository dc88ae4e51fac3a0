// The gallery's size reduction: the subset record and the cell picking of
// the subset dialog.
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/GalleryExtractDialog.h"
#include "dataserver/views/modes/RecordingViewGallery.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/WinUser.h"

namespace {

// The editor lives in a function-local static, built on the first call, so SetSubsetEditor works
// at any point of start-up. An empty function means that OnExtractSubset runs the standard dialog.
CRecordingViewGallery::SubsetEditor& InstalledEditor() {
  static CRecordingViewGallery::SubsetEditor editor;
  return editor;
}

using G = CRecordingViewGallery;

// The dimensions a mode spreads over its cells, which each cell fixes.
struct Tiling {
  bool plane, time, lambda;
};
// The lambda stack modes tile like their plain counterparts, and kZ, kLambdaStackZ and unknown
// values take the default, planes only. The subset record and the cell picking both read this
// table, so they agree on what a cell fixes.
Tiling TilingOf(int mode) {
  switch (mode) {
    case G::kTime: case G::kLambdaStackTime: return {false, true, false};
    case G::kLambda: return {false, false, true};
    case G::kLambdaAndZ: return {true, false, true};
    case G::kTimeAndLambda: return {false, true, true};
    case G::kTimeAndZ: case G::kLambdaStackTimeAndZ: return {true, true, false};
    default: return {true, false, false};
  }
}

}  // namespace

void CRecordingViewGallery::SetSubsetEditor(SubsetEditor editor) { InstalledEditor() = std::move(editor); }

// The cases must group the modes as TilingOf does, since the template asks about the dimensions
// that the cells tile.
UINT CRecordingViewGallery::SubsetTemplateOfMode(int mode) {
  using D = CGalleryExtractDialog;
  switch (mode) {
    case kTime: case kLambdaStackTime: return D::kTimes;
    case kLambda: return D::kChannels;
    case kTimeAndZ: case kLambdaStackTimeAndZ: return D::kTimesSlices;
    case kLambdaAndZ: return D::kChannelsSlices;
    case kTimeAndLambda: return D::kTimesChannels;
    default: return D::kSlices;
  }
}

void CRecordingViewGallery::OnExtractSubset() {
  CRecordingDocument* document = GetRecordingDocument();
  if (!document) return;
  int planes, times, lambdas;
  GetCounts(&planes, &times, &lambdas);
  CGalleryExtractParameters set;
  set.m_currentTime = m_time, set.m_currentZ = m_plane, set.m_currentChannel = m_lambda;
  set.m_timeCount = times, set.m_zCount = planes, set.m_channelCount = lambdas;
  const UINT templateId = SubsetTemplateOfMode(m_mode);
  // The view is passed twice, as parent window and as the locator that turns a screen point into a
  // cell position.
  const int answer = InstalledEditor() ? InstalledEditor()(templateId, this, &set, this)
                                       : CGalleryExtractDialog(templateId, this).Run(&set, this);
  if (answer != 1) return;
  // Tiled dimensions are taken whole, the others at step 1; the modes that
  // mix the channels of a plain recording take all of them.
  const Tiling tiled = TilingOf(m_mode);
  // In these three modes a cell fixes no channel, so the current-channel restriction is lifted
  // below. The lambda stack counterparts are left out and keep the flag as the editor left it.
  const bool mixed = m_mode == kZ || m_mode == kTime || m_mode == kTimeAndZ;
  if (tiled.plane) set.m_forceCurrentZ = 0;
  else set.m_everyNthZ = 1;
  if (tiled.time) set.m_forceCurrentTime = 0;
  else set.m_everyNthTime = 1;
  if (tiled.lambda || mixed) set.m_forceCurrentChannel = 0;
  if (!tiled.lambda) set.m_everyNthChannel = 1;
  CImageDataStore* store = document->PeekMainStore();
  const int channels = store && store->HasData() ? static_cast<int>(store->GetGeometry().m_nChannels) : 1;
  // With fewer than two lambda positions the channel range comes from the store and replaces the
  // editor's. The range is 1-based and inclusive: three stored channels give 1 to 3.
  if (lambdas < 2) set.m_firstChannel = 1, set.m_lastChannel = channels, set.m_channelCount = channels;
  const bool zScan = document->IsZScan() || document->IsKind9();
  // The rows of a z-scan cell are planes, so in the modes that do not tile planes the range covers
  // every recorded plane.
  if (zScan && (m_mode == kTime || m_mode == kLambda || m_mode == kTimeAndLambda || m_mode == kLambdaStackTime)) {
    const int recorded = store && store->HasData() ? static_cast<int>(store->GetGeometry().m_nPlanes) : planes;
    set.m_firstZ = 1, set.m_lastZ = recorded, set.m_zCount = recorded;
  }
  document->CreateSubsetRecording(&set);
}

BOOL CRecordingViewGallery::GetCellPositionAtScreenPoint(POINT screen, int* z, int* time, int* channel) {
  // There is a single exit, so that EndUpdate matches this call on every path. The outputs are
  // written only on a hit, and each pointer may be null.
  BeginUpdate();
  BOOL found = FALSE;
  CFrameWnd* frame = GetParentFrame();
  HWND under = m_hWnd ? ::WindowFromPoint(screen) : nullptr;
  // A window lying over the view, such as a dialog, hides the cells beneath it. IsChild is false
  // for the frame itself, hence the separate comparison.
  if (under && frame && frame->m_hWnd && (under == frame->m_hWnd || ::IsChild(frame->m_hWnd, under))) {
    POINT client = screen;
    ::ScreenToClient(m_hWnd, &client);
    RECT clientRect{};
    ::GetClientRect(m_hWnd, &clientRect);
    // The layout is calculated before CellAt is asked. PtInRect leaves out the right and bottom
    // edges, so a client area 400 wide accepts x from 0 to 399.
    const int cell = ::PtInRect(&clientRect, client) && CalcImageLayout() ? CellAt(client) : -1;
    if (cell >= 0) {
      int plane, t, lambda;
      GetCellPositions(cell, &plane, &t, &lambda);
      const Tiling fixes = TilingOf(m_mode);
      // In kTimeAndZ, for example, a cell of plane 2 and time 5 gives z 2, time 5 and channel -1.
      if (z) *z = fixes.plane ? plane : -1;
      if (time) *time = fixes.time ? t : -1;
      if (channel) *channel = fixes.lambda ? lambda : -1;
      found = TRUE;
    }
  }
  EndUpdate();
  return found;
}
