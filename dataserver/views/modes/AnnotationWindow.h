#pragma once
// CAnnotationWindow: a borderless pop-up tip that shows a short text in a
// pale yellow box next to a screen point: centred above it, or ending at it
// and centred on it (beside). It keeps itself on the desktop, passes the
// mouse on to the window it belongs to and hides when the application is
// deactivated.
//
// Ownership: made with new; deletes itself when its window is destroyed
// (command 1371 asks it to, from any thread). Threads: the thread that
// made it.
#include <string>

#include "platform/afx/FrameWnd.h"

class CAnnotationWindow : public CMiniFrameWnd {
 public:
  static constexpr UINT kDestroyCommand = 1371;
  static constexpr COLORREF kPaleYellow = 0xCFFFFF;

  BOOL Show(CWnd* owner, const char* text, int x, int y, BOOL besideAnchor, UINT id);
  // FALSE while the window does not exist.
  BOOL Update(const char* text, int x, int y, BOOL besideAnchor);
  const std::string& GetText() const { return m_text; }

  // Where a tip of the client size goes for the anchor, kept on the desktop.
  static RECT Place(SIZE client, POINT anchor, BOOL besideAnchor, const RECT& desktop);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceWindow();
  void Paint();

  std::string m_text;
  POINT m_anchor{};
  BOOL m_beside = FALSE;
  CWnd* m_owner = nullptr;
};
