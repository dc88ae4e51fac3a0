/*
 * Runs the frame around the 3D view: a window with wheels, buttons and two displays, software and
 * hardware, that share one view rectangle. Controls are made during WM_CREATE; the timer, the
 * software display and a full layout pass follow once the window exists. Each resize recomputes
 * the layout and places the children from it, and painting fills what they leave open. The applied
 * settings decide which display is visible, while the current settings drive the button checks and
 * the kind of layout. The displays are shut down before or during WM_DESTROY, whoever destroys the
 * window.
 */
#include "dataserver/render3d/windows/RenderWindowFrame.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/core/LibraryWindowClass.h"
#include "dataserver/render3d/windows/BitmapRenderJob.h"
#include "platform/win/Resources.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// One row per wheel. The wheel index selects both the control and its layout rectangle, id is the
// child id, and tip is a string table entry.
struct WheelInfo {
  int wheel;
  UINT id;
  BOOL upright;
  LONG tip;
};
// In creation order.
constexpr WheelInfo kWheels[] = {
    {CFrameLayout::kZoomWheel, CRenderWindowFrame::kZoomWheelId, TRUE, kTipSize},
    {CFrameLayout::kHorizontalWheel, CRenderWindowFrame::kHorizontalWheelId, TRUE, kTipRotateHorizontal},
    {CFrameLayout::kVerticalWheel, CRenderWindowFrame::kVerticalWheelId, FALSE, kTipRotateVertical},
    {CFrameLayout::kPerpendicularWheel, CRenderWindowFrame::kPerpendicularWheelId, FALSE, kTipRotatePerpendicular},
};

// The button index again selects control and rectangle together. The reset button is the one entry
// that does not toggle, as it stands for an action and not a state.
struct ButtonInfo {
  int button;
  UINT id;
  UINT bitmap;
  BOOL toggle;
  LONG tip;
};
constexpr ButtonInfo kButtons[] = {
    {CFrameLayout::kFrameButton, CRenderWindowFrame::kFrameButtonId, 202, TRUE, kTipFrame},
    {CFrameLayout::kAxesButton, CRenderWindowFrame::kAxesButtonId, 208, TRUE, kTipAxes},
    {CFrameLayout::kScaledAxesButton, CRenderWindowFrame::kScaledAxesButtonId, 209, TRUE, kTipScaledAxes},
    {CFrameLayout::kResetButton, CRenderWindowFrame::kResetButtonId, 201, FALSE, kTipTopView},
    {CFrameLayout::kAnimationButton, CRenderWindowFrame::kAnimationButtonId, 203, TRUE, kTipAnimation},
    {CFrameLayout::kRotateButton, CRenderWindowFrame::kRotateModeId, 211, TRUE, kTipRotateMode},
    {CFrameLayout::kZoomButton, CRenderWindowFrame::kZoomModeId, 212, TRUE, kTipZoomMode},
    {CFrameLayout::kShiftButton, CRenderWindowFrame::kShiftModeId, 210, TRUE, kTipShiftMode},
};

// The end-cap pictures of the zoom, horizontal, vertical and perpendicular wheels.
constexpr UINT kCapBitmaps[CFrameLayout::kWheelCount] = {204, 206, 207, 205};

// Zero or negative width or height counts as empty; OnSize hides a control with such a rectangle
// and OnPaint skips such a piece.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// Both objects exist from the start, without windows, so setters can forward to them at any time.
CRenderWindowFrame::CRenderWindowFrame() : m_software(new CSoftwareRenderDisplay), m_hardware(new CHardwareRenderWindow) {}

// Windows go first, then the references. Release is used instead of delete because a render thread
// that is still running holds its own reference to the hardware display.
CRenderWindowFrame::~CRenderWindowFrame() {
  DestroyWindows();
  m_software->Release();
  m_hardware->Release();
  m_sink.Attach(nullptr);
}

// Allowed again once the earlier window is gone. A failure after the window exists takes it down
// through DestroyWindows, so the caller is not left with half a frame.
HRESULT CRenderWindowFrame::Create(HWND parent, UINT childId, IUnknown* progress) {
  const HINSTANCE instance = GetRenderLibraryInstance();
  if ((m_window && IsWindow(m_window)) || (parent && !IsWindow(parent)) || !instance) return RecordError(E_UNEXPECTED);
  m_sink.Attach(progress);
  m_sink.SetFinished(true);
  if (HRESULT hr = EnsureLibraryWindowClass(instance, kWindowClass, &CRenderWindowFrame::WindowProc); FAILED(hr)) return hr;
  ClearRecordedError();
  // WS_CLIPCHILDREN is in both styles: it keeps the fills in OnPaint from painting over wheels,
  // buttons and displays.
  const DWORD style = parent ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN : WS_POPUP | WS_CLIPCHILDREN;
  HWND window = CreateWindowExA(0, kWindowClass, kWindowClass, style, 0, 0, 20, 20, parent,
                                parent ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(childId)) : nullptr, instance,
                                this);
  // When a control could not be made, OnCreate returned -1 and its recorded error is reported in
  // preference to the system's.
  if (!window) {
    m_window = nullptr;
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordOsError(kErrOsError);
  }
  // OnCreate has already set m_window during CreateWindowExA. The WM_DESTROY handler kills this
  // timer, so the failure paths below need not.
  m_timer = SetTimer(m_window, kTimerId, kTimerMs, nullptr);
  if (!m_timer) {
    const HRESULT hr = RecordOsError(kErrOsError);
    DestroyWindows();
    return hr;
  }
  if (HRESULT hr = m_software->Create(m_window, kSoftwareDisplayId); FAILED(hr)) {
    DestroyWindows();
    return hr;
  }
  RECT client{};
  ::GetClientRect(m_window, &client);
  // The software display did not exist when the window got its first size message, so this pass is
  // the one that gives it its place.
  OnSize(client.right, client.bottom);
  return S_OK;
}

// Can be called repeatedly, as the destructor does after a failed Create. DestroyWindow sends
// WM_DESTROY, which calls Destroy on both displays once more.
void CRenderWindowFrame::DestroyWindows() {
  m_software->Destroy();
  m_hardware->Destroy();
  if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
  m_window = nullptr;
}

HRESULT CRenderWindowFrame::SetPosition(int left, int top, int right, int bottom, BOOL show) {
  if (!m_window || !IsWindow(m_window)) return RecordError(E_UNEXPECTED);
  // The arguments are edges, not sizes: 10, 20, 210, 170 gives a window of 200 by 150.
  MoveWindow(m_window, left, top, right - left, bottom - top, show);
  ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
  return S_OK;
}

HRESULT CRenderWindowFrame::SetImageSource(IUnknown* image) {
  // Compares object identity only; setting the same object again, even with changed contents, does
  // not raise the flag. The flag is raised here and never lowered, so a pending change is not lost
  // by a repeated call.
  if (image != m_imageObject) m_imageChanged = true;
  m_image.Attach(image);
  m_imageObject = image;
  return S_OK;
}

// Reads the last computed layout rather than a window, so it gives the view's size whichever
// display is shown.
HRESULT CRenderWindowFrame::GetViewSize(LONG* width, LONG* height) {
  if (!width || !height) return RecordError(E_INVALIDARG);
  *width = m_layout.view.right - m_layout.view.left;
  *height = m_layout.view.bottom - m_layout.view.top;
  return S_OK;
}

// Works through a separate job with its own 3D window of the applied renderer type, so the
// displays on screen are left alone.
HRESULT CRenderWindowFrame::RenderToBitmap(HBITMAP bitmap) {
  if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP) return RecordError(E_INVALIDARG);
  auto* job = new (std::nothrow) CBitmapRenderJob;
  if (!job) return RecordOutOfMemory();
  HRESULT hr = job->GetWindow3d().SetRendererKind(m_applied.GetRendererType());
  if (SUCCEEDED(hr)) hr = job->RenderToBitmap(bitmap, this, m_applied, m_imageObject);
  job->Release();
  // The caller still receives E_ABORT, but the record is cleared so that a later error check does
  // not report the abort as a failure.
  if (hr == E_ABORT) ClearRecordedError();
  return hr;
}

// The flag goes to the hardware display only; the software display is not told.
void CRenderWindowFrame::SetBenchmarkDisplay(BOOL flag) {
  m_benchmark = flag;
  m_hardware->SetBenchmarkDisplay(flag);
}

void CRenderWindowFrame::SetDetailsDisplay(BOOL flag) {
  m_details = flag;
  m_hardware->SetDetailsDisplay(flag);
}

BOOL CRenderWindowFrame::IsRendering() { return m_hardware->IsUpdatePending() || m_software->IsUpdatePending(); }

// Hardware modes are tested first, then 0 to 6 count as software. Any other mode has no display to
// ask and yields 0.0.
double CRenderWindowFrame::GetLastRenderTime() {
  const LONG mode = m_applied.GetRenderMode();
  if (IsHardwareMode(mode)) return m_hardware->GetFrameTime();
  if (mode >= 0 && mode <= 6) return m_software->GetLastRenderSeconds();
  return 0.0;
}

// Only the code is sent; the two unnamed values are dropped. Having no target is not an error.
HRESULT CRenderWindowFrame::FireEvent(LONG code, LONG, LONG) {
  return m_target ? m_target->FireToSinks(static_cast<DISPID>(code), 0, nullptr) : S_OK;
}

// The object pointer is stored in WM_CREATE, so messages sent earlier, such as WM_NCCREATE, find
// none.
LRESULT CALLBACK CRenderWindowFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CRenderWindowFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    self = create ? static_cast<CRenderWindowFrame*>(create->lpCreateParams) : nullptr;
    if (!self) return -1;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self->OnCreate(window);
  }
  // Also reached after WM_NCDESTROY has cleared the pointer.
  if (!self) {
    if (message == WM_DESTROY || message == WM_COMMAND || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL))
      return 0;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  switch (message) {
    // A parent gets WM_DESTROY before its children do, so the displays can still shut down while
    // their own windows exist.
    case WM_DESTROY:
      if (self->m_timer) KillTimer(window, self->m_timer);
      self->m_timer = 0;
      self->m_software->Destroy();
      self->m_hardware->Destroy();
      self->m_sink.Attach(nullptr);
      return 0;
    // The last message for this handle. Both links are cut, so neither side keeps a stale pointer
    // or handle.
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      self->m_window = nullptr;
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_SIZE:
      self->OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_COMMAND:
      self->OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_TIMER:
      self->OnTimer();
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      if (dc) self->OnPaint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    // No background is erased, which avoids flicker; OnPaint fills the uncovered areas itself.
    case WM_ERASEBKGND:
      return 0;
    case WM_SETCURSOR:
      if (self->OnSetCursor()) return 1;
      return DefWindowProcA(window, message, wParam, lParam);
    default:
      // Coordinates are taken as signed: while the mouse is captured, x can be -5, which LOWORD
      // would turn into 65531. For WM_MOUSEWHEEL they are relative to the screen, not the client
      // area.
      if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)
        return self->OnMouse(message, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void CRenderWindowFrame::SetCheckStates() {
  m_buttons[CFrameLayout::kFrameButton].SetChecked(m_current.GetDrawFrame() != 0);
  m_buttons[CFrameLayout::kAxesButton].SetChecked(m_current.GetDrawAxes() != 0);
  m_buttons[CFrameLayout::kScaledAxesButton].SetChecked(m_current.GetDrawScale() != 0);
  m_buttons[CFrameLayout::kAnimationButton].SetChecked(m_current.GetAutoRotate() != 0);
}

// Sets m_window before anything else, because Create uses it as soon as CreateWindowExA returns.
// Returning -1 cancels the whole frame.
int CRenderWindowFrame::OnCreate(HWND window) {
  m_window = window;
  RECT client{};
  ::GetClientRect(window, &client);
  m_layoutNoRotation = m_current.GetRenderMode() <= 1;
  m_layout.Compute(client.right, client.bottom, m_layoutNoRotation);
  SetCheckStates();
  // The mode buttons show entry 0, the mode KeyMode returns when neither Ctrl nor Shift is held.
  m_buttons[CFrameLayout::kRotateButton].SetChecked(m_mouseModes[0] == kModeRotate);
  m_buttons[CFrameLayout::kZoomButton].SetChecked(m_mouseModes[0] == kModeZoom);
  m_buttons[CFrameLayout::kShiftButton].SetChecked(m_mouseModes[0] == kModeShift);
  CSafeString tip;
  for (const WheelInfo& w : kWheels) {
    // A tip text that cannot be loaded becomes an empty one instead of failing the creation.
    if (!tip.LoadTableString(w.tip)) tip.Assign("");
    if (FAILED(m_wheels[w.wheel].Create(window, m_layout.wheels[w.wheel], w.id, w.upright, tip))) return -1;
  }
  for (const ButtonInfo& b : kButtons) {
    if (!tip.LoadTableString(b.tip)) tip.Assign("");
    if (FAILED(m_buttons[b.button].Create(window, m_layout.buttons[b.button], b.id, b.bitmap, b.toggle, tip)))
      return -1;
  }
  return 0;
}

// Also called directly by Create. Children without a window are skipped, so it works while only
// some of them exist, and the first failed placement ends the pass.
void CRenderWindowFrame::OnSize(int width, int height) {
  m_layoutNoRotation = m_current.GetRenderMode() <= 1;
  m_layout.Compute(width, height, m_layoutNoRotation);
  for (int i = 0; i < CFrameLayout::kWheelCount; ++i) {
    const RECT& r = m_layout.wheels[i];
    if (m_wheels[i].GetWindow() && FAILED(m_wheels[i].PlaceControl(r.left, r.top, r.right, r.bottom, !IsEmpty(r)))) {
      ShowRecordedErrors();
      return;
    }
  }
  for (int i = 0; i < CFrameLayout::kButtonCount; ++i) {
    const RECT& r = m_layout.buttons[i];
    if (m_buttons[i].GetWindow() &&
        FAILED(m_buttons[i].PlaceControl(r.left, r.top, r.right, r.bottom, !IsEmpty(r)))) {
      ShowRecordedErrors();
      return;
    }
  }
  const RECT& v = m_layout.view;
  // Visibility follows the applied mode although the layout above follows the current one. The two
  // displays get opposite flags, so they are never both asked to show.
  const bool hardware = IsHardwareMode(m_applied.GetRenderMode());
  if (m_software->GetWindow() && FAILED(m_software->SetPosition(v.left, v.top, v.right, v.bottom, !hardware))) {
    ShowRecordedErrors();
    return;
  }
  if (m_hardware->GetWindow() && FAILED(m_hardware->SetPosition(v, hardware))) ShowRecordedErrors();
}

void CRenderWindowFrame::OnPaint(HDC dc) {
  const bool softwareShown = m_software->GetWindow() && IsWindowVisible(m_software->GetWindow());
  const bool hardwareShown = m_hardware->GetWindow() && IsWindowVisible(m_hardware->GetWindow());
  // The view is filled only if neither display covers it. IsWindowVisible is also false while a
  // parent is hidden.
  if (!softwareShown && !hardwareShown) FillRect(dc, &m_layout.view, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  HBRUSH brush = face ? face : static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  for (const RECT& piece : m_layout.fill)
    if (!IsEmpty(piece)) FillRect(dc, &piece, brush);
  // Only the brush created above is deleted; the gray fallback is a stock object that belongs to
  // the system.
  if (face) DeleteObject(face);
  // The caps come after the fill because they are drawn transparently and need the face colour
  // beneath them.
  for (int i = 0; i < CFrameLayout::kWheelCount; ++i) {
    if (IsEmpty(m_layout.caps[i])) continue;
    if (FAILED(CSimpleBitmapButton::DrawTransparentBitmap(dc, m_layout.caps[i], kCapBitmaps[i]))) {
      ShowRecordedErrorsOnce();
      return;
    }
  }
}

// A negative key state means the key is down. Ctrl is tested first, so Ctrl and Shift together
// give entry 3, not 2.
LONG CRenderWindowFrame::KeyMode() const {
  if (GetKeyState(VK_CONTROL) < 0) return m_mouseModes[3];
  if (GetKeyState(VK_SHIFT) < 0) return m_mouseModes[2];
  return m_mouseModes[0];
}

// FALSE passes the message on to the default procedure; TRUE means the cursor has been set here.
BOOL CRenderWindowFrame::OnSetCursor() {
  POINT cursor{};
  RECT client{};
  // A wait cursor set elsewhere is left in place. System cursors are shared, so comparing handles
  // is enough.
  if (GetCursor() == LoadCursorA(nullptr, IDC_WAIT)) return FALSE;
  if (!GetCursorPos(&cursor) || !ScreenToClient(m_window, &cursor) || !::GetClientRect(m_window, &client) ||
      !PtInRect(&client, cursor))
    return FALSE;
  if (!PtInRect(&m_layout.view, cursor)) {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // Outside the view no mouse mode applies, whatever keys are held.
    m_cursorMode = 0;
    return TRUE;
  }
  const LONG mode = KeyMode();
  HCURSOR shape = nullptr;
  if (mode == kModeShift || mode == kModeZoom)
    shape = LoadCursorA(GetRenderLibraryInstance(), MAKEINTRESOURCEA(mode == kModeShift ? 301 : 300));
  // The arrow serves the other modes and also stands in when the cursor resource cannot be loaded.
  SetCursor(shape ? shape : LoadCursorA(nullptr, IDC_ARROW));
  m_cursorMode = mode;
  return TRUE;
}
