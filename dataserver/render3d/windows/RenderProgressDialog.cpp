/*
 * Runs Render on a worker while RunModal pumps the caller's messages. The two threads meet in the
 * sink and a few atomics: the worker reports through the sink, a timer and WM_PAINT redraw the bar
 * from it, and the dialog's buttons merely raise its abort flag. Run publishes its result and
 * wakes the pump, after which RunModal enables the windows again, removes the dialog and stops the
 * worker. Texts must be set with SetItemText before RunModal, since OnInitDialog applies them as
 * the dialog opens.
 */
#include "dataserver/render3d/windows/RenderProgressDialog.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/windows/ThreadWindows.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

CRenderProgressDialog::~CRenderProgressDialog() { m_sink->Attach(nullptr); }

HRESULT CRenderProgressDialog::SetItemText(UINT itemId, const char* text) {
  try {
    CSafeString copy;
    if (!copy.Assign(text ? text : "")) return RecordOutOfMemory();
    m_textIds.push_back(itemId);
    m_texts.push_back(copy);
  } catch (const std::bad_alloc&) {
    // Ids and texts are paired by index, so an id whose text could not be stored is taken back
    // out: 3 ids with 2 texts become 2 and 2.
    if (m_textIds.size() > m_texts.size()) m_textIds.pop_back();
    return RecordOutOfMemory();
  }
  return S_OK;
}

DWORD CRenderProgressDialog::Run() {
  ClearRecordedError();
  HRESULT hr = Render(m_sink.get());
  if (FAILED(hr)) {
    const HRESULT recorded = GetRecordedError();
    if (FAILED(recorded)) hr = recorded;
    // The window thread takes the failure over.
    if (hr != E_ABORT) ForwardRecordedError(GetCurrentThreadId());
  }
  // The order matters: RunModal trusts m_workResult once it sees m_workDone, and the post must
  // follow both, or the pump could wake, find nothing done and sleep again.
  m_workResult = hr;
  m_workDone = true;
  m_sink->SetFinished(true);
  if (const DWORD caller = m_callerQueue) PostThreadMessageA(caller, WM_NULL, 0, 0);
  return static_cast<DWORD>(hr);
}

HRESULT CRenderProgressDialog::RunModal(HWND centre, UINT templateId, HINSTANCE module, UINT progressItem,
                                        IUnknown* progress) {
  m_sink->Attach(progress);
  if (!m_sink->EnsureProgress()) {
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordError(E_INVALIDARG);
  }
  if (!templateId || !module) return RecordError(E_INVALIDARG);
  m_progressItem = progressItem;
  std::vector<HWND> disabled;
  try {
    // Collected before the dialog exists, so the dialog is not among the windows disabled.
    disabled = VisibleThreadWindows();
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  DisableWindows(disabled);
  m_workDone = false;
  m_workResult = S_OK;
  m_callerQueue = yrel::platform::CurrentQueueThreadId();
  m_sink->SetAbort(false);
  m_sink->SetFinished(false);
  HRESULT result = S_OK;
  bool started = false;
  ClearRecordedError();
  HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(templateId), GetForegroundWindow(),
                                   &CRenderProgressDialog::DialogProc, reinterpret_cast<LPARAM>(this));
  // With an error already recorded, as OnInitDialog leaves one, a null dialog does not end the
  // call: the work runs without a dialog.
  if (!dialog && SUCCEEDED(GetRecordedError())) {
    result = RecordOsError(kErrOsError);
  } else {
    if (dialog) {
      CentreWindowOn(dialog, centre);
      ShowWindow(dialog, SW_SHOW);
    }
    if (!Create() || !Resume()) {
      result = RecordOsError(kErrOsError);
    } else {
      started = true;
      MSG msg;
      for (;;) {
        if (m_workDone || m_sink->IsAbortRequested()) break;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
          // A quit stays for the loop that waits for it.
          if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
          break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
  // Done before the dialog goes: with its own windows still disabled, Windows could activate some
  // other program's window.
  EnableWindows(disabled);
  if (m_dialog && IsWindow(m_dialog)) DestroyWindow(m_dialog);
  m_dialog = nullptr;
  if (started) {
    // The work's own result once it ended within the stop's wait (the
    // abort flag alone does not tell: the work's own windows raise it when
    // they stop); else it was given up.
    Stop(kStopTimeoutMs);
    if (m_workDone) {
      result = m_workResult;
      // Run does not forward an abort, so it is recorded here on the caller's thread.
      if (result == E_ABORT) RecordError(E_ABORT);
    } else {
      result = RecordError(E_ABORT);
    }
  }
  return result;
}

INT_PTR CALLBACK CRenderProgressDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores it; earlier messages such as WM_SETFONT find no object, hence
  // the tests.
  auto* self = reinterpret_cast<CRenderProgressDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      self = reinterpret_cast<CRenderProgressDialog*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      if (!self) return -1;
      if (FAILED(self->OnInitDialog(dialog))) DestroyWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (self && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kAbortId))
        self->m_sink->SetAbort(true);
      return TRUE;
    case WM_TIMER:
      if (self) self->DrawProgress();
      return TRUE;
    case WM_PAINT: {
      // This pair just validates the area; DrawProgress then draws through its own DC, unclipped
      // by the update region.
      PAINTSTRUCT paint{};
      BeginPaint(dialog, &paint);
      EndPaint(dialog, &paint);
      if (self) self->DrawProgress();
      return TRUE;
    }
    case WM_DESTROY:
      if (self) {
        if (self->m_timer) KillTimer(dialog, self->m_timer);
        self->m_timer = 0;
        self->m_dialog = nullptr;
      }
      return TRUE;
    default:
      return FALSE;
  }
}

HRESULT CRenderProgressDialog::OnInitDialog(HWND dialog) {
  m_dialog = dialog;
  // The item is a placeholder: its rectangle says where DrawProgress paints the bar, so the
  // control itself stays hidden.
  if (m_progressItem)
    if (HWND item = GetDlgItem(dialog, static_cast<int>(m_progressItem))) ShowWindow(item, SW_HIDE);
  for (size_t i = 0; i < m_textIds.size(); ++i) {
    HWND target = m_textIds[i] == 0 ? dialog : GetDlgItem(dialog, static_cast<int>(m_textIds[i]));
    if (!target) continue;
    if (!SetWindowTextA(target, m_texts[i])) return RecordOsError(kErrOsError);
  }
  m_timer = SetTimer(dialog, kTimerId, kTimerMs, nullptr);
  if (!m_timer) return RecordOsError(kErrOsError);
  return S_OK;
}

void CRenderProgressDialog::DrawProgress() {
  if (!m_progressItem || !m_dialog) return;
  HWND item = GetDlgItem(m_dialog, static_cast<int>(m_progressItem));
  if (!item) return;
  const double fraction = m_sink->GetFraction();
  HDC dc = GetDC(m_dialog);
  if (!dc) {
    RecordOsError(kErrOsError);
    ShowRecordedErrorsOnce();
    return;
  }
  RECT r{};
  bool ok = ::GetWindowRect(item, &r) != FALSE;
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ok = ok && ScreenToClient(m_dialog, &corners[0]) && ScreenToClient(m_dialog, &corners[1]);
  r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  ok = ok && DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (ok) {
    // Here r is the inside of the sunken edge. With left 10, right 110 and fraction 0.5 the split
    // is 10 + 1 + 49 = 60; fraction 1 gives 110, and the min below holds larger ones there. A
    // fraction just above 1e-10 already shows one pixel.
    const int split = fraction > 1e-10 ? r.left + 1 + static_cast<int>((r.right - r.left - 1) * fraction) : r.left;
    const RECT done{r.left, r.top, std::min<int>(split, r.right), r.bottom};
    const RECT rest{done.right, r.top, r.right, r.bottom};
    const COLORREF old = SetBkColor(dc, kBarColour);
    // Zero characters with ETO_OPAQUE fill the rectangle in the background colour, so no brush is
    // needed.
    ok = ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &done, "", 0, nullptr);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    ok = ok && ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rest, "", 0, nullptr);
    SetBkColor(dc, old);
  }
  ReleaseDC(m_dialog, dc);
  if (!ok) {
    RecordOsError(kErrOsError);
    ShowRecordedErrorsOnce();
  }
}
