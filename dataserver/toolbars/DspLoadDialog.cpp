/*
 * Shows three load figures of a signal processor as coloured rows in a modeless window. A polling
 * job obtains its own processor reference, reads the figures into a shared block of atomics and
 * posts a message without payload. The window procedure answers that message on the UI thread by
 * copying the figures and drawing them. The same window procedure keeps the shared visible flag up
 * to date, so a hidden window costs no hardware reads. The shared block must be filled before the
 * thread starts, and the thread is stopped when the window is destroyed.
 */
#include "dataserver/toolbars/DspLoadDialog.h"

#include "dataserver/toolbars/tools/DspLoadRow.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Variant.h"
#include "platform/win/Dialogs.h"

namespace {

// The number 3051 has to match kTemplate, and the control ids have to match the kLoadBar to
// kOutputText constants. The static controls are invisible: they only mark the rectangles that
// DrawRows paints into.
const char kScript[] = R"(3051 DIALOGEX 0, 0, 157, 38
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "DSP Performance"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "DSP Load :", -1, 4, 4, 42, 8
    LTEXT           "Iq Load :", -1, 4, 15, 42, 8
    LTEXT           "Oq Load :", -1, 4, 26, 42, 8
    CONTROL         "", 1758, "Static", SS_BLACKRECT | WS_DISABLED | NOT WS_VISIBLE, 48, 3, 81, 9
    CONTROL         "", 2108, "Static", SS_BLACKRECT | WS_DISABLED | NOT WS_VISIBLE, 48, 14, 81, 9
    CONTROL         "", 2402, "Static", SS_BLACKRECT | WS_DISABLED | NOT WS_VISIBLE, 48, 25, 81, 9
    CONTROL         "", 1759, "Static", SS_BLACKRECT | WS_DISABLED | NOT WS_VISIBLE, 134, 3, 21, 9
    CONTROL         "", 2109, "Static", SS_BLACKRECT | WS_DISABLED | NOT WS_VISIBLE, 134, 14, 21, 9
    CONTROL         "", 2403, "Static", SS_BLACKRECT | WS_DISABLED | NOT WS_VISIBLE, 134, 25, 21, 9
END
)";

constexpr DWORD kContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// The static initialiser runs once per process, so several dialogs register the script a single
// time.
void EnsureTemplate() {
  static const bool added = [] {
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
    return true;
  }();
  (void)added;
}

// Reads the load each tick while the window is visible and posts it.
struct DspLoadJob final : CPollingThread::Job {
  explicit DspLoadJob(std::shared_ptr<CDspLoadDialog::Shared> shared) : s(std::move(shared)) {}
  // A null processor makes this return false; End copes with that because it tests the pointer.
  bool Begin() override {
    dsp = s->connect ? s->connect() : nullptr;
    return dsp != nullptr;
  }
  void Tick() override {
    if (!s->visible) return;
    FLOAT load = 0, input = 0, output = 0;
    // A failing call shows empty bars; the thread goes on.
    if (FAILED(dsp->GetDspLoad(&load, &input, &output))) load = input = output = 0;
    // The values are stored before the message is posted, so the handler finds this round or a
    // later one. Messages that pile up all draw the newest values.
    s->load = load, s->input = input, s->output = output;
    if (s->window) PostMessageA(s->window, CDspLoadDialog::kLoadMessage, 0, 0);
  }
  void End() override {
    if (dsp) dsp->Release();
    dsp = nullptr;
  }
  // Shared ownership keeps the block alive for as long as the job exists, even if the dialog drops
  // its own pointer first.
  std::shared_ptr<CDspLoadDialog::Shared> s;
  IYrelDsp* dsp = nullptr;
};

}  // namespace

// Walks from the document to its hardware object, then to the processor collection and its item 0.
// Each intermediate reference is released on the way, and the caller owns the one returned.
IYrelDsp* ConnectFirstDsp() {
  CLSID ketra{};
  IDispatch* document = nullptr;
  if (FAILED(CLSIDFromProgID(u"Ketra.Document", &ketra)) ||
      FAILED(CoCreateInstance(ketra, nullptr, kContexts, IID_IDispatch, reinterpret_cast<void**>(&document))) ||
      !document)
    return nullptr;
  VARIANT objects;
  VariantInit(&objects);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  IHardware* hardware = nullptr;
  if (SUCCEEDED(document->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &none, &objects, nullptr, nullptr)) &&
      V_VT(&objects) == VT_DISPATCH && V_DISPATCH(&objects))
    V_DISPATCH(&objects)->QueryInterface(IID_IHardware, reinterpret_cast<void**>(&hardware));
  // Clearing the variant drops the dispatch reference; hardware stays valid because QueryInterface
  // added its own.
  VariantClear(&objects);
  document->Release();
  if (!hardware) return nullptr;
  IDispatch* collection = nullptr;
  IYrelDsps* dsps = nullptr;
  IYrelDsp* dsp = nullptr;
  if (SUCCEEDED(hardware->get_pDsps(&collection)) && collection)
    collection->QueryInterface(IID_IYrelDsps, reinterpret_cast<void**>(&dsps));
  if (dsps && FAILED(dsps->ItemFromIndex(0, &dsp))) dsp = nullptr;
  if (dsps) dsps->Release();
  if (collection) collection->Release();
  hardware->Release();
  return dsp;
}

CDspLoadDialog::CDspLoadDialog() : CExtendedDialog(kTemplate, nullptr), m_connect(ConnectFirstDsp) { EnsureTemplate(); }

// Destroying the window sends WM_DESTROY, which stops the thread and saves the position. The Stop
// here also covers a dialog that has no window.
CDspLoadDialog::~CDspLoadDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  m_thread.Stop(5000);
}

// An existing window, hidden or not, is reused together with its running thread; only a missing
// one is created.
BOOL CDspLoadDialog::Show(void* sessionRoot) {
  m_root = sessionRoot;
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    ShowWindow(SW_SHOW);
    return ::BringWindowToTop(m_hWnd);
  }
  m_helper.Reset(kTemplate);
  if (!CreateModeless()) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDspLoadDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  RestoreWindowPosition(nullptr);
  // The thread reads window and connect without a lock, so both are set before Start and left
  // alone afterwards. A connection passed to SetConnection later has no effect on this block.
  m_shared = std::make_shared<Shared>();
  m_shared->window = m_hWnd;
  m_shared->connect = m_connect;
  m_thread.Start(std::make_shared<DspLoadJob>(m_shared), THREAD_PRIORITY_ABOVE_NORMAL, 100);
  return TRUE;
}

// Paints straight to a window DC and not in WM_PAINT. Index i ties each value to its control pair
// and colour, and a row whose rectangles cannot be found is skipped.
void CDspLoadDialog::DrawRows() {
  if (!m_shared || !m_hWnd) return;
  m_values[0] = m_shared->load, m_values[1] = m_shared->input, m_values[2] = m_shared->output;
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  const int rows[3][2] = {{kLoadBar, kLoadText}, {kInputBar, kInputText}, {kOutputBar, kOutputText}};
  const COLORREF colours[3] = {kLoadColor, kInputColor, kOutputColor};
  for (int i = 0; i < 3; ++i) {
    RECT bar{}, cell{};
    if (GetControlRect(rows[i][0], &bar) && GetControlRect(rows[i][1], &cell))
      DrawDspLoadRow(dc, bar, cell, m_values[i], colours[i]);
  }
  ::ReleaseDC(m_hWnd, dc);
  ++m_drawn;
}

LRESULT CDspLoadDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kLoadMessage:
      DrawRows();
      return 0;
    case WM_SHOWWINDOW:
      // The block does not exist before OnInitDialog has run, hence the test.
      if (m_shared) m_shared->visible = wParam != 0;
      break;
    case WM_DESTROY:
      // Stops the polling before the base class handles the destruction, while m_hWnd is still a
      // valid target for posted messages.
      m_thread.Stop(5000);
      SaveWindowPosition(nullptr);
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}

// Closing hides the window: it and its thread live as long as the object.
void CDspLoadDialog::OnCancel() { ShowWindow(SW_HIDE); }
