/*
 * Ends the link chains of the session recording and its documents at the session root. Link words
 * are cast back to the pointers or numbers they carry and handed to the root or to an object it
 * holds, and the outcome goes back as a LinkResult. The overlay, point and FCS parts look up the
 * current document or editor at each call and keep no pointer to it. The overlay part alone has
 * state of its own, the last reported region states, which decide whether a change is worth an
 * event.
 */
#include "dataserver/session/SessionLinks.h"

#include "dataserver/session/FcsPositionMarkers.h"
#include "dataserver/session/OlePredefinedChannelColors.h"
#include "dataserver/session/PredefinedChannelColorList.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/ConversionHelpers.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/toolbars/tools/RoiEditorDialog.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/WinApp.h"

#include <vector>

LinkResult CSessionEventPart::FireEvent(LinkWord event, LinkWord parameter) {
  // The word is taken as a VARIANT pointer without a check, so a plain number must go through
  // FireEventValue instead.
  return m_root.ThrowEventVariant(static_cast<LONG>(event), reinterpret_cast<const VARIANT*>(parameter)) ? 1 : 0;
}

LinkResult CSessionEventPart::FireEventValue(LinkWord event, LinkWord value) {
  return m_root.ThrowEvent(static_cast<LONG>(event), static_cast<LONG>(value)) ? 1 : 0;
}

LinkResult CSessionEventPart::NotifyParametersChanged() {
  // The views live on the main thread; a worker's change reaches them with
  // the next change made there. A running scan's window keeps what its scan
  // was started with: only a finished crop hands it the new field.
  if (!IsModuleMainThread() || m_root.IsScanGeometryHeld()) return 1;
  // A worker's call and a held geometry have already answered 1, so 0 from here means only that
  // the publish returned false.
  return m_root.PublishScanGeometry(false) ? 1 : 0;
}

LinkResult CSessionCurrentRecordingPart::GetCurrentRecording(LinkWord out) {
  auto** target = reinterpret_cast<COleRecording**>(out);
  if (!target) return 0;
  *target = m_root.GetSessionRecording();
  // The out pointer has been written by now, so without a recording the caller finds null there
  // and not an old value.
  if (!*target) return 0;
  (*target)->ExternalAddRef();
  return 1;
}

LinkResult CSessionCurrentRecordingPart::TakeOverRecording(LinkWord recording) {
  // The parameters are taken over first, because the geometry published next is the session
  // recording's. The result of that publish is not looked at: once the parameters are in, the
  // answer is 1.
  if (!m_root.ReuseParameters(reinterpret_cast<COleRecording*>(recording))) return 0;
  // A running scan's window keeps the field its scan was started with.
  if (!m_root.IsScanGeometryHeld()) m_root.PublishScanGeometry(false);
  return 1;
}

LinkResult CSessionEventPart::FirePropertyEvent(LinkWord event, LinkWord name, LinkWord property, LinkWord parameter) {
  return m_root.ThrowObjectPropertyChanged(static_cast<LONG>(event), reinterpret_cast<const char*>(name),
                                           static_cast<LONG>(property), reinterpret_cast<const VARIANT*>(parameter))
             ? 1
             : 0;
}

namespace {
// Every session root of the module, through the application's session template.
template <class Action>
LinkResult ForEverySession(Action action) {
  CWinApp* app = AfxGetApp();
  if (!app) return 0;
  // An application of another class, or one without a session template yet, is no failure: no
  // action runs and the answer is still 1. Only a missing application gives 0.
  if (auto* sessions = dynamic_cast<CDarvoSessionApp*>(app); sessions && sessions->GetSessionTemplate()) {
    const std::vector<CDocument*> roots = sessions->GetSessionTemplate()->Documents();
    for (CDocument* root : roots) action(*static_cast<CDarvoSessionRoot*>(root));
  }
  return 1;
}
}  // namespace

LinkResult CSessionDatabaseOwnerPart::DatabaseFileReplaced(LinkWord path) {
  return ForEverySession(
      [path](CDarvoSessionRoot& root) { root.RefreshDatabaseWindows(reinterpret_cast<const char*>(path)); });
}

LinkResult CSessionDatabaseOwnerPart::ReleaseDatabaseFile(LinkWord path) {
  return ForEverySession(
      [path](CDarvoSessionRoot& root) { root.ReleaseDatabaseWindows(reinterpret_cast<const char*>(path)); });
}

LinkResult CSessionLookupPart::QueryOwnerInterface(LinkWord iid, LinkWord out) {
  if (!iid || !out) return 0;
  return m_root.DyeDatabase().GetInterface(*reinterpret_cast<const IID*>(iid), reinterpret_cast<void**>(out)) ? 1 : 0;
}

IOverlayEditPipe* CSessionOverlayEditPart::GetLinkA() {
  CRoiEditorDialog* editor = m_root.RoiEditor();
  // The editor object can exist without a window, so both its handle and the window behind it are
  // tested. Null here makes the callers below treat the editor as closed.
  return editor && editor->m_hWnd && ::IsWindow(editor->m_hWnd) ? editor : nullptr;
}

IOverlayEditPipe* CSessionOverlayEditPart::GetLinkB() {
  CRecordingDocument* document = m_root.GetCurrentDocument();
  // The current document is used only while the root still counts it among its recording
  // documents; the address of its link is not formed before that test.
  return document && m_root.IsValidRecordingDocument(document) ? &document->m_xRoiEditorLink : nullptr;
}

IFcsPositionLink* CSessionFcsPositionPart::GetLinkB() {
  CRecordingDocument* document = m_root.GetCurrentDocument();
  return document && m_root.IsValidRecordingDocument(document) ? &document->m_xFcsPositionLink : nullptr;
}

LinkResult CSessionFcsPositionPart::MarkerPositionChanged() {
  CFcsPositionMarkers* markers = m_root.GetFcsMarkers();
  return markers ? markers->PositionChanged() : 0;
}

LinkResult CSessionFcsPositionPart::OnCursorModeChanged() {
  CFcsPositionMarkers* markers = m_root.GetFcsMarkers();
  // The markers decide first. If there are none, or they do not accept the change, the client
  // hears nothing and the answer is 0.
  if (!markers || !markers->AcceptCursorModeChange()) return 0;
  m_root.ThrowEvent(eFcsMouseCursorModeChanged, 0);
  return 1;
}

LinkResult CSessionFcsPositionPart::MarkerViewChanged() {
  CFcsPositionMarkers* markers = m_root.GetFcsMarkers();
  return markers ? markers->Refresh() : 0;
}

// Fires only on a change between no regions and some. Starting from false, a scan count going 0,
// 2, 3, 0 gives an event with 1, then nothing, then an event with 0. The new state is stored
// before its event is thrown, so a handler that leads back here does not set off the same event
// again.
void CSessionOverlayEditPart::CheckRegionStates() {
  COleRecording* recording = m_root.GetSessionRecording();
  const bool scan = recording && recording->GetRoiCount() != 0;
  const bool bleach = recording && recording->GetBleachRegionCount() != 0;
  if (scan != m_scanRegions) {
    m_scanRegions = scan;
    m_root.ThrowEvent(eRootRoisListValidStateChanged, scan ? 1 : 0);
  }
  if (bleach != m_bleachRegions) {
    m_bleachRegions = bleach;
    m_root.ThrowEvent(eRootBleachRoiListValidStateChanged, bleach ? 1 : 0);
  }
}

LinkResult CSessionOverlayEditPart::OnOverlayChanged() {
  // This first look reports what the change itself did to the regions; the second, after the
  // editor has run, catches what the editor altered. Without an editor, or when it answers 0, the
  // second look and the region lines are left out.
  CheckRegionStates();
  IOverlayEditPipe* editor = GetLinkA();
  const LinkResult taken = editor ? editor->OnOverlayChanged() : 0;
  if (!taken) return 0;
  CheckRegionStates();
  // The scan follows its regions (FALSE without a scan controller: nothing to refit).
  if (COleRecording* recording = m_root.GetSessionRecording()) recording->SendRoiLines();
  return taken;
}

LinkResult CSessionOverlayEditPart::UpdateRoiDialog() {
  CheckRegionStates();
  IOverlayEditPipe* editor = GetLinkA();
  const LinkResult taken = editor ? editor->OnOverlayChanged() : 0;
  CheckRegionStates();
  // Unlike OnOverlayChanged, the lines are sent even when no editor took the change, since a
  // client can alter the regions with the editor closed.
  if (COleRecording* recording = m_root.GetSessionRecording()) recording->SendRoiLines();
  return taken;
}

LinkResult CSessionOverlayEditPart::OnRegionEditEnded() {
  m_root.ThrowEvent(eRootScanTimeChanged, 1);
  return 1;
}

LinkResult CSessionOverlayEditPart::RefreshOverlay() {
  CheckRegionStates();
  IOverlayEditPipe* view = GetLinkB();
  const LinkResult result = view ? view->RefreshOverlay() : 0;
  CheckRegionStates();
  return result;
}

IPointSelectionLink* CSessionPointSelectionPart::GetLinkB() {
  CRecordingDocument* document = m_root.GetCurrentDocument();
  return m_root.IsValidRecordingDocument(document) ? &document->m_xPointSelectionLink : nullptr;
}

LinkResult CSessionPointSelectionPart::Op8() {
  COleRecording* recording = m_root.GetSessionRecording();
  double x = 0, y = 0;
  // The first point is required: without a recording or a selected point nothing is changed and no
  // event is thrown.
  if (!recording || !Op4(reinterpret_cast<LinkWord>(&x), reinterpret_cast<LinkWord>(&y))) return 0;
  // The link's values are scaled by 1e6 for the recording, so 0.000025 becomes 25.
  recording->SetSample0X(x * 1e6);
  recording->SetSample0Y(y * 1e6);
  double point[2] = {0, 0};
  // The second point is optional. When Op6 has none, the origin set above stays, the point
  // position is left as it was, and the client is still told below.
  if (Op6(reinterpret_cast<LinkWord>(&point[0]), reinterpret_cast<LinkWord>(&point[1]))) {
    point[0] *= 1e6;
    point[1] *= 1e6;
    recording->SetPointPosition(point[0], point[1]);
    recording->SetScannerPositions(point, 1);  // FALSE without a scan controller: nothing to move
  }
  m_root.ThrowEvent(eRootPointscanPointChanged, 0);
  return 1;
}

namespace {

INT32* IntAt(LinkWord out) { return reinterpret_cast<INT32*>(out); }

}  // namespace

LinkResult CSessionChannelColorPart::GetColorCount(LinkWord count) {
  if (!count) return 0;
  *IntAt(count) = m_root.ChannelColors().Count();
  return 1;
}

LinkResult CSessionChannelColorPart::GetColor(LinkWord index, LinkWord color) {
  int value = 0;
  const BOOL found = m_root.ChannelColors().GetColor(static_cast<int>(index), value);
  // The value is written whether or not the index was found, so a caller must go by the result and
  // not by the colour. A null pointer turns the call into a plain test of the index.
  if (color) *IntAt(color) = value;
  return found ? 1 : 0;
}

LinkResult CSessionChannelColorPart::SetColor(LinkWord index, LinkWord color) {
  return m_root.ChannelColors().SetColor(static_cast<int>(index), static_cast<int>(color)) ? 1 : 0;
}

LinkResult CSessionChannelColorPart::AddColor(LinkWord color) {
  return m_root.ChannelColors().AddColor(static_cast<int>(color)) ? 1 : 0;
}

LinkResult CSessionChannelColorPart::RemoveColor(LinkWord index) {
  return m_root.ChannelColors().RemoveColor(static_cast<int>(index)) ? 1 : 0;
}

LinkResult CSessionChannelColorPart::Op8(LinkWord index) {
  return m_root.ChannelColors().IsUserColor(static_cast<int>(index)) ? 1 : 0;
}

LinkResult CSessionChannelColorPart::EditPredefinedColors() {
  // Any way of closing the dialog other than OK gives 0.
  return m_root.ChannelColors().ShowDialog() == IDOK ? 1 : 0;
}

LinkResult CSessionChannelColorPart::Op10(LinkWord object) {
  if (!object) return 0;
  *reinterpret_cast<IDispatch**>(object) = m_root.ChannelColors().GetAutomationObject()->GetIDispatch(TRUE);
  return 1;
}

void CSessionImageWindowEvents::OnImageWindowEvent(LONG event, LONG parameter) { m_root.ThrowEvent(event, parameter); }
