#pragma once
// The session root's link parts that end the chains of its session
// recording: events for the client's handler, the database owner (where
// database file requests end) and the interface lookup (the dye database).
// Each is a member of the root and names it; the root links them into the
// recording it makes.
//
// Threads: events from any thread (property events are moved to the main
// thread by the root); the others on the main thread.
#include "dataserver/document/RecordingViewManager.h"
#include "interfaces/dataserver/links/ChannelColorLink.h"
#include "interfaces/dataserver/links/CurrentRecordingLink.h"
#include "interfaces/dataserver/links/DatabaseOwnerLink.h"
#include "interfaces/dataserver/links/EventLink.h"
#include "interfaces/dataserver/links/FcsPositionLink.h"
#include "interfaces/dataserver/links/InterfaceLookupLink.h"
#include "interfaces/dataserver/links/LineScanLink.h"
#include "interfaces/dataserver/links/LineSelectionLink.h"
#include "interfaces/dataserver/links/PointSelectionLink.h"
#include "interfaces/dataserver/links/RangeSelectionLink.h"
#include "interfaces/dataserver/links/RoiEditorLink.h"

class CDarvoSessionRoot;

// FireEvent (event, VARIANT*), FireEventValue (event, value as VT_I4),
// FirePropertyEvent (event, name, property, VARIANT*): 1 when the client's
// handler was called (or, from a worker, the property event posted), else 0.
// NotifyParametersChanged: the session recording's frame changed; on the
// main thread the views are given the new scan geometry.
struct CSessionEventPart final : IEventLink {
  explicit CSessionEventPart(CDarvoSessionRoot& root) : m_root(root) {}
  LinkResult FireEvent(LinkWord event, LinkWord parameter) override;
  LinkResult FireEventValue(LinkWord event, LinkWord value) override;
  LinkResult NotifyParametersChanged() override;
  LinkResult FirePropertyEvent(LinkWord event, LinkWord name, LinkWord property, LinkWord parameter) override;
  CDarvoSessionRoot& m_root;
};

// The session's current scan recording, for its recording documents.
// GetCurrentRecording (COleRecording** out): the session recording with a
// reference added (the caller releases it); 0 for a null out pointer or
// without one. TakeOverRecording (COleRecording*): the recording's scan
// parameters become the session recording's (mean-of-regions modes turned
// into "Plane" and "Stack") and the views are given its scan geometry; 0
// after reporting without a session recording or while it scans.
struct CSessionCurrentRecordingPart final : ICurrentRecordingLink {
  explicit CSessionCurrentRecordingPart(CDarvoSessionRoot& root) : m_root(root) {}
  LinkResult GetCurrentRecording(LinkWord out) override;
  LinkResult TakeOverRecording(LinkWord recording) override;
  CDarvoSessionRoot& m_root;
};

// ReleaseDatabaseFile and DatabaseFileReplaced (path): the session's open
// image databases are told; 1 while the application exists.
struct CSessionDatabaseOwnerPart final : IDatabaseOwnerLink {
  LinkResult DatabaseFileReplaced(LinkWord path) override;
  LinkResult ReleaseDatabaseFile(LinkWord path) override;
};

// QueryOwnerInterface (IID*, void** out): the dye database's interfaces.
struct CSessionLookupPart final : IInterfaceLookupLink {
  explicit CSessionLookupPart(CDarvoSessionRoot& root) : m_root(root) {}
  LinkResult QueryOwnerInterface(LinkWord iid, LinkWord out) override;
  CDarvoSessionRoot& m_root;
};

// The session's end of the overlay-edit pipe: up calls go to the region
// editor while its window exists, down calls to the pipe end of the current
// recording document while it is one of the session's. Whether the session
// recording's scan and bleach regions hold an enabled element is watched
// around changes and repaints: a change is event 12 (scan) or 13 (bleach)
// with the new state; a change the editor took sends the scan's region
// lines again. An edit that ended in the view tells the client the scan
// time may have changed (event 14, parameter 1).
struct CSessionOverlayEditPart final : IOverlayEditPipe {
  explicit CSessionOverlayEditPart(CDarvoSessionRoot& root) : m_root(root) {}
  IOverlayEditPipe* GetLinkA() override;
  IOverlayEditPipe* GetLinkB() override;
  LinkResult OnOverlayChanged() override;
  LinkResult RefreshOverlay() override;
  LinkResult OnRegionEditEnded() override;
  // A client changed the regions: their states are looked at before and
  // after the editor (when open) shows them, and the scan follows them.
  LinkResult UpdateRoiDialog();
  CDarvoSessionRoot& m_root;

 private:
  void CheckRegionStates();
  bool m_scanRegions = false, m_bleachRegions = false;
};

// The session's end of the point selection: requests go to the current
// recording document's part while that document is valid; a finished drag
// (Op8) makes the selected point the session recording's scan origin and
// the second point its point-scan position, and tells the client (18).
struct CSessionPointSelectionPart final : IPointSelectionLink {
  explicit CSessionPointSelectionPart(CDarvoSessionRoot& root) : m_root(root) {}
  IPointSelectionLink* GetLinkB() override;
  LinkResult Op8() override;
  CDarvoSessionRoot& m_root;
};

// The image-window events of the session's recording documents (mouse
// moves and presses where a client switched them on, a switched display)
// go to the client's handler with their parameter.
struct CSessionImageWindowEvents final : IImageWindowEventClient {
  explicit CSessionImageWindowEvents(CDarvoSessionRoot& root) : m_root(root) {}
  void OnImageWindowEvent(LONG event, LONG parameter) override;
  CDarvoSessionRoot& m_root;
};

// The session's predefined channel colours (made and loaded on first use),
// which the image windows' colour controls offer: count and colour by index
// (out arguments point to int32), set, add, remove, whether an index is a
// user colour (Op8), the "Channel Colors" dialog and the list's automation
// object (Op10, out IDispatch*, a reference added).
struct CSessionChannelColorPart final : IChannelColorLink {
  explicit CSessionChannelColorPart(CDarvoSessionRoot& root) : m_root(root) {}
  LinkResult GetColorCount(LinkWord count) override;
  LinkResult GetColor(LinkWord index, LinkWord color) override;
  LinkResult SetColor(LinkWord index, LinkWord color) override;
  LinkResult AddColor(LinkWord color) override;
  LinkResult RemoveColor(LinkWord index) override;
  LinkResult Op8(LinkWord index) override;
  LinkResult EditPredefinedColors() override;
  LinkResult Op10(LinkWord object) override;
  CDarvoSessionRoot& m_root;
};

// The session's end of the horizontal line selection: requests go to the
// current recording document's part while that document is valid; a moved
// line (Op6) becomes the session's selected line, and the client is told (6).
struct CSessionLineSelectionPart final : ILineSelectionLink {
  explicit CSessionLineSelectionPart(CDarvoSessionRoot& root) : m_root(root) {}
  ILineSelectionLink* GetLinkB() override;
  LinkResult Op6() override;
  CDarvoSessionRoot& m_root;
};

// The session's end of the range selection: requests go to the current
// recording document's part while that document is valid; a moved range
// (Op10) becomes the session's selected range, and the client is told (7).
struct CSessionRangeSelectionPart final : IRangeSelectionLink {
  explicit CSessionRangeSelectionPart(CDarvoSessionRoot& root) : m_root(root) {}
  IRangeSelectionLink* GetLinkB() override;
  LinkResult Op10() override;
  CDarvoSessionRoot& m_root;
};

// The session's end of the line-scan link: requests go to the current
// recording document's part while that document is valid; the view's line
// is locked while the session recording scans, a drawn line becomes the
// next line scan's field, a drawn curve the scanner's path.
struct CSessionLineScanPart final : ILineScanLink {
  explicit CSessionLineScanPart(CDarvoSessionRoot& root) : m_root(root) {}
  ILineScanLink* GetLinkB() override;
  LinkResult NotifyLineChanged() override;
  LinkResult IsLocked() override;
  LinkResult SetCurve(LinkWord points, LinkWord count) override;
  LinkResult Op14() override;
  CDarvoSessionRoot& m_root;
};

// The session's end of the FCS position link: down calls go to the current
// recording document's part while that document is valid; the view's
// notices move the FCS position markers (when the session has made them):
// a moved marker position changes their position, a newly shown view gets
// them drawn again; a mouse that left the marker mode, while the markers
// show a mode, tells the client (event 401).
struct CSessionFcsPositionPart final : IFcsPositionLink {
  explicit CSessionFcsPositionPart(CDarvoSessionRoot& root) : m_root(root) {}
  IFcsPositionLink* GetLinkB() override;
  LinkResult OnCursorModeChanged() override;
  LinkResult MarkerPositionChanged() override;
  LinkResult MarkerViewChanged() override;
  CDarvoSessionRoot& m_root;
};
