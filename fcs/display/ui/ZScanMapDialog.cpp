/*
 * Runs a position scan over a plane on a worker thread and paints the result as one colour map per
 * channel. Data flows from PositionScanData, which both threads share, into m_channels under the
 * lock; BuildImages turns that into pictures and axes, and DrawMaps composes and paints them.
 * Composing also fills m_imageRects, on which the marker code relies, so a paint has to come
 * before any marker is placed. Once the scan has finished, the mouse places a marker, and
 * releasing the button moves the stage and focus there. The context menu copies or exports the map
 * under the pointer.
 */
#include "fcs/display/ui/ZScanMapDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dataserver/dialogs/ImageFileDialog.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/MetafileBitmap.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/WorkerThread.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/ZScanDialog.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PathLayer.h"
#include "platform/com/Apartment.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"

namespace {

constexpr const char* kSection = "ZScan3D";
// Indexed by map number, which is also the channel number: entry 0 belongs to the first channel,
// entry 1 to the second.
constexpr int kAreas[2] = {1802, 1803}, kSliders[2] = {3241, 3242};
constexpr int kRedGreen = 33002, kRedBlue = 33003;

// Gives a control's rectangle in the dialog's client coordinates by converting both corners. A
// missing control gives an empty rectangle.
RECT ControlRect(HWND dialog, int id) {
  RECT r{};
  HWND control = ::GetDlgItem(dialog, id);
  if (!control) return r;
  ::GetWindowRect(control, &r);
  ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.right));
  return r;
}

}  // namespace

// Runs one scan. It holds its own references to the data and the controller and its own copy of
// the geometry, so it never reaches into the dialog, which may be gone before a late worker ends.
class CFcsZScan3DDialog::Worker : public CWorkerThread {
 public:
  Worker(std::shared_ptr<PositionScanData> data, IDispatch* controller, PositionScanGeometry geometry)
      : CWorkerThread(10000, kMsgFcsThreadAbnormalEnd), m_data(std::move(data)), m_controller(controller), m_geometry(geometry) {}

 protected:
  // The finish message is posted even when COM could not be initialised, so the dialog leaves its
  // scanning state in either case.
  DWORD Run() override {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (com) RunPositionScan(m_controller, m_geometry, *m_data, this);
    else ReportSystemResourcesError(IDS_FCS_NO_PINHOLE_CONNECTION);
    // The controller has to be released before CoUninitialize; left to the member's destructor,
    // the release would come after COM was shut down on this thread.
    m_controller.Release();
    if (com) CoUninitialize();
    // StopWorker clears the window handle first, so a worker that ends during or after closing
    // finds null here and posts nothing.
    if (HWND window = m_data->window.load()) ::PostMessageA(window, WM_COMMAND, kPositionScanFinished, 0);
    return 1;
  }

 private:
  std::shared_ptr<PositionScanData> m_data;
  CComPtr<IDispatch> m_controller;
  PositionScanGeometry m_geometry;
};

CFcsZScan3DDialog::CFcsZScan3DDialog(int direction, const char* title, CWnd* parent, CFcsMeasureParameters* parameters,
                                     int channel, int n, double abscissaStart, double abscissaEnd, int m,
                                     double ordinateStart, double ordinateEnd)
    : CExtendedDialog(IDD_FCS_Z_SCAN_MAP, parent), m_parameters(parameters), m_title(title ? title : "") {
  // n counts the columns along the abscissa and m the rows along the ordinate. Start and end are
  // the positions of the first and last points, in metres.
  m_geometry = PositionScanGeometry{direction, channel, n, m, abscissaStart, abscissaEnd, ordinateStart, ordinateEnd};
  // The count rates that get the top colour, in Hz. A fresh profile gives 500000, which the slider
  // shows as 500 kHz.
  m_maximum[0] = static_cast<double>(GetProfileLong(kSection, "CountrateMax1", 500000, 1, 10000000));
  m_maximum[1] = static_cast<double>(GetProfileLong(kSection, "CountrateMax2", 500000, 1, 10000000));
  m_redGreen = static_cast<int>(GetProfileLong(kSection, "RedGreen", 1, 0, 1));
}

CFcsZScan3DDialog::~CFcsZScan3DDialog() { StopWorker(); }

// The resources object lives on the stack for the whole modal run and goes only after the dialog
// has closed.
INT_PTR CFcsZScan3DDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

// Channel 0 shows only map 0, channel 1 only map 1, and channel 2 stands for both.
bool CFcsZScan3DDialog::Shown(int map) const {
  const int c = m_geometry.channel;
  return map == 0 ? (c == 0 || c == 2) : (c == 1 || c == 2);
}

RECT CFcsZScan3DDialog::GetMapArea(int map) const { return m_areas[map ? 1 : 0]; }

// Lays out the map areas for the chosen channel, sets the controls and then starts the scan. The
// worker comes last, because the areas and the window handle must be in place when its first
// message arrives.
BOOL CFcsZScan3DDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  ::SetWindowTextA(m_hWnd, m_title.c_str());
  // The areas are read from the placeholder controls before anything moves; the union below needs
  // both original rectangles too.
  m_areas[0] = ControlRect(m_hWnd, kAreas[0]);
  m_areas[1] = ControlRect(m_hWnd, kAreas[1]);
  const int c = m_geometry.channel;
  // One channel: its map takes both areas, and so do the frames around it.
  RECT both{};
  ::UnionRect(&both, &m_areas[0], &m_areas[1]);
  auto place = [&](int id, const RECT& r) {
    ::MoveWindow(::GetDlgItem(m_hWnd, id), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  };
  if (c == 0) {
    m_areas[0].bottom = m_areas[1].bottom;
    place(kAreas[0], m_areas[0]);
    place(9620, both);
    place(9621, both);
  }
  if (c == 1) {
    m_areas[1].top = m_areas[0].top;
    place(kAreas[1], m_areas[1]);
    place(9621, both);
  }
  // The placeholders and frames only supply positions. They stay hidden because DrawMaps paints
  // the frames and maps itself at m_areas.
  for (int id : {kAreas[0], kAreas[1], 9620, 9621}) ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
  auto show = [&](int id, bool on) {
    ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
    ::ShowWindow(::GetDlgItem(m_hWnd, id), on ? SW_SHOW : SW_HIDE);
  };
  show(33006, c == 0 || c == 2);
  show(3241, c == 0 || c == 2);
  show(33007, c == 1 || c == 2);
  show(3242, c == 1 || c == 2);
  show(33005, c == 2);
  ::SetDlgItemTextA(m_hWnd, 33004, c == 1 ? "Channel 2:" : "Channel 1:");
  ::CheckRadioButton(m_hWnd, kRedGreen, kRedBlue, m_redGreen ? kRedGreen : kRedBlue);
  for (int k = 0; k < 2; ++k)
    if (m_sliders[k].Attach(::GetDlgItem(m_hWnd, kSliders[k]))) {
      m_sliders[k].Setup(1, 10000, 1);
      // Hz to kHz: the profile's upper limit of 10000000 becomes 10000, the same figure as in
      // Setup above.
      m_sliders[k].SetValue(m_maximum[k] * 0.001);
    }
  // Set before the worker is resumed, since the worker reads this handle to know where to post.
  m_data->window = m_hWnd;
  m_worker = new (std::nothrow) Worker(m_data, m_controller, m_geometry);
  if (!m_worker || !m_worker->Resume()) {
    ReportMessage(kMsgFcsLowOnMemory);
    // The dialog ends without passing through OnCancel here; a worker that was created but not
    // started is released by StopWorker in the destructor.
    EndDialog(IDCANCEL);
  }
  return TRUE;
}

BEGIN_EVENTSINK_MAP(CFcsZScan3DDialog, CExtendedDialog)
  ON_EVENT(CFcsZScan3DDialog, 3241, 1, OnSlider1Changed, VTS_NONE)
  ON_EVENT(CFcsZScan3DDialog, 3242, 1, OnSlider2Changed, VTS_NONE)
END_EVENTSINK_MAP()

// A new value of a slider: its channel's top colour in kHz, the maps
// recoloured at once, during the scan too.
void CFcsZScan3DDialog::OnSliderChanged(int channel) {
  // The control may not have been attached, in which case there is no value to read.
  if (!m_sliders[channel].m_hWnd) return;
  const double kHz = m_sliders[channel].GetValue();
  // A value that is not finite keeps the old maximum, and the result never falls below 1 Hz, so
  // the colour scale cannot become zero or negative. For example, 250 kHz gives 250000.
  m_maximum[channel] = std::isfinite(kHz) ? std::max(1.0, kHz * 1000) : m_maximum[channel];
  BuildImages();
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Called from OnOK, OnCancel and the destructor. Repeated calls do no harm, because m_worker is
// null after the first.
void CFcsZScan3DDialog::StopWorker() {
  // Cleared before the wait, so that a worker finishing meanwhile does not post to a closing
  // window.
  m_data->window = nullptr;
  if (!m_worker) return;
  m_worker->Stop(10000);  // cooperative: a worker that misses it is abandoned with its data
  m_worker->Release();
  m_worker = nullptr;
}

// Only OK stores the colour limits and the colour choice; after a cancel the next dialog starts
// from the earlier profile values.
void CFcsZScan3DDialog::OnOK() {
  StopWorker();
  {
    CProfileWriteBatch batch;
    WriteProfileLong(kSection, "CountrateMax1", static_cast<long>(m_maximum[0]));
    WriteProfileLong(kSection, "CountrateMax2", static_cast<long>(m_maximum[1]));
    WriteProfileLong(kSection, "RedGreen", m_redGreen);
  }
  EndDialog(IDOK);
}

void CFcsZScan3DDialog::OnCancel() {
  StopWorker();
  EndDialog(IDCANCEL);
}

// Handles each fetch during the scan, and is called once more by OnFinished for the final data.
void CFcsZScan3DDialog::OnData() {
  {
    // The lock covers only the copies. The pictures are built from the window thread's own
    // vectors, so the worker is not held up by the drawing work.
    std::lock_guard<std::mutex> guard(m_data->lock);
    m_channels[0] = m_data->channels[0];
    m_channels[1] = m_data->channels[1];
  }
  BuildImages();
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Rebuilds both pictures and both axes from the copied data, the current limits and freshly read
// offsets. It has to run after a change to any of these, before the repaint.
void CFcsZScan3DDialog::BuildImages() {
  ScanOffsets(m_controller, m_geometry.direction, m_offsets[0], m_offsets[1]);
  const int n = m_geometry.abscissaPoints, m = m_geometry.ordinatePoints;
  for (int k = 0; k < 2; ++k) m_pictures[k] = scan_map::BuildPicture(m_channels[k], n, m, m_maximum[k]);
  // Half a step, because each point is drawn as a cell centred on its position. From 0 to 10 µm
  // with 11 points the step is 1 µm and ha is 0.5 µm, so the axis runs from -0.5 to 10.5 µm. A
  // single point has no step, and the test avoids dividing by zero.
  const double ha = n > 1 ? (m_geometry.abscissaEnd - m_geometry.abscissaStart) / (n - 1) / 2 : 0;
  const double ho = m > 1 ? (m_geometry.ordinateEnd - m_geometry.ordinateStart) / (m - 1) / 2 : 0;
  auto axis = [](const char* title, double low, double high) {
    auto made = std::make_unique<CDiagramAxis>();
    made->SetUnitFactor(0, 1e6);  // metres shown as µm
    made->SetAlternateUnitTextId(0, IDS_FCS_MICROMETRES);
    made->SetUnitTextId(0, IDS_FCS_MICROMETRES_SHORT);
    made->ResetZoom();
    made->SetTitleText(title);
    made->m_labelFontSize = made->m_titleFontSize = 9;
    made->SetTickCount(8);
    made->SetRange(low, high);
    return made;
  };
  // Direction 3 scans x against y, 4 scans x against z and 5 scans y against z. MoveToMarker has
  // to use the same assignment.
  const int d = m_geometry.direction;
  m_xAxis = axis(d == 5 ? "y" : "x", m_geometry.abscissaStart - ha + m_offsets[0],
                 m_geometry.abscissaEnd + ha + m_offsets[0]);
  m_yAxis = axis(d == 3 ? "y" : "z", m_geometry.ordinateStart - ho + m_offsets[1],
                 m_geometry.ordinateEnd + ho + m_offsets[1]);
}

// Paints nothing until BuildImages has made the axes, which first happens with the first fetch or
// a change of slider or colours.
void CFcsZScan3DDialog::DrawMaps(HDC dc) {
  if (!m_xAxis || !m_yAxis) return;
  for (int k = 0; k < 2; ++k) {
    if (!Shown(k)) continue;
    Draw3dFrame(dc, m_areas[k], TRUE);
    // Composed at the area's size; the part inside the frame goes to the window.
    const int width = m_areas[k].right - m_areas[k].left, height = m_areas[k].bottom - m_areas[k].top;
    // The frame and margin take 4 pixels on each side, so a smaller area leaves no room for a
    // picture.
    if (width <= 8 || height <= 8) continue;
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const RECT picture{0, 0, width, height};
    const POINT* marker = m_finished ? &m_markers[k] : nullptr;
    // Besides drawing, this records where the image lies in m_imageRects, in coordinates of the
    // memory bitmap and not of the window. The copy puts bitmap point (0, 0) at the area's corner
    // plus 4, an offset that the mouse code subtracts again.
    if (scan_map::ComposeMap(memory, picture, m_pictures[k], m_redGreen != 0, *m_xAxis, *m_yAxis, m_maximum[k],
                             marker, m_geometry.abscissaPoints, m_geometry.ordinatePoints, &m_imageRects[k], FALSE))
      ::BitBlt(dc, m_areas[k].left + 4, m_areas[k].top + 4, width - 8, height - 8, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
  }
}

// Takes a point in the coordinates of m_imageRects and snaps the marker to the centre of the cell
// it falls in. With a left edge of 40, a width of 200 and 10 columns, a cell is 20 wide; x = 95
// lies in column 2 (80 to 100), so the marker goes to 90. Column and row are tested separately,
// and a coordinate outside the image leaves its part of the marker unchanged.
void CFcsZScan3DDialog::SetMarkerFromPoint(int map, int x, int y) {
  if (!Shown(map)) return;
  const RECT& r = m_imageRects[map];
  const int n = m_geometry.abscissaPoints, m = std::max(1, m_geometry.ordinatePoints);
  const double w = static_cast<double>(r.right - r.left) / n, h = static_cast<double>(r.bottom - r.top) / m;
  for (int i = 0; i < n; ++i)
    if (r.left + w * i <= x && x <= r.left + w * (i + 1)) m_markers[map].x = static_cast<LONG>(r.left + w * (i + 0.5));
  for (int j = 0; j < m; ++j) {
    if (!(r.top + h * j <= y && y <= r.top + h * (j + 1))) continue;
    m_markers[map].y = static_cast<LONG>(r.top + h * (j + 0.5));
    // The row index is carried to the other map and scaled to that map's own image height, so both
    // markers stay on the same ordinate.
    const RECT& o = m_imageRects[1 - map];
    m_markers[1 - map].y = static_cast<LONG>(o.top + static_cast<double>(o.bottom - o.top) / m * (j + 0.5));
  }
}

void CFcsZScan3DDialog::OnFinished() {
  m_finished = TRUE;
  OnData();  // the last fetch, and image rectangles from a first paint
  // Painted directly, since InvalidateRect only queues a paint and the marker positions below need
  // m_imageRects now.
  HDC dc = ::GetDC(m_hWnd);
  DrawMaps(dc);
  ::ReleaseDC(m_hWnd, dc);
  const int n = m_geometry.abscissaPoints, m = m_geometry.ordinatePoints;
  // A marker on the current position needs a stage to ask and a real range on both axes; otherwise
  // the scan ends without placing one.
  if (!m_parameters || n < 2 || m < 2) return;
  double x = 0, y = 0, z = 0;
  if (!m_parameters->QueryFcsStagePosition(x, y) || !m_parameters->QueryFcsFocusPosition(z)) return;
  const int d = m_geometry.direction;
  // Picks the stage or focus coordinates that belong to the two scanned axes, as in BuildImages.
  const double a = d == 5 ? y : x, o = d == 3 ? y : z;
  for (int k = 0; k < 2; ++k) {
    if (!Shown(k)) continue;
    const RECT& r = m_imageRects[k];
    const int px = static_cast<int>(r.left + (r.right - r.left) / (m_geometry.abscissaEnd - m_geometry.abscissaStart) *
                                                 (a - m_geometry.abscissaStart));
    const int py = static_cast<int>(r.bottom - (r.bottom - r.top) / (m_geometry.ordinateEnd - m_geometry.ordinateStart) *
                                                   (o - m_geometry.ordinateStart));
    SetMarkerFromPoint(k, px, py);
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Turns the marker back into a position and moves the hardware there. Nothing moves without
// parameters, with fewer than two points on an axis, with an empty image or when a position cannot
// be read.
void CFcsZScan3DDialog::MoveToMarker() {
  const int n = m_geometry.abscissaPoints, m = m_geometry.ordinatePoints;
  if (!m_parameters || n < 2 || m < 2) return;
  ScanOffsets(m_controller, m_geometry.direction, m_offsets[0], m_offsets[1]);
  // With both channels shown, map 0 decides. A click in map 1 still counts, because the mouse code
  // offers the point to both maps and the row is carried across.
  const int k = m_geometry.channel == 1 ? 1 : 0;
  const RECT& r = m_imageRects[k];
  if (r.right <= r.left || r.bottom <= r.top) return;
  const double ha = (m_geometry.abscissaEnd - m_geometry.abscissaStart) / (n - 1) / 2;
  const double ho = (m_geometry.ordinateEnd - m_geometry.ordinateStart) / (m - 1) / 2;
  // The image width covers the range plus half a step at each end, so a cell's centre gives back
  // its scan position. With 0 to 10 µm and 11 columns, the centre of column 3 is 3.5 / 11 of the
  // width: -0.5 + 3.5 = 3 µm, before the offset is added.
  const double a = (m_geometry.abscissaStart - ha) +
                   static_cast<double>(m_markers[k].x - r.left) / (r.right - r.left) *
                       (m_geometry.abscissaEnd - m_geometry.abscissaStart + 2 * ha) + m_offsets[0];
  // Measured from the bottom edge, since window y grows downwards while the ordinate grows
  // upwards.
  const double o = (m_geometry.ordinateStart - ho) +
                   static_cast<double>(r.bottom - m_markers[k].y) / (r.bottom - r.top) *
                       (m_geometry.ordinateEnd - m_geometry.ordinateStart + 2 * ho) + m_offsets[1];
  double x = 0, y = 0, z = 0;
  if (!m_parameters->QueryFcsStagePosition(x, y) || !m_parameters->QueryFcsFocusPosition(z)) return;
  // In an x-y scan both coordinates belong to the stage and the focus stays where it is.
  if (m_geometry.direction == 3) {
    m_parameters->MoveFcsStageToPosition(a, o);
    return;
  }
  // The stage is read again right before it moves along the one axis, so
  // that the other keeps where it is now.
  if (!m_parameters->QueryFcsStagePosition(x, y)) return;
  if (m_geometry.direction == 4) m_parameters->MoveFcsStageToPosition(a, y);
  else m_parameters->MoveFcsStageToPosition(x, a);
  m_parameters->MoveFcsFocusToPosition(o);
}

// Returns the shown map whose area contains the client point, or -1 when there is none.
int CFcsZScan3DDialog::MapAt(POINT client) const {
  for (int k = 0; k < 2; ++k)
    if (Shown(k) && ::PtInRect(&m_areas[k], client)) return k;
  return -1;
}

std::string CFcsZScan3DDialog::GetDataText(int map) const {
  return scan_map::DataText(m_geometry.direction, m_channels[map ? 1 : 0], m_geometry.abscissaPoints,
                            m_geometry.ordinatePoints);
}

BOOL CFcsZScan3DDialog::ExportData(int map, const char* path) {
  const std::string text = GetDataText(map);
  std::string posix;
  // A null path, a path that cannot be converted and a failed write all end in the same report.
  // The test order matters, as posix is filled by the conversion before the write uses it.
  if (!path || !yrel::platform::ToPosixPath(path, posix) ||
      !yrel::platform::WriteFileAtomically(posix, text.c_str(), text.size() + 1)) {
    ReportSystemResourcesError(IDS_FCS_CANNOT_WRITE_FILE, path ? path : "");
    return FALSE;
  }
  return TRUE;
}

// Puts the map on the clipboard as a metafile picture with a bitmap beside it. Any step that fails
// clears ok or leaves block null, and both lead to the one cleanup at the end.
BOOL CFcsZScan3DDialog::CopyGraphToClipboard(int map) {
  const RECT area = m_areas[map ? 1 : 0];
  const int w = area.right - area.left, h = area.bottom - area.top;
  // Fresh pictures and axes: the calibration offset may have moved since.
  BuildImages();
  HDC meta = ::CreateMetaFileA(nullptr);
  bool ok = meta && m_xAxis && m_yAxis;
  if (ok) {
    ::SetWindowOrgEx(meta, 0, 0, nullptr);
    ::SetWindowExtEx(meta, 10 * w, 10 * h, nullptr);
    // The composed picture at ten times the area's pixels.
    HDC screen = ::GetDC(m_hWnd);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const RECT picture{0, 0, w, h};
    // A local rectangle takes the image position here, so that m_imageRects keeps matching what is
    // on the screen.
    RECT image{};
    ok = scan_map::ComposeMap(memory, picture, m_pictures[map ? 1 : 0], m_redGreen != 0, *m_xAxis, *m_yAxis,
                              m_maximum[map ? 1 : 0], m_finished ? &m_markers[map ? 1 : 0] : nullptr,
                              m_geometry.abscissaPoints, m_geometry.ordinatePoints, &image, TRUE) &&
         ::StretchBlt(meta, 0, 0, 10 * w, 10 * h, memory, 0, 0, w, h, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(m_hWnd, screen);
  }
  // Closed even after a failed composition, because closing is what ends the metafile's device
  // context and yields a handle that can be deleted.
  HMETAFILE metafile = meta ? ::CloseMetaFile(meta) : nullptr;
  HGLOBAL block = ok && metafile ? ::GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT)) : nullptr;
  if (block) {
    auto* pict = static_cast<METAFILEPICT*>(::GlobalLock(block));
    // With MM_ANISOTROPIC the extents suggest a size in hundredths of a millimetre: an area of 600
    // by 400 pixels gives 6000 by 4000, which is 60 by 40 mm.
    pict->mm = MM_ANISOTROPIC, pict->xExt = 10 * w, pict->yExt = 10 * h, pict->hMF = metafile;
    ::GlobalUnlock(block);
    if (::OpenClipboard(m_hWnd)) {
      ::EmptyClipboard();
      // On success the clipboard owns both the block and the metafile inside it, so neither may be
      // freed here afterwards. On failure both still belong to this method.
      ok = ::SetClipboardData(CF_METAFILEPICT, block) != nullptr;
      if (ok) AddMetafileBitmapToClipboard(metafile, 10 * w, 10 * h, w, h);
      ::CloseClipboard();
    } else {
      ok = false;
    }
    if (!ok) ::GlobalFree(block);
  }
  if (!ok || !block) {
    if (metafile) ::DeleteMetaFile(metafile);
    ReportMessage(kMsgFcsLowOnMemory);
    return FALSE;
  }
  return TRUE;
}

LRESULT CFcsZScan3DDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Read as signed 16-bit values, because with the mouse captured the pointer can be left of or
  // above the window and the coordinates become negative.
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  // Converts from client to bitmap coordinates by undoing the offset used in DrawMaps, once for
  // each map.
  auto hit = [&] {
    for (int k = 0; k < 2; ++k)
      SetMarkerFromPoint(k, at.x - m_areas[k].left - 4, at.y - m_areas[k].top - 4);
  };
  switch (message) {
    case kPositionScanDataMessage:
      OnData();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = ::BeginPaint(m_hWnd, &paint);
      if (dc) DrawMaps(dc);
      ::EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // Until the scan has finished there is no marker to move, and the base class gets the
      // message.
      if (!m_finished) break;
      hit();
      ::SetCapture(m_hWnd);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (!m_finished || !(wParam & MK_LBUTTON)) break;
      hit();
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP:
      if (!m_finished) break;
      hit();
      ::ReleaseCapture();
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      // Comes after the last hit, so the move goes to the cell where the button was released.
      MoveToMarker();
      return 0;
    case WM_DESTROY:
      // The parent gets WM_DESTROY while its child windows still exist, so the wrappers let go of
      // their handles before the controls are destroyed.
      for (CBSlider& slider : m_sliders)
        if (slider.m_hWnd) slider.Detach();
      break;
    case WM_RBUTTONDOWN: {
      const LRESULT result = CExtendedDialog::WindowProc(message, wParam, lParam);
      const int map = m_finished ? MapAt(at) : -1;
      if (map < 0) return result;
      HMENU menu = ::CreatePopupMenu();
      if (!menu) {
        ReportMessage(kMsgFcsLowOnMemory);
        return 0;
      }
      ::AppendMenuA(menu, MF_STRING, kCopyMapGraph, "Copy graph to clipboard");
      ::AppendMenuA(menu, MF_STRING, kCopyScanData, "Copy data to clipboard");
      ::AppendMenuA(menu, MF_STRING, kExportScanData, "Export data to file");
      POINT screen = at;
      ::ClientToScreen(m_hWnd, &screen);
      // TPM_RETURNCMD makes the call return the chosen command instead of sending it. A dismissed
      // menu returns 0, which matches none of the tests below.
      const UINT command = static_cast<UINT>(
          ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
      ::DestroyMenu(menu);
      if (command == kCopyMapGraph) CopyGraphToClipboard(map);
      if (command == kCopyScanData) {
        const std::string text = GetDataText(map);
        if (::OpenClipboard(m_hWnd)) {
          ::EmptyClipboard();
          HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, text.size() + 1);
          if (block) {
            std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
            ::GlobalUnlock(block);
            // After a successful call the system owns the block; only a refused one is freed here.
            if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
          }
          ::CloseClipboard();
        }
      }
      if (command == kExportScanData) {
        CImageFileDialog dialog(FALSE, ".txt", ".txt", OFN_HIDEREADONLY,
                                "Text - Files (*.txt)|*.txt|All Files (*.*)|*.*||", m_hWnd);
        if (dialog.DoModal() == IDOK) ExportData(map, dialog.GetPathName().c_str());
      }
      return 0;
    }
    case WM_COMMAND:
      // Posted by the worker as its last act. Messages posted earlier by the same thread are
      // handled first, so OnFinished follows the scan's data messages.
      if (LOWORD(wParam) == kPositionScanFinished) {
        OnFinished();
        return 0;
      }
      if (LOWORD(wParam) == kRedGreen || LOWORD(wParam) == kRedBlue) {
        m_redGreen = LOWORD(wParam) == kRedGreen ? 1 : 0;
        BuildImages();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
      }
      break;
    default:
      break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
