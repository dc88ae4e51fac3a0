/*
 * Runs the dialog that sets up a linear unmixing and starts it through m_session. The controls
 * write their values to m_parameters, and RefreshAllControls copies them back after a load or a
 * change of mode. GetAce selects the mode: on, a number of dyes is enough; off, each enabled
 * channel needs a reference spectrum, taken from the dye popup, an image or a file. Apply checks
 * the parameters for the mode and then hands the command to the base class; Calculate and
 * CalculatePreview pass the parameters on to the session. m_popupRow remembers which channel an
 * open dye popup or colour palette belongs to.
 */
#include "dataserver/toolbars/tools/LinearUnmixingDialog.h"

#include <cstdio>
#include <string>

#include "dataserver/toolbars/tools/DyeSelectPopup.h"
#include "dataserver/databases/SaveToSpectraDatabaseDialog.h"
#include "dataserver/databases/SelectBackgroundDialog.h"
#include "dataserver/databases/SelectRoiDialog.h"
#include "dataserver/databases/SpectrumDiagram.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/toolbars/tools/UnmixingDiagram.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Menus.h"

IMPLEMENT_DYNAMIC(CLinearUnmixingDialog, CCalculationDialog)

using namespace linear_unmixing;

namespace {

constexpr DWORD kMsgMoreDyesThanChannels = 0x1500275E;  // "More dyes than source image channels specified"
constexpr DWORD kMsgNoDye = 0x15000D37;                 // "No dye specified for channel %ld"
constexpr DWORD kMsgTooFewChannels = 0x15000D71;        // "Less than two channels activated"
constexpr DWORD kMsgNoImageData = 0x10000D30;           // "No access to image data!"
constexpr DWORD kMsgNoUnmixingParameters = 0x1000114C;  // "There are no linear unmix parameters attached to the image!"
constexpr DWORD kMsgMemoryLow = 0x10000D1D;             // "System is low on memory."
constexpr UINT kDyeText = 3823, kNoneText = 3922, kSplineText = 1766;
// Joined in this order into the one information text of the multichannel mode.
constexpr UINT kInformationTexts[] = {4469, 4470, 4471};
constexpr int kSplineCommand = 1;
constexpr char kFilter[] = "Unmixing Parameter Files (*.umx)|*.umx|All Files (*.*)|*.*||";
constexpr int kSwatchWidth = 30, kSwatchHeight = 16;

// The sources: with MultiChannel Unmixing every recording of more than one
// channel, otherwise the spectral recordings.
class UnmixingSourceList final : public CCalculationSourceList {
 public:
  explicit UnmixingSourceList(CLinearUnmixingDialog& dialog) : m_dialog(dialog) {}
  BOOL AcceptRecording(CRecordingDocument* recording) override {
    if (!recording) return FALSE;
    // The mode is read at each call, so the list has to be rebuilt whenever it changes;
    // OnOptionClicked does so through OnRecordingsChanged.
    if (!m_dialog.Parameters().GetAce()) return recording->IsSpectral();
    CImageDataStore* store = recording->PeekMainStore();
    return store && store->HasData() && store->GetGeometry().m_nChannels > 1;
  }

 private:
  CLinearUnmixingDialog& m_dialog;
};

// Every open recording, to find the one whose window was clicked.
class AnyRecordingList final : public CCalculationSourceList {
 public:
  BOOL AcceptRecording(CRecordingDocument* recording) override { return recording != nullptr; }
};

// Replaces the target's contents; an empty vector leaves an empty array.
void ToDynArray(const std::vector<double>& from, CDynArray<double>& to) {
  to.CreateOrEmpty(0);
  for (double v : from) to.Add(v);
}

std::vector<double> FromDynArray(const CDynArray<double>& from) {
  std::vector<double> to;
  for (int i = 0; i < from.GetSize(); ++i) to.push_back(from.GetAt(i));
  return to;
}

// Returns false both when the user cancels and when the path cannot be stored. The callers treat
// the two alike and do nothing.
bool AskUnmixingFile(HWND owner, bool save, CSafeString& path) {
  // The common dialogs want a filter of strings ended by zeros, with an empty one last. The text
  // is copied whole with '|' and the zeros are put in afterwards, since a copy from a text with
  // zeros would stop at the first: "A|*.a||" becomes "A", "*.a" and the empty end.
  std::string pairs = kFilter;
  for (char& c : pairs)
    if (c == '|') c = '\0';
  // Serves as both the proposed name and the result buffer; 260 includes the closing zero.
  char file[260] = ".umx";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = pairs.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = "umx";
  ofn.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
  const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return chosen && path.Assign(file);
}

}  // namespace

// The source list keeps a reference to this dialog and reads its parameters, so it must not
// outlive the dialog.
CLinearUnmixingDialog::CLinearUnmixingDialog(CWnd* parent)
    : CCalculationDialog(kTemplate, parent),
      m_splineDiagram(GetSplineDiagramSetting() ? TRUE : FALSE) {
  RegisterTemplate();
  m_modelessTemplate = kTemplate;
  m_useSource1 = TRUE;
  m_parameters.LoadFromProfile();
  SetSourceList(std::make_unique<UnmixingSourceList>(*this));
}

CLinearUnmixingDialog::~CLinearUnmixingDialog() {
  // Destroys the popup's window while this dialog, its owner, still exists. The popup object
  // follows with the members and takes itself off the mouse hook's list.
  if (m_dyePopup && m_dyePopup->m_hWnd) m_dyePopup->DestroyWindow();
}

BOOL CLinearUnmixingDialog::OnInitDialog() {
  if (!CCalculationDialog::OnInitDialog()) return FALSE;
  // Loaded again although the constructor did so, because the profile may have changed before the
  // window opened.
  m_parameters.LoadFromProfile();
  // Set before the control is bound to it, so the edit field starts with the stored number.
  m_dyeCount = static_cast<int>(m_parameters.GetAceNumberChannels());
  AddIntControl(&m_dyeCount, kDyeCountEdit, 0, kDyeCountSpin, 1, 1, 2, 8, 1, 1);
  for (int i = 0; i < kChannels; ++i) {
    if (!ReplaceChannelButtons(i)) return TRUE;  // the dialog stays open as it is
    Check(kEnableCheck[i], m_parameters.Channel(i)->enabled);
  }
  CSafeString information, part;
  for (UINT id : kInformationTexts)
    if (part.LoadString(id)) information.Append(part);
  ::SetDlgItemTextA(m_hWnd, kInformation, information);
  RefreshAllControls();
  return TRUE;
}

// Puts two toolbars, colour and dye, in the places of the template's plain buttons. They keep the
// buttons' ids, so OnCommand recognises them by the same tables. On failure the channel may be
// left with one button replaced and the other not.
BOOL CLinearUnmixingDialog::ReplaceChannelButtons(int channel) {
  const int ids[2] = {kColorButton[channel], kDyeButton[channel]};
  CKqvToolbarControl* toolbars[2] = {&m_colorButtons[channel], &m_dyeButtons[channel]};
  for (int k = 0; k < 2; ++k) {
    HWND templateButton = ::GetDlgItem(m_hWnd, ids[k]);
    if (!templateButton) return FALSE;
    RECT rect{};
    ::GetWindowRect(templateButton, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    CKqvToolbarControl& toolbar = *toolbars[k];
    // Firing on the press instead of the release lets the palette or popup open while the button
    // is still down, so the handlers have to release the button themselves with SetButtonPushed.
    if (!toolbar.AddButtonFromHandle(ids[k], nullptr, k == 0 ? nullptr : "", 0, kButtonEnabled) ||
        !toolbar.SetFireOnPress(ids[k], TRUE) || !toolbar.CreateInWindow(this, &rect, 0, nullptr))
      return FALSE;
    toolbar.SetLayout(1, 1, TRUE);
    toolbar.MoveTo(rect, TRUE);
    ::DestroyWindow(templateButton);
  }
  ShowColorSwatch(channel);
  ShowDyeName(channel);
  FillColorPalette(channel);
  return TRUE;
}

// Needs m_services for the colours; without it the palette stays empty, and RefreshAllControls
// skips its selection on the same condition.
void CLinearUnmixingDialog::FillColorPalette(int channel) {
  if (!m_services) return;
  CKqvToolbarControl& toolbar = m_colorButtons[channel];
  const int id = kColorButton[channel];
  toolbar.ClearPopupItems(id);
  const std::vector<COLORREF> colors = m_services->GetPredefinedChannelColors();
  // Entry 0 is left out, so 9 predefined colours give 8 items, and a list of one gives none and
  // returns below.
  for (size_t k = 1; k < colors.size(); ++k)
    toolbar.AddPopupColorItem(id, kColorChosen, kSwatchWidth, kSwatchHeight, colors[k], FALSE);
  if (colors.size() < 2) return;
  toolbar.SetPopupBorder(id, 4);
  toolbar.SetPopupLayout(id, 4, 5, FALSE);
  toolbar.SetPopupUpdatesImage(id, TRUE);
  toolbar.SelectPopupItemByValue(id, static_cast<int>(m_parameters.Channel(channel)->color));
}

void CLinearUnmixingDialog::ShowColorSwatch(int channel) {
  m_colorButtons[channel].SetButtonColorSwatch(kColorButton[channel], RECT{0, 0, kSwatchWidth, kSwatchHeight},
                                               m_parameters.Channel(channel)->color, FALSE);
}

// A channel without a dye name shows a general text from the resources, so the button is not
// blank.
void CLinearUnmixingDialog::ShowDyeName(int channel) {
  const CSafeString& dye = m_parameters.Channel(channel)->dye;
  if (!dye.IsEmpty()) {
    m_dyeButtons[channel].SetButtonText(kDyeButton[channel], dye);
  } else {
    CSafeString text;
    text.LoadString(kDyeText);
    m_dyeButtons[channel].SetButtonText(kDyeButton[channel], text);
  }
}

// Only the checked state counts. An indeterminate box, or an id with no control, which answers 0,
// reads as FALSE.
BOOL CLinearUnmixingDialog::Checked(int id) const {
  return ::SendDlgItemMessageA(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CLinearUnmixingDialog::Check(int id, BOOL on) {
  ::SendDlgItemMessageA(m_hWnd, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Shows the controls of the current mode and hides those of the other. The options in neither
// list, such as autoscale and the exposure boxes, stay visible in both.
void CLinearUnmixingDialog::UpdateModeLayout() {
  const BOOL multi = m_parameters.GetAce();
  auto show = [this](int id, BOOL on) {
    // Missing controls are passed over, so this also works on a partly built dialog.
    if (HWND w = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(w, on ? SW_SHOW : SW_HIDE);
  };
  for (int i = 0; i < kChannels; ++i) {
    show(kEnableCheck[i], !multi);
    for (CKqvToolbarControl* t : {&m_colorButtons[i], &m_dyeButtons[i]})
      if (t->m_hWnd) ::ShowWindow(t->m_hWnd, multi ? SW_HIDE : SW_SHOW);
  }
  for (int id : {kDiagramArea, kAskBackground, kResiduals, kLoadFromImage, kWriteToDatabase, kLoad, kSave})
    show(id, !multi);
  for (int id : {kDyeCountLabel, kDyeCountEdit, kDyeCountSpin, kInformation}) show(id, multi);
  RefreshDiagram();
}

void CLinearUnmixingDialog::RefreshDiagram() {
  // The diagram belongs to the single-channel spectra and its area is hidden in the multichannel
  // mode. The old diagram is kept; WM_DRAWITEM does not draw it then.
  if (m_parameters.GetAce()) return;
  m_diagram = BuildUnmixingDiagram(m_parameters, m_splineDiagram);
  if (HWND area = ::GetDlgItem(m_hWnd, kDiagramArea)) ::InvalidateRect(area, nullptr, TRUE);
}

// Writes m_parameters into the controls and has to follow whatever replaces them as a whole.
// Setting a check box by message raises no click, so OnOptionClicked is not entered from here.
void CLinearUnmixingDialog::RefreshAllControls() {
  if (!m_hWnd) return;
  UpdateModeLayout();
  for (int i = 0; i < kChannels; ++i) {
    if (m_services)  // the palettes are filled
      m_colorButtons[i].SelectPopupItemByValue(kColorButton[i], static_cast<int>(m_parameters.Channel(i)->color));
    ShowColorSwatch(i);
    ShowDyeName(i);
    Check(kEnableCheck[i], m_parameters.Channel(i)->enabled);
  }
  Check(kAutoscale, m_parameters.GetAutoscale());
  Check(kResiduals, m_parameters.GetResiduals());
  Check(kAdvanced, m_parameters.GetIgnoreNeg());
  Check(kAskBackground, m_parameters.GetAskForBackground());
  Check(kMultiChannel, m_parameters.GetAce());
  // Here the box and field names agree; OnOptionClicked has to cross them when it stores.
  const UnmixingExposureMasks masks = m_parameters.GetExposureMasks();
  Check(kIgnoreOverexposed, masks.ignoreOverexposed);
  Check(kIgnoreUnderexposed, masks.ignoreUnderexposed);
  // RefreshBinding shows m_dyeCount, so it is updated first.
  m_dyeCount = static_cast<int>(m_parameters.GetAceNumberChannels());
  RefreshBinding(kDyeCountEdit);
}

BOOL CLinearUnmixingDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // BN_CLICKED is 0, so the dye popup's command, sent with a plain id as wParam, passes this test
  // too.
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int i = 0; i < kChannels; ++i) {
      if (id == kEnableCheck[i]) return OnEnableClicked(i), TRUE;
      if (id == kDyeButton[i]) return OnDyeButton(i), TRUE;
      if (id == kColorButton[i]) return TRUE;  // the palette opens at the press
    }
    switch (id) {
      // lParam carries the toolbar's window, the one sign of which channel's palette was used.
      case kColorChosen: OnColorChosen(reinterpret_cast<HWND>(lParam)); return TRUE;
      case kDyeChosen: OnDyeChosen(); return TRUE;
      case kAutoscale:
      case kResiduals:
      case kAdvanced:
      case kAskBackground:
      case kMultiChannel:
      case kIgnoreOverexposed:
      case kIgnoreUnderexposed: OnOptionClicked(id); return TRUE;
      case kApplyCommand: OnApply(); return TRUE;
      case kLoadFromImage: StartLoadFromImage(); return TRUE;
      case kWriteToDatabase: OnWriteToDatabase(); return TRUE;
      case kLoad: OnLoadFile(); return TRUE;
      case kSave: OnSaveFile(); return TRUE;
      default: break;
    }
  }
  return CCalculationDialog::OnCommand(wParam, lParam);
}

LRESULT CLinearUnmixingDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM:
      if (wParam == static_cast<WPARAM>(kDiagramArea) && !m_parameters.GetAce()) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item) DrawUnmixingArea(item->hDC, item->rcItem, m_diagram.get());
        return TRUE;
      }
      break;
    case WM_RBUTTONDOWN: {
      RECT area{};
      HWND window = ::GetDlgItem(m_hWnd, kDiagramArea);
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The visibility test keeps the menu away in the multichannel mode, where the area is
      // hidden. Its rectangle is mapped from screen to client coordinates to match the point.
      if (window && ::IsWindowVisible(window) && ::GetWindowRect(window, &area)) {
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        if (::PtInRect(&area, point)) {
          OnDiagramMenu();
          return 0;
        }
      }
      break;
    }
    case WM_LBUTTONUP:
      // While picking, the mouse is captured, so the point may lie outside the dialog and be
      // negative; the signed macros keep it right for ClientToScreen.
      if (m_pickMode == kLoadFromImage) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(m_hWnd, &point);
        OnLoadFromImageDone(point);
        return 0;
      }
      break;
    default:
      break;
  }
  return CCalculationDialog::HandleMessage(message, wParam, lParam);
}

void CLinearUnmixingDialog::OnEnableClicked(int channel) {
  m_parameters.Channel(channel)->enabled = Checked(kEnableCheck[channel]);
  RefreshDiagram();
}

// Finds the row by the toolbar's window; if none matches, the row remembered before is used,
// provided it is in range.
void CLinearUnmixingDialog::OnColorChosen(HWND toolbar) {
  for (int i = 0; i < kChannels; ++i)
    if (m_colorButtons[i].m_hWnd && m_colorButtons[i].m_hWnd == toolbar) m_popupRow = i;
  if (m_popupRow < 0 || m_popupRow >= kChannels) return;
  CKqvToolbarControl& button = m_colorButtons[m_popupRow];
  const int id = kColorButton[m_popupRow];
  button.SetButtonPushed(id, FALSE);
  // No selected item means the palette was closed without a choice. The button has been released
  // already, and the colour stays.
  if (button.GetPopupSelectedIndex(id) < 0) return;
  m_parameters.Channel(m_popupRow)->color = static_cast<COLORREF>(button.GetPopupSelectedValue(id));
  ShowColorSwatch(m_popupRow);
  RefreshDiagram();
  m_parameters.SaveToProfile();
}

// CDyeSelectPopup::Show expects its anchor in screen coordinates.
RECT CLinearUnmixingDialog::ScreenRectOf(CKqvToolbarControl& toolbar, int id) const {
  RECT r{};
  toolbar.GetButtonRectById(id, &r);
  toolbar.ClientToScreen(&r);
  return r;
}

void CLinearUnmixingDialog::OnDyeButton(int channel) {
  IUnknown* database = m_services ? m_services->GetDyeDatabase() : nullptr;
  if (!m_session || !database) return;
  // The choice arrives later as kDyeChosen, which does not name a channel, so the row is noted
  // here. One popup serves all channels.
  m_popupRow = channel;
  m_dyeButtons[channel].SetButtonPushed(kDyeButton[channel], FALSE);
  if (!m_dyePopup) m_dyePopup = std::make_unique<CDyeSelectPopup>();
  m_dyePopup->Show(database, this, kDyeChosen, ScreenRectOf(m_dyeButtons[channel], kDyeButton[channel]));
}

// Runs inside the popup's SendMessage, before it hides.
void CLinearUnmixingDialog::OnDyeChosen() {
  SpectralDcvChannel* channel = m_parameters.Channel(m_popupRow);
  if (!channel || !m_dyePopup) return;
  CSafeString name, mbs, objective;
  CDynArray<double> intensities, wavelengths, excitation;
  // The result goes into locals first, so when memory runs out the channel keeps its old dye
  // complete.
  if (!m_dyePopup->GetResult(name, mbs, objective, intensities, wavelengths, excitation)) {
    ReportMessage(kMsgMemoryLow);
    return;
  }
  channel->dye = name;
  channel->beamSplitter = mbs;
  channel->objective = objective;
  channel->intensities = FromDynArray(intensities);
  channel->wavelengths = FromDynArray(wavelengths);
  channel->excitation = FromDynArray(excitation);
  ShowDyeName(m_popupRow);
  RefreshDiagram();
}

void CLinearUnmixingDialog::OnOptionClicked(int id) {
  const BOOL on = Checked(id);
  switch (id) {
    case kAutoscale: m_parameters.SetAutoscale(on); break;
    case kResiduals: m_parameters.SetResiduals(on); break;
    case kAdvanced: m_parameters.SetIgnoreNeg(on); break;
    case kAskBackground: m_parameters.SetAskForBackground(on); break;
    // The stored names are swapped: profiles and files carry them so.
    case kIgnoreOverexposed: m_parameters.SetMaskUnderexposured(on); break;
    case kIgnoreUnderexposed: m_parameters.SetMaskOverexposured(on); break;
    case kMultiChannel:
      // The mode must be set before the recordings are filtered again, since AcceptRecording asks
      // for it.
      m_parameters.SetAce(on);
      OnRecordingsChanged();
      RefreshAllControls();
      break;
    default: break;
  }
}

void CLinearUnmixingDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  // m_dyeCount is just the field's value; OnApply and the calculation read the number from
  // m_parameters.
  if (editId == kDyeCountEdit) m_parameters.SetAceNumberChannels(m_dyeCount);
}

// Checks the input of the current mode and reports the first problem, leaving without a start. In
// the spectral mode it may also ask which dye is the background.
void CLinearUnmixingDialog::OnApply() {
  if (m_parameters.GetAce()) {
    if (CRecordingDocument* source = GetSource1()) {
      // As many dyes as channels are allowed: 3 on 3 pass, 4 on 3 are refused.
      if (GetChannelCount(source) < m_parameters.GetAceNumberChannels()) {
        ReportMessage(kMsgMoreDyesThanChannels);
        return;
      }
      // The residuals box is hidden in this mode but keeps its tick, so the option is off just for
      // the run; the last line of this method restores it from the box.
      m_parameters.SetResiduals(FALSE);
    }
  } else {
    std::vector<CSafeString> names;
    std::vector<int> enabled;
    for (int i = 0; i < kChannels; ++i) {
      const SpectralDcvChannel& channel = *m_parameters.Channel(i);
      if (!channel.enabled) continue;
      // A spectrum needs at least two samples. The message counts channels from 1, the loop from
      // 0.
      if (channel.intensities.size() < 2 || channel.wavelengths.size() < 2) {
        ReportMessage(kMsgNoDye, static_cast<long>(i + 1));
        return;
      }
      names.push_back(channel.dye);
      enabled.push_back(i);
    }
    // Counted before "none" is inserted into names, because it is no dye.
    size_t n = names.size();
    if (n > 1 && m_parameters.GetAskForBackground()) {
      CSafeString none;
      none.LoadString(kNoneText);
      names.insert(names.begin(), none);
      int preselected = 0;
      // Position 0 is "none", so positions are one above the index in enabled. With channels 0, 2
      // and 3 enabled and 2 as stored background, position 2 is preselected; choosing position 3
      // stores enabled[2], channel 3.
      for (size_t k = 0; k < enabled.size(); ++k)
        if (enabled[k] == m_parameters.GetBackground()) preselected = static_cast<int>(k) + 1;
      CSelectBackgroundDialog dialog(this);
      const int chosen = dialog.Choose(names, preselected);
      if (chosen < 0) return;
      if (chosen == 0) {
        m_parameters.SetBackground(-1);
      } else {
        m_parameters.SetBackground(enabled[static_cast<size_t>(chosen - 1)]);
        // The background does not count as a dye to unmix: three enabled leave 2 and pass, two
        // leave 1 and are refused below.
        --n;
      }
    }
    if (n < 2) {
      ReportMessage(kMsgTooFewChannels);
      return;
    }
  }
  // Called on the base class by name, because the virtual OnCommand would lead back into OnApply.
  CCalculationDialog::OnCommand(MAKEWPARAM(kApplyCommand, BN_CLICKED), 0);
  m_parameters.SetResiduals(Checked(kResiduals));
}

CRecordingDocument* CLinearUnmixingDialog::Calculate() {
  return m_session ? m_session->StartLinearUnmixing(m_descriptor, m_parameters) : nullptr;
}

// Returns null without a session, or when the source is no longer open or holds no data.
CRecordingDocument* CLinearUnmixingDialog::CalculatePreview(CCalculationDescriptor& preview) {
  // The dialog has one source: it is compared with itself.
  CRecordingDocument* source = IsOpenRecording(preview.Source1);
  CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
  if (!m_session || !store || !store->HasData()) return nullptr;
  // The dialog's preview position 1 becomes index 0, for plane and time alike.
  m_parameters.m_previewPlane = m_previewPlane - 1;
  m_parameters.m_previewTime = m_previewTime - 1;
  preview.DestinationChannel = 0;
  return m_session->StartLinearUnmixing(preview, m_parameters);
}

// Captures the mouse so that the next button release reaches HandleMessage even over another
// window of the program; m_pickMode marks that release as the pick.
void CLinearUnmixingDialog::StartLoadFromImage() {
  ::SetCapture(m_hWnd);
  m_pickMode = kLoadFromImage;
}

// Capture and pick mode end first, so each early return leaves the dialog in its normal state.
void CLinearUnmixingDialog::OnLoadFromImageDone(POINT screen) {
  ::ReleaseCapture();
  m_pickMode = 0;
  HWND window = DeepestWindowAt(screen);
  const std::vector<CDocument*>* documents = m_session ? m_session->GetDocumentList() : nullptr;
  AnyRecordingList open;
  if (!window || !documents || !open.Rebuild(*documents)) return;
  // The list accepts every open recording, so one that is no valid source can still lend its
  // parameters.
  CRecordingDocument* recording = open.GetRecording(open.FindEntryByWindow(window));
  if (!recording) return;
  CImageDataStore* store = recording->PeekMainStore();
  if (!store || !store->HasData()) {
    ReportMessage(kMsgNoImageData);
    return;
  }
  const std::vector<BYTE>& block = store->GetUnmixingBlock();
  // An empty block and one that cannot be read give the same message.
  if (block.empty() || !m_parameters.ReadBinary(block.data(), block.size())) {
    ReportMessage(kMsgNoUnmixingParameters);
    return;
  }
  RefreshAllControls();
  UpdatePreview();
}

void CLinearUnmixingDialog::OnWriteToDatabase() {
  IUnknown* database = m_services ? m_services->GetDyeDatabase() : nullptr;
  if (!m_session || !database) return;
  std::vector<CSafeString> names;
  // Runs parallel to names, so the position chosen in the dialog leads back to the channel: with
  // channels 0 and 3 enabled, position 1 is channel 3.
  std::vector<int> enabled;
  for (int i = 0; i < kChannels; ++i)
    if (m_parameters.Channel(i)->enabled) {
      names.push_back(m_parameters.Channel(i)->dye);
      enabled.push_back(i);
    }
  if (names.empty()) return;
  int chosen = 0;
  // With one enabled channel there is nothing to ask, and position 0 is taken.
  if (names.size() > 1) {
    CSelectRoiDialog dialog(this);
    chosen = dialog.Choose(names);
    if (chosen < 0) return;
  }
  const SpectralDcvChannel& channel = *m_parameters.Channel(enabled[static_cast<size_t>(chosen)]);
  CDynArray<double> intensities, wavelengths, excitation;
  ToDynArray(channel.intensities, intensities);
  ToDynArray(channel.wavelengths, wavelengths);
  ToDynArray(channel.excitation, excitation);
  CSaveToSpectraDatabaseDialog dialog(this);
  dialog.ShowSave(database, intensities, wavelengths, excitation, channel.beamSplitter, channel.objective);
}

void CLinearUnmixingDialog::OnLoadFile() {
  CSafeString path;
  if (!AskUnmixingFile(m_hWnd, false, path) || !m_parameters.LoadFromFile(path)) return;
  RefreshAllControls();
  // If the file changed the mode, other recordings qualify, so the list is brought up to date
  // before the preview is computed.
  OnRecordingsChanged();
  UpdatePreview();
}

void CLinearUnmixingDialog::OnSaveFile() {
  CSafeString path;
  if (AskUnmixingFile(m_hWnd, true, path)) m_parameters.SaveToFile(path);
}

void CLinearUnmixingDialog::OnDiagramMenu() {
  HMENU menu = ::CreatePopupMenu();
  if (!menu) {
    ReportMessage(kMsgMemoryLow);
    return;
  }
  CSafeString text;
  text.LoadString(kSplineText);
  ::AppendMenuA(menu, MF_STRING | (m_splineDiagram ? MF_CHECKED : MF_UNCHECKED), kSplineCommand, text);
  // TrackPopupMenu takes screen coordinates, so the cursor is asked for directly.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  // With TPM_RETURNCMD the choice is returned and no WM_COMMAND is sent. Closing the menu without
  // a choice gives 0, so the command's id must not be 0.
  const int chosen = static_cast<int>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  if (chosen != kSplineCommand) return;
  m_splineDiagram = !m_splineDiagram;
  // Stored at once, outside m_parameters, so the choice does not depend on the unmixing file in
  // use.
  WriteSplineDiagramSetting(m_splineDiagram ? 1 : 0);
  RefreshDiagram();
}
