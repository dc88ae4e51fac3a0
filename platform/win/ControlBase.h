#pragma once
// What the controls share: their per-window state, notifications to the
// parent and the parts of painting they have in common. Internal.
//
// Ownership: a control's state lives from its first message until its
// WM_NCDESTROY. Threads: a control is used only on its window's thread; the
// table of states is guarded inside.
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Controls.h"

namespace yrel::platform::win {

struct ControlState {
  virtual ~ControlState() = default;
  HFONT font = nullptr;
};

ControlState* FindControlState(HWND hwnd);
void SetControlState(HWND hwnd, std::unique_ptr<ControlState> state);
void DropControlState(HWND hwnd);

template <typename T>
T& StateOf(HWND hwnd) {
  if (auto* state = dynamic_cast<T*>(FindControlState(hwnd))) return *state;
  auto fresh = std::make_unique<T>();
  T& state = *fresh;
  SetControlState(hwnd, std::move(fresh));
  return state;
}

// WM_COMMAND to the parent with the control's id and a notification code.
void NotifyCommand(HWND control, UINT code);
// WM_NOTIFY to the parent; the header's sender fields are filled in.
LRESULT NotifyHeader(HWND control, NMHDR* header, UINT code);

// Messages every control answers alike (fonts, destruction); true when handled.
bool CommonControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Paints the control: background from the parent's WM_CTLCOLOR* answer (or
// the face colour) and its text in its font; returns the device context's
// client rectangle.
void PaintTextControl(HWND hwnd, HDC hdc, UINT ctlColor, const std::string& text, UINT format);

std::string WindowText(HWND hwnd);
// Registers a control class of the system.
// With no cursor named, the arrow.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style = 0, LPCSTR cursor = nullptr);

}  // namespace yrel::platform::win
