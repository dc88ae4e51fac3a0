/*
 * Binds four transparency values to edits and sliders and lets the mouse change three of them on
 * an owner-drawn curve. RunWithPage stores the session and adds both tab pages; window creation
 * then leads to OnInitDialog, which binds the controls. From there commands and drags write into
 * the set behind m_pTransparency, and the curve and preview are renewed from it. The two drag
 * fields are -1 when idle and are shared by OnLeftDown, OnMove and OnLeftUp. The time and angle
 * helpers work on controls of a subclass's own page.
 */
#include "dataserver/operations/TransparencyDialog.h"

#include <algorithm>
#include <cmath>

#include "dataserver/calc/TransparencyParameters.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/AngleFanControl.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PlaneGeometry.h"
#include "dataserver/operations/OperationMessages.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(CTransparencyDialog, CCalculationDialog)

namespace {

const char kPage[] = R"(3138 DIALOGEX 0, 0, 270, 130
STYLE WS_CHILD
CAPTION "&Transparency"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Mode :", -1, 8, 20, 30, 8
    AUTORADIOBUTTON "Ma&ximum", 2218, 40, 19, 50, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "Tra&nsparent", 2996, 95, 19, 55, 10
    AUTORADIOBUTTON "&Keep Maximum", 2110, 155, 19, 65, 10
    LTEXT "&Threshold :", 2883, 8, 38, 60, 8
    CONTROL "", 2882, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 36, 90, 12
    EDITTEXT 2877, 165, 36, 35, 12, ES_AUTOHSCROLL
    LTEXT "%", 2450, 203, 38, 10, 8
    LTEXT "&Ramp :", 2559, 8, 54, 60, 8
    CONTROL "", 2558, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 52, 90, 12
    EDITTEXT 2557, 165, 52, 35, 12, ES_AUTOHSCROLL
    LTEXT "%", 2451, 203, 54, 10, 8
    LTEXT "&Maximum Opacity :", 2221, 8, 70, 60, 8
    CONTROL "", 2220, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 68, 90, 12
    EDITTEXT 2219, 165, 68, 35, 12, ES_AUTOHSCROLL
    LTEXT "%", 2452, 203, 70, 10, 8
    LTEXT "&Brightness :", 1444, 8, 86, 60, 8
    CONTROL "", 1459, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 84, 90, 12
    EDITTEXT 2552, 165, 84, 35, 12, ES_AUTOHSCROLL
    CONTROL "", 2995, "Button", BS_OWNERDRAW, 218, 36, 48, 60
END
)";

// Everything on the page that has a meaning only in the two transparent modes. The three mode
// radio buttons are left out on purpose: they must stay usable in Maximum mode, or the user could
// not switch back.
constexpr int kTransparentControls[] = {2877, 2882, 2557, 2558, 2219, 2220, 2552, 1459,
                                        2883, 2450, 2559, 2221, 2995, 1444, 2451, 2452};

}  // namespace

void RegisterTransparencyPage() {
  // A function-local static is initialised during the first call alone, so constructing further
  // dialogs does not add the script again.
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kPage);
  (void)added;
}

CTransparencyDialog::CTransparencyDialog(UINT modalTemplate, CWnd* parent)
    : CCalculationDialog(modalTemplate, parent) {
  // The template has to be known before RunWithPage adds kTransparencyPage, and the constructor is
  // the earliest point for that.
  RegisterTransparencyPage();
}

// RunWithPage turns both endings into 0: -1 is not IDOK, and a destroyed window does not pass its
// IsWindow check.
void CTransparencyDialog::FailInitialisation() {
  ReportMessage(kMsgDialogInitFailed);
  if (modal_) EndDialog(-1);
  else DestroyWindow();
}

BOOL CTransparencyDialog::OnInitDialog() {
  if (!CCalculationDialog::OnInitDialog() || !m_hWnd) return FALSE;
  CTransparencyParameters* t = m_pTransparency;
  // The chain stops at the first failure, which also keeps &t->m_threshold from being formed when
  // t is null. All failures then meet in the single test below.
  BOOL ok = t && m_curveControl.SubclassDlgItem(kCurve, this);
  ok = ok && AddDoubleControl(&t->m_threshold, kThresholdEdit, kThresholdSlider, 0, 0.01, 100, 0, 1, 0.01, 0.1);
  ok = ok && AddDoubleControl(&t->m_ramp, kRampEdit, kRampSlider, 0, 0.01, 100, 0, 1, 0.01, 0.1);
  ok = ok && AddDoubleControl(&t->m_maximumLevel, kMaximumEdit, kMaximumSlider, 0, 0.01, 100, 0, 1, 0.01, 0.1);
  ok = ok && AddDoubleControl(&t->m_brightness, kBrightnessEdit, kBrightnessSlider, 0, 0.1, 1, 0.2, 5, 0.1, 1);
  if (!ok) {
    FailInitialisation();
    return FALSE;
  }
  // m_transparent decides first, m_keepMaximum only after it. With m_transparent 0 and
  // m_keepMaximum 1 the Maximum button is checked.
  SetCheck(!t->m_transparent ? kMaximumRadio : t->m_keepMaximum ? kKeepMaximumRadio : kTransparentRadio, BST_CHECKED);
  UpdateTransparencyControls();
  return TRUE;
}

void CTransparencyDialog::UpdateTransparencyControls() {
  // Without a parameter set the page is treated as being in Maximum mode.
  const BOOL on = m_pTransparency && m_pTransparency->m_transparent;
  for (int id : kTransparentControls) SetTabPageControlState(kTab, id, on);
  ShowTabPage(kTab);
}

bool CTransparencyDialog::IsPageCurrent(UINT page) const {
  // Pages are added projection (or operation) page first, transparency second.
  const int current = CDialogControlHelper::GetTabSel(const_cast<CTransparencyDialog*>(this), kTab);
  // Any id other than kTransparencyPage is taken for the first tab, so the order of the AddTabPage
  // calls in RunWithPage must not change.
  return page == kTransparencyPage ? current == 1 : current == 0;
}

BOOL CTransparencyDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && m_pTransparency &&
      (id == kMaximumRadio || id == kTransparentRadio || id == kKeepMaximumRadio)) {
    m_pTransparency->m_transparent = id == kMaximumRadio ? 0 : 1;
    // Maximum leaves m_keepMaximum as it was. Transparent gives the pair 1 and 0, Keep Maximum 1
    // and 1.
    if (id != kMaximumRadio) m_pTransparency->m_keepMaximum = id == kKeepMaximumRadio ? 1 : 0;
    UpdateTransparencyControls();
    UpdatePreview();
    return TRUE;
  }
  return CCalculationDialog::OnCommand(wParam, lParam);
}

// Threshold, ramp and maximum opacity shape the curve, so it is redrawn with the preview.
// Brightness does not appear in DrawOpacityCurve and renews the preview alone.
void CTransparencyDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  if (editId == kThresholdEdit || editId == kRampEdit || editId == kMaximumEdit) {
    UpdatePreview();
    RedrawControl(kCurve);
  } else if (editId == kBrightnessEdit) {
    UpdatePreview();
  }
}

void CTransparencyDialog::RedrawControl(int id) {
  // FALSE skips erasing the background. In the transparent modes DrawControlFrame fills the whole
  // curve rectangle anyway, so erasing would only add flicker.
  if (HWND control = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr) ::InvalidateRect(control, nullptr, FALSE);
}

// Shows values that a drag wrote straight into the set. It does not ask for a preview itself;
// OnLeftUp does so when the drag ends.
void CTransparencyDialog::RefreshFields(std::initializer_list<int> ids) {
  for (int id : ids) RefreshBinding(id);
  RedrawControl(kCurve);
}

void CTransparencyDialog::DrawControlFrame(HDC dc, const RECT& rect) {
  RECT inside = rect;
  // System colour brushes belong to Windows and must not be deleted here.
  HBRUSH shadow = ::GetSysColorBrush(COLOR_BTNSHADOW), light = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
  RECT edge{rect.left, rect.top, rect.right, rect.top + 1};
  ::FillRect(dc, &edge, shadow);
  edge = RECT{rect.left, rect.top, rect.left + 1, rect.bottom};
  ::FillRect(dc, &edge, shadow);
  // The light edges come after the dark ones and therefore win the two shared corners, bottom left
  // and top right.
  edge = RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom};
  ::FillRect(dc, &edge, light);
  edge = RECT{rect.right - 1, rect.top, rect.right, rect.bottom};
  ::FillRect(dc, &edge, light);
  ::InflateRect(&inside, -1, -1);
  ::FillRect(dc, &inside, ::GetSysColorBrush(COLOR_BTNFACE));
}

void CTransparencyDialog::DrawOpacityCurve(HDC dc, const RECT& rect) {
  const CTransparencyParameters* t = m_pTransparency;
  if (!t || !t->m_transparent) return;
  DrawControlFrame(dc, rect);
  RECT inside = rect;
  ::InflateRect(&inside, -1, -1);
  const int w = inside.right - inside.left, h = inside.bottom - inside.top;
  if (w <= 0 || h <= 0) return;
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  // The old pen is kept so that it can be selected back before DeleteObject; a pen still selected
  // into a device context must not be deleted.
  HGDIOBJ old = ::SelectObject(dc, pen);
  // Opacity 1 lies on the top row and 0 on the bottom row. With h 41 and a maximum of 0.75 the
  // line lies 0.25 * 40 = 10 pixels below the top.
  const int top = inside.top + static_cast<int>((1 - t->m_maximumLevel) * (h - 1));
  // Flat along the bottom to the threshold, up along the ramp, then flat to the right edge. With w
  // 100, threshold 0.2 and ramp 0.3 the corners are at x 20 and 50. Once threshold plus ramp
  // reaches 1 the last point is dropped, since it would lead back to the left.
  POINT points[4] = {{inside.left, inside.top + h - 1},
                     {inside.left + static_cast<int>(w * t->m_threshold), inside.top + h - 1},
                     {inside.left + static_cast<int>((t->m_threshold + t->m_ramp) * w), top},
                     {inside.left + w, top}};
  ::Polyline(dc, points, t->m_threshold + t->m_ramp < 1 ? 4 : 3);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

void CTransparencyDialog::OnLeftDown(POINT point) {
  RECT rect{};
  CTransparencyParameters* t = m_pTransparency;
  if (!t || !IsPageCurrent(kTransparencyPage) || !GetControlRect(kCurve, &rect) || !::PtInRect(&rect, point)) return;
  ::InflateRect(&rect, -1, -1);
  const double l = rect.left, r = rect.right, b = rect.bottom;
  const double w = rect.right - rect.left, h = rect.bottom - rect.top;
  const double p1x = l + w * t->m_threshold;
  const double p2x = l + w * (t->m_threshold + t->m_ramp), p2y = b - h * t->m_maximumLevel;
  // A ramp that ends beyond the right edge leaves no flat top, so the segment shrinks to the
  // single point p2.
  const double p3x = std::max(p2x, r);
  const double d1 = DistancePointToSegment(point.x, point.y, l, b, p1x, b);
  const double d2 = DistancePointToSegment(point.x, point.y, p2x, p2y, p3x, p2y);
  // A press nearer to the right edge than to the threshold takes the top; otherwise the nearer
  // flat part decides, and a tie goes to the top. With the rectangle from 0 to 100 and a threshold
  // of 0.2, each press right of x 60 drags the top. The stored coordinate only marks which drag is
  // active; OnMove works from absolute positions.
  if (r - point.x < point.x - p1x || d2 <= d1) m_topDrag = point.y;
  else m_thresholdDrag = point.x;
  ::SetCapture(m_hWnd);
}

void CTransparencyDialog::OnMove(POINT point) {
  RECT rect{};
  CTransparencyParameters* t = m_pTransparency;
  // Moves outside the curve are ignored but do not end the drag: the values stay at the last point
  // inside until the button is released.
  if (!t || !IsDraggingCurve() || !GetControlRect(kCurve, &rect) || !::PtInRect(&rect, point)) return;
  const double width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (m_thresholdDrag >= 0) {
    // The ramp is stored relative to the threshold, so the whole slope shifts along with it. At 50
    // pixels into a width of 200 the threshold becomes 0.25.
    t->m_threshold = std::clamp((point.x - rect.left) / width, 0.0, 1.0);
    RefreshFields({kThresholdEdit});
    return;
  }
  t->m_maximumLevel = std::clamp((rect.bottom - point.y) / height, 0.0, 1.0);
  // A top drag sets two values at once: the height gives the maximum and x gives the end of the
  // ramp. At 0.7 of the width with a threshold of 0.2 the ramp is 0.5.
  t->m_ramp = std::min((point.x - rect.left) / width - t->m_threshold, 1.0);
  // Left of the threshold the ramp comes out negative and pushes the threshold along. At 0.1 with
  // a threshold of 0.3 the ramp is -0.2, so the threshold becomes 0.1 and the ramp 0. The
  // threshold must be changed before the ramp is cleared.
  if (t->m_ramp < 0) {
    t->m_threshold = std::max(0.0, t->m_threshold + t->m_ramp);
    t->m_ramp = 0;
  }
  RefreshFields({kRampEdit, kMaximumEdit, kThresholdEdit});
}

bool CTransparencyDialog::OnLeftUp() {
  if (!IsDraggingCurve()) return false;
  // Reset before ReleaseCapture, which sends WM_CAPTURECHANGED at once; a handler reached that way
  // already finds no drag.
  m_thresholdDrag = m_topDrag = -1;
  ::ReleaseCapture();
  UpdatePreview();
  return true;
}

LRESULT CTransparencyDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The macros keep the sign, which matters while the mouse is captured and may be left of or
  // above the window. For messages other than the mouse ones the point has no meaning and is not
  // used.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_DRAWITEM:
      if (wParam == kCurve) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->hDC) DrawOpacityCurve(item->hDC, item->rcItem);
        return TRUE;
      }
      break;
    // The base handles the press before a drag can start, and the release below before the drag is
    // ended.
    case WM_LBUTTONDOWN: {
      const LRESULT result = CCalculationDialog::HandleMessage(message, wParam, lParam);
      OnLeftDown(point);
      return result;
    }
    case WM_MOUSEMOVE:
      OnMove(point);
      break;
    case WM_LBUTTONUP: {
      const LRESULT result = CCalculationDialog::HandleMessage(message, wParam, lParam);
      OnLeftUp();
      return result;
    }
    default:
      break;
  }
  return CCalculationDialog::HandleMessage(message, wParam, lParam);
}

int CTransparencyDialog::RunWithPage(CCalculationOperations* session, bool modal, UINT page) {
  m_session = session;
  if (!session) return 0;
  m_descriptor.Source1Channel = 0;
  m_descriptor.Source2Channel = 1;
  m_helper.Reset(modal ? m_modalTemplate : m_modelessTemplate);
  // The pages are added before the window is created, and in the order on which IsPageCurrent
  // relies.
  if (!AddTabPage(kTab, page) || !AddTabPage(kTab, kTransparencyPage)) return 0;
  m_sessionDialog = TRUE;
  if (modal) return DoModal() == IDOK ? 1 : 0;
  CreateModeless();
  return m_hWnd && ::IsWindow(m_hWnd) ? 1 : 0;
}

void CTransparencyDialog::UpdateTimeControls(int singleTimeIndex, bool checkAllowed) {
  CRecordingDocument* source = GetSource1();
  CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
  // Visibility follows the time points in the stored image, while enabling follows the count from
  // GetSourceTimeCount.
  const bool multiTime = store && store->HasData() && store->GetGeometry().m_nTimePoints > 1;
  const int t = GetSourceTimeCount(1, FALSE);
  double minimum = 0, maximum = 0;
  // The range is set again only when it differs from 1 to t; the small tolerance absorbs rounding
  // in the doubles.
  if (GetBindingRange(kTimeEdit, &minimum, &maximum) &&
      (std::fabs(minimum - 1) > 1e-10 || std::fabs(maximum - t) > 1e-10)) {
    // With no time points the range becomes 1 to 1 and not an inverted 1 to 0.
    SetBindingRange(kTimeEdit, 1, std::max(1, t));
    RedrawControl(kTimeSlider);
  }
  SetTabPageControlEnabled(kTab, kSingleTimeCheck, t > 1 && checkAllowed);
  SetTabPageControlVisible(kTab, kSingleTimeCheck, multiTime);
  SetTabPageControlState(kTab, kSingleTimeLabel, multiTime);
  const BOOL times = t > 1 && singleTimeIndex;
  SetTabPageControlState(kTab, kTimeSlider, times);
  SetTabPageControlState(kTab, kTimeEdit, times);
  ShowTabPage(kTab);
}

bool CTransparencyDialog::HandleAnglePreset(int id, CAngleFanControl& fan, double& difference, int& count,
                                            int& singleTimeIndex, int numberEdit, int differenceEdit) {
  for (int i = 0; i < 6; ++i)
    if (id == kNumberButtons[i]) {
      count = kNumberValues[i];
      // The series may not exceed a full turn: 16 angles at 45 degrees would be 720, so the
      // difference drops to 22.5.
      if (count * difference > 360) {
        difference = 360.0 / count;
        RefreshBinding(differenceEdit);
      }
      // More than one angle switches to a single time index; a count of 1 leaves that choice as it
      // was.
      if (count != 1) {
        singleTimeIndex = 1;
        SetCheck(kSingleTimeCheck, BST_CHECKED);
      }
      UpdatePreviewControls();
      RefreshBinding(numberEdit);
      fan.Redraw();
      UpdatePreview();
      return true;
    }
  bool changed = false;
  for (int i = 0; i < 3; ++i)
    if (id == kDifferenceButtons[i]) {
      difference = kDifferenceValues[i];
      changed = true;
    }
  if (id == kPanorama) {
    // Avoids dividing by zero, yet still reports the id as handled.
    if (count < 1) return true;
    difference = 360.0 / count;
    changed = true;
  }
  // False tells the caller that the id is no preset and still needs handling.
  if (!changed) return false;
  RefreshBinding(differenceEdit);
  fan.Redraw();
  UpdatePreview();
  return true;
}
