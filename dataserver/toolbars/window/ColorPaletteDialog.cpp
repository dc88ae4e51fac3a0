/*
 * Runs the tool window that colours an image through three palette channels, either from a list
 * line (fixed presets, the image's own curves, palette files) or from a shape whose knots the user
 * drags. The state rests on m_shape, m_position and m_colour: a nonzero m_shape means a shape is
 * being edited, otherwise m_position names the applied list line. User actions change the shared
 * palette tables first, then redraw the curve picture and post messages to the owner. The
 * remembered palette name lives in the profile, so RestoreRememberedPalette can apply it before a
 * window exists. Methods that touch the tables take a counted use of them for their own scope.
 */
#include "dataserver/toolbars/window/ColorPaletteDialog.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include "dataserver/dialogs/ImageFileDialog.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/window/CurvePicture.h"
#include "dataserver/toolbars/window/PaletteNameDialog.h"
#include "platform/afx/Afx.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr const char* kPaletteSection = "RecordingDocumentFlags";
constexpr const char* kPaletteKey = "RememberedPalette";
constexpr UINT kPaletteLabel = 4013;        // "Palette :"
constexpr UINT kInteractivePalette = 3855;  // "Interactive Palette"
constexpr UINT kImportTitle = 4015;         // "Import Palette"
constexpr DWORD kMsgPaletteInitFailed = 0x12000D81u;   // "Unable to initialize the dialog box."
constexpr DWORD kMsgCannotWritePalette = 0x13000CB1u;  // "Unable to write palette data."
constexpr int kPaletteCurveWidth = 256, kPaletteCurveHeight = 128;
// Indexed by channel number. A COLORREF is laid out 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr COLORREF kCurveColours[3] = {0x0000FF, 0x00FF00, 0xFF0000};

// Gives an empty text when the string can't be loaded; RestoreRememberedPalette relies on that to
// notice absent strings.
std::string LoadedText(UINT id) {
  CSafeString s;
  return LoadModuleString(id, s) ? std::string(static_cast<const char*>(s)) : std::string();
}

// The list box must stay without LBS_SORT, because its line numbers are used directly as indexes
// into m_lineData. Button 1698 is never shown: its top left corner tells GetCurveRect where the
// 256 x 128 pixel curve area begins.
std::string PaletteScript() {
  return "3044 DIALOGEX 0, 0, 300, 176\n"
         "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
         "CAPTION \"Color Palette\"\n"
         "FONT 8, \"MS Sans Serif\"\n"
         "BEGIN\n"
         "    GROUPBOX \" Color Palette List\", -1, 2, 0, 114, 128\n"
         "    LISTBOX 2194, 6, 10, 106, 114, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP\n"
         "    GROUPBOX \" Edit\", -1, 118, 0, 180, 146\n"
         "    PUSHBUTTON \"\", 1698, 122, 10, 4, 4, BS_OWNERDRAW | NOT WS_VISIBLE\n"
         "    PUSHBUTTON \"&Ramp\", 2556, 120, 96, 40, 14, BS_OWNERDRAW\n"
         "    PUSHBUTTON \"&PolyLine\", 2509, 164, 96, 40, 14, BS_OWNERDRAW\n"
         "    PUSHBUTTON \"&Spline\", 2761, 208, 96, 40, 14, BS_OWNERDRAW\n"
         "    PUSHBUTTON \"Rese&t\", 2594, 252, 96, 40, 14, BS_OWNERDRAW\n"
         "    LTEXT \"&Number of Knots :\", 2162, 120, 116, 60, 8\n"
         "    EDITTEXT 2161, 182, 114, 24, 12, ES_AUTOHSCROLL\n"
         "    CONTROL \"\", 2163, \"msctls_updown32\", UDS_ARROWKEYS, 206, 114, 9, 12\n"
         "    CONTROL \"&Red\", 2582, \"Button\", BS_AUTORADIOBUTTON | WS_TABSTOP, 120, 132, 36, 10\n"
         "    CONTROL \"&Green\", 2007, \"Button\", BS_AUTORADIOBUTTON, 160, 132, 36, 10\n"
         "    CONTROL \"&Blue\", 1443, \"Button\", BS_AUTORADIOBUTTON, 200, 132, 36, 10\n"
         "    CONTROL \"&All\", 1339, \"Button\", BS_AUTORADIOBUTTON, 240, 132, 36, 10\n"
         "    PUSHBUTTON \"&Close\", 2, 4, 156, 50, 14\n"
         "    PUSHBUTTON \"A&dd to List\", 1338, 60, 156, 56, 14\n"
         "    PUSHBUTTON \"R&emove\", 2603, 122, 156, 50, 14\n"
         "    PUSHBUTTON \"&Import\", 2063, 178, 156, 50, 14\n"
         "END\n";
}

// The function-local static registers the script on the first call only; later calls just return
// the template number.
UINT PaletteTemplate() {
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), PaletteScript());
  (void)entered;
  return CColorPaletteDialog::kTemplate;
}

// One use of the palette tables, dropped at the end of the scope.
class HeldTables {
 public:
  // Takes over a use that GetPaletteTables has already counted and adds none of its own. It can't
  // be copied, since a second holder would drop the same use again. A null pointer is allowed and
  // tests false.
  explicit HeldTables(CChannelLookupTables* t) : m_t(t) {}
  ~HeldTables() {
    if (m_t) m_t->DropUse();
  }
  HeldTables(const HeldTables&) = delete;
  HeldTables& operator=(const HeldTables&) = delete;
  CChannelLookupTables* operator->() const { return m_t; }
  explicit operator bool() const { return m_t != nullptr; }
  CChannelLookupTables* get() const { return m_t; }

 private:
  CChannelLookupTables* m_t;
};

// Any id other than the polyline and spline buttons gives the ramp mode.
int ModeOfShape(int shape) {
  return shape == CColorPaletteDialog::kPolyLineButton ? CChannelLookupTables::kPolyline
         : shape == CColorPaletteDialog::kSplineButton ? CChannelLookupTables::kSpline
                                                       : CChannelLookupTables::kRamp;
}

// A name typed by the user as a file name of the palette folder: no
// separators, "..", drive prefixes or control characters; empty when
// nothing is left.
std::string FolderFileName(const char* typed) {
  CSafeString name;
  name.Assign(typed ? typed : "");
  name.MakeValidFileName();
  return std::string(static_cast<const char*>(name));
}
}  // namespace

CColorPaletteDialog::CColorPaletteDialog() { m_verticalOffset = 360; }

// The window is destroyed here, while the object is still a complete CColorPaletteDialog, so the
// closing messages still reach its overrides. The bitmap goes last because WM_PAINT draws from it.
CColorPaletteDialog::~CColorPaletteDialog() {
  WriteProfileLong("LutEditor", "Selection", m_position);
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  if (m_curve) ::DeleteObject(m_curve);
}

BOOL CColorPaletteDialog::Create(CWnd* owner) {
  if ((m_hWnd && ::IsWindow(m_hWnd)) || !owner) return FALSE;
  return CreateTool(PaletteTemplate(), owner);
}

// While a modal dialog of OnAddToList or OnImport is open, the three setters report success but
// drop the value. The Close button goes through SetAttachment1 as well, so it has no effect during
// that time.
BOOL CColorPaletteDialog::SetAttachment1(void* value) { return m_busy ? TRUE : CImageToolDialog::SetAttachment1(value); }
BOOL CColorPaletteDialog::SetAttachment2(void* value) { return m_busy ? TRUE : CImageToolDialog::SetAttachment2(value); }
BOOL CColorPaletteDialog::SetAttachment3(void* value) { return m_busy ? TRUE : CImageToolDialog::SetAttachment3(value); }

// The caller owes one DropUse for a non-null result, which is why the callers here wrap it in a
// HeldTables at once.
CChannelLookupTables* CColorPaletteDialog::HeldPalette() const {
  return m_tablesOwner ? m_tablesOwner->GetPaletteTables() : nullptr;
}

// Reads the starting state from the tables, then fills the list, and applies the list line only if
// no shape is active. On failure it reports, destroys the window and returns FALSE.
BOOL CColorPaletteDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  HeldTables palette(HeldPalette());
  if (!m_owner || !palette) {
    ReportMessage(kMsgPaletteInitFailed);
    DestroyWindow();
    return FALSE;
  }
  // The clamp matches the range 2 to 100 given to the knot edit control below.
  m_knotCount = std::clamp(palette->GetKnotCount(), 2, 100);
  palette->SetChannelCount(3);
  if (palette->HasPaletteCurves()) m_position = 0;
  // User value 0 of the tables stores the edited colour plus one. A value of 2 gives m_colour 1,
  // green; 0 or anything outside 1 to 3 gives 3, which means all channels together.
  const int user = palette->GetUserValue(0);
  m_colour = user >= 1 && user <= 3 ? user - 1 : 3;
  // UpdateControls decides again later for the radios and the Reset, Add and Remove buttons and
  // the knot edit. The three shape buttons and Import keep the state they get here.
  const bool editing = m_viewOwner && m_viewOwner->IsPaletteEditingAllowed();
  for (int id : {int(kAddButton), int(kRemoveButton), int(kImportButton), int(kRampButton), int(kPolyLineButton),
                 int(kSplineButton), int(kResetButton), int(kKnotEdit), int(kRedRadio), int(kGreenRadio),
                 int(kBlueRadio), int(kAllRadio)})
    EnableControl(id, editing);
  const int mode = palette->GetTableMode();
  m_shape = mode == CChannelLookupTables::kRamp       ? kRampButton
            : mode == CChannelLookupTables::kPolyline ? kPolyLineButton
            : mode == CChannelLookupTables::kSpline   ? kSplineButton
                                                      : 0;
  if (!AddIntControl(&m_knotCount, kKnotEdit, 0, kKnotSpin, 1, 1, 2, 100, 1, 10)) {
    ReportMessage(kMsgPaletteInitFailed);
    DestroyWindow();
    return FALSE;
  }
  ShowControl(kCurveAnchor, FALSE);
  // Kept in a local because OnPaletteSelected clears m_shape.
  const int shape = m_shape;
  FillPaletteList();
  // Tables that come with a shape keep it: applying the list line would
  // throw the user's curves away.
  if (shape == 0) OnPaletteSelected();
  PlaceBesideOwner();
  SetRadios();
  UpdateControls();
  // Records the on/off state as already reported, so the next NotifyOwner posts kPaletteOn or
  // kPaletteOff only if the state really changes from the one the window opened with.
  m_reportedOn = shape != 0 || (m_position >= 0 && m_position < static_cast<int>(m_lineData.size()) &&
                                m_lineData[static_cast<size_t>(m_position)] != kNoPalette);
  RedrawCurve();
  return result;
}

// Fixed lines carry their nonzero string id in m_lineData and file lines carry 0, with the fixed
// ones first. Their count is therefore the index of the first file line: 4 normally, 5 with the
// image's own palette.
int CColorPaletteDialog::FirstEntryLine() const {
  int fixed = 0;
  for (UINT data : m_lineData)
    if (data != 0) ++fixed;
  return fixed;
}

bool CColorPaletteDialog::IsEntryLine(int position) const {
  return position >= FirstEntryLine() && position < static_cast<int>(m_lineData.size());
}

// Rebuilds m_lineData and m_entries even without a window; the list box is then filled in exactly
// the same order. This rescans the folder, so references into m_entries don't survive the call.
void CColorPaletteDialog::FillPaletteList() {
  HeldTables palette(HeldPalette());
  m_lineData.clear();
  if (palette && palette->HasPaletteCurves()) m_lineData.push_back(kFromImage);
  for (UINT line : {UINT(kNoPalette), UINT(kRangeIndicator), UINT(kGlowScale), UINT(kRainbow)}) m_lineData.push_back(line);
  ScanPaletteFolder();
  for (size_t i = 0; i < m_entries.size(); ++i) m_lineData.push_back(0);
  if (m_position >= static_cast<int>(m_lineData.size())) m_position = 0;
  if (!m_hWnd) return;
  ResetListBox(kList);
  size_t entry = 0;
  // The entry index advances only on lines with data 0, which keeps it in step with m_entries
  // while the fixed lines pass by.
  for (UINT data : m_lineData) AddListBoxString(kList, data ? LoadedText(data).c_str() : m_entries[entry++].GetName());
  SetListBoxSel(kList, m_position);
}

// The list box must be set before the line is applied, because OnPaletteSelected reads the
// position back from it when a window exists.
void CColorPaletteDialog::SelectLine(int position) {
  m_position = position;
  if (m_hWnd) SetListBoxSel(kList, position);
  OnPaletteSelected();
}

// Applies the current line to the tables and ends any shape editing. Presets and files end in the
// kLevels mode, and the line's text is remembered for RestoreRememberedPalette.
void CColorPaletteDialog::OnPaletteSelected() {
  HeldTables palette(HeldPalette());
  if (!palette) return;
  if (m_hWnd) m_position = GetListBoxSel(kList);
  // Data 0 stands for a file line and also for a position outside the list; the last branch tells
  // them apart by the range of the entry index.
  const UINT data = m_position >= 0 && m_position < static_cast<int>(m_lineData.size()) ? m_lineData[static_cast<size_t>(m_position)] : 0;
  const std::string text = data ? LoadedText(data) : std::string();
  if (data == kGlowScale || data == kRangeIndicator || data == kRainbow) {
    if (data == kGlowScale) SetGlowScalePalette(palette.get());
    if (data == kRangeIndicator) SetRangeIndicatorPalette(palette.get());
    if (data == kRainbow) SetRainbowPalette(palette.get());
    palette->SetTableMode(CChannelLookupTables::kLevels);
    RememberPalette(text.c_str());
  } else if (data == kNoPalette) {
    palette->ResetLevels();
    palette->SetTableMode(CChannelLookupTables::kLevels);
    RememberPalette(text.c_str());
  } else if (data == kFromImage) {
    RememberPalette(text.c_str());
    palette->ApplyPaletteCurves();
  } else {
    // With five fixed lines, position 6 gives entry 1. Position -1 gives a negative entry, so
    // nothing is loaded and the levels are reset. A file that fails to load resets them too and
    // leaves the remembered name as it was.
    const int entry = m_position - FirstEntryLine();
    bool loaded = entry >= 0 && entry < static_cast<int>(m_entries.size()) && m_entries[static_cast<size_t>(entry)].Load(palette.get(), false);
    if (loaded) RememberPalette(m_entries[static_cast<size_t>(entry)].GetName());
    else palette->ResetLevels();
    palette->SetTableMode(CChannelLookupTables::kLevels);
  }
  m_shape = 0;
  if (m_hWnd)
    for (int id : {int(kRampButton), int(kPolyLineButton), int(kSplineButton)}) RedrawControl(id, FALSE);
  RedrawCurve();
  NotifyOwner();
  UpdateControls();
}

// Switches to editing a shape. The curves then no longer belong to a list line, so the selection
// is cleared and the remembered name emptied, and a later restore finds nothing to apply. m_shape
// is set before NotifyOwner, which derives the on/off state from it.
void CColorPaletteDialog::OnShape(int buttonId) {
  HeldTables palette(HeldPalette());
  if (!palette) return;
  m_shape = buttonId;
  palette->SetTableMode(ModeOfShape(buttonId));
  if (m_hWnd)
    for (int id : {int(kRampButton), int(kPolyLineButton), int(kSplineButton)}) RedrawControl(id, FALSE);
  UpdateControls();
  RedrawCurve();
  NotifyOwner();
  RememberPalette("");
  m_position = -1;
  if (m_hWnd) SetListBoxSel(kList, -1);
}

void CColorPaletteDialog::OnReset() {
  HeldTables palette(HeldPalette());
  if (!palette) return;
  palette->ResetShape(m_colour == 3 ? -1 : m_colour);
  RedrawCurve();
  NotifyOwner();
}

// Choosing All averages the channels and so changes the tables, which the owner must hear about.
// Choosing one colour only moves the editing to that channel, so a redraw is enough.
void CColorPaletteDialog::OnColourRadio(int radioId) {
  HeldTables palette(HeldPalette());
  if (!palette) return;
  if (radioId == kAllRadio) {
    m_colour = 3;
    palette->SetUserValue(0, 0);
    palette->AverageChannels();
    RedrawCurve();
    NotifyOwner();
    return;
  }
  m_colour = radioId == kRedRadio ? 0 : radioId == kGreenRadio ? 1 : 2;
  palette->SetUserValue(0, m_colour + 1);
  RedrawCurve();
}

void CColorPaletteDialog::SetRadios() {
  if (!m_hWnd) return;
  const int radios[4] = {kRedRadio, kGreenRadio, kBlueRadio, kAllRadio};
  for (int i = 0; i < 4; ++i) SetCheck(radios[i], i == m_colour ? BST_CHECKED : BST_UNCHECKED);
}

// A shape and a list line exclude each other here: Reset, Add and the colour radios need a shape,
// while Remove needs a file line and no shape. The knot controls work for polyline and spline
// only, not for a ramp.
void CColorPaletteDialog::UpdateControls() {
  if (!m_hWnd) return;
  const bool editing = !m_viewOwner || m_viewOwner->IsPaletteEditingAllowed();
  const bool shaped = m_shape != 0;
  for (int id : {int(kRedRadio), int(kGreenRadio), int(kBlueRadio), int(kAllRadio)}) EnableControl(id, editing && shaped);
  EnableControl(kResetButton, editing && shaped);
  const bool knots = m_shape == kPolyLineButton || m_shape == kSplineButton;
  for (int id : {int(kKnotLabel), int(kKnotEdit), int(kKnotSpin)}) EnableControl(id, editing && knots);
  EnableControl(kAddButton, editing && shaped);
  EnableControl(kRemoveButton, editing && !shaped && IsEntryLine(m_position));
}

// Posts kPaletteOn or kPaletteOff only when the state differs from the last one reported, and
// kNotifyCommand each time. A shape, or any valid line except kNoPalette, counts as on. The
// messages are posted, so the owner acts on them after the present handler has returned.
void CColorPaletteDialog::NotifyOwner() {
  if (!m_owner || !m_owner->m_hWnd || !::IsWindow(m_owner->m_hWnd)) return;
  const bool on = m_shape != 0 || (m_position >= 0 && m_position < static_cast<int>(m_lineData.size()) &&
                                   m_lineData[static_cast<size_t>(m_position)] != kNoPalette);
  if (m_reportedOn != static_cast<int>(on)) {
    m_reportedOn = on;
    ::PostMessageA(m_owner->m_hWnd, WM_COMMAND, on ? kPaletteOn : kPaletteOff, 0);
  }
  ::PostMessageA(m_owner->m_hWnd, WM_COMMAND, kNotifyCommand, 0);
}

void CColorPaletteDialog::OnBoundValueChanged(int editId) {
  if (editId != kKnotEdit) return;
  HeldTables palette(HeldPalette());
  if (palette && palette->SetKnotCount(m_knotCount)) {
    RedrawCurve();
    NotifyOwner();
  }
}

// Saves the current tables as a new file in the palette folder and rebuilds the list. The use of
// the tables is held while the name dialog is open, and m_busy blocks the attachment setters until
// the end.
void CColorPaletteDialog::OnAddToList() {
  HeldTables palette(HeldPalette());
  if (!palette) return;
  m_busy = true;
  CPaletteNameDialog ask(this);
  const INT_PTR answer = ask.DoModal();
  if (answer == -1) ReportMessage(kMsgLowOnMemory);
  if (answer == IDOK) {
    const std::string name = FolderFileName(ask.m_name);
    CSafeString pattern, file;
    std::string folder;
    if (GetDefaultPalettePath(pattern)) {
      folder = static_cast<const char*>(pattern);
      folder.erase(folder.find_last_of('\\') + 1);
    }
    if (name.empty() || folder.empty() || !MakeUniqueFileName(file, (folder + "x.lut").c_str(), ".lut", name.c_str())) {
      ReportMessage(kMsgCannotWritePalette);
    } else {
      CPaletteFile entry;
      // The entry keeps the name as typed for the list, while the file gets the cleaned name.
      if (!entry.SetPath(file) || !entry.SetName(static_cast<const char*>(ask.m_name))) {
        ReportMessage(kMsgLowOnMemory);
      } else if (entry.Save(palette.get())) {
        // The new file can land anywhere in the sorted list and shift the others, so no line is
        // selected after the rebuild.
        m_position = -1;
        FillPaletteList();
        SetRadios();
        UpdateControls();
      }
    }
  }
  if (m_hWnd) ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_busy = false;
}

void CColorPaletteDialog::OnRemove() {
  if (!IsEntryLine(m_position) || m_shape != 0) return;
  // This reference points into m_entries and is dead once FillPaletteList has rescanned the
  // folder, so it must not be used after that call.
  const CPaletteFile& entry = m_entries[static_cast<size_t>(m_position - FirstEntryLine())];
  if (!entry.HasPath()) return;
  std::string posix;
  if (yrel::platform::ToPosixPath(entry.GetPath(), posix)) {
    std::error_code error;
    // The error_code overload doesn't throw. If the file can't be deleted, the rescan simply lists
    // it again.
    std::filesystem::remove(posix, error);
  }
  FillPaletteList();
  OnPaletteSelected();
  SetRadios();
  UpdateControls();
}

// Loads the chosen file straight into the tables, then offers to add it to the list. Cancelling
// the name dialog keeps the imported palette in the tables; only the saving is skipped.
void CColorPaletteDialog::OnImport() {
  HeldTables palette(HeldPalette());
  if (!palette) return;
  m_busy = true;
  bool imported = false;
  try {
    CImageFileDialog open(TRUE, ".lut", nullptr, 4100, "Palette Files (*.lut) |*.lut|All Files (*.*)|*.*||", m_hWnd);
    open.SetTitle(LoadedText(kImportTitle).c_str());
    if (open.DoModal() == IDOK) {
      CPaletteFile file;
      file.SetPath(open.GetPathName().c_str());
      imported = file.Load(palette.get(), false) != FALSE;
    }
  } catch (const std::exception&) {
    ReportMessage(kMsgLowOnMemory);
  }
  // Reset after the try block so that it is also cleared when the file dialog throws. OnAddToList
  // sets and clears the flag again for itself.
  m_busy = false;
  if (!imported) return;
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetFocus(m_hWnd);
  }
  OnAddToList();
  palette->SetTableMode(CChannelLookupTables::kLevels);
  m_shape = 0;
  if (m_hWnd)
    for (int id : {int(kRampButton), int(kPolyLineButton), int(kSplineButton)}) RedrawControl(id, FALSE);
  RedrawCurve();
  NotifyOwner();
  UpdateControls();
}

RECT CColorPaletteDialog::GetCurveRect() const {
  RECT anchor{};
  if (m_hWnd) const_cast<CColorPaletteDialog*>(this)->GetControlRect(kCurveAnchor, &anchor);
  return RECT{anchor.left, anchor.top, anchor.left + kPaletteCurveWidth, anchor.top + kPaletteCurveHeight};
}

// Turns a mouse position into table units. The area is 256 pixels wide but only 128 high, and
// values grow upwards, so the height above the bottom is doubled: 28 pixels above it gives 56. The
// top edge would give 256 and is clamped to 255, as are positions outside during a drag.
POINT CColorPaletteDialog::CurvePoint(POINT mouse) const {
  const RECT r = GetCurveRect();
  return POINT{std::clamp<LONG>(mouse.x - r.left, 0, 255), std::clamp<LONG>((r.bottom - mouse.y) * 2, 0, 255)};
}

// Draws the curves and knots into the bitmap and invalidates its area; WM_PAINT copies it to the
// screen. The bitmap is made on first use.
void CColorPaletteDialog::RedrawCurve() {
  if (!m_hWnd) return;
  HeldTables palette(HeldPalette());
  if (!palette) return;
  if (!m_curve && !(m_curve = CreateCurvePicture(kPaletteCurveWidth, kPaletteCurveHeight))) return;
  HDC dc = ::CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one DC at a time, so it must be deselected again at the
  // end, or WM_PAINT could not select it for its copy.
  HGDIOBJ old = ::SelectObject(dc, m_curve);
  ClearCurvePicture(dc, kPaletteCurveWidth, kPaletteCurveHeight);
  // When all channels are shaped together they are edited alike, so channel 0 is drawn once in
  // black for all three.
  const bool single = m_colour == 3 && m_shape != 0;
  for (int c = 0; c < (single ? 1 : 3); ++c) {
    BYTE table[256];
    if (!palette->GetTable8(c, table, 1)) continue;
    DrawCurve(dc, table, kPaletteCurveHeight, single ? RGB(0, 0, 0) : kCurveColours[c]);
  }
  const int channel = m_colour == 3 ? 0 : m_colour;
  HBRUSH knotBrush = ::CreateSolidBrush(single ? RGB(0, 0, 0) : kCurveColours[channel]);
  int knot[2];
  // GetKnot ends the loop by failing past the last knot. A knot value of 200 lands at y = 128 -
  // 100 = 28, the reverse of CurvePoint.
  for (int k = 0; palette->GetKnot(channel, k, knot); ++k) {
    const int x = knot[0], y = kPaletteCurveHeight - knot[1] / 2;
    const RECT square{x - 3, y - 3, x + 3, y + 3};
    ::FillRect(dc, &square, knotBrush);
  }
  ::DeleteObject(knotBrush);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  const RECT r = GetCurveRect();
  ::InvalidateRect(m_hWnd, &r, FALSE);
}

// Looks for a target in order: a knot of the edited channel, a knot of the other two channels,
// then the nearest curve. A knot starts a drag and may switch the colour; a curve only switches
// the colour.
void CColorPaletteDialog::MouseDown(POINT point) {
  HeldTables palette(HeldPalette());
  if (!palette || m_shape == 0) return;
  const RECT r = GetCurveRect();
  if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) return;
  const POINT p = CurvePoint(point);
  const int selected = m_colour == 3 ? 0 : m_colour;
  int index = -1;
  double distance = 1e10;
  m_dragKnot = -1;
  if (palette->HitTestKnot(selected, p.x, p.y, &index, &distance) && distance < 15) {
    m_dragKnot = index;
  } else if (m_colour != 3) {
    for (int step = 1; step <= 2 && m_dragKnot < 0; ++step) {
      // Visits the other two channels in turn: from blue (2) it tries 0, then 1.
      const int other = (m_colour + step) % 3;
      if (palette->HitTestKnot(other, p.x, p.y, &index, &distance) && distance < 15) {
        m_colour = other;
        palette->SetUserValue(0, other + 1);
        SetRadios();
        m_dragKnot = index;
      }
    }
    if (m_dragKnot < 0) {
      // Starting from the edited channel's own distance means another curve wins only when it is
      // strictly nearer and closer than 15.
      double best = palette->DistanceToCurve(selected, p.x, p.y);
      int nearest = -1;
      for (int c = 0; c < 3; ++c) {
        const double d = palette->DistanceToCurve(c, p.x, p.y);
        if (d < best && d < 15) best = d, nearest = c;
      }
      if (nearest >= 0) {
        m_colour = nearest;
        palette->SetUserValue(0, nearest + 1);
        SetRadios();
      }
    }
  }
  RedrawCurve();
  // The capture keeps the moves and the button release coming when the mouse leaves the window.
  if (m_dragKnot >= 0 && m_hWnd) ::SetCapture(m_hWnd);
}

// With all channels selected the knot goes to the same place in each, which keeps the three curves
// equal. A refused move stops here without a redraw or a message.
void CColorPaletteDialog::MouseMove(POINT point) {
  if (m_dragKnot < 0) return;
  HeldTables palette(HeldPalette());
  if (!palette) return;
  const POINT p = CurvePoint(point);
  if (m_colour == 3) {
    for (int c = 0; c < 3; ++c)
      if (!palette->SetKnot(c, m_dragKnot, p.x, p.y)) return;
  } else if (!palette->SetKnot(m_colour, m_dragKnot, p.x, p.y)) {
    return;
  }
  RedrawCurve();
  NotifyOwner();
}

void CColorPaletteDialog::MouseUp() {
  if (m_dragKnot >= 0 && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_dragKnot = -1;
}

BOOL CColorPaletteDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kList && code == LBN_SELCHANGE) {
    OnPaletteSelected();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      // The Close button has this id in the template, and the Esc key sends it too.
      case IDCANCEL: SetAttachment1(nullptr); return TRUE;
      case kRampButton:
      case kPolyLineButton:
      case kSplineButton: OnShape(id); return TRUE;
      case kResetButton: OnReset(); return TRUE;
      case kRedRadio:
      case kGreenRadio:
      case kBlueRadio:
      case kAllRadio: OnColourRadio(id); return TRUE;
      case kAddButton: OnAddToList(); return TRUE;
      case kRemoveButton: OnRemove(); return TRUE;
      case kImportButton: OnImport(); return TRUE;
      default: break;
    }
  }
  return CImageToolDialog::OnCommand(wParam, lParam);
}

void CColorPaletteDialog::DrawOwnerButton(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  const char* text = id == kRampButton ? "&Ramp" : id == kPolyLineButton ? "&PolyLine" : id == kSplineButton ? "&Spline" : "Rese&t";
  const UINT picture = id == kRampButton ? 1103 : id == kPolyLineButton ? 1102 : id == kSplineButton ? 1105 : 1104;
  // The active shape's button stays drawn as pressed, so the three behave like a radio group. That
  // is why a change of m_shape must redraw all of them.
  const bool down = (item->itemState & ODS_SELECTED) != 0 || id == m_shape;
  DrawPictureButtonFace(m_hWnd, item->hDC, item->rcItem, text, picture, down);
}

LRESULT CColorPaletteDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item && item->CtlType == ODT_BUTTON) {
        DrawOwnerButton(item);
        return TRUE;
      }
      break;
    }
    // The casts to short keep the sign: while captured, a position left of the window arrives as
    // 0xFFFB and must become -5, not 65531.
    case WM_LBUTTONDOWN: MouseDown(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}); return 0;
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) MouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_LBUTTONUP: MouseUp(); return 0;
    case WM_PAINT: {
      // The base class paints first and validates the window; the curve is then copied over the
      // result with a plain window DC.
      const LRESULT result = CImageToolDialog::WindowProc(message, wParam, lParam);
      if (m_curve) {
        if (HDC dc = ::GetDC(m_hWnd)) {
          const RECT r = GetCurveRect();
          HDC memory = ::CreateCompatibleDC(dc);
          HGDIOBJ old = ::SelectObject(memory, m_curve);
          ::BitBlt(dc, r.left, r.top, kPaletteCurveWidth, kPaletteCurveHeight, memory, 0, 0, SRCCOPY);
          ::SelectObject(memory, old);
          ::DeleteDC(memory);
          ::ReleaseDC(m_hWnd, dc);
        }
      }
      return result;
    }
    default: break;
  }
  return CImageToolDialog::WindowProc(message, wParam, lParam);
}

BOOL CColorPaletteDialog::GetCurrentPaletteName(CSafeString* name) const {
  if (!name || m_palette.empty()) return FALSE;
  return name->Assign(m_palette.c_str());
}

// Lists the folder through its POSIX path but opens each file by its Windows path. A folder that
// can't be read yields no entries, and files that fail to open are left out.
void CColorPaletteDialog::ScanPaletteFolder() {
  m_entries.clear();
  CSafeString pattern;
  if (!GetDefaultPalettePath(pattern)) return;
  std::string windowsFolder(static_cast<const char*>(pattern));
  windowsFolder.erase(windowsFolder.find_last_of('\\') + 1);
  std::string posix;
  if (!yrel::platform::ToPosixPath(windowsFolder.c_str(), posix)) return;
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(posix, error)) {
    const std::string name = entry.path().filename().string();
    // The match is case-sensitive, and the size test leaves out a file named just .lut.
    if (entry.is_regular_file(error) && name.size() > 4 && name.compare(name.size() - 4, 4, ".lut") == 0)
      names.push_back(name);
  }
  // Directory order is unspecified; sorting gives the files steady line numbers.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    CPaletteFile file;
    if (file.Open((windowsFolder + name).c_str())) m_entries.push_back(file);
  }
}

void CColorPaletteDialog::RememberPalette(const char* text) { WriteProfileStringValue(kPaletteSection, kPaletteKey, text ? text : ""); }

// Only marks the line, unlike SelectLine, because the caller has already applied the palette.
void CColorPaletteDialog::ShowRememberedLine(int position) {
  m_position = position;
  if (m_hWnd && ::IsWindow(m_hWnd)) SetListBoxSel(kList, position);
}

// Finds the remembered palette by its displayed text and applies it to the given tables, with or
// without a window. Returns 1 when a palette was applied and 0 otherwise, also when the file of
// that name fails to load.
int CColorPaletteDialog::RestoreRememberedPalette(CChannelLookupTables* palette) {
  CSafeString remembered;
  GetProfileStringValue(remembered, kPaletteSection, kPaletteKey, "");
  const std::string text(static_cast<const char*>(remembered));
  // If the module strings can't be loaded, LoadedText is empty for each line and an empty
  // remembered text would match the first one, so nothing is restored.
  if (!palette || LoadedText(kFromImage).empty()) return 0;
  if (text == LoadedText(kFromImage)) {
    palette->ApplyPaletteCurves();
    return 1;
  }
  if (text == LoadedText(kNoPalette)) {
    palette->SetTableMode(CChannelLookupTables::kLevels);
    return 0;
  }
  const struct {
    UINT line;
    int (*apply)(CChannelLookupTables*);
    int position;
  } presets[] = {{kRangeIndicator, SetRangeIndicatorPalette, 1},
                 {kGlowScale, SetGlowScalePalette, 2},
                 {kRainbow, SetRainbowPalette, 3}};
  for (const auto& p : presets)
    if (text == LoadedText(p.line)) {
      p.apply(palette);
      palette->SetTableMode(CChannelLookupTables::kLevels);
      ShowRememberedLine(p.position);
      return 1;
    }
  if (text.empty()) return 0;
  ScanPaletteFolder();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (text != m_entries[i].GetName()) continue;
    if (!m_entries[i].Load(palette, false)) return 0;
    palette->SetTableMode(CChannelLookupTables::kLevels);
    // Positions here count the list without the image's own line: none is 0, the presets are 1 to
    // 3 and files start at 4, so the second file is 5. GetPaletteCaption reads them the same way
    // while there is no window.
    ShowRememberedLine(static_cast<int>(i) + 4);
    return 1;
  }
  return 0;
}

// With a window the name comes from the shape or from m_lineData. Without one m_lineData may not
// be filled yet, so the fixed positions set by RestoreRememberedPalette are used, and the image's
// own curves come first. The caller keeps its use of the palette.
BOOL CColorPaletteDialog::GetPaletteCaption(CSafeString& out, CChannelLookupTables* palette) {
  std::string label;
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    if (m_shape != 0) {
      label = LoadedText(kInteractivePalette);
    } else if (m_position >= 0 && m_position < static_cast<int>(m_lineData.size())) {
      const UINT data = m_lineData[static_cast<size_t>(m_position)];
      const int entry = m_position - FirstEntryLine();
      label = data ? LoadedText(data) : entry >= 0 && entry < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(entry)].GetName() : "";
    }
  } else if (palette && palette->HasPaletteCurves()) {
    label = LoadedText(kFromImage);
  } else if (m_position >= 1 && m_position <= 3) {
    label = LoadedText(m_position == 1 ? kRangeIndicator : m_position == 2 ? kGlowScale : kRainbow);
  } else if (m_position >= 4 && static_cast<size_t>(m_position - 4) < m_entries.size()) {
    label = m_entries[static_cast<size_t>(m_position - 4)].GetName();
  } else {
    label = LoadedText(kNoPalette);
  }
  return out.Format(", %s %s ", LoadedText(kPaletteLabel).c_str(), label.c_str());
}
