/*
 * Lets the user pick a built-in filter, a kernel file from the kernel folder or a hand-typed 7 x 7
 * kernel, and starts the filter calculation with it. Whatever is picked in the list goes through
 * OnSelectionChanged, which sets the mode in m_parameters, shows or hides the controls, repaints
 * the grid and renews the preview. Fields that cannot be edited are disabled, and
 * PaintKernelValues draws the kernel's numbers in their places after each WM_PAINT. List positions
 * are shared state: the built-in entries come first and m_kernels follows in the same order, so
 * the list and the vector must be refilled together. The selection is remembered between dialogs
 * by name, in the profile.
 */
#include "dataserver/operations/FilterDialog.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/FilterNameDialog.h"
#include "dataserver/operations/OperationMessages.h"
#include "platform/base/FileApi.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(CFilterDialog, CCalculationDialog)

const int CFilterDialog::kGridIds[CFilterParameters::kCells] = {
    2117, 2119, 2121, 2111, 2140, 2142, 2144,  //
    2122, 2123, 2124, 2112, 2145, 2146, 2147,  //
    2125, 2126, 2127, 2113, 2148, 2149, 2150,  //
    2116, 2118, 2120, 2128, 2139, 2141, 2143,  //
    2129, 2130, 2131, 2114, 2151, 2152, 2153,  //
    2132, 2133, 2134, 2115, 2154, 2155, 2156,  //
    2135, 2136, 2137, 2138, 2157, 2158, 2159,
};

namespace {

constexpr const char* kSelectionSection = "FilterDialog";
constexpr DWORD kMsgCannotWriteFilter = 0x13000CB0u;   // "Unable to write filter data."
constexpr DWORD kMsgCannotDeleteKernel = 0x13100000u | 3492;  // "%s\nUnable to delete the filter kernel file."
// The list's built-in entries: their strings and modes.
constexpr UINT kEntryStrings[CFilterDialog::kBuiltInEntries] = {3845, 3842, 3844, 3843};
// Indexed by list position, in step with kEntryStrings. UpdateControls tests positions 1 and 2
// directly and the fallback selection is 1, so reordering the entries means changing those places
// too.
constexpr int kEntryModes[CFilterDialog::kBuiltInEntries] = {CFilterParameters::kUserDefined,
                                                             CFilterParameters::kLowpass, CFilterParameters::kSharpness,
                                                             CFilterParameters::kMedian};

// Every recording but mean-of-regions data.
class CFilterSourceList : public CCalculationSourceList {
 public:
  // The null test comes first because the scan type is asked of the recording itself.
  BOOL AcceptRecording(CRecordingDocument* recording) override { return recording && !recording->IsMeanOfRoiScan(); }
};

// Builds the dialog script for the part between the source and the command buttons. Vertical
// positions are written as @+n offsets; the lowest controls end at 150 + 18 = 168, within the
// height of 172 given at registration.
std::string Body(bool modal) {
  std::string body;
  body += "    LISTBOX 1843, 12, @+0, 90, 100, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP\n";
  // The modeless form has no such group box, which is why InvalidateGrid can fall back to the
  // whole window.
  if (modal) body += "    GROUPBOX \"Edit\", 1839, 106, @+0, 182, 112\n";
  // Places 49 fields, 25 units apart across and 14 down. Row 3, column 3, the middle one, has
  // index 3 * 7 + 3 = 24, so id 2128, and lies at x = 110 + 75 = 185, y offset 8 + 42 = 50.
  for (int row = 0; row < CFilterParameters::kGrid; ++row)
    for (int column = 0; column < CFilterParameters::kGrid; ++column)
      body += "    EDITTEXT " + std::to_string(CFilterDialog::kGridIds[row * CFilterParameters::kGrid + column]) + ", " +
              std::to_string(110 + column * 25) + ", @+" + std::to_string(8 + row * 14) + ", 23, 12, ES_AUTOHSCROLL\n";
  body += "    LTEXT \"Kernel Size :\", 2160, 12, @+118, 45, 8\n";
  body += "    AUTORADIOBUTTON \"&3 x 3\", 1326, 60, @+117, 35, 10, WS_GROUP | WS_TABSTOP\n";
  body += "    AUTORADIOBUTTON \"&5 x 5\", 1327, 98, @+117, 35, 10\n";
  body += "    AUTORADIOBUTTON \"&7 x 7\", 1328, 136, @+117, 35, 10\n";
  body += "    LTEXT \"&Divisor\", 2689, 190, @+118, 30, 8\n";
  body += "    EDITTEXT 2687, 222, @+116, 30, 12, ES_AUTOHSCROLL\n";
  body += "    CONTROL \"\", 2688, \"msctls_updown32\", UDS_ARROWKEYS, 253, @+116, 10, 12\n";
  body += "    LTEXT \"&Factor\", 1801, 12, @+136, 30, 8\n";
  body += "    EDITTEXT 1840, 45, @+134, 30, 12, ES_AUTOHSCROLL\n";
  body += "    CONTROL \"\", 1841, \"msctls_updown32\", UDS_ARROWKEYS, 76, @+134, 10, 12\n";
  body += "    LTEXT \"Di&visor\", 1753, 95, @+136, 30, 8\n";
  body += "    EDITTEXT 1837, 128, @+134, 30, 12, ES_AUTOHSCROLL\n";
  body += "    CONTROL \"\", 1838, \"msctls_updown32\", UDS_ARROWKEYS, 159, @+134, 10, 12\n";
  body += "    LTEXT \"&Offset\", 2325, 178, @+136, 30, 8\n";
  body += "    EDITTEXT 1845, 210, @+134, 30, 12, ES_AUTOHSCROLL\n";
  body += "    CONTROL \"\", 1846, \"msctls_updown32\", UDS_ARROWKEYS, 241, @+134, 10, 12\n";
  // Two check boxes share this spot: this one toggles by itself, the next is disabled and can only
  // display a state. UpdateControls decides which is visible.
  body += "    AUTOCHECKBOX \"&Subtract from source\", 2861, 12, @+154, 100, 10\n";
  body += "    CHECKBOX \"&Subtract from source\", 2862, 12, @+154, 100, 10, WS_DISABLED\n";
  body += "    PUSHBUTTON \"Add to &List\", 1338, 180, @+150, 50, 18\n";
  body += "    PUSHBUTTON \"R&emove\", 2603, 235, @+150, 50, 18\n";
  return body;
}

void RegisterTemplates() {
  for (bool modal : {false, true}) {
    CalculationTemplate form;
    form.id = static_cast<int>(modal ? CFilterDialog::kModalTemplate : CFilterDialog::kModelessTemplate);
    form.caption = "Filter";
    form.modal = modal;
    form.source2 = false;
    form.destination = false;
    form.groupTitle = " Filter";
    form.body = Body(modal);
    form.bodyHeight = 172;
    RegisterCalculationTemplate(form);
  }
}

// Accepts text only if strtol consumes all of it: "12" is a number, while "12a", "Lowpass", null
// and empty text are not.
bool IsNumber(const char* text) {
  if (!text || !*text) return false;
  char* end = nullptr;
  std::strtol(text, &end, 10);
  return end && *end == '\0';
}

// The image kinds for which SetXzFlag sets m_xz.
bool IsXzKind(int kind) {
  return kind == kImageKindZScan || kind == kImageKindLineTimeSeries || kind == kImageKind9 || kind == kImageKind10;
}

}  // namespace

// Reads the remembered selection into either m_selection or m_selectionName. It cannot be matched
// with an entry yet, because the list is filled only in OnInitDialog.
CFilterDialog::CFilterDialog(CWnd* parent) : CCalculationDialog(kModalTemplate, parent) {
  RegisterTemplates();
  m_modelessTemplate = kModelessTemplate;
  m_useSource1 = TRUE;
  m_allowAllChannels = TRUE;
  SetSourceList(std::make_unique<CFilterSourceList>());
  // The entry is kept by its name; an index written by older versions still reads.
  CSafeString stored;
  GetProfileStringValue(stored, kSelectionSection, "Selection", "1");
  // Clamping keeps the index from going negative and makes the cast to int fit: "-3" becomes 0. An
  // index past the end is dealt with in FillFilterList, once the number of entries is known.
  if (IsNumber(stored)) m_selection = static_cast<int>(std::clamp(std::strtol(stored, nullptr, 10), 0L, long{INT_MAX}));
  else m_selectionName = static_cast<const char*>(stored);
}

// Saves on destruction, however the dialog was closed. The name is set as soon as a list entry has
// been selected, so the plain index is written only when no name was ever obtained.
CFilterDialog::~CFilterDialog() {
  if (!m_selectionName.empty()) WriteProfileStringValue(kSelectionSection, "Selection", m_selectionName.c_str());
  else WriteProfileLong(kSelectionSection, "Selection", m_selection);
}

// Cuts the default kernel path at its last backslash, so the result has no trailing separator and
// callers add their own. It is empty if there is no default path.
std::string CFilterDialog::KernelFolder() {
  CSafeString pattern;
  if (!GetDefaultKernelPath(pattern)) return std::string();
  std::string folder(static_cast<const char*>(pattern));
  return folder.substr(0, folder.find_last_of('\\'));
}

// Binds the controls and fills the list. Each step runs only if those before it succeeded; a
// failure is reported and the window destroyed, so callers must not use m_hWnd after FALSE.
BOOL CFilterDialog::OnInitDialog() {
  m_previewAvailable = m_sessionDialog;
  if (!CCalculationDialog::OnInitDialog() || !m_hWnd) return FALSE;
  BOOL ok = TRUE;
  for (int i = 0; ok && i < CFilterParameters::kCells; ++i)
    ok = AddIntControl(&m_parameters.m_user[i], kGridIds[i], 0, 0, 1, 1, -999, 999, 1, 10);
  // Filling the list also selects an entry and so fixes the mode, which SelectedKernel and the
  // final UpdateControls below depend on.
  ok = ok && FillFilterList();
  const int size = m_parameters.m_sizeX;
  // Sizes other than 3, 5 and 7 still give exactly one button: 4 checks 3 x 3, 6 checks 5 x 5 and
  // 9 checks 7 x 7.
  ok = ok && SetCheck(size >= 7 ? kSize7 : size < 5 ? kSize3 : kSize5, BST_CHECKED);
  ok = ok && AddIntControl(&m_parameters.m_factor, kFactorEdit, 0, kFactorSpin, 1, 1, -10000, 10000, 1, 10);
  ok = ok && AddIntControl(&m_parameters.m_divisor, kDivisorEdit, 0, kDivisorSpin, 1, 1, -10000, 10000, 1, 10);
  ok = ok && AddIntControl(&m_parameters.m_offset, kOffsetEdit, 0, kOffsetSpin, 1, 1, -10000, 10000, 1, 10);
  // The sharpness divisor has limits of its own, 1 to 78, so unlike the general divisor it can be
  // neither zero nor negative.
  ok = ok && AddIntControl(&m_parameters.m_sharpnessDivisor, kSharpnessEdit, 0, kSharpnessSpin, 1, 1, 1, 78, 1, 10);
  if (ok) {
    SetCheck(kSubtractCheck, m_parameters.m_subtract ? BST_CHECKED : BST_UNCHECKED);
    if (const CFilterParameters* kernel = SelectedKernel())
      SetCheck(kNamedSubtractCheck, kernel->m_subtract ? BST_CHECKED : BST_UNCHECKED);
    SetControlText(kAddButton, "Add\nto &List");
    UpdateControls();
    return TRUE;
  }
  ReportMessage(kMsgDialogInitFailed);
  DestroyWindow();
  return FALSE;
}

// Converts a list position into an index of m_kernels: with 4 built-in entries, selection 6 is
// m_kernels[2] and selection 3 gives null. The pointer belongs to m_kernels and dies with the next
// FillFilterList.
const CFilterParameters* CFilterDialog::SelectedKernel() const {
  const int k = m_selection - kBuiltInEntries;
  return k >= 0 && k < static_cast<int>(m_kernels.size()) ? m_kernels[static_cast<size_t>(k)].get() : nullptr;
}

// Rebuilds the list and m_kernels from the folder, then restores the selection. It is used at the
// start and after a kernel is added or removed, and it ends in OnSelectionChanged, so the mode,
// controls and preview follow.
BOOL CFilterDialog::FillFilterList() {
  if (!ResetListBox(kFilterList)) return FALSE;
  for (UINT id : kEntryStrings)
    if (!AddListBoxResourceString(kFilterList, id)) return FALSE;
  // Destroys the kernels read before, so a pointer taken from SelectedKernel must not be used
  // beyond this line.
  m_kernels.clear();
  std::string folder;
  std::vector<std::string> names;
  // The iteration uses the standard library and needs a POSIX path. If the folder cannot be
  // converted or opened, names stays empty and only the built-in entries are listed.
  if (yrel::platform::ToPosixPath(KernelFolder().c_str(), folder)) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.is_regular_file(error) && entry.path().extension() == ".krn")
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting by file name keeps the list the same from one fill
    // to the next.
    std::sort(names.begin(), names.end());
  }
  for (const std::string& name : names) {
    auto kernel = std::make_unique<CFilterParameters>();
    kernel->m_mode = CFilterParameters::kUserDefined;
    // A file that cannot be read is left out silently. Only kernels that were read are added to
    // the list, which keeps list positions and vector indices in step.
    if (kernel->ReadKernelFile(KernelFolder() + "\\" + name, true)) m_kernels.push_back(std::move(kernel));
  }
  // Adds the name stored in the kernel, which may differ from its file name, after the built-in
  // entries.
  for (const auto& kernel : m_kernels)
    if (!AddListBoxString(kFilterList, kernel->m_name.c_str())) return FALSE;
  const int count = kBuiltInEntries + static_cast<int>(m_kernels.size());
  if (!m_selectionName.empty()) {
    // The entry of that name; a kernel that is gone gives "Lowpass".
    m_selection = 1;
    // Finds the name by selecting each entry in turn and reading its text back; LB_SETCURSEL sends
    // no LBN_SELCHANGE, so nothing reacts meanwhile. If two entries have the same name, the first
    // one wins.
    for (int i = 0; i < count; ++i) {
      CSafeString text;
      ::SendDlgItemMessageA(m_hWnd, kFilterList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      if (GetListBoxSelText(kFilterList, text) && m_selectionName == static_cast<const char*>(text)) {
        m_selection = i;
        break;
      }
    }
  }
  // Catches a remembered index beyond the list: with 4 built-in entries and 2 kernels, count is 6
  // and index 9 becomes 1.
  if (m_selection >= count) m_selection = 1;
  SetListBoxSel(kFilterList, m_selection);
  // Selecting from code raises no notification, so the handler is called directly.
  OnSelectionChanged();
  return TRUE;
}

// Brings everything into line with the list: first the mode or file kernel in m_parameters, then
// the remembered name, then the controls, the grid and the preview. The order matters because
// UpdateControls and the painting read the mode set here.
void CFilterDialog::OnSelectionChanged() {
  const int chosen = GetListBoxSel(kFilterList);
  // With nothing selected the list answers a negative value, and the previous selection is kept.
  if (chosen >= 0) m_selection = chosen;
  if (m_selection < kBuiltInEntries) {
    m_parameters.m_mode = kEntryModes[m_selection];
  } else if (const CFilterParameters* kernel = SelectedKernel()) {
    // The box belongs to the stored kernel and only displays its setting; the user's own subtract
    // flag is left alone.
    SetCheck(kNamedSubtractCheck, kernel->m_subtract ? BST_CHECKED : BST_UNCHECKED);
    m_parameters.SetFileKernel(kernel);
  }
  CSafeString text;
  // Keeps the name current, as FillFilterList looks for it after a refill and the destructor saves
  // it.
  if (GetListBoxSelText(kFilterList, text)) m_selectionName = static_cast<const char*>(text);
  UpdateControls();
  InvalidateGrid();
  UpdatePreview();
}

// Derives the visibility of the controls from the selection, mode and kernel size, so it can be
// called again after a change to one of them. It does nothing without a window.
void CFilterDialog::UpdateControls() {
  if (!m_hWnd) return;
  const bool editable = IsEditable();
  const int size = m_parameters.m_sizeX;
  BeginControlLayout();
  for (int row = 0; row < CFilterParameters::kGrid; ++row)
    for (int column = 0; column < CFilterParameters::kGrid; ++column) {
      // Sorts each cell into the inner 3 x 3, the ring that 5 x 5 adds, or the outer border that
      // only 7 x 7 uses. At size 5 the first two are shown, 25 fields, and the 24 outer ones are
      // hidden.
      const bool centre = CFilterParameters::InsideKernel(3, row, column);
      const bool ring = !centre && CFilterParameters::InsideKernel(5, row, column);
      const bool outer = !CFilterParameters::InsideKernel(5, row, column);
      const bool shown = editable && (centre || (ring && size >= 5) || (outer && size >= 7));
      EnableAndShowControl(kGridIds[row * CFilterParameters::kGrid + column], shown);
    }
  EnableAndShowControl(kEditGroup, editable);
  // The labels stay visible for lowpass, sharpness and file kernels although their fields are not
  // editable, because PaintKernelValues draws the numbers beside them. Median, position 3, has
  // none.
  const bool labels = editable || m_selection == 1 || m_selection == 2 || IsNamed();
  for (int id : {kFactorLabel, kDivisorLabel, kOffsetLabel}) ShowControl(id, labels);
  for (int id : {kFactorEdit, kDivisorEdit, kOffsetEdit, kFactorSpin, kDivisorSpin, kOffsetSpin})
    EnableAndShowControl(id, editable);
  const bool sharpness = m_parameters.m_mode == CFilterParameters::kSharpness;
  for (int id : {kSharpnessLabel, kSharpnessEdit, kSharpnessSpin}) ShowControl(id, sharpness);
  // The size can be chosen for the first three entries. A file kernel brings its own size, and
  // median does not offer one.
  const bool sizes = m_selection >= 0 && m_selection <= 2;
  for (int id : {kSizeLabel, kSize3, kSize5, kSize7}) ShowControl(id, sizes);
  ShowControl(kNamedSubtractCheck, IsNamed());
  EnableAndShowControl(kSubtractCheck, editable);
  EnableControl(kRemoveButton, IsNamed());
  EnableControl(kAddButton, editable);
  EndControlLayout();
}

// Forces a repaint, which is when PaintKernelValues runs; without it the numbers of the previous
// kernel would stay on screen. The whole window is redrawn if the group's rectangle is not
// available.
void CFilterDialog::InvalidateGrid() {
  if (!m_hWnd) return;
  RECT rect{};
  if (GetControlRect(kEditGroup, &rect)) ::InvalidateRect(m_hWnd, &rect, TRUE);
  else ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CFilterDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kFilterList && code == LBN_SELCHANGE) {
    OnSelectionChanged();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kSize3:
      case kSize5:
      case kSize7:
        // Kernels are square, so both sizes are set together.
        m_parameters.m_sizeX = m_parameters.m_sizeY = id == kSize3 ? 3 : id == kSize5 ? 5 : 7;
        UpdateControls();
        InvalidateGrid();
        UpdatePreview();
        return TRUE;
      case kSubtractCheck:
        m_parameters.m_subtract = GetCheck(kSubtractCheck) == BST_CHECKED ? 1 : 0;
        UpdatePreview();
        return TRUE;
      case kAddButton:
        OnAddToList();
        return TRUE;
      case kRemoveButton:
        OnRemove();
        return TRUE;
      case kApplyCommand:
        // The filtered recording is a new one: the source is never written,
        // so a filter that fails or is not what was wanted loses nothing.
        if (!DirectToNewRecording()) return TRUE;
        // CalculatePreview writes the previewed channel into this same field, so it is set again
        // from the descriptor before the real calculation.
        m_parameters.m_sourceChannel = m_descriptor.Source1Channel;
        break;
      default:
        break;
    }
  }
  return CCalculationDialog::OnCommand(wParam, lParam);
}

void CFilterDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  // Each grid field is a kernel coefficient, so a change in one of them renews the preview just as
  // the scaling fields do.
  const bool grid = std::find(std::begin(kGridIds), std::end(kGridIds), editId) != std::end(kGridIds);
  if (grid || editId == kFactorEdit || editId == kDivisorEdit || editId == kOffsetEdit || editId == kSharpnessEdit)
    UpdatePreview();
}

// Saves the kernel under a name the user enters. Cancelling writes nothing but still refills the
// list, while a missing name or file path is reported and returns before the refill.
void CFilterDialog::OnAddToList() {
  CFilterNameDialog names(this);
  if (names.DoModal() == IDOK) {
    CSafeString path;
    const std::string name = names.GetName();
    const std::string inFolder = KernelFolder() + "\\x";
    if (name.empty() || !MakeUniqueFileName(path, inFolder.c_str(), ".krn", name.c_str())) {
      ReportMessage(kMsgCannotWriteFilter);
      return;
    }
    // The name in the set is limited to 99 characters: one of 120 is cut, though the file name was
    // already made from the full text.
    m_parameters.m_name = name.substr(0, 99);
    // The set writes its user kernel; a failed write leaves no empty file.
    if (!m_parameters.WriteKernelFile(static_cast<const char*>(path))) ::DeleteFileA(path);
  }
  FillFilterList();
  UpdateControls();
}

// Deletes the selected kernel's file; built-in entries give a null kernel and are ignored. If
// deletion fails, the refill finds the file again and the entry stays in the list.
void CFilterDialog::OnRemove() {
  const CFilterParameters* kernel = SelectedKernel();
  if (!kernel || kernel->m_path.empty()) return;
  if (!::DeleteFileA(kernel->m_path.c_str())) ReportMessage(kMsgCannotDeleteKernel, kernel->m_path.c_str());
  // From here on kernel points to a destroyed object.
  FillFilterList();
  UpdateControls();
}

// Has to run before each start of the filter, as the source may have changed since the last one.
// Without a source or its data the flag becomes 0.
void CFilterDialog::SetXzFlag() {
  CRecordingDocument* source = GetSource1();
  CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
  m_parameters.m_xz = store && IsXzKind(store->GetImageKind()) ? 1 : 0;
}

CRecordingDocument* CFilterDialog::Calculate() {
  if (!m_session) return nullptr;
  SetXzFlag();
  return m_session->StartFilter(m_descriptor, m_parameters);
}

// Writes the preview's channel, plane and time straight into m_parameters rather than into a copy,
// and returns null when there is no session, open source or pixel data.
CRecordingDocument* CFilterDialog::CalculatePreview(CCalculationDescriptor& preview) {
  CRecordingDocument* source = m_session ? IsOpenRecording(preview.Source1) : nullptr;
  CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return nullptr;
  m_parameters.m_sourceChannel = preview.Source1Channel;
  SetXzFlag();
  // Plane and time count from 1 in the dialog and from 0 in the set: plane 1 becomes 0.
  m_parameters.m_previewPlane = m_previewPlane - 1;
  m_parameters.m_previewTime = m_previewTime - 1;
  return m_session->StartFilter(preview, m_parameters);
}

// Lets the base finish WM_PAINT first and then draws over the result; drawn earlier, the numbers
// could be covered. The window is tested again because handling the message may have destroyed it.
LRESULT CFilterDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CCalculationDialog::HandleMessage(message, wParam, lParam);
  if (message == WM_PAINT && m_hWnd && ::IsWindow(m_hWnd)) {
    // The base has already handled the paint cycle, so an ordinary window DC is used here instead
    // of BeginPaint.
    if (HDC dc = ::GetDC(m_hWnd)) {
      PaintKernelValues(dc);
      ::ReleaseDC(m_hWnd, dc);
    }
  }
  return result;
}

// Draws the numbers of a kernel that cannot be edited where the disabled fields lie. A
// user-defined kernel shows its values in the fields themselves, so for it, as for median, the
// disabled places are only cleared.
void CFilterDialog::PaintKernelValues(HDC dc) {
  const int mode = m_parameters.m_mode;
  const bool builtIn = mode == CFilterParameters::kLowpass || mode == CFilterParameters::kSharpness;
  const bool named = mode == CFilterParameters::kNamedKernel;
  HBRUSH background = ::GetSysColorBrush(COLOR_BTNFACE);
  // Clears the control's rectangle and, if there is a value, draws a sunken frame and the centred
  // number. Enabled controls are skipped because they display their own text. The system brushes
  // belong to Windows and must not be deleted.
  auto paint = [&](int id, bool hasValue, int value) {
    HWND control = ::GetDlgItem(m_hWnd, id);
    RECT rect{};
    if (!control || ::IsWindowEnabled(control) || !GetControlRect(id, &rect)) return;
    ::FillRect(dc, &rect, background);
    // The place has already been cleared by now, so a cell outside a smaller kernel loses the
    // number it had before.
    if (!hasValue) return;
    HBRUSH shadow = ::GetSysColorBrush(COLOR_BTNSHADOW), light = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    RECT edge{rect.left, rect.top, rect.right, rect.top + 1};
    ::FillRect(dc, &edge, shadow);
    edge = RECT{rect.left, rect.top, rect.left + 1, rect.bottom};
    ::FillRect(dc, &edge, shadow);
    edge = RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom};
    ::FillRect(dc, &edge, light);
    edge = RECT{rect.right - 1, rect.top, rect.right, rect.bottom};
    ::FillRect(dc, &edge, light);
    // Uses the field's own font so that drawn and typed numbers look alike. A null result means
    // the system font, and then nothing is selected and nothing has to be restored.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    // A 32-bit value takes at most 11 characters with its sign, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(dc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) ::SelectObject(dc, old);
  };
  for (int row = 0; row < CFilterParameters::kGrid; ++row)
    for (int column = 0; column < CFilterParameters::kGrid; ++column) {
      const int id = kGridIds[row * CFilterParameters::kGrid + column];
      if (builtIn) {
        // Built-in kernels follow the size chosen in the dialog, file kernels further down the
        // size stored with them.
        const bool inside = CFilterParameters::InsideKernel(m_parameters.m_sizeX, row, column);
        paint(id, inside, m_parameters.GetCoefficient(row, column));
      } else if (named) {
        const bool inside = CFilterParameters::InsideKernel(m_parameters.m_named.size, row, column);
        // The coefficients lie row by row in the full 7 x 7 grid even for smaller kernels, so the
        // centre is at index 24 whatever the size.
        paint(id, inside, m_parameters.m_named.coefficients[row * CFilterParameters::kGrid + column]);
      } else {
        paint(id, false, 0);
      }
    }
  // What the kernel is scaled by, so a built-in table shows its own sum.
  const CFilterParameters::Scaling shown = m_parameters.GetShownScaling();
  paint(kFactorEdit, builtIn || named, shown.factor);
  paint(kDivisorEdit, builtIn || named, shown.divisor);
  paint(kOffsetEdit, builtIn || named, shown.offset);
}
