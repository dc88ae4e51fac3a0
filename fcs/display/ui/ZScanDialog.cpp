/*
 * Runs a position scan along one axis on a worker thread and shows both channels as a growing
 * diagram. The worker writes into data shared with the dialog, which copies it under a lock when
 * messaged and builds a new diagram and value table from the copy. Once the scan has finished, a
 * marker shows the current position, and dragging it moves the stage or the focus there. The
 * worker must be stopped before the window goes away; the shared ownership of the data covers a
 * worker that does not stop in time. A context menu copies or exports the table.
 */
#include "fcs/display/ui/ZScanDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataserver/dialogs/ImageFileDialog.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PathLayer.h"
#include "platform/com/Apartment.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kDiagramArea = 1802;

}  // namespace

class CFcsZScanDialog::Worker : public CWorkerThread {
 public:
  // The worker holds its own share of the data and its own reference to the controller, so neither
  // depends on the dialog's lifetime.
  Worker(std::shared_ptr<PositionScanData> data, IDispatch* controller, PositionScanGeometry geometry)
      : CWorkerThread(10000, kMsgFcsThreadAbnormalEnd),
        m_data(std::move(data)),
        m_controller(controller),
        m_geometry(geometry) {}

 protected:
  DWORD Run() override {
    // COM is initialised per thread, so the worker needs its own call. Without it the scan is
    // skipped and the error reported, but the end of the function still runs.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (com) RunPositionScan(m_controller, m_geometry, *m_data, this);
    else ReportSystemResourcesError(IDS_FCS_NO_PINHOLE_CONNECTION);
    // The interface has to be released before COM is shut down on this thread, so this cannot be
    // left to the member's destructor.
    m_controller.Release();
    if (com) CoUninitialize();
    // Sent after a failed start too, so that the dialog leaves its scanning state. Posting does
    // not wait for the window thread, which may itself be waiting in StopWorker; a null window
    // means nobody is listening any more.
    if (HWND window = m_data->window.load()) ::PostMessageA(window, WM_COMMAND, kPositionScanFinished, 0);
    return 1;
  }

 private:
  std::shared_ptr<PositionScanData> m_data;
  CComPtr<IDispatch> m_controller;
  PositionScanGeometry m_geometry;
};

CFcsZScanDialog::CFcsZScanDialog(int direction, const char* title, CWnd* parent, CFcsMeasureParameters* parameters,
                                 int channel, int abscissaPoints, double abscissaStart, double abscissaEnd,
                                 int ordinatePoints, double ordinateStart, double ordinateEnd)
    : CExtendedDialog(IDD_FCS_Z_SCAN, parent), m_parameters(parameters), m_title(title ? title : "") {
  m_geometry = PositionScanGeometry{direction,   channel,       abscissaPoints, ordinatePoints,
                                    abscissaStart, abscissaEnd, ordinateStart,  ordinateEnd};
}

// Covers the ways out that bypass OnOK and OnCancel, such as a failed start. After an earlier stop
// m_worker is null and nothing is left to wait for.
CFcsZScanDialog::~CFcsZScanDialog() { StopWorker(); }

INT_PTR CFcsZScanDialog::DoModal() {
  // Stays alive for the whole modal run, since the dialog is created and closed inside this call.
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CFcsZScanDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  ::SetWindowTextA(m_hWnd, m_title.c_str());
  // The area is the diagram's: its control only gives the rectangle.
  ::ShowWindow(::GetDlgItem(m_hWnd, kDiagramArea), SW_HIDE);
  // Set before the worker starts, so that its first message already has a target.
  m_data->window = m_hWnd;
  m_worker = new (std::nothrow) Worker(m_data, m_controller, m_geometry);
  // The non-throwing new returns null on failure. If only Resume fails, m_worker remains set and
  // the destructor releases it.
  if (!m_worker || !m_worker->Resume()) {
    ReportMessage(kMsgFcsLowOnMemory);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // Setting this after the start is early enough: the finish message is posted and cannot be
  // handled before this handler has returned to the message loop.
  m_scanning = TRUE;
  return TRUE;
}

void CFcsZScanDialog::StopWorker() {
  // Cleared first, so that the worker finds no window for further messages while it is being
  // stopped.
  m_data->window = nullptr;
  if (!m_worker) return;
  m_worker->Stop(10000);  // cooperative: a worker that misses it is abandoned with its data
  m_worker->Release();
  m_worker = nullptr;
}

void CFcsZScanDialog::OnOK() {
  StopWorker();
  EndDialog(IDOK);
}

void CFcsZScanDialog::OnCancel() {
  StopWorker();
  EndDialog(IDCANCEL);
}

// The hidden control still has its rectangle, which is converted from screen to client
// coordinates. Each call treats a corner of the RECT as a POINT. Without the control the rectangle
// is empty.
RECT CFcsZScanDialog::GetDiagramRect() const {
  RECT r{};
  HWND area = ::GetDlgItem(m_hWnd, kDiagramArea);
  if (!area) return r;
  ::GetWindowRect(area, &r);
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
  return r;
}

// n points enclose n - 1 intervals: from 0 to 10 micrometres with 11 points, index 3 lies at 3
// plus the offset. A single point would divide by zero and takes the start.
double CFcsZScanDialog::Position(int index) const {
  const int n = m_geometry.abscissaPoints;
  const double span = m_geometry.abscissaEnd - m_geometry.abscissaStart;
  return n > 1 ? span * index / (n - 1) + m_offset + m_geometry.abscissaStart : m_offset + m_geometry.abscissaStart;
}

void CFcsZScanDialog::OnData() {
  {
    // The lock is held for the copy alone; building the diagram works on the dialog's own vectors
    // and does not hold up the worker.
    std::lock_guard<std::mutex> guard(m_data->lock);
    m_channels[0] = m_data->channels[0];
    m_channels[1] = m_data->channels[1];
  }
  Rebuild();
  const RECT area = GetDiagramRect();
  ::InvalidateRect(m_hWnd, &area, FALSE);
}

void CFcsZScanDialog::Rebuild() {
  // Before both channels have data the previous diagram and table, if any, stay in place.
  if (m_channels[0].empty() || m_channels[1].empty()) return;
  double ordinate = 0;
  // Renews m_offset, which Position adds to each point. The second offset has no use in a scan
  // along one axis.
  ScanOffsets(m_controller, m_geometry.direction, m_offset, ordinate);
  auto diagram = std::make_unique<CFcsDiagram>();
  diagram->SetGrid(TRUE, RGB(208, 208, 208), 0, PS_SOLID);
  diagram->m_fontSize = 9;
  // Starts with an impossible range that the first value replaces. Only the selected channels
  // count towards it, although both are added as curves and table columns below.
  double low = 1e50, high = -1e50;
  const int c = m_geometry.channel;
  if (c == 0 || c == 2)
    for (double v : m_channels[0]) low = std::min(low, v), high = std::max(high, v);
  if (c == 1 || c == 2)
    for (double v : m_channels[1]) low = std::min(low, v), high = std::max(high, v);
  // Still reversed when no value was taken, for example because all were NaN, which the
  // comparisons pass over; the axis then gets 0 to 0.
  if (low > high) low = high = 0;
  // Builds a new axis at each call, so the diagram and each table column can have their own
  // precision.
  auto countAxis = [&](double minimum, double maximum) {
    auto* axis = new CDiagramAxis;
    axis->SetUnitFactor(0, 0.001);  // counts per second shown as kHz
    axis->SetAlternateUnitTextId(0, IDS_FCS_KHZ);
    axis->SetUnitTextId(0, IDS_FCS_KHZ);
    axis->ResetZoom();
    axis->SetTitle(IDS_FCS_COUNT_RATE);
    axis->m_labelFontSize = axis->m_titleFontSize = 9;
    axis->SetTickCount(8);
    axis->SetRange(minimum, maximum);
    return axis;
  };
  auto positionAxis = [&](double minimum, double maximum) {
    auto* axis = new CDiagramAxis;
    axis->SetUnitFactor(0, 1e6);  // metres shown as µm
    axis->SetAlternateUnitTextId(0, IDS_FCS_MICROMETRES);
    axis->SetUnitTextId(0, IDS_FCS_MICROMETRES_SHORT);
    axis->ResetZoom();
    axis->m_resolution = 1e-6;
    axis->SetTitle(IDS_FCS_POSITION);
    axis->m_labelFontSize = axis->m_titleFontSize = 9;
    axis->SetRange(minimum, maximum);
    return axis;
  };
  diagram->SetYAxis(countAxis(low, high));
  std::vector<double> positions;
  for (int i = 0; i < m_geometry.abscissaPoints; ++i) positions.push_back(Position(i));
  auto* x = new CDiagramCurve;
  // Limited to the points that have arrived, so a running scan draws a curve shorter than the
  // axis, whose range already covers the whole scan.
  x->SetDoubleValues(positions.data(), static_cast<int>(std::min(positions.size(), m_channels[0].size())), TRUE);
  x->SetVisible(TRUE);
  diagram->AddXSeries(x, TRUE);
  diagram->SetXAxis(positionAxis(m_geometry.abscissaStart + m_offset, m_geometry.abscissaEnd + m_offset));
  static const COLORREF kColours[2] = {RGB(127, 0, 0), RGB(0, 0, 127)};
  for (int channel = 0; channel < 2; ++channel) {
    auto* y = new CDiagramCurve;
    y->SetDoubleValues(m_channels[channel].data(), static_cast<int>(m_channels[channel].size()), TRUE);
    y->SetSimpleStyle(kColours[channel], 1, PS_SOLID);
    y->SetVisible(TRUE);
    diagram->AddYSeries(y, TRUE);
  }
  // The value table: positions, channel 1, channel 2.
  auto table = std::make_unique<CCurveTable>();
  auto column = [&](CDiagramAxis* axis, const std::vector<double>& values) {
    auto* curve = new CDiagramCurve;
    curve->SetDoubleValues(values.data(), static_cast<int>(values.size()), TRUE);
    table->AddColumn(axis, curve, TRUE);
  };
  std::vector<double> rawPositions;
  // Stops at the shorter of data and geometry, which gives the position column the same number of
  // rows as the plotted points.
  for (int i = 0; i < static_cast<int>(m_channels[0].size()) && i < m_geometry.abscissaPoints; ++i)
    rawPositions.push_back(Position(i));
  CDiagramAxis* positionColumn = positionAxis(m_geometry.abscissaStart, m_geometry.abscissaEnd);
  positionColumn->m_labelDecimals += 1;
  column(positionColumn, rawPositions);
  for (int channel = 0; channel < 2; ++channel) {
    CDiagramAxis* axis = countAxis(low, high);
    axis->m_resolution = 1.0;
    axis->m_labelDecimals = 6;
    column(axis, m_channels[channel]);
  }
  // Swapped in once both are complete. The new diagram has none of the old one's marker settings,
  // which is why OnFinished sets them after its last rebuild.
  m_diagram = std::move(diagram);
  m_table = std::move(table);
}

void CFcsZScanDialog::Draw(HDC dc) {
  RECT r = GetDiagramRect();
  ::DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  // The diagram lies 4 pixels inside the edge; the mouse handlers subtract the same 4, so the two
  // must change together.
  InflateRect(&r, -4, -4);
  if (m_diagram) {
    CFcsModuleResources resources;
    m_diagram->DrawBuffered(dc, r, FALSE);
  } else {
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  }
}

void CFcsZScanDialog::OnFinished() {
  // Cleared first, since the button and move handlers ignore the diagram while this is set.
  m_scanning = FALSE;
  OnData();  // the last fetch
  if (!m_parameters || m_geometry.abscissaPoints < 2 || !m_diagram) return;
  double position = 0, other = 0;
  // Direction 2 is the focus. Otherwise the stage delivers both coordinates and the scanned one
  // goes into position: the first for direction 0, the second for the rest.
  const bool read = m_geometry.direction == 2 ? m_parameters->QueryFcsFocusPosition(position) != FALSE
                                              : m_parameters->QueryFcsStagePosition(
                                                    m_geometry.direction == 0 ? position : other,
                                                    m_geometry.direction == 0 ? other : position) != FALSE;
  if (!read) return;
  const double span = m_geometry.abscissaEnd - m_geometry.abscissaStart;
  // A scan of practically no length has no usable scale, and dividing by its span would give a
  // meaningless index.
  if (std::fabs(span) > 1e-10) {
    // Adding 0.5 before the cut rounds to the nearest point: over 0..10 micrometres with 11
    // points, 3.4 gives 3.9 and so index 3, while 3.6 gives 4.
    const int index =
        static_cast<int>((position - m_geometry.abscissaStart) * (m_geometry.abscissaPoints - 1) / span + 0.5);
    m_diagram->SetCursor1(index);
  }
  m_diagram->m_cursor1XLine = TRUE;
  m_diagram->m_mouseMode = CDiagramBase::kMouseCursor1X;
  const RECT area = GetDiagramRect();
  ::InvalidateRect(m_hWnd, &area, FALSE);
}

// Moves the hardware only if the marker was dragged since the button went down; a plain click
// leaves it alone.
void CFcsZScanDialog::OnButtonUp() {
  if (m_markerMoved && m_parameters && m_diagram) {
    double ordinate = 0;
    // Renewed because Position needs the current offset to turn the marker's index into a target.
    ScanOffsets(m_controller, m_geometry.direction, m_offset, ordinate);
    const double target = Position(m_diagram->GetCursor1());
    double x = 0, y = 0;
    if (m_geometry.direction == 2) {
      m_parameters->MoveFcsFocusToPosition(target);
    } else if (m_parameters->QueryFcsStagePosition(x, y)) {
      if (m_geometry.direction == 0) m_parameters->MoveFcsStageToPosition(target, y);
      else m_parameters->MoveFcsStageToPosition(x, target);
    }
  }
  m_markerMoved = FALSE;
}

BOOL CFcsZScanDialog::GetDataText(CSafeString& text) {
  if (!m_table) return FALSE;
  const RECT box{0, 0, 100, 100};
  // The layout comes before the copy, and a failed layout prevents it. No window is involved, so
  // the text does not depend on the displayed size.
  return m_table->Layout(box, TRUE) && m_table->CopyAsText(text);
}

BOOL CFcsZScanDialog::ExportData(const char* path) {
  CSafeString text;
  // A missing path or table returns FALSE without a message; only a failed write is reported to
  // the user.
  if (!path || !GetDataText(text)) return FALSE;
  std::string posix;
  const std::string bytes(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()) + 1);  // with its zero
  if (!yrel::platform::ToPosixPath(path, posix) || !yrel::platform::WriteFileAtomically(posix, bytes)) {
    ReportSystemResourcesError(IDS_FCS_CANNOT_WRITE_FILE, path);
    return FALSE;
  }
  return TRUE;
}

LRESULT CFcsZScanDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Computed for every message but meaningful for mouse messages alone. The casts to short keep
  // the sign, as coordinates are negative when a captured mouse moves left of or above the window.
  const RECT area = GetDiagramRect();
  const int x = static_cast<short>(LOWORD(lParam)) - area.left, y = static_cast<short>(HIWORD(lParam)) - area.top;
  switch (message) {
    case kPositionScanDataMessage:
      OnData();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      if (dc) Draw(dc);
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_SETCURSOR: {
      // Here lParam carries a hit-test code, not a position, which is why the cursor position is
      // queried below. Borders and a disabled window are left to the base class.
      if (LOWORD(lParam) != HTCLIENT || !m_diagram || !::IsWindowEnabled(m_hWnd)) break;
      // Over the marker the diagram sets the sizing cursor; a held button
      // keeps whatever the drag set.
      POINT at{};
      ::GetCursorPos(&at);
      ::ScreenToClient(m_hWnd, &at);
      // The button test comes first, so during a drag the diagram is not asked again. TRUE keeps
      // Windows from setting another cursor.
      if ((::GetKeyState(VK_LBUTTON) & 0x8000) || m_diagram->SetCursorShape(at.x - area.left - 4, at.y - area.top - 4))
        return TRUE;
      ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      // Each press starts a new decision; the flag is set again only by a move that the diagram
      // accepts.
      m_markerMoved = FALSE;
      // The capture follows a hit on the diagram, so a drag goes on when the mouse leaves the
      // window.
      if (m_diagram && !m_scanning && m_diagram->OnButtonDown(x - 4, y - 4)) {
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, &area, FALSE);
      }
      return 0;
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) && m_diagram && !m_scanning && m_diagram->OnMouseMove(x - 4, y - 4)) {
        m_markerMoved = TRUE;
        ::InvalidateRect(m_hWnd, &area, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      ::ReleaseCapture();
      // The diagram handles the release before OnButtonUp reads the marker from it.
      if (m_diagram) m_diagram->OnButtonUp(x - 4, y - 4);
      OnButtonUp();
      return 0;
    case WM_RBUTTONDOWN: {
      HMENU menu = ::CreatePopupMenu();
      if (!menu) {
        ReportMessage(kMsgFcsLowOnMemory);
        return 0;
      }
      CSafeString copy, save;
      {
        // Needed just for loading the two texts; the block ends it before the menu starts its own
        // message loop.
        CFcsModuleResources resources;
        copy.LoadString(IDS_FCS_COPY_DATA);
        save.LoadString(IDS_FCS_EXPORT_DATA);
      }
      ::AppendMenuA(menu, MF_STRING, kCopyScanData, copy);
      ::AppendMenuA(menu, MF_STRING, kExportScanData, save);
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ::ClientToScreen(m_hWnd, &at);
      // With these flags the menu returns the chosen command instead of sending it, so it is sent
      // below once the menu is destroyed. Closing the menu without a choice returns 0.
      const UINT command = static_cast<UINT>(
          ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr));
      ::DestroyMenu(menu);
      if (command) ::SendMessageA(m_hWnd, WM_COMMAND, command, 0);
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        // Posted by the worker as its last act, so the data it fetched is complete by now.
        case kPositionScanFinished:
          OnFinished();
          return 0;
        case kCopyScanData: {
          CSafeString text;
          if (!GetDataText(text)) return 0;
          if (::OpenClipboard(m_hWnd)) {
            ::EmptyClipboard();
            // CF_TEXT requires the terminating zero, which GetLength does not count.
            const size_t size = static_cast<size_t>(text.GetLength()) + 1;
            HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
            if (block) {
              std::memcpy(::GlobalLock(block), static_cast<const char*>(text), size);
              ::GlobalUnlock(block);
              // Clipboard memory must be movable. After a successful call the system owns the
              // block, so it is freed here only when the call fails.
              if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
            }
            ::CloseClipboard();
          }
          return 0;
        }
        case kExportScanData: {
          // Without a table there is nothing to write, so the file dialog does not open.
          if (!m_table) return 0;
          CImageFileDialog dialog(FALSE, ".txt", ".txt", OFN_HIDEREADONLY,
                                  "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*||", m_hWnd);
          if (dialog.DoModal() == IDOK) ExportData(dialog.GetPathName().c_str());
          return 0;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
