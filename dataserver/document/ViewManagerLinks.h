#pragma once
// The view manager's region and measurement links. Each passes a call down
// to the part of the current view that handles it in the current display
// mode (none in other modes) and up to the document's part of the same
// kind; the measurement link answers its two notices from the views.
//
// Ownership: members of the view manager. Threads: the user-interface thread.
#include "interfaces/dataserver/links/CommandLink.h"
#include "interfaces/dataserver/links/FcsPositionLink.h"
#include "interfaces/dataserver/links/MeasurementLink.h"
#include "interfaces/dataserver/links/RoiEditorLink.h"

class CRecordingViewManager;

// Region-mode-6 link: the current view's mode sink A in modes 2, 9, 17, 26 and 27.
struct CViewManagerRegionEditorPart final : IRoiEditorLink {
  explicit CViewManagerRegionEditorPart(CRecordingViewManager& manager) : m_manager(manager) {}
  IRoiEditorLink* GetLinkA() override;
  IRoiEditorLink* GetLinkB() override;
  static bool ModeHasSink(int viewMode);
  CRecordingViewManager& m_manager;
};

// Region-mode-7 link: the current view's mode sink B in modes 2, 7, 9 and 17.
struct CViewManagerFcsPositionPart final : IFcsPositionLink {
  explicit CViewManagerFcsPositionPart(CRecordingViewManager& manager) : m_manager(manager) {}
  IFcsPositionLink* GetLinkA() override;
  IFcsPositionLink* GetLinkB() override;
  static bool ModeHasSink(int viewMode);
  CRecordingViewManager& m_manager;
};

// Measurement link: "changed" goes to the current view's sink (TRUE without
// a current view), "reset" to the sink of every view that exists (TRUE
// only when each answers TRUE).
struct CViewManagerMeasurementPart final : IMeasurementLink {
  explicit CViewManagerMeasurementPart(CRecordingViewManager& manager) : m_manager(manager) {}
  IMeasurementLink* GetLinkA() override;
  LinkResult ClipboardChanged() override;
  LinkResult ClipboardReset() override;
  CRecordingViewManager& m_manager;
};

// Tool-window link: what the document's command part passes on from the
// session and automation: full screen, the tool windows and their
// conditions, the queries of the current view and of the image data, and
// the hand-over of the window's pictures. It has no delegates: its other
// operations answer 0.
struct CViewManagerToolWindowPart final : ICommandLink {
  explicit CViewManagerToolWindowPart(CRecordingViewManager& manager) : m_manager(manager) {}
  ICommandLink* GetLinkA() override { return nullptr; }
  ICommandLink* GetLinkB() override { return nullptr; }
  LinkResult Op5() override;                  // full screen
  LinkResult Op6() override;                  // the current mode has a view
  LinkResult Op7(LinkWord show) override;     // animation window
  LinkResult Op8(LinkWord show) override;     // colour palette window
  LinkResult Op9(LinkWord show) override;     // brightness and contrast window
  // Enabled: animation, colour palette, brightness and contrast,
  // topography rendering, 3D rendering.
  LinkResult Op10() override { return Enabled(0); }
  LinkResult Op11() override { return Enabled(1); }
  LinkResult Op12() override { return Enabled(2); }
  LinkResult Op13() override { return Enabled(3); }
  LinkResult Op14() override { return Enabled(4); }
  // Requested: animation, brightness and contrast (twice), topography
  // rendering, 3D rendering.
  LinkResult Op15() override { return Requested(0); }
  LinkResult Op16() override { return Requested(1); }
  LinkResult Op17() override { return Requested(2); }
  LinkResult Op18() override { return Requested(3); }
  LinkResult Op19() override { return Requested(4); }
  // The document's image data store is not empty (four callers, one answer).
  LinkResult Op20() override { return HasImageData(); }
  LinkResult Op21() override { return HasImageData(); }
  LinkResult Op22() override { return HasImageData(); }
  LinkResult Op23() override { return HasImageData(); }
  LinkResult Op50() override;  // image mode
  LinkResult Op51() override;  // XY mode
  LinkResult Op53() override;  // the current view's picture to the document
  LinkResult Op54() override;  // the XY view's image to the document

 private:
  LinkResult Enabled(int index);
  LinkResult Requested(int index);
  LinkResult HasImageData();
  LinkResult Show(int tool, LinkWord show);
  CRecordingViewManager& m_manager;
};
