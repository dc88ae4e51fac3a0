// CRenderWindowFrame's interaction: mouse drags, wheels, buttons and the
// animation tick.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/windows/RenderWindowFrame.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"

namespace {

// Floor of the object scale: it keeps the reciprocal that ApplyZoom stores finite, at most 1000.
constexpr double kMinimumScale = 0.001;

}  // namespace

// Walks up through GetParent because IsWindowEnabled tells only a window's own state: a dialog
// that disabled the top window would otherwise leave this one reacting.
bool CRenderWindowFrame::IsFrameEnabled() const {
  for (HWND w = m_window; w; w = GetParent(w))
    if (!IsWindowEnabled(w)) return false;
  return true;
}

// Control wins over shift when both are held with the left button, and the left button over the
// middle one. Zero means that no drag mode applies.
LONG CRenderWindowFrame::DragMode(WPARAM keys) const {
  if (keys & MK_LBUTTON) {
    if (keys & MK_CONTROL) return m_mouseModes[3];
    if (keys & MK_SHIFT) return m_mouseModes[2];
    return m_mouseModes[0];
  }
  if (keys & MK_MBUTTON) return m_mouseModes[1];
  return 0;
}

// Sets the scale and its reciprocal together, since the settings hold them as two values. A factor
// of zero or less, as from an upward jump of 150 pixels (1.0 - 1.5 = -0.5), ends at the floor
// instead of making the scale negative.
void CRenderWindowFrame::ApplyZoom(double factor) {
  const double s = std::max(m_current.GetProjectionDistance() * factor, kMinimumScale);
  m_current.SetProjectionDistance(s);
  m_current.SetProjectionZoom(1.0 / s);
}

void CRenderWindowFrame::UpdateAfterChange(BOOL force, BOOL interactive, BOOL full) {
  if (FAILED(Update(force, interactive, full))) ShowRecordedErrorsOnce();
}

LRESULT CRenderWindowFrame::OnMouse(UINT message, WPARAM keys, int x, int y) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      const POINT at{x, y};
      if (!PtInRect(&m_layout.view, at)) return 0;
      m_lastX = m_pressX = x;
      m_lastY = m_pressY = y;
      // Capture keeps the moves coming when the pointer leaves the window, and is also how the
      // move and release cases recognise a drag begun in the view.
      SetCapture(m_window);
      m_moved = FALSE;
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!IsFrameEnabled() || GetCapture() != m_window) return 0;
      const LONG mode = DragMode(keys);
      if (!mode) return 0;
      // The differences run from the new point back to the last accepted one. That point moves on
      // only after a step, so movements below a threshold add up until they count.
      const int dx = m_lastX - x, dy = m_lastY - y;
      bool stepped = false;
      if (mode == kModeZoom) {
        if (std::abs(dy) > 1) {
          ApplyZoom(1.0 - 0.01 * dy);
          stepped = true;
        }
      } else if (mode == kModeRotate) {
        const LONG renderMode = m_current.GetRenderMode();
        if (renderMode != 0 && renderMode != 1 && (std::abs(dx) > 4 || std::abs(dy) > 4)) {
          // A quarter degree per pixel, about the axis at right angles to the drag. Moving 6 right
          // and 8 down gives dx = -6, dy = -8 and a length of 10, so 2.5 degrees about (8, -6, 0).
          const double angle = 0.25 * std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
          if (m_buttons[CFrameLayout::kAnimationButton].IsChecked()) {
            m_animation[0] = angle;
            m_animation[1] = -dy;
            m_animation[2] = dx;
            m_animation[3] = 0.0;
          }
          m_current.Rotate(angle, -dy, dx, 0.0);
          m_moved = TRUE;
          stepped = true;
        }
      } else if (mode == kModeShift) {
        const int width = m_layout.view.right - m_layout.view.left;
        const int height = m_layout.view.bottom - m_layout.view.top;
        if ((std::abs(dx) > 1 || std::abs(dy) > 1) && width > 0 && height > 0) {
          // The shift is a fraction of the view: 30 pixels to the right in a view 600 wide give dx
          // = -30 and a pan of +0.05.
          m_current.Pan(-static_cast<double>(dx) / width, -static_cast<double>(dy) / height, 0.0);
          stepped = true;
        }
      }
      if (stepped) {
        m_lastX = x;
        m_lastY = y;
        UpdateAfterChange(FALSE, TRUE, FALSE);
        FireEvent(kEventChanged, 0, 0);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      if (GetCapture() != m_window) return 0;
      ReleaseCapture();
      if (!IsFrameEnabled()) return 0;
      // In animation mode a release within 4 pixels of the press stops the turning, as OnTimer
      // does nothing while the angle is zero.
      if (std::abs(x - m_pressX) <= 4 && std::abs(y - m_pressY) <= 4 &&
          m_buttons[CFrameLayout::kAnimationButton].IsChecked())
        m_animation[0] = 0.0;
      // Frames may have been skipped during the turn while a display was busy, so the final
      // orientation is rendered once more: in full in mode 4, forced in the other modes up to 6.
      // Modes 7 and 8 get no closing pass.
      if (m_moved) {
        const LONG renderMode = m_current.GetRenderMode();
        if (renderMode == 4) {
          UpdateAfterChange(FALSE, FALSE, TRUE);
          FireEvent(kEventChanged, 0, 0);
        } else if (renderMode >= 0 && renderMode <= 6) {
          UpdateAfterChange(TRUE, FALSE, FALSE);
          FireEvent(kEventChanged, 0, 0);
        }
      }
      return 0;
    }
    case WM_RBUTTONDOWN: {
      HWND parent = GetParent(m_window);
      if (!parent) return 0;
      POINT at{x, y};
      ClientToScreen(m_window, &at);
      ScreenToClient(parent, &at);
      return SendMessageA(parent, message, keys, MAKELPARAM(at.x, at.y));
    }
    default:
      return 0;
  }
}

void CRenderWindowFrame::OnCommand(UINT id, UINT code) {
  switch (id) {
    case kHorizontalWheelId:
    case kVerticalWheelId:
    case kPerpendicularWheelId:
    case kZoomWheelId: {
      const int wheel = id == kZoomWheelId            ? CFrameLayout::kZoomWheel
                        : id == kHorizontalWheelId    ? CFrameLayout::kHorizontalWheel
                        : id == kVerticalWheelId      ? CFrameLayout::kVerticalWheel
                                                      : CFrameLayout::kPerpendicularWheel;
      const double t = m_wheels[wheel].TakeMovement();
      if (id == kZoomWheelId) {
        ApplyZoom(1.0 + 0.01 * t);
      } else {
        const double angle = id == kVerticalWheelId ? -0.2 * t : 0.2 * t;
        const double axis[3] = {id == kHorizontalWheelId ? 1.0 : 0.0, id == kVerticalWheelId ? 1.0 : 0.0,
                                id == kPerpendicularWheelId ? 1.0 : 0.0};
        m_current.Rotate(angle, axis[0], axis[1], axis[2]);
        if (m_buttons[CFrameLayout::kAnimationButton].IsChecked() && angle != 0.0) {
          m_animation[0] = angle;
          m_animation[1] = axis[0];
          m_animation[2] = axis[1];
          m_animation[3] = axis[2];
        }
      }
      const LONG mode = m_current.GetRenderMode();
      // Code 0 is passed on as an interactive change. Code 1 asks for a full frame in mode 4 and
      // for a forced update in the other modes up to 6, except from the zoom wheel.
      if (mode == 4)
        UpdateAfterChange(FALSE, code == 0, code == 1);
      else if (mode >= 0 && mode <= 6)
        UpdateAfterChange(code == 1 && id != kZoomWheelId, code == 0, FALSE);
      else
        UpdateAfterChange(FALSE, code == 0, FALSE);
      FireEvent(kEventChanged, 0, 0);
      return;
    }
    case kFrameButtonId:
    case kAxesButtonId:
    case kScaledAxesButtonId: {
      // The first three buttons must stand in m_buttons in the order of their ids, 4 to 6.
      const LONG checked = m_buttons[id - kFrameButtonId].IsChecked() ? 1 : 0;
      if (id == kFrameButtonId) m_current.SetDrawFrame(checked);
      if (id == kAxesButtonId) m_current.SetDrawAxes(checked);
      if (id == kScaledAxesButtonId) m_current.SetDrawScale(checked);
      UpdateAfterChange(FALSE, FALSE, FALSE);
      FireEvent(kEventChanged, 0, 0);
      return;
    }
    case kResetButtonId:
      m_current.ResetTransformation();
      m_current.SetProjectionDistance(1.0);
      m_current.SetProjectionZoom(1.0);
      UpdateAfterChange(FALSE, FALSE, FALSE);
      FireEvent(kEventChanged, 0, 0);
      return;
    case kAnimationButtonId:
      m_current.SetAutoRotate(m_buttons[CFrameLayout::kAnimationButton].IsChecked() ? 1 : 0);
      FireEvent(kEventChanged, 0, 0);
      return;
    case kZoomModeId:
    case kRotateModeId:
    case kShiftModeId:
      // The ids 9 to 11 equal the mode constants, so the id is stored as it is. The middle, shift
      // and control drags keep their modes.
      m_mouseModes[0] = static_cast<LONG>(id);
      m_buttons[CFrameLayout::kRotateButton].SetChecked(id == kRotateModeId);
      m_buttons[CFrameLayout::kZoomButton].SetChecked(id == kZoomModeId);
      m_buttons[CFrameLayout::kShiftButton].SetChecked(id == kShiftModeId);
      return;
    case kSoftwareDisplayId:
    case kHardwareDisplayId:
      FireEvent(static_cast<LONG>(code), 0, 0);
      return;
    default:
      return;
  }
}

void CRenderWindowFrame::OnTimer() {
  if (m_window && KeyMode() != m_cursorMode) {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (ScreenToClient(m_window, &cursor) && PtInRect(&m_layout.view, cursor)) OnSetCursor();
  }
  if (!IsFrameEnabled() || m_animation[0] == 0.0 || !m_current.GetAutoRotate()) return;
  const LONG mode = m_current.GetRenderMode();
  // A tick that finds a display busy is dropped without turning, so the animation slows down to
  // the rendering speed instead of piling up frames.
  if (IsHardwareMode(mode) && m_hardware->IsBusy()) return;
  if ((mode == 2 || mode == 3 || mode == 5 || mode == 6) && (m_software->IsBusy() || m_hardware->IsBusy())) return;
  m_current.Rotate(m_animation[0], m_animation[1], m_animation[2], m_animation[3]);
  UpdateAfterChange(FALSE, FALSE, FALSE);
  FireEvent(kEventChanged, 0, 0);
}
