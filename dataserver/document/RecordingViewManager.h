#pragma once
// CRecordingViewManager: the part of a recording document that keeps one
// view per display mode, the current mode (internal numbers,
// RecordingViewModes.h), the hot spot, the tool-bar state and the event
// source of the image window.
//
// Ownership: embedded in the document, made and destroyed with it; it owns
// its views and the second display. Views are made by its factory on the
// first switch to their mode (the least views of RecordingModeView.h unless
// a factory is set). Threads: the main thread.
#include <functional>
#include <memory>
#include <set>

#include "dataserver/document/RecordingModeView.h"
#include "dataserver/document/RecordingViewModes.h"

class CFrameWnd;

// Image-window events of enumDataserverEvents the manager fires.
enum ImageWindowEvent : LONG {
  kImageWindowEventFirst = 201,  // 201-204 can be switched off
  kImageWindowEventLast = 204,
  kImageWindowDisplaySwitched = 205,
};

// Receives the image-window events (number, parameter).
class IImageWindowEventClient {
 public:
  virtual void OnImageWindowEvent(LONG event, LONG parameter) = 0;

 protected:
  ~IImageWindowEventClient() = default;
};

class CRecordingViewManager {
 public:
  using ViewFactory = std::function<std::unique_ptr<CRecordingModeView>(CRecordingDocument&, int viewMode)>;

  explicit CRecordingViewManager(CRecordingDocument& document);
  ~CRecordingViewManager();
  CRecordingViewManager(const CRecordingViewManager&) = delete;
  CRecordingViewManager& operator=(const CRecordingViewManager&) = delete;

  // Views made after this come from the factory (null: the least views).
  void SetViewFactory(ViewFactory factory) { m_factory = std::move(factory); }

  // ---- modes ----
  int GetMode() const { return m_mode; }
  // The session root's display option, handed in before each switch for the views.
  void SetDisplayOption(DWORD option) { m_displayOption = option; }
  DWORD GetDisplayOption() const { return m_displayOption; }
  enumDisplayMode GetDisplayModeEnum() const { return DisplayModeEnumOf(m_mode); }
  // Makes the mode current, making its view on first use; FALSE for numbers
  // that are no mode or a view that cannot be made (the mode stays).
  BOOL SwitchMode(int viewMode, BOOL activate, BOOL keep);
  // Whether the data allows the automation mode: it must have an internal
  // mode, and a running live scan keeps the modes it cannot follow away.
  BOOL CanSwitchToEnumMode(LONG displayMode, BOOL flag);
  BOOL SwitchToEnumMode(LONG displayMode);
  BOOL SwitchToLinescanDiagram();
  // Switches to the current mode again and lays the frame out; FALSE without
  // mode.
  BOOL RecalculateLayout();
  void ShowToolbars(BOOL show);
  BOOL GetToolbarsShown() const { return m_toolbarsShown; }
  // The modes that cannot follow a live scan.
  static bool FollowsScan(int viewMode);

  // ---- refresh ----
  void RefreshAfterScanStart();
  // After a change of scan jobs: the current view reads its samples again.
  void OnCommand1771();
  // Passed to the current view; FALSE when no view takes it.
  BOOL OnCommand1003();
  BOOL RedrawImage();

  // ---- views and displays ----
  CRecordingModeView* GetCurrentView() const;
  CImageDisplay* GetCurrentDisplay();
  void RefreshCurrentDisplay();
  CImageDisplay* GetSecondDisplay();
  void RefreshSecondDisplay();
  CFrameWnd* GetFrameWindow() const;

  // ---- mouse and hot spot (channel, time, plane, line, sample) ----
  BOOL GetCurrentMousePosition(LONG* channel, LONG* time, LONG* z, LONG* y, LONG* x) const;
  BOOL IsMousePointerOverWindow() const;
  BOOL GetHotSpot(LONG* channel, LONG* time, LONG* z, LONG* y, LONG* x) const;
  void SetHotSpot(LONG channel, LONG time, LONG z, LONG y, LONG x);

  // ---- events ----
  void SetEventClient(IImageWindowEventClient* client) { m_eventClient = client; }
  // Switches events 201-204 on or off; other numbers are ignored.
  void EnableImageWindowEvent(LONG event, BOOL enable);
  BOOL IsImageWindowEventEnabled(LONG event) const { return m_disabledEvents.count(event) == 0; }
  // TRUE when the client got it (switched-off events and no client: FALSE).
  BOOL FireImageWindowEvent(LONG event, LONG parameter);

 private:
  CRecordingDocument& m_document;
  ViewFactory m_factory;
  std::unique_ptr<CRecordingModeView> m_views[kViewModeCount];
  std::unique_ptr<CImageDisplay> m_secondDisplay;
  int m_mode = kViewModeNone;
  DWORD m_displayOption = 0;
  BOOL m_toolbarsShown = TRUE;
  bool m_hasHotSpot = false;
  LONG m_hotSpot[5] = {};
  std::set<LONG> m_disabledEvents;
  IImageWindowEventClient* m_eventClient = nullptr;
};
