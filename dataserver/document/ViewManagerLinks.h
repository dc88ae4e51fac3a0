#pragma once
// The view manager's region and measurement links. Each passes a call down
// to the part of the current view that handles it in the current display
// mode (none in other modes) and up to the document's part of the same
// kind; the measurement link answers its two notices from the views.
//
// Ownership: members of the view manager. Threads: the user-interface thread.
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
