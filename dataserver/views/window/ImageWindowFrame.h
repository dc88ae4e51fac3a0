#pragma once
// What both image window frames do besides being frames: attach the
// document's view manager when the window is made, tick the current view
// every 100 ms, remember where the window was moved, prepare the views for
// closing and detach when the window goes.
//
// Ownership: a member of its frame. Threads: the user-interface thread.
#include "platform/afx/FrameWnd.h"

class CRecordingDocument;

class CImageWindowFrame {
 public:
  static constexpr UINT_PTR kTickTimer = 3627;
  static constexpr UINT kTickMs = 100;

  explicit CImageWindowFrame(CFrameWnd& frame) : m_frame(frame) {}

  CRecordingDocument* GetDocument() const { return m_document; }
  // FALSE without a document or when the view manager cannot attach.
  BOOL OnCreateClient(CCreateContext* context);
  void OnTimer(UINT_PTR id);
  void OnMoving(const RECT* rect);
  void OnSysCommand(UINT command);
  void OnDestroy();
  void NotifyActivated();
  // A message of the frame, around its base class's handling (`callBase`).
  // `activation` is the message that activates this kind of frame and
  // `activated` whether this one made the frame active. Only the moving and
  // activation messages are looked at after the base class: after the others
  // the frame may be gone.
  template <class CallBase>
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, UINT activation, bool activated,
                     CallBase callBase) {
    if (message == WM_TIMER) {
      OnTimer(wParam);
      return 0;
    }
    BeforeBase(message, wParam, activation);
    if (message != WM_MOVING && message != activation) return callBase();
    const LRESULT result = callBase();
    if (message == WM_MOVING)
      OnMoving(reinterpret_cast<const RECT*>(lParam));
    else if (activated)
      NotifyActivated();
    return result;
  }
  // The frame's title as the framework made it, with the palette caption
  // of its image appended.
  void AppendPaletteCaption();

 private:
  void BeforeBase(UINT message, WPARAM wParam, UINT activation);

  CFrameWnd& m_frame;
  CRecordingDocument* m_document = nullptr;
  UINT_PTR m_timer = 0;
};
