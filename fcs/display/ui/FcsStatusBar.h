#pragma once
// CFcsStatusBar: the status bar at the bottom of an FCS document window. It
// shows the state of the document's job: a message (a string resource and
// an extra text), an optional progress bar and an optional "Stop" button,
// whose command 9082 posts 8502 to the frame (the views stop the job).
// Its content changes only through SetStatus; a change of the progress
// alone repaints the progress bar alone.
//
// Owner: the document's view manager; its window is a child of the frame.
// Threads: the main thread.
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/ui/FcsDialogBarWithPipes.h"

class CFcsJob;

inline constexpr UINT kFcsStatusBarId = 112;
inline constexpr UINT kFcsStopButtonId = 9082;
inline constexpr UINT kFcsStopJobCommand = 8502;
inline constexpr UINT kFcsReadyMessage = 101;

struct FcsStatusRecord {
  const void* job = nullptr;  // compared only
  int stop = 0;
  int progressShown = 0;
  int messageId = kFcsReadyMessage;
  double progress = 0.0;  // 0..1
  const char* extraText = nullptr;
};

class CFcsStatusBar : public CFcsDialogBarWithPipes {
  DECLARE_DYNCREATE(CFcsStatusBar)
 public:
  CFcsStatusBar() = default;

  void CalcBarSize(SIZE& size, int proposedWidth, int proposedHeight) override;
  BOOL CreateBar(CWnd* parentFrame, DWORD style = 0, UINT id = kFcsStatusBarId) override;
  void SetStatus(const FcsStatusRecord& status);

  const RECT& GetTextRect() const { return m_textRect; }
  const RECT& GetStopRect() const { return m_stopRect; }
  const RECT& GetProgressRect() const { return m_progressRect; }
  BOOL IsStopShown() const { return m_stopShown; }
  BOOL IsProgressShown() const { return m_progressShown; }
  double GetProgress() const { return m_progress; }
  HWND GetStopButton() const { return m_stop; }
  // The message followed by the extra text, as drawn.
  CSafeString GetMessageText() const;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint(HDC dc);
  void PlaceStopButton();

  const void* m_job = nullptr;
  int m_stopShown = 0;
  int m_progressShown = 0;
  int m_messageId = kFcsReadyMessage;
  RECT m_textRect{}, m_stopRect{}, m_progressRect{};
  double m_progress = 0.0;
  CSafeString m_extra;
  HWND m_stop = nullptr;
};
