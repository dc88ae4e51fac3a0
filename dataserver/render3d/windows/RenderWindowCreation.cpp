// The window side of CRenderWindowBase: classes, creation and destruction,
// the back-end choice, and the window messages.
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/BackEndRenderDevice.h"
#include "dataserver/render3d/device/OpenGlRenderDevice.h"
#include "dataserver/render3d/device/RenderMemoryManager.h"
#include "dataserver/render3d/core/LibraryWindowClass.h"
#include "dataserver/render3d/windows/MouseForwarding.h"
#include "dataserver/render3d/windows/RenderWindowBase.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace {


// Holds the single reference that MakeRenderer hands out and gives it back at scope end, so each
// early return in the paint and size handlers releases the renderer. A null device is accepted and
// skipped.
class RendererRef {
 public:
  explicit RendererRef(IRenderDevice* device) : m_device(device) {}
  ~RendererRef() {
    if (m_device) m_device->Release();
  }
  IRenderDevice* get() const { return m_device; }

 private:
  IRenderDevice* m_device;
};

// For handlers that ignore the results of Paint, Resize or OnRenderDone: a failure is noticed
// through the recorded error instead, and nothing is shown when none was recorded.
void ShowErrorsWhenRecorded() {
  if (FAILED(GetRecordedError())) ShowRecordedErrorsOnce();
}

}  // namespace

// CS_OWNDC gives each window a private DC that keeps its pixel format and state between GetDC
// calls, which the OpenGL contexts bound to it rely on.
HRESULT CRenderWindowBase::RegisterClasses(HINSTANCE instance) {
  for (int i = 0; i < 2; ++i) {
    const char* name = i == 0 ? kWindowClass : kDisplayChangeClass;
    WNDPROC procedure = i == 0 ? &CRenderWindowBase::StaticWindowProc : &CRenderWindowBase::DisplayChangeProc;
    if (HRESULT hr = EnsureLibraryWindowClass(instance, name, procedure, CS_HREDRAW | CS_VREDRAW | CS_OWNDC); FAILED(hr))
      return hr;
  }
  return S_OK;
}

// Refuses a second call while the window is alive, a dead parent handle and a missing module
// instance. The new window is hidden and 20 by 20 until SetPosition or Show. A failure result does
// not always mean there is no window: CreateBackEnd may fail and leave it standing.
HRESULT CRenderWindowBase::Create(HWND parent, UINT childId) {
  const HINSTANCE instance = GetRenderLibraryInstance();
  if ((m_window && IsWindow(m_window)) || (parent && !IsWindow(parent)) || !instance)
    return RecordError(E_UNEXPECTED);
  if (HRESULT hr = RegisterClasses(instance); FAILED(hr)) return hr;
  // Made once and kept by Destroy, because a rebuild after a display change runs inside this
  // window's own procedure. It is a popup without a parent since WM_DISPLAYCHANGE goes to
  // top-level windows, not to children.
  if (!m_displayChange) {
    m_displayChange = CreateWindowExA(0, kDisplayChangeClass, kDisplayChangeClass, WS_POPUP, 0, 0, 0, 0, nullptr,
                                      nullptr, instance, this);
    if (!m_displayChange) return RecordOsError(kErrOsError);
  }
  m_parent = parent;
  m_childId = childId;
  // Clears older errors, so that one found after a failed CreateWindowExA comes from this attempt.
  ClearRecordedError();
  const DWORD style = parent ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN : WS_POPUP;
  // The pointer travels as void* and must be cast back to the very type that went in. With two
  // base classes the addresses may differ, hence the explicit cast here and the plain this for
  // DisplayChangeProc.
  HWND window = CreateWindowExA(0, kWindowClass, kWindowClass, style, 0, 0, 20, 20, parent,
                                parent ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(childId)) : nullptr, instance,
                                static_cast<CRenderThreadBase*>(this));
  // OnCreate may have set m_window and loaded the binding before it returned -1, so both are
  // undone. Its recorded error says more than the system's last error and is preferred.
  if (!window) {
    m_window = nullptr;
    if (m_binding) m_binding->Unload();
    m_binding.reset();
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordOsError(kErrOsError);
  }
  // Kinds 0 and 1 were set up in OnCreate; a Direct3D back-end is made only now, with the finished
  // window.
  if (m_kind >= 2 && m_kind <= 4) return CreateBackEnd();
  return S_OK;
}

// The first row whose back-end initializes wins. Kind 2 passes FALSE, FALSE as the first two
// arguments, kind 3 TRUE, FALSE and kind 4 TRUE, TRUE.
HRESULT CRenderWindowBase::CreateBackEnd() {
  DeleteBackEnd();
  ClearRecordedError();
  for (int row = 0; row < kRenderBackEndRows; ++row) {
    RenderBackEndMaker maker = GetRenderBackEndMaker(row);
    IRenderBackEnd* backEnd = maker ? maker() : nullptr;
    if (!backEnd) continue;
    if (SUCCEEDED(backEnd->Initialize(m_kind >= 3, m_kind == 4, TRUE, TRUE, m_window))) {
      m_backEnd.reset(backEnd);
      m_swapPreservesImage = TRUE;
      return S_OK;
    }
    delete backEnd;
    // A failed row's error is dropped only if another row follows. With two rows, the error of row
    // 0 is cleared and that of row 1 stays as the result; if row 1 has no maker, nothing is
    // recorded and the default below applies.
    if (row + 1 < kRenderBackEndRows) ClearRecordedError();
  }
  // Without a back-end that sets up the window stays and says so.
  HRESULT recorded = GetRecordedError();
  if (SUCCEEDED(recorded)) recorded = RecordError(kErrNoDirect3dDevice);
  // These two errors keep the window, which then paints the message text. Any other error destroys
  // it, and m_window is cleared only afterwards because OnDestroy still uses it.
  if (recorded != kErrNoDirect3dDevice && recorded != kErrDirect3dResolution) {
    DestroyWindow(m_window);
    m_window = nullptr;
  }
  return recorded;
}

// A render thread may share the back-end, so dropping this pointer need not end it; Shutdown is
// therefore called explicitly first.
void CRenderWindowBase::DeleteBackEnd() {
  if (m_backEnd) m_backEnd->Shutdown();
  m_backEnd.reset();
}

// Returning -1 cancels the window. A missing OpenGL library or pixel format is no reason for that:
// the binding is dropped and creation goes on.
int CRenderWindowBase::OnCreate(HWND window) {
  if (m_kind == 0 || m_kind == 1) {
    if (!m_imageCache) {
      m_imageCache.reset(new (std::nothrow) CImageCache);
      if (!m_imageCache) return RecordOutOfMemory(), -1;
    }
    m_binding.reset(new (std::nothrow) COpenGlBinding);
    if (!m_binding) return RecordOutOfMemory(), -1;
    if (SUCCEEDED(m_binding->Load())) {
      // MakeContextCurrent takes no handle, so the member must be set before the call rather than
      // at the end.
      m_window = window;
      if (SUCCEEDED(MakeContextCurrent())) {
        m_swapPreservesImage = TestSwapPreservesImage();
        if (FAILED(ReleaseContext())) return -1;
      } else {
        if (m_windowDc) ReleaseDC(window, m_windowDc);
        m_windowDc = nullptr;
        m_binding.reset();
      }
    } else {
      m_binding.reset();
    }
    if (!m_binding) {
      const HRESULT recorded = GetRecordedError();
      // With one of these three errors the window opens and OnPaint shows the text; any other
      // cancels creation.
      if (recorded != kErrNoGdiLibrary && recorded != kErrNoOpenGlLibrary && recorded != kErrNoPixelFormat) return -1;
    }
  }
  TheRenderMemoryManager().RegisterWindow(this);
  m_window = window;
  return 0;
}

// Runs within WM_DESTROY, also when the system destroys the window along with its parent. After
// Destroy the binding and back-end are already gone and those steps do nothing. The thread is
// stopped first because it uses what is released next.
void CRenderWindowBase::OnDestroy() {
  Stop(kStopTimeoutMs);
  if (m_binding) {
    NotifyReleaseResources(-1);
    if (m_windowContext.HasContext()) m_windowContext.Delete(m_binding.get());
    if (m_windowDc) ReleaseDC(m_window, m_windowDc);
    m_windowDc = nullptr;
  }
  DeleteBackEnd();
  m_updatePending = false;
  TheRenderMemoryManager().UnregisterWindow(this);
}

void CRenderWindowBase::Destroy() {
  // At most the usual stop wait; a thread that does not end is abandoned
  // and keeps what it uses.
  Stop(kStopTimeoutMs);
  if (!m_window) return;
  // The order matters: resources go while their context exists, the context before its DC, and the
  // library last, since deleting the context still needs the binding.
  NotifyReleaseResources(-1);
  if (m_imageCache) m_imageCache->Invalidate();
  if (m_binding) {
    if (m_windowContext.HasContext()) m_windowContext.Delete(m_binding.get());
    if (m_windowDc) ReleaseDC(m_window, m_windowDc);
    m_windowDc = nullptr;
    m_binding->Unload();
    m_binding.reset();
  }
  DeleteBackEnd();
  // Sends WM_DESTROY and so enters OnDestroy before returning; m_window has to stay set until
  // then.
  if (IsWindow(m_window)) DestroyWindow(m_window);
  m_window = nullptr;
}

void CRenderWindowBase::Show(BOOL show) {
  if (!m_window) return;
  m_visible = show;
  ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
}

void CRenderWindowBase::GetWindowRect(RECT* rect) {
  *rect = RECT{};
  if (m_window) ::GetWindowRect(m_window, rect);
}

void CRenderWindowBase::Invalidate() {
  if (!m_window) return;
  m_updatePending = true;
  InvalidateRect(m_window, nullptr, FALSE);
}

BOOL CRenderWindowBase::GetClientRect(RECT* rect) {
  *rect = RECT{};
  return m_window && ::GetClientRect(m_window, rect);
}

// The rectangle is in client coordinates of the parent, or screen coordinates without one. An
// empty rectangle hides the window whatever show says.
HRESULT CRenderWindowBase::SetPosition(const RECT& rect, BOOL show) {
  if (!m_window || !IsWindow(m_window)) return RecordError(E_UNEXPECTED);
  HWND parent = GetParent(m_window);
  RECT current{};
  ::GetWindowRect(m_window, &current);
  // Converts both corners at once. With the parent's client origin at screen (100,200), a window
  // at (110,220)-(310,370) becomes (10,20)-(210,170) and compares equal to that request, so
  // nothing moves.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&current), 2);
  const BOOL effective = IsRectEmpty(&rect) ? FALSE : show;
  if (!EqualRect(&rect, &current)) {
    // With OpenGL any change of the rectangle, even a pure move, rebuilds the window. The new one
    // starts hidden, so m_visible is reset; otherwise the comparison at the end would skip Show.
    if (m_binding) {
      Destroy();
      m_visible = FALSE;
      if (HRESULT hr = Create(m_parent, m_childId); FAILED(hr)) return hr;
    }
    MoveWindow(m_window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, effective);
  }
  if (effective != m_visible) Show(effective);
  return S_OK;
}

HRESULT CRenderWindowBase::SetRendererKind(LONG kind) {
  return kind == m_kind ? S_OK : ChangeRendererKind(kind);
}

// Rebuilds even when the kind is unchanged, which OnDisplayChange relies on; SetRendererKind is
// the call that filters equal kinds.
HRESULT CRenderWindowBase::ChangeRendererKind(LONG kind) {
  if (m_window && IsWindow(m_window)) {
    HWND parent = m_parent;
    const UINT id = m_childId;
    const BOOL visible = m_visible;
    RECT rect{};
    ::GetWindowRect(m_window, &rect);
    MapWindowPoints(nullptr, GetParent(m_window), reinterpret_cast<POINT*>(&rect), 2);
    Destroy();
    // Must precede Create, which picks OpenGL or a back-end by m_kind.
    m_kind = kind;
    const HRESULT created = Create(parent, id);
    // Tested apart from the result, since Create can fail and still leave a window that needs its
    // old place and visibility.
    if (m_window) {
      MoveWindow(m_window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
      m_visible = !visible;
      Show(visible);
    }
    if (FAILED(created)) return created;
  }
  m_kind = kind;
  return S_OK;
}

HRESULT CRenderWindowBase::ShowMessageText(LONG textId) {
  CSafeString text;
  if (!text.LoadTableString(textId)) return RecordOutOfMemory();
  RECT client{};
  if (!m_window || !::GetClientRect(m_window, &client)) return RecordOsError(kErrOsError);
  HDC dc = GetDC(m_window);
  if (!dc) return RecordOsError(kErrOsError);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // DT_VCENTER takes effect only together with DT_SINGLELINE.
  DrawTextA(dc, text, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  ReleaseDC(m_window, dc);
  return S_OK;
}

// Messages.

LRESULT CRenderWindowBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = m_window;
  switch (message) {
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_SIZE:
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      OnPaint();
      EndPaint(window, &paint);
      return 0;
    }
    default:
      break;
  }
  if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) return ForwardMouseMessage(window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// WM_DISPLAYCHANGE only posts WM_USER, so the rebuild happens after the system's broadcast has
// returned and not inside it.
LRESULT CALLBACK CRenderWindowBase::DisplayChangeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CRenderWindowBase*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    self = create ? static_cast<CRenderWindowBase*>(create->lpCreateParams) : nullptr;
    if (!self) return -1;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else if (message == WM_DISPLAYCHANGE) {
    PostMessageA(window, WM_USER, 0, 0);
  } else if (message == WM_USER && self) {
    self->OnDisplayChange();
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void CRenderWindowBase::OnPaint() {
  m_updatePending = true;
  ClearRecordedError();
  if (m_kind <= 1) {
    if (m_binding) {
      RendererRef renderer(MakeRenderer());
      if (!renderer.get()) {
        ShowRecordedErrorsOnce();
        return;
      }
      if (SUCCEEDED(MakeContextCurrent())) {
        // Cheapest way first. If the image is reusable and survives a swap it is presented again;
        // if reusable only, the cache is tried and Paint follows when that fails; if not reusable,
        // Paint runs without touching the cache.
        if (CanReuseImage() && m_swapPreservesImage)
          RepresentImage();
        else if (!CanReuseImage() || !RestoreCachedImage())
          Paint(renderer.get(), m_sink.get());
        ReleaseContext();
      }
    } else {
      ShowMessageText(kTextNoOpenGl);
    }
  } else if (m_backEnd) {
    RendererRef renderer(MakeRenderer());
    if (renderer.get()) {
      if (CanReuseImage() && m_swapPreservesImage)
        RepresentImage();
      else
        Paint(renderer.get(), m_sink.get());
    }
  } else {
    ShowMessageText(kTextNoDirect3d);
  }
  ShowErrorsWhenRecorded();
  m_updatePending = false;
}

void CRenderWindowBase::OnSize(int width, int height) {
  // Lets a running frame finish, for at most the stop timeout, before the surface it may reuse
  // changes size.
  if (CanReuseImage() && IsRunning()) WaitUntilIdle(kStopTimeoutMs);
  if (m_binding) {
    RendererRef renderer(MakeRenderer());
    if (renderer.get() && SUCCEEDED(MakeContextCurrent())) {
      Resize(renderer.get(), m_sink.get());
      ReleaseContext();
    }
    ShowErrorsWhenRecorded();
  } else if (m_backEnd) {
    RendererRef renderer(MakeRenderer());
    // A back-end that cannot resize is given up: m_backEnd ends null and later paints show the
    // Direct3D message.
    if (FAILED(m_backEnd->Resize(width, height))) {
      ShowErrorsWhenRecorded();
      m_backEnd->Shutdown();
      Stop(kStopTimeoutMs);
      m_backEnd.reset();
      ClearRecordedError();
      return;
    }
    if (renderer.get()) Resize(renderer.get(), m_sink.get());
    ShowErrorsWhenRecorded();
  }
}

// Runs on the window thread with the codes posted to it. An abort needs no action and falls to the
// default.
void CRenderWindowBase::OnCommand(WPARAM code) {
  switch (code) {
    case kFailed:
      ShowRecordedErrorsOnce();
      break;
    case kFrameDone:
      OnRenderDone();
      ShowErrorsWhenRecorded();
      break;
    case kGiveBack:
      // A running render thread trims on its own event.
      if (!RenderThreadReleases()) NotifyReleaseResources(GetTrimRequest());
      break;
    default:
      break;
  }
}

void CRenderWindowBase::OnDisplayChange() {
  if (FAILED(ChangeRendererKind(m_kind))) ShowRecordedErrors();
}
