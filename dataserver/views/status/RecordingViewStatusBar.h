#pragma once
// CRecordingViewStatusBar: the bar along the bottom of an image window. It
// shows the active view's status line and, while the document runs a job, a
// progress bar and a "Stop" button; a job's alert text replaces text and
// progress in white on red. SetStatus (fed by the view's status timer) is the
// only way to change what it shows; "Stop" posts command 1002 to the frame.
//
// Ownership: made and deleted by the view manager, its window a child of the
// image window frame. Threads: the user-interface thread.
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/DialogBar.h"

inline constexpr UINT kStatusBarTemplate = 3125;
inline constexpr UINT kStatusBarId = 4128;
inline constexpr UINT kStatusStopButton = 1329;
inline constexpr UINT kStopJobCommand = 1002;
inline constexpr UINT kReadyString = 4057;

class CRecordingViewStatusBar : public CDialogBar {
  DECLARE_DYNAMIC(CRecordingViewStatusBar)
 public:
  CRecordingViewStatusBar();

  // Creates the bar along the frame's bottom edge; FALSE when it cannot.
  BOOL Create(CFrameWnd* frame);
  // Null texts are empty. Does nothing without a window.
  void SetStatus(BOOL busy, BOOL showStop, BOOL showProgress, const char* text, const char* alertText,
                 double fraction);
  // Draws the whole bar into the context (what painting uses).
  void DrawBar(HDC hdc);
  // "Stop" is the bar's own; other commands go to the frame.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Idle updates leave the button's state to SetStatus alone.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  const RECT& GetTextRect() const { return m_textRect; }
  const RECT& GetProgressRect() const { return m_progressRect; }
  const RECT& GetStopRect() const { return m_stopRect; }
  const CSafeString& GetText() const { return m_text; }
  double GetFraction() const { return m_fraction; }
  // Counts the bar's repaints (whole bar) and progress-only redraws.
  int GetRepaintCount() const { return m_repaints; }
  int GetProgressRedrawCount() const { return m_progressRedraws; }

 protected:
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnStop();
  DECLARE_MESSAGE_MAP()

 private:
  void RecalcLayout(int cx, int cy);
  void DrawProgress(HDC hdc);
  void RepaintAll();
  HFONT BarFont() const;

  BOOL m_busy = FALSE;
  BOOL m_showStop = FALSE;
  BOOL m_showProgress = FALSE;
  CSafeString m_text;
  CSafeString m_alertText;
  double m_fraction = 0;
  RECT m_textRect{};
  RECT m_stopRect{};
  RECT m_progressRect{};
  int m_repaints = 0;
  int m_progressRedraws = 0;
};
