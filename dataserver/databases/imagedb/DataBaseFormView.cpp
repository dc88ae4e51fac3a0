/*
 * Shows one database record as a form: editable name, description and notes, owner-drawn
 * acquisition details, and a preview with sliders for time and section. LoadRecord moves the
 * document to the record, fills the edits and decides which picture is wanted. A worker thread
 * then reads that picture from the image file and posts a message, on which the window thread
 * paints it. Both threads meet in PreviewState, whose generation number tells a read begun for an
 * earlier choice from one still wanted. Changed edits go back to the document when they lose the
 * focus.
 */
#include "dataserver/databases/imagedb/DataBaseFormView.h"

#include <algorithm>
#include <map>

#include "dataserver/databases/imagedb/DatabaseDocument.h"
#include "dataserver/databases/imagedb/DatabasePreviewReader.h"
#include "dataserver/databases/imagedb/DatabaseViewWorker.h"
#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/databases/imagedb/ImageDatabaseMessages.h"
#include "dataserver/databases/imagedb/VolumeSketch.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "platform/win/Dialogs.h"
#include "dataserver/formats/NativeImageCodec.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/afx/Exception.h"
#include "platform/base/WinPrintf.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using I = CFastViewInformation;
using V = CDataBaseFormView;

// The User column is read only from databases with a version above this one, not from this version
// itself.
constexpr long kVersionWithUser = 0x20003;
constexpr DWORD kPassMs = 10;
constexpr int kPreviewSize = 128;

// The form's template font, "MS Sans Serif" 8, and the dialog units it
// gives, as a dialog of that template gets them.
HFONT CreateFormFont() { return yrel::platform::CreateDialogTemplateFont(8, "MS Sans Serif"); }
// Measured once, at first use, and kept. If the font cannot be made or measured, 6 by 13 pixels
// stand in, so that the layout never collapses to zero.
const SIZE& Units() {
  static const SIZE units = [] {
    HFONT font = CreateFormFont();
    const SIZE measured = font ? yrel::platform::DialogBaseUnitsOf(font) : SIZE{0, 0};
    if (font) DeleteObject(font);
    return measured.cx > 0 && measured.cy > 0 ? measured : SIZE{6, 13};
  }();
  return units;
}
// Adding half the divisor rounds to the nearest pixel: with a unit width of 6, X(5) is (30 + 2) /
// 4 = 8 for an exact 7.5.
int X(int du) { return (du * Units().cx + 2) / 4; }
// Heights go by eighths in the same way: with a unit height of 13, Y(12) is (156 + 4) / 8 = 20 for
// an exact 19.5.
int Y(int du) { return (du * Units().cy + 4) / 8; }

// The kind picks window class and style in CreateControls. A kField is an owner-drawn button that
// DrawField paints; a kMarker is an invisible static that only keeps a rectangle.
enum Kind { kLabel, kEdit, kMultiEdit, kField, kVerticalSlider, kHorizontalSlider, kMarker, kGroup };
struct Control {
  int id;
  Kind kind;
  const char* text;
  int x, y, cx, cy;
};

// Positions and sizes are in dialog units. Controls that no code looks up share the id -1; the
// other ids must be unique, as GetDlgItem returns just one match.
const Control kControls[] = {
    {-1, kLabel, "Name :", 4, 7, 58, 8},
    {V::kNameEdit, kEdit, "", 62, 5, 173, 12},
    {-1, kLabel, "Description :", 4, 22, 58, 8},
    {V::kDescriptionEdit, kEdit, "", 62, 20, 173, 12},
    {-1, kLabel, "Notes :", 4, 37, 58, 8},
    {V::kNotesEdit, kMultiEdit, "", 62, 35, 173, 40},
    {-1, kLabel, "User :", 4, 80, 58, 8},
    {V::kUserField, kField, "", 62, 78, 173, 11},
    {V::kPreviewFrame, kMarker, "", 60, 93, 88, 81},
    {V::kSectionSlider, kVerticalSlider, "", 152, 93, 16, 81},
    {V::kSectionLabel, kLabel, "Z", 170, 93, 10, 8},
    {V::kSectionValue, kLabel, "", 170, 104, 30, 8},
    {V::kTimeSlider, kHorizontalSlider, "", 60, 177, 88, 14},
    {V::kTimeLabel, kLabel, "Time", 4, 179, 54, 8},
    {V::kTimeValue, kLabel, "", 152, 179, 30, 8},
    {-1, kLabel, "Date / Time :", 247, 14, 70, 8},
    {V::kDateField, kField, "", 318, 12, 164, 11},
    {-1, kLabel, "Scan Mode :", 247, 27, 70, 8},
    {V::kScanModeField, kField, "", 318, 25, 164, 11},
    {-1, kLabel, "Stack Size :", 247, 40, 70, 8},
    {V::kStackSizeField, kField, "", 318, 38, 164, 11},
    {-1, kLabel, "Scaling :", 247, 53, 70, 8},
    {V::kScalingField, kField, "", 318, 51, 112, 11},
    {V::kSketchField, kField, "", 434, 51, 48, 37},
    {-1, kLabel, "Position :", 247, 66, 70, 8},
    {V::kPositionField, kField, "", 318, 64, 112, 11},
    {-1, kLabel, "Pixel Time :", 247, 79, 70, 8},
    {V::kPixelTimeField, kField, "", 318, 77, 112, 11},
    {-1, kLabel, "Objective :", 247, 92, 70, 8},
    {V::kObjectiveField, kField, "", 318, 90, 164, 11},
    {-1, kLabel, "Beam Splitters :", 247, 105, 70, 8},
    {V::kBeamSplitterField, kField, "", 318, 103, 164, 26},
    {-1, kLabel, "Wavelength : ", 247, 132, 70, 8},
    {V::kWavelengthField, kField, "", 318, 130, 164, 22},
    {-1, kLabel, "Filters :", 247, 155, 70, 8},
    {V::kFilterField, kField, "", 318, 153, 164, 22},
    {-1, kLabel, "Pinhole :", 247, 178, 70, 8},
    {V::kPinholeField, kField, "", 318, 176, 164, 22},
    {-1, kLabel, "History:", 9, 222, 48, 8},
    {V::kHistoryField, kField, "", 60, 220, 422, 50},
    {-1, kLabel, "Image Size :", 9, 276, 48, 8},
    {V::kImageSizeField, kField, "", 60, 274, 422, 48},
    // Last, so that they lie under the fields they frame.
    {-1, kGroup, "Acquisition", 243, 2, 245, 205},
    {-1, kGroup, "Processing", 4, 210, 484, 118},
};

// Fields that show one description text.
const std::pair<int, I::Text> kSingleTexts[] = {
    {V::kDateField, I::kDateLong},          {V::kObjectiveField, I::kObjective},
    {V::kPositionField, I::kPosition1},     {V::kScalingField, I::kPixelDistance1},
    {V::kStackSizeField, I::kStackSizeWithMicrons}, {V::kPixelTimeField, I::kPixelTime},
    {V::kImageSizeField, I::kGalleryFormat}, {V::kHistoryField, I::kProcessingSummary},
};

// DrawField takes an empty string to mean that a field has already drawn itself, so a missing
// value has to become a space to be drawn and noted at all.
const char* OrBlank(const char* text) { return text && *text ? text : " "; }

// The result depends on the font selected into the device context, so DrawField selects the form's
// font before anything is measured.
SIZE TextSize(HDC dc, const char* text) {
  SIZE size{};
  GetTextExtentSafe(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size;
}

}  // namespace

// Held by shared pointer from the view and from the worker's function, so it stays alive for a
// pass still running when the view goes away.
struct CDataBaseFormView::PreviewState {
  mutable std::mutex lock;
  std::string source;     // empty: nothing to read
  int timePoint = 0, section = 0;
  bool current = false;   // a record is shown
  DibPtr picture;         // the worker's last picture, none after a drop
  unsigned generation = 0;  // counts the drops: a read begun before one is thrown away
  HWND notify = nullptr;  // told (posted) that a picture is ready
  std::map<int, std::string> drawn;  // detail field texts as last drawn (window thread)
};

// Four units more than the far edges of the frames: the right one ends at 4 + 484 = 488, the lower
// one at 210 + 118 = 328.
SIZE CDataBaseFormView::GetFormSize() { return SIZE{X(492), Y(332)}; }

CDataBaseFormView::CDataBaseFormView() : m_state(std::make_shared<PreviewState>()) {}

// The worker is stopped here too, as WM_DESTROY does it only for a view that had a window. The
// thumbnail obtained from the document belongs to the view and is deleted with its other GDI
// objects.
CDataBaseFormView::~CDataBaseFormView() {
  StopViewWorker(m_worker);
  if (m_thumbnail) DeleteObject(m_thumbnail);
  if (m_previewBitmap) DeleteObject(m_previewBitmap);
  if (m_font) DeleteObject(m_font);
}

int CDataBaseFormView::GetTimePosition() const {
  std::lock_guard<std::mutex> hold(m_state->lock);
  return m_state->timePoint;
}

int CDataBaseFormView::GetSectionPosition() const {
  std::lock_guard<std::mutex> hold(m_state->lock);
  return m_state->section;
}

std::string CDataBaseFormView::GetPreviewSource() const {
  std::lock_guard<std::mutex> hold(m_state->lock);
  return m_state->source;
}

// A thumbnail counts at once; a picture from the image file counts only after the worker has
// delivered it.
BOOL CDataBaseFormView::HasPreview() const {
  if (m_thumbnail) return TRUE;
  std::lock_guard<std::mutex> hold(m_state->lock);
  return m_state->picture != nullptr;
}

// Owner-drawn fields keep their values in no window text, so the field is made to repaint at once
// and the text noted during that drawing is returned. A field that is not visible does not paint,
// and then the last noted text or an empty string comes back.
std::string CDataBaseFormView::GetFieldText(int controlId) {
  if (HWND field = m_hWnd ? ::GetDlgItem(m_hWnd, controlId) : nullptr) {
    ::InvalidateRect(field, nullptr, FALSE);
    ::UpdateWindow(field);
  }
  auto found = m_state->drawn.find(controlId);
  return found == m_state->drawn.end() ? std::string() : found->second;
}

BOOL CDataBaseFormView::CreateControls() {
  m_font = CreateFormFont();
  for (const Control& c : kControls) {
    const char* cls = WC_STATIC;
    DWORD style = WS_CHILD | WS_VISIBLE, ex = 0;
    switch (c.kind) {
      case kLabel: style |= SS_LEFT; break;
      case kEdit: cls = WC_EDIT, style |= ES_AUTOHSCROLL | WS_TABSTOP, ex = WS_EX_CLIENTEDGE; break;
      case kMultiEdit:
        cls = WC_EDIT, style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, ex = WS_EX_CLIENTEDGE;
        break;
      // BS_OWNERDRAW makes the button send WM_DRAWITEM to this window, which leads to DrawField.
      case kField: cls = WC_BUTTON, style |= BS_OWNERDRAW; break;
      case kVerticalSlider: cls = TRACKBAR_CLASS, style |= TBS_VERT | WS_TABSTOP; break;
      case kHorizontalSlider: cls = TRACKBAR_CLASS, style |= TBS_HORZ | WS_TABSTOP; break;
      // Hidden, yet it keeps its place: GetPreviewRect reads the picture area from this window.
      case kMarker: style &= ~WS_VISIBLE; break;
      case kGroup: cls = WC_BUTTON, style |= BS_GROUPBOX; break;
    }
    HWND control = ::CreateWindowExA(ex, cls, c.text, style, X(c.x), Y(c.y), X(c.cx), Y(c.cy), m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
    // Stops at the first failure; the controls made before it stay.
    if (control == nullptr) return FALSE;
    if (m_font) ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  }
  ::SendDlgItemMessageA(m_hWnd, kNameEdit, EM_LIMITTEXT, 50, 0);
  ::SendDlgItemMessageA(m_hWnd, kDescriptionEdit, EM_LIMITTEXT, 255, 0);
  return TRUE;
}

void CDataBaseFormView::OnInitialUpdate() {
  // The name edit serves as the sign that the controls exist, so a repeated call does not make a
  // second set.
  if (m_hWnd && !::GetDlgItem(m_hWnd, kNameEdit)) CreateControls();
  m_dragDrop.Register(this);
  // Set before the worker starts, so that its first picture already has a window to announce
  // itself to.
  m_state->notify = m_hWnd;
  // Forgets the last index; otherwise SetCurrentRecord would return early when the shown record
  // has the same number as before.
  m_current = -1;
  if (m_document) SetCurrentRecord(m_document->GetShownRecord());
  StartWorker();
}

// Each pass copies the request under the lock, reads the picture without it and hands the result
// over under the lock again, so the window thread can go on changing the request during a slow
// read.
void CDataBaseFormView::StartWorker() {
  StopViewWorker(m_worker);
  // The worker's function captures this copy and not the view, so it never touches the view's
  // members.
  std::shared_ptr<PreviewState> state = m_state;
  m_worker = CDatabaseViewWorker::Start([state](HANDLE wake) -> DWORD {
    std::string path;
    int timePoint = 0, section = 0;
    unsigned generation = 0;
    {
      std::lock_guard<std::mutex> hold(state->lock);
      // A delivered picture ends the reading until DropPreview removes it. An empty source, as in
      // routine mode, never starts one.
      if (state->picture || !state->current || state->source.empty()) return kPassMs;
      path = state->source, timePoint = state->timePoint, section = state->section;
      generation = state->generation;
    }
    DibPtr picture;
    try {
      std::unique_ptr<CNativeFilePreview> reader = MakeDatabasePreviewReader();
      picture = reader->ReadPreview(path.c_str(), timePoint, section, RECT{0, 0, kPreviewSize, kPreviewSize}, wake, true);
    } catch (CException* e) {
      // The picture stays null after a failed read, so the request remains open and a later pass
      // tries it again.
      e->Delete();
    }
    HWND notify = nullptr;
    {
      std::lock_guard<std::mutex> hold(state->lock);
      // If a read began at generation 7 and a slider was moved meanwhile, the generation is now 8
      // and the picture is thrown away; the next pass then reads the new position.
      if (picture && generation == state->generation && !state->picture) {
        state->picture = std::move(picture);
        notify = state->notify;
      }
    }
    // Posted, and outside the lock: the window thread takes the same lock to paint, so waiting for
    // it while holding the lock would block both.
    if (notify) ::PostMessageA(notify, kPreviewReadyMessage, 0, 0);
    return kPassMs;
  });
}

// Slider moves keep the thumbnail; a change of record or a refresh drops it with the rest.
void CDataBaseFormView::DropPreview(bool keepThumbnail) {
  {
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->picture.reset();
    // Raised together with the reset, so that a read already under way cannot fill the gap with an
    // outdated picture.
    ++m_state->generation;
  }
  if (m_previewBitmap) DeleteObject(m_previewBitmap);
  m_previewBitmap = nullptr;
  if (m_thumbnail && !keepThumbnail) {
    DeleteObject(m_thumbnail);
    m_thumbnail = nullptr;
  }
  // Woken last, so that the pass finds the picture already gone.
  if (m_worker) m_worker->Wake();
}

void CDataBaseFormView::SetCurrentRecord(int index) {
  // The same index does nothing; Refresh is the way to load the current record again.
  if (index == m_current) return;
  m_current = index;
  DropPreview();
  LoadRecord();
}

void CDataBaseFormView::Refresh() {
  HWND focus = ::GetFocus();
  // An edit being changed loses the focus first and so writes its text.
  if (m_hWnd && focus && ::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
  DropPreview();
  // Comes after the focus change above, so that the edits are filled again with the text just
  // stored.
  LoadRecord();
  if (focus && ::IsWindow(focus) && focus != ::GetFocus()) ::SetFocus(focus);
}

// Clears the form and the request first, so a record that cannot be reached leaves empty fields
// and no picture. It returns TRUE once the document has moved to the record, even if that gives no
// description.
BOOL CDataBaseFormView::LoadRecord() {
  // The modify flag is cleared after filling, so that leaving an untouched edit writes nothing
  // back.
  auto setEdit = [this](int id, const char* text) {
    if (m_hWnd) {
      ::SetDlgItemTextA(m_hWnd, id, text);
      ::SendDlgItemMessageA(m_hWnd, id, EM_SETMODIFY, FALSE, 0);
    }
  };
  int times = 0, sections = 0;
  BOOL loaded = FALSE;
  {
    // A read the worker began before this (woken by the drop of the last
    // picture, while the old record was still current) must not be shown.
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->timePoint = m_state->section = 0;
    m_state->source.clear();
    m_state->current = false;
    ++m_state->generation;
  }
  for (int id : {kNameEdit, kDescriptionEdit, kNotesEdit}) setEdit(id, "");
  m_user.clear();
  CFastViewInformation* description = nullptr;
  if (m_document && m_current >= 0 && m_document->MoveToRecord(m_current)) {
    loaded = TRUE;
    description = m_document->GetDescription();
  }
  int timePoint = 0, section = 0;
  std::string source;
  if (description) {
    const char* columns[] = {"RecordingName", "Description", "Notes"};
    const int edits[] = {kNameEdit, kDescriptionEdit, kNotesEdit};
    for (int i = 0; i < 3; ++i) {
      CSafeString text;
      m_document->GetFieldText(text, columns[i], "");
      setEdit(edits[i], text);
    }
    if (m_document->GetDatabaseVersion() > kVersionWithUser) {
      CSafeString user;
      m_document->GetFieldText(user, "User", "");
      m_user = static_cast<const char*>(user);
    }
    const long height = description->GetNumber(I::kHeight), planes = description->GetNumber(I::kPlanes);
    sections = static_cast<int>(planes);
    // A height below 2 has no sections to choose from, whatever number of planes is given.
    if (sections < 0 || height < 2) sections = 0;
    // Starts in the middle, counted from zero: 10 planes give 9 * 0.5 = 4.5, cut to index 4, which
    // the slider's value shows as 5.
    section = static_cast<int>((sections - 1) * 0.5);
    if (sections == 0) section = 0;
    times = static_cast<int>(description->GetNumber(I::kStacks));
    // Time points are dropped only if both height and planes are below 2, so a single-line image
    // with several planes keeps its time slider.
    if (times < 0 || (height < 2 && planes < 2)) times = 0;
    timePoint = times > 0 ? static_cast<int>((times - 1) * 0.5) : 0;
    // In routine mode the document's stored thumbnail is shown and the source stays empty, which
    // keeps the worker from reading the image file.
    if (m_document->IsRoutineMode()) {
      if (m_thumbnail) DeleteObject(m_thumbnail);
      m_thumbnail = m_document->GetCurrentThumbnail();
    } else {
      source = description->GetText(I::kImagePath);
    }
  }
  {
    // Path, time and section are published under one hold of the lock, so the worker cannot pair
    // the new file with old positions. Until then it found no current record and stayed idle.
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->timePoint = timePoint, m_state->section = section;
    m_state->source = source;
    m_state->current = loaded != FALSE;
  }
  m_timeCount = times, m_sectionCount = sections;
  // Shows the thumbnail or an empty frame at once, so the previous record's picture does not stay
  // while the worker reads.
  PaintPreview(true);
  SetUpSliders();
  RedrawFields();
  if (m_worker) m_worker->Wake();
  return loaded;
}

void CDataBaseFormView::SetUpSlider(int slider, int label, int value, int count, int position) {
  if (!m_hWnd) return;
  HWND bar = ::GetDlgItem(m_hWnd, slider);
  if (!bar) return;
  ::SendMessageA(bar, TBM_SETRANGE, FALSE, MAKELPARAM(0, std::max(0, count - 1)));
  // The upper limit is applied first and zero last, so that a count of 0 yields 0 and not -1. With
  // a count of 5, position 7 becomes 4.
  position = std::max(0, std::min(position, count - 1));
  ::SendMessageA(bar, TBM_SETPOS, TRUE, position);
  char text[32];
  // Positions count from zero, the number shown counts from one.
  _snprintf(text, sizeof text, "%ld", static_cast<long>(position + 1));
  ::SetDlgItemTextA(m_hWnd, value, text);
  // With fewer than two positions there is nothing to choose, so the slider disappears along with
  // its label and value.
  for (int id : {slider, label, value}) {
    HWND control = ::GetDlgItem(m_hWnd, id);
    ::EnableWindow(control, count > 1);
    ::ShowWindow(control, count >= 2 ? SW_SHOW : SW_HIDE);
  }
  ::InvalidateRect(bar, nullptr, TRUE);
}

void CDataBaseFormView::SetUpSliders() {
  int timePoint = 0, section = 0;
  {
    std::lock_guard<std::mutex> hold(m_state->lock);
    timePoint = m_state->timePoint, section = m_state->section;
  }
  SetUpSlider(kTimeSlider, kTimeLabel, kTimeValue, m_timeCount, timePoint);
  SetUpSlider(kSectionSlider, kSectionLabel, kSectionValue, m_sectionCount, section);
}

void CDataBaseFormView::OnSliderMoved() {
  const int timePoint = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kTimeSlider, TBM_GETPOS, 0, 0));
  const int section = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kSectionSlider, TBM_GETPOS, 0, 0));
  bool changed = false;
  {
    std::lock_guard<std::mutex> hold(m_state->lock);
    // A dimension that is absent keeps its stored 0, whatever its hidden slider reports.
    if (m_timeCount > 0 && timePoint != m_state->timePoint) m_state->timePoint = timePoint, changed = true;
    if (m_sectionCount > 0 && section != m_state->section) m_state->section = section, changed = true;
  }
  // Scroll messages also arrive when the position stays the same, as at the end of a drag; leaving
  // here spares the picture a needless new read.
  if (!changed) return;
  SetUpSliders();
  DropPreview(true);
  PaintPreview(true);
}

// Converts the hidden marker's two corners from screen to client coordinates. Without a window or
// marker the rectangle is empty, which paints nothing and contains no mouse position.
RECT CDataBaseFormView::GetPreviewRect() const {
  RECT r{};
  HWND marker = m_hWnd ? ::GetDlgItem(m_hWnd, kPreviewFrame) : nullptr;
  if (!marker) return r;
  ::GetWindowRect(marker, &r);
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r.right));
  return r;
}

void CDataBaseFormView::PaintPreview(bool erase) {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return;
  RECT area = GetPreviewRect();
  if (::IsRectEmpty(&area)) return;
  // A thumbnail takes precedence over the worker's picture.
  HBITMAP shown = m_thumbnail;
  if (!shown) {
    std::lock_guard<std::mutex> hold(m_state->lock);
    // The bitmap is converted once for each generation and then reused, so repaints do not convert
    // the picture again.
    if (m_state->picture && (m_previewBitmap == nullptr || m_previewGeneration != m_state->generation)) {
      if (m_previewBitmap) DeleteObject(m_previewBitmap);
      m_previewBitmap = CreateBitmapFromPackedDib(m_state->picture.get());
      m_previewGeneration = m_state->generation;
    }
    shown = m_state->picture ? m_previewBitmap : nullptr;
  }
  // Without a picture and without the wish to erase, whatever is on the screen stays.
  if (!shown && !erase) return;
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  Draw3dFrame(dc, area, TRUE);
  RECT inside = area;
  ::InflateRect(&inside, -1, -1);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  if (shown)
    DrawBitmapCentered(dc, shown, inside, face);
  else
    FillRectFast(dc, inside, face);
  ::ReleaseDC(m_hWnd, dc);
}

// Invalidated without erasing, since DrawField fills the whole inside itself and an erase would
// only flicker.
void CDataBaseFormView::RedrawFields() {
  if (!m_hWnd) return;
  for (const Control& c : kControls)
    if (c.kind == kField) ::InvalidateRect(::GetDlgItem(m_hWnd, c.id), nullptr, FALSE);
}

// Draws each column of the table as a block, side by side from left to right, with its cells below
// one another. It also notes the text for GetFieldText.
void CDataBaseFormView::DrawTrackTable(HDC dc, RECT inside, int id) {
  CFastViewInformation* d = m_document ? m_document->GetDescription() : nullptr;
  const I::Table table = id == kBeamSplitterField ? I::kBeamSplitters
                         : id == kWavelengthField ? I::kLaserLines
                         : id == kFilterField     ? I::kFilters
                                                  : I::kPinholes;
  std::string drawn;
  const int columns = d ? d->GetColumnCount(table) : 0;
  // Only beam splitters and wavelengths carry track labels, and only if there is more than one
  // column to tell apart.
  const bool labelled = (id == kBeamSplitterField || id == kWavelengthField) && columns > 1;
  int left = inside.left;
  for (int t = 0; t < columns; ++t) {
    int itemLeft = left, widest = 0;
    if (labelled) {
      char label[16];
      _snprintf(label, sizeof label, id == kWavelengthField ? "T%0ld:" : "T%0ld :", static_cast<long>(t + 1));
      RECT at{left, inside.top, inside.right, inside.bottom};
      ::DrawTextA(dc, label, -1, &at, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      itemLeft = left + TextSize(dc, label).cx + (id == kWavelengthField ? 0 : 10);
      drawn += label;
    }
    int y = inside.top;
    for (int i = 0; i < d->GetRowCount(table, t); ++i) {
      const char* cell = OrBlank(d->GetCell(table, t, i));
      SIZE size = TextSize(dc, cell);
      // Cut off at the field's right and lower edge, so long entries do not run over the frame.
      RECT at{itemLeft, y, std::min<LONG>(inside.right, itemLeft + size.cx), std::min<LONG>(inside.bottom, y + size.cy)};
      ::DrawTextA(dc, cell, -1, &at, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      y += size.cy;
      widest = std::max(widest, static_cast<int>(size.cx));
      // The first cell follows its label directly, later ones start a new line. Two labelled
      // columns with A, B and C are noted as "T1 :A", "B", "T2 :C" on three lines; without labels
      // an empty line separates the columns.
      drawn += std::string(drawn.empty() || drawn.back() == ':' ? "" : "\n") + cell;
    }
    drawn += "\n";
    // The next block starts behind the widest cell of this one: from 40 with a width of 55 and a
    // gap of 10, it begins at 105.
    left = itemLeft + widest + (id == kWavelengthField ? 8 : 10);
  }
  m_state->drawn[id] = drawn;
}

void CDataBaseFormView::DrawSketch(HDC dc, const RECT& inside) {
  CFastViewInformation* d = m_document ? m_document->GetDescription() : nullptr;
  VolumeSketch sketch;
  if (d)
    sketch = MakeVolumeSketch(d->GetValue(I::kExtentX), d->GetValue(I::kExtentY), d->GetValue(I::kExtentZ),
                              d->GetValue(I::kRotation));
  // A drawing has no text, so a word for its shape is noted in place of one.
  m_state->drawn[kSketchField] = sketch.blank ? "" : (sketch.filled ? "box" : "outline");
  FillRectFast(dc, inside, ::GetSysColor(COLOR_BTNFACE));
  DrawVolumeSketch(dc, inside, sketch, ::GetSysColor(COLOR_BTNFACE));
}

void CDataBaseFormView::DrawField(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT inside = item.rcItem;
  Draw3dFrame(dc, inside, TRUE);
  ::InflateRect(&inside, -1, -1);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  FillRectFast(dc, inside, face);
  // The device context belongs to the sender of WM_DRAWITEM, so its font is put back at the end.
  HGDIOBJ oldFont = m_font ? ::SelectObject(dc, m_font) : nullptr;
  ::SetTextColor(dc, RGB(0, 0, 0));
  ::SetBkColor(dc, face);
  ::SetBkMode(dc, OPAQUE);
  const int id = static_cast<int>(item.CtlID);
  // The document has one current record, which may have been moved since the form was loaded, so
  // it is set to this form's record before each field is read.
  CFastViewInformation* d = m_document && m_current >= 0 && m_document->MoveToRecord(m_current)
                                ? m_document->GetDescription()
                                : nullptr;
  std::string text = " ";
  UINT format = DT_LEFT | DT_TOP | DT_NOPREFIX;
  // Without a description these fields keep the single space from above and are drawn blank.
  if (id == kBeamSplitterField || id == kWavelengthField || id == kFilterField || id == kPinholeField) {
    if (d) {
      DrawTrackTable(dc, inside, id);
      text.clear();
    }
  } else if (id == kSketchField) {
    DrawSketch(dc, inside);
    text.clear();
  } else if (id == kUserField) {
    text = OrBlank(m_user.c_str());
  } else if (d && id == kScanModeField) {
    text = std::string(d->GetText(I::kScanMode)) + ", " + d->GetText(I::kDataDepth);
  } else if (d) {
    for (const auto& [field, slot] : kSingleTexts)
      if (field == id) text = OrBlank(d->GetText(slot));
    // Only the history wraps at words; the other texts break just where they contain a line break.
    if (id == kHistoryField) format |= DT_WORDBREAK;
  }
  if (!text.empty()) {
    ::DrawTextA(dc, text.c_str(), -1, &inside, format);
    m_state->drawn[id] = text;
  } else if (!d && id != kSketchField) {
    m_state->drawn[id] = " ";
  }
  if (oldFont) ::SelectObject(dc, oldFont);
}

void CDataBaseFormView::OnEditLeft(int id) {
  HWND edit = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
  if (!edit) {
    ReportMessage(kMsgLowOnMemory);
    return;
  }
  // An edit that was merely visited is not written, so moving the focus through the form leaves
  // the record unchanged.
  if (!::SendMessageA(edit, EM_GETMODIFY, 0, 0)) return;
  if (m_document == nullptr) {
    ReportMessage(kMsgNoDatabaseInformation);
    return;
  }
  const int length = ::GetWindowTextLengthA(edit);
  // One character more than the text, because GetWindowTextA also writes a terminator; the resize
  // below removes it again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  ::GetWindowTextA(edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  ::SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
  if (!m_document->MoveToRecord(m_current)) return;
  // The names must be those that LoadRecord reads, or an edited text would not come back on the
  // next load.
  const char* column = id == kNameEdit ? "RecordingName" : id == kDescriptionEdit ? "Description" : "Notes";
  m_document->SetFieldText(text.c_str(), column);
}

// Nothing to draw here: the controls paint themselves, and the preview is painted in WM_PAINT
// after the base class is done.
void CDataBaseFormView::OnDraw(CDC*) {}

LRESULT CDataBaseFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      // The form's face, as a dialog's.
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      FillRectFast(reinterpret_cast<HDC>(wParam), client, ::GetSysColor(COLOR_BTNFACE));
      return TRUE;
    }
    case WM_PAINT: {
      // The base class goes first, since its painting erases the background and would wipe out a
      // preview drawn earlier.
      const LRESULT result = CDatabaseRecordView::WindowProc(message, wParam, lParam);
      PaintPreview(true);
      return result;
    }
    case kPreviewReadyMessage:
      // The picture may have been dropped between posting and arrival; without erasing, such a
      // late message changes nothing.
      PaintPreview(false);
      return 0;
    case WM_DRAWITEM:
      if (lParam) DrawField(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) == EN_KILLFOCUS && (id == kNameEdit || id == kDescriptionEdit || id == kNotesEdit)) {
        OnEditLeft(id);
        return 0;
      }
      break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // lParam holds the slider's window. It is zero for the form's own scroll bars, whose
      // messages go on to the base class.
      if (lParam) {
        OnSliderMoved();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      // Only Delete ends here after its command is posted; other keys go on to the base class as
      // well.
      if (PostDatabaseCommandKey(m_hWnd, static_cast<UINT>(wParam)) && wParam == VK_DELETE) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const LRESULT result = CDatabaseRecordView::WindowProc(message, wParam, lParam);
      // The cast to short keeps the sign of coordinates left of or above the client area.
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      RECT area = GetPreviewRect();
      if (m_document && m_current >= 0 && ::PtInRect(&area, p)) {
        // A press offers the record for dragging, a double click loads it. Windows sends a plain
        // press before the double click, so the drag call runs first in that case.
        if (message == WM_LBUTTONDOWN)
          m_dragDrop.StartDrag(m_document);
        else
          m_document->LoadRecordAt(m_current, FALSE);
      }
      return result;
    }
    case WM_DESTROY:
      // The worker stops before the window handle is cleared, so no ready message is meant for a
      // window that no longer exists.
      StopViewWorker(m_worker);
      {
        std::lock_guard<std::mutex> hold(m_state->lock);
        m_state->notify = nullptr;
      }
      break;
  }
  return CDatabaseRecordView::WindowProc(message, wParam, lParam);
}
