/*
 * Drives a pinhole scan on a second thread and draws its progress in a modal dialog. The worker
 * writes into a shared PinholeAdjustData and posts messages; the window thread answers by copying
 * the data under its lock and rebuilding the diagram and the value table from the copy. The window
 * handle in the shared data is the link: it is set before the worker starts and cleared before it
 * is stopped. OK and Cancel both pass through StopWorker, which also fetches a result whose
 * message has not arrived yet; then OK takes over the positions, while Cancel undoes a found
 * maximum.
 */
#include "fcs/display/ui/PinholeAdjustDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dataserver/dialogs/ImageFileDialog.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/ui/PinholeMaximum.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PathLayer.h"
#include "platform/com/Apartment.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"

namespace {

// Ids of the two owner-drawn areas, matched against CtlID in WM_DRAWITEM, and below them the
// commands of the context menu.
constexpr int kDiagramArea = 1802, kTableArea = 1805;
constexpr UINT kCopyData = 1388, kExportData = 1469;

}  // namespace

// The worker: the sequence with its own COM, then the result posted.
class CPinholeAdjustDialog::Worker : public CWorkerThread {
 public:
  Worker(std::shared_ptr<PinholeAdjustData> data, IDispatch* controller, LONG channel, std::string axes, bool coarse)
      : CWorkerThread(15000, kMsgFcsThreadAbnormalEnd),
        m_data(std::move(data)),
        m_controller(controller),
        m_channel(channel),
        m_axes(std::move(axes)),
        m_coarse(coarse) {}
  // Stays -1 until Run has finished; atomic because the window thread reads it while the worker
  // may still be running.
  std::atomic<int> result{-1};

 protected:
  DWORD Run() override {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    int r = kPinholeMaximumError;
    if (!com) {
      ReportSystemResourcesError(IDS_FCS_NO_PINHOLE_CONNECTION);
    } else {
      // The inner scope destroys the sequence before the controller is released and COM is shut
      // down.
      CPinholeAdjustSequence sequence(m_data, m_controller, m_channel, m_axes.c_str(), m_coarse, this);
      r = sequence.Run();
    }
    // Stored before the message is posted, since the handler of kPinholeAdjustFailed reads it to
    // tell the kinds of failure apart.
    result = r;
    // COM requires interface pointers to be released before CoUninitialize, so this cannot be left
    // to the member's destructor.
    m_controller.Release();
    if (com) CoUninitialize();
    // The handle is null once StopWorker has run, so a late worker posts nothing to a closing
    // dialog.
    if (HWND window = m_data->window.load())
      ::PostMessageA(window, WM_COMMAND, r == kPinholeMaximumFound ? kPinholeAdjustSucceeded : kPinholeAdjustFailed, 0);
    return static_cast<DWORD>(r);
  }

 private:
  std::shared_ptr<PinholeAdjustData> m_data;
  CComPtr<IDispatch> m_controller;
  LONG m_channel;
  std::string m_axes;
  bool m_coarse;
};

CPinholeAdjustDialog::CPinholeAdjustDialog(CWnd* parent, LONG channel, const char* axes, BOOL coarse)
    : CExtendedDialog(IDD_FCS_PINHOLE_ADJUST, parent), m_channel(channel), m_axes(axes ? axes : ""), m_coarse(coarse) {}

CPinholeAdjustDialog::~CPinholeAdjustDialog() { StopWorker(10000); }

INT_PTR CPinholeAdjustDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CPinholeAdjustDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // Must be set before the worker resumes, or its first messages would be dropped for want of a
  // window.
  m_data->window = m_hWnd;
  m_worker = new (std::nothrow) Worker(m_data, m_controller, m_channel, m_axes, m_coarse != FALSE);
  if (!m_worker || !m_worker->Create()) {
    ReportMessage(kMsgFcsLowOnMemory);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_running = TRUE;
  // Counts the axis letters: "XY" gives 2 and leaves OK enabled as an early stop, "XYZ" gives 3
  // and disables it until a maximum is found.
  int axes = 0;
  for (char c : m_axes) axes += std::strchr("XYZxyz", c) != nullptr;
  if (axes >= 3) ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
  m_worker->Resume();
  // While the sequence runs the focus stands on Cancel, so that Return does
  // not stop the scan early; it moves to OK once a maximum is found.
  ::SetFocus(::GetDlgItem(m_hWnd, IDCANCEL));
  // FALSE tells Windows that the focus was set here; TRUE would let it move to the default
  // control.
  return FALSE;
}

// Ends the worker and collects its result. A second call finds m_worker null and does little, so
// OnOK, OnCancel and the destructor may all call it. A result already delivered by message is
// kept; if the worker misses the timeout, m_result can remain -1. An abandoned worker still holds
// its own share of m_data, so the data outlives the dialog.
void CPinholeAdjustDialog::StopWorker(DWORD timeoutMs) {
  m_data->window = nullptr;
  if (!m_worker) return;
  m_worker->Stop(timeoutMs);  // cooperative; a worker that misses it is abandoned
  if (m_result < 0) m_result = m_worker->result;
  m_worker->Release();
  m_worker = nullptr;
}

// Works in two steps. During the scan it merely asks for an early end and remembers the press;
// when the success message arrives, WindowProc calls it again with m_running cleared, and the
// positions are taken over. Without a found maximum the dialog stays open.
void CPinholeAdjustDialog::OnOK() {
  if (m_running) {
    m_data->stopRequested = true;
    m_okPressed = TRUE;
    return;
  }
  StopWorker(10000);
  if (m_result != kPinholeMaximumFound) return;
  std::lock_guard<std::mutex> guard(m_data->lock);
  std::copy(std::begin(m_data->positions), std::end(m_data->positions), m_position);
  EndDialog(IDOK);
}

void CPinholeAdjustDialog::OnCancel() {
  StopWorker(15000);
  // A found maximum was driven to; turned down, the pinhole goes back to
  // where it was, which is where the caller still has it.
  if (m_result == kPinholeMaximumFound) {
    std::lock_guard<std::mutex> guard(m_data->lock);
    CPinholeAdjustSequence::PutBack(m_controller, m_channel, *m_data);
  }
  EndDialog(IDCANCEL);
}

// Takes a snapshot under the lock and draws from it afterwards, so the worker is held up for the
// copying alone and painting never touches the shared data.
void CPinholeAdjustDialog::OnData() {
  {
    std::lock_guard<std::mutex> guard(m_data->lock);
    m_values = m_data->values;
    m_curve = m_data->curve;
    m_start = m_data->start, m_step = m_data->step, m_count = m_data->count;
    for (int a = 0; a < 3; ++a)
      for (int r = 0; r < PinholeAdjustData::kRows; ++r) m_history[a][r] = m_data->history[a][r];
  }
  RebuildDiagram();
  ::InvalidateRect(::GetDlgItem(m_hWnd, kDiagramArea), nullptr, FALSE);
  ::InvalidateRect(::GetDlgItem(m_hWnd, kTableArea), nullptr, FALSE);
}

void CPinholeAdjustDialog::RebuildDiagram() {
  // Before the first values of a scan the previous diagram and table stay on show.
  if (m_values.empty()) return;
  auto diagram = std::make_unique<CFcsDiagram>();
  diagram->SetBackground(TRUE, RGB(208, 208, 208));
  diagram->SetGrid(FALSE, 0, 1, PS_SOLID);
  const int n = static_cast<int>(m_values.size());
  std::vector<double> positions, kilohertz, curve;
  for (int i = 0; i < n; ++i) {
    // Positions are shown as whole drive steps and count rates in kHz: a value of 12500 becomes
    // 12.5.
    positions.push_back(std::trunc(m_start + i * m_step));
    kilohertz.push_back(m_values[static_cast<size_t>(i)] * 0.001);
  }
  for (double v : m_curve) curve.push_back(v * 0.001);
  double low = *std::min_element(kilohertz.begin(), kilohertz.end());
  double high = *std::max_element(kilohertz.begin(), kilohertz.end());
  for (double v : curve) low = std::min(low, v), high = std::max(high, v);
  // A flat scan would fill the whole height with noise, so its range is widened to 18 % on either
  // side of the mean. Values from 90 to 100 have the mean 95 and give an axis from 77.9 to 112.1.
  // Even at the limit, 70 to 100, the range of 69.7 to 100.3 still holds all values.
  if (high * 0.7 < low) {
    const double mean = (low + high) / 2;
    low = 0.82 * mean, high = 1.18 * mean;
  }
  auto* x = new CDiagramAxis;
  x->SetTitleText("Position");
  // The axis spans the scan's positions from its first value on, so that
  // a scan of one value so far still has a range of whole positions.
  const double first = std::trunc(m_start);
  // The largest of the planned end, the last measured position, the curve's end and one step past
  // the start. With start 100.5, step 5.6 and 10 positions the planned end is trunc(150.9) = 150,
  // so the axis does not grow while values come in.
  const double last = std::max({std::trunc(m_start + (std::max(m_count, n) - 1) * m_step), positions.back(),
                                first + (curve.size() > 1 ? curve.size() - 1 : 0), first + 1});
  x->SetRange(first, last);
  // Makes a new axis on each call, so the diagram and every count rate column of the table get one
  // of their own.
  auto countAxis = [&](double minimum, double maximum) {
    auto* axis = new CDiagramAxis;
    axis->SetTitle(IDS_FCS_COUNT_RATE);
    axis->SetUnitTextId(0, IDS_FCS_KHZ);  // the values are kHz already
    axis->SetAlternateUnitTextId(0, IDS_FCS_KHZ);
    axis->SetRange(minimum, maximum);
    return axis;
  };
  diagram->SetXAxis(x);
  diagram->SetYAxis(countAxis(low, high));
  // With computedX the x values are counted up by one from the truncated start and xs is ignored;
  // the smoothed curve has one value per whole step, unlike the scan with its wider spacing.
  auto add = [&](const std::vector<double>& xs, const std::vector<double>& ys, COLORREF colour, bool computedX) {
    auto* xs_ = new CDiagramCurve;
    if (computedX) xs_->SetComputed(std::trunc(m_start), 1.0, static_cast<int>(ys.size()));
    else xs_->SetDoubleValues(xs.data(), static_cast<int>(xs.size()), TRUE);
    xs_->SetVisible(TRUE);
    auto* ys_ = new CDiagramCurve;
    ys_->SetDoubleValues(ys.data(), static_cast<int>(ys.size()), TRUE);
    ys_->SetSimpleStyle(colour);
    ys_->SetVisible(TRUE);
    diagram->AddXSeries(xs_, TRUE);
    diagram->AddYSeries(ys_, TRUE);
  };
  add(positions, kilohertz, RGB(0, 0, 0), false);
  if (curve.size() >= 2) add({}, curve, m_channel == 0 ? RGB(255, 0, 0) : RGB(0, 0, 255), true);

  // The value table holds the same series: position and count rate of the
  // scan, then of the smoothed curve.
  auto table = std::make_unique<CCurveTable>();
  auto column = [&](CDiagramAxis* axis, const std::vector<double>& values, int decimals) {
    axis->m_labelDecimals = decimals;
    auto* series = new CDiagramCurve;
    series->SetDoubleValues(values.data(), static_cast<int>(values.size()), TRUE);
    table->AddColumn(axis, series, TRUE);
  };
  auto positionAxis = [&](const std::vector<double>& values) {
    auto* axis = new CDiagramAxis;
    axis->SetTitleText("Position");
    axis->SetRange(*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));
    return axis;
  };
  // The order of these calls is the order of the columns in the copied or exported text.
  column(positionAxis(positions), positions, 0);
  column(countAxis(low, high), kilohertz, 3);
  if (curve.size() >= 2) {
    std::vector<double> curvePositions;
    for (size_t k = 0; k < curve.size(); ++k) curvePositions.push_back(first + static_cast<double>(k));
    column(positionAxis(curvePositions), curvePositions, 0);
    column(countAxis(low, high), curve, 3);
  }
  // Both are replaced only when complete, so an exception further up leaves the former pair in
  // place and matching.
  m_diagram = std::move(diagram);
  m_table = std::move(table);
}

void CPinholeAdjustDialog::DrawDiagram(HDC dc, const RECT& area) {
  // A copy, because DrawEdge with BF_ADJUST shrinks the rectangle to the inside of the edge.
  RECT r = area;
  ::DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  InflateRect(&r, -4, -4);
  if (m_diagram) m_diagram->DrawBuffered(dc, r, TRUE);
}

void CPinholeAdjustDialog::DrawTable(HDC dc, const RECT& area) {
  ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
  int columns[3], count = 0;
  for (int a = 0; a < 3; ++a)
    if (m_axes.find("XYZ"[a]) != std::string::npos || m_axes.find("xyz"[a]) != std::string::npos) columns[count++] = a;
  // No axis means no columns, and the width below would be a division by zero.
  if (!count) return;
  HFONT font = CreateFontByName("MS Sans Serif", 8);
  // The former font is kept because a font must not be deleted while it is selected into a device
  // context.
  HGDIOBJ old = ::SelectObject(dc, font);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  SIZE text{};
  ::GetTextExtentPoint32A(dc, "X", 1, &text);
  const int width = (area.right - area.left) / count;
  const int rowHeight = (area.bottom - area.top - text.cy) / PinholeAdjustData::kRows;
  for (int c = 0; c < count; ++c) {
    RECT header{area.left + c * width, area.top, area.left + (c + 1) * width, area.top + text.cy};
    const char name[2] = {"XYZ"[columns[c]], 0};
    ::DrawTextA(dc, name, 1, &header, DT_CENTER | DT_SINGLELINE);
    for (int r = 0; r < PinholeAdjustData::kRows; ++r) {
      const PinholeAdjustData::Entry& entry = m_history[columns[c]][r];
      // Rows stand for iterations, so a pass that failed on an axis leaves a gap there instead of
      // moving later rows up.
      if (!entry.valid) continue;
      // Each cell starts half a text height below its row's top, which separates the rows: with
      // text 13 high and rows of 30, the first cell runs from 6 to 30 below the header.
      RECT cell{header.left + 2, header.bottom + text.cy / 2 + r * rowHeight, header.right - 2,
                header.bottom + (r + 1) * rowHeight};
      ::DrawEdge(dc, &cell, EDGE_SUNKEN, BF_RECT);
      char value[32];
      std::snprintf(value, sizeof value, "%ld", static_cast<long>(std::trunc(entry.position)));
      ::DrawTextA(dc, value, static_cast<int>(std::strlen(value)), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
}

std::string CPinholeAdjustDialog::GetDataText() const {
  CSafeString text;
  // The table is laid out before its text is taken; the evaluation order of || guarantees this. No
  // table yet, or a failure, gives an empty string.
  if (!m_table || !m_table->Layout(RECT{0, 0, 100, 100}, TRUE) || !m_table->CopyAsText(text)) return std::string();
  return static_cast<const char*>(text);
}

BOOL CPinholeAdjustDialog::ExportData(const char* path) const {
  const std::string text = GetDataText();
  std::string posix;
  // A null path, a path that cannot be converted and a failed write all end in the same message.
  if (!path || !yrel::platform::ToPosixPath(path, posix) || !yrel::platform::WriteFileAtomically(posix, text)) {
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  return TRUE;
}

LRESULT CPinholeAdjustDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RBUTTONDOWN: {
      HMENU menu = ::CreatePopupMenu();
      if (!menu) {
        ReportMessage(kMsgFcsLowOnMemory);
        return 0;
      }
      ::AppendMenuA(menu, MF_STRING, kCopyData, "Copy data to clipboard");
      ::AppendMenuA(menu, MF_STRING, kExportData, "Export data to file");
      // The casts through short keep the sign: -5 would otherwise arrive as 65531.
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ::ClientToScreen(m_hWnd, &at);
      // TPM_RETURNCMD makes the call return the chosen id, or 0 if the menu was dismissed, so the
      // command is sent by hand once the menu is gone.
      const UINT command = static_cast<UINT>(
          ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr));
      ::DestroyMenu(menu);
      if (command) ::SendMessageA(m_hWnd, WM_COMMAND, command, 0);
      return 0;
    }
    case kPinholeDataMessage:
      OnData();
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlID == kDiagramArea) return DrawDiagram(item->hDC, item->rcItem), TRUE;
      if (item && item->CtlID == kTableArea) return DrawTable(item->hDC, item->rcItem), TRUE;
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kPinholeAdjustSucceeded || LOWORD(wParam) == kPinholeAdjustFailed) {
        const bool success = LOWORD(wParam) == kPinholeAdjustSucceeded;
        // Cleared first, so that the call of OnOK below closes the dialog instead of asking for
        // another stop.
        m_running = FALSE;
        // A failure message still queued when StopWorker ran finds no worker, hence the fallback.
        m_result = success ? kPinholeMaximumFound : (m_worker ? m_worker->result.load() : kPinholeMaximumError);
        OnData();
        HWND ok = ::GetDlgItem(m_hWnd, IDOK);
        ::EnableWindow(ok, success);
        ::SetFocus(success ? ok : ::GetDlgItem(m_hWnd, IDCANCEL));
        if (success && m_okPressed) OnOK();
        return 0;
      }
      if (LOWORD(wParam) == kExportData) {
        CImageFileDialog dialog(FALSE, ".txt", ".txt", OFN_HIDEREADONLY,
                                "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*||", m_hWnd);
        if (dialog.DoModal() == IDOK) ExportData(dialog.GetPathName().c_str());
        return 0;
      }
      if (LOWORD(wParam) == kCopyData) {
        // The text is built before the clipboard is opened, to keep it from other programs no
        // longer than needed.
        const std::string text = GetDataText();
        if (::OpenClipboard(m_hWnd)) {
          ::EmptyClipboard();
          // Clipboard data must be movable memory, and CF_TEXT ends at a zero byte, hence the
          // extra one.
          HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
          if (block) {
            std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
            ::GlobalUnlock(block);
            // On success the system owns the block, so it is freed here only if the call fails.
            if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
          }
          ::CloseClipboard();
        }
        return 0;
      }
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
