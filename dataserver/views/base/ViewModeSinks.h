#pragma once
// The view's ends of the view manager's region and measurement links. Mode
// sink A answers the region editor (mouse mode 6), mode sink B the FCS
// position markers (mouse mode 7), the measurement sink the region
// clipboard's notices; each asks its view and passes the view's own
// notices up to the view manager's link of the same kind.
//
// Ownership: members of their view. Threads: the user-interface thread.
#include "interfaces/dataserver/links/FcsPositionLink.h"
#include "interfaces/dataserver/links/MeasurementLink.h"
#include "interfaces/dataserver/links/RoiEditorLink.h"

class CRecordingView;

struct CViewRegionEditorSink final : IRoiEditorLink {
  explicit CViewRegionEditorSink(CRecordingView& view) : m_view(view) {}
  IRoiEditorLink* GetLinkA() override;
  // Mouse mode 6 unless it is on.
  LinkResult EnterOverlayMode() override;
  LinkResult RefreshOverlay() override;
  LinkResult AttachOverlay(LinkWord overlay) override;
  // *(int*)slice: the view's plane.
  LinkResult GetCurrentSlice(LinkWord slice) override;
  CRecordingView& m_view;
};

struct CViewFcsMarkerSink final : IFcsPositionLink {
  explicit CViewFcsMarkerSink(CRecordingView& view) : m_view(view) {}
  IFcsPositionLink* GetLinkA() override;
  // Mouse mode 7 unless it is on, redrawn at once.
  LinkResult PrepareMarkerView() override;
  LinkResult MarkersChanged() override;
  LinkResult SetMarkerOverlay(LinkWord overlay) override;
  LinkResult StageToImage(LinkWord pixelX, LinkWord pixelY, LinkWord third, LinkWord xLow, LinkWord xHigh,
                          LinkWord yLow, LinkWord yHigh, LinkWord zLow, LinkWord zHigh, LinkWord crosshair) override;
  LinkResult ImageToStage(LinkWord x, LinkWord y, LinkWord z, LinkWord crosshair) override;
  LinkResult BurnMarkers(LinkWord overlay) override;
  LinkResult SelectMarker(LinkWord index) override;
  CRecordingView& m_view;
};

struct CViewMeasurementSink final : IMeasurementLink {
  explicit CViewMeasurementSink(CRecordingView& view) : m_view(view) {}
  LinkResult ClipboardChanged() override;
  LinkResult ClipboardReset() override;
  CRecordingView& m_view;
};
