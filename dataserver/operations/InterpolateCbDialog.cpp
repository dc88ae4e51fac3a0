/*
 * Edits brightness and contrast for a start and an end image, per channel or for all channels at
 * once, and has the session run the interpolation for both the preview and the result.
 * RefreshRanges brings the dialog into line with the source: it fits the image ranges, loads the
 * shown values and lays out the channel buttons. It runs after a change of recordings, source or
 * selected channel. OnBoundValueChanged carries edits the other way, into the parameters, and
 * updates the preview. Images are 1-based in the fields and 0-based in the parameters.
 */
#include "dataserver/operations/InterpolateCbDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/CalculationTemplates.h"
#include "dataserver/operations/OperationMessages.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNAMIC(CInterpolateCbDialog, CCalculationDialog)

namespace {

using V = CInterpolateCbParameters::Value;
// The four value rows: their edit (slider before, spin after) and value.
constexpr struct {
  int edit;
  V value;
} kRows[] = {{CInterpolateCbDialog::kStartBrightnessEdit, CInterpolateCbParameters::kStartBrightness},
             {CInterpolateCbDialog::kStartContrastEdit, CInterpolateCbParameters::kStartContrast},
             {CInterpolateCbDialog::kEndBrightnessEdit, CInterpolateCbParameters::kEndBrightness},
             {CInterpolateCbDialog::kEndContrastEdit, CInterpolateCbParameters::kEndContrast}};

class CInterpolationSourceList : public CCalculationSourceList {
 public:
  // Keeps spectral recordings and means of ROI scans out of the source list, along with null
  // entries.
  BOOL AcceptRecording(CRecordingDocument* recording) override {
    return recording && !recording->IsSpectral() && !recording->IsMeanOfRoiScan();
  }
};

// The ids run slider, edit, spin: a slider 2404 gets edit 2405 and spin 2406. OnInitDialog finds
// the slider and spin of a value row as edit - 1 and edit + 1, so this order must stay.
void Triple(std::string& s, const char* label, int slider, int y) {
  s += "    LTEXT \"" + std::string(label) + "\", -1, 12, @+" + std::to_string(y + 2) + ", 50, 8\n";
  s += "    CONTROL \"\", " + std::to_string(slider) + ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 65, @+" +
       std::to_string(y) + ", 110, 12\n";
  s += "    EDITTEXT " + std::to_string(slider + 1) + ", 180, @+" + std::to_string(y) + ", 30, 12, ES_AUTOHSCROLL\n";
  s += "    CONTROL \"\", " + std::to_string(slider + 2) + ", \"msctls_updown32\", UDS_ARROWKEYS, 211, @+" +
       std::to_string(y) + ", 10, 12\n";
}

std::string Body() {
  std::string s;
  Triple(s, "&Start Image:", 2400, 0);
  s += "    PUSHBUTTON \"First\", 2403, 230, @+0, 40, 12\n";
  Triple(s, "Brightness :", 2404, 14);
  Triple(s, "Contrast :", 2407, 28);
  Triple(s, "&End Image:", 2410, 46);
  s += "    PUSHBUTTON \"Last\", 2413, 230, @+46, 40, 12\n";
  Triple(s, "Brightness :", 2414, 60);
  Triple(s, "Contrast :", 2417, 74);
  // These places are only provisional, eight buttons to a row: button 10 has id 2430 and sits at x
  // 68, y 104. LayoutChannelButtons later places them for the real channel count.
  for (int i = 0; i < CInterpolateCbDialog::kChannelButtons; ++i)
    s += "    CONTROL \"Ch " + std::to_string(i % 8 + 1) + "\", " + std::to_string(2420 + i) + ", \"Button\", BS_OWNERDRAW, " +
         std::to_string(12 + (i % 8) * 28) + ", @+" + std::to_string(92 + (i / 8) * 12) + ", 27, 11\n";
  s += "    CONTROL \"All\", 2452, \"Button\", BS_OWNERDRAW, 240, @+92, 30, 11\n";
  s += "    AUTOCHECKBOX \"Overwrite Source Images\", 2453, 12, @+144, 150, 10\n";
  s += "    AUTOCHECKBOX \"Ignore Images less than \"\"Start Image\"\" and greater than \"\"End Image\"\" \", 2454, 12, @+156, "
       "260, 10\n";
  return s;
}

void RegisterTemplate() {
  CalculationTemplate form;
  form.id = static_cast<int>(CInterpolateCbDialog::kTemplate);
  form.caption = "Interpolate Brightness and Contrast";
  form.source2 = false;
  form.destination = false;
  form.channelBoxes = false;
  form.planeLabel = "Z :";
  form.groupTitle = " Interpolation";
  form.groupId = CInterpolateCbDialog::kInterpolationGroup;
  form.body = Body();
  // The last checkbox ends at 156 + 10 = 166, so a row added below it needs a larger height here.
  form.bodyHeight = 168;
  // The preview's "Start" and "End" go into its group below the time row.
  RegisterCalculationTemplate(form);
}

}  // namespace

CInterpolateCbDialog::CInterpolateCbDialog() : CCalculationDialog(kTemplate, nullptr) {
  RegisterTemplate();
  m_useSource1 = TRUE;
  SetSourceList(std::make_unique<CInterpolationSourceList>());
  m_startImage = m_parameters.m_startIndex + 1;
  m_endImage = m_parameters.m_endIndex + 1;
}

BOOL CInterpolateCbDialog::OnInitDialog() {
  // UpdatePreviewControls reads this flag, so it is set before the base initialization runs.
  m_previewAvailable = m_sessionDialog;
  if (!CCalculationDialog::OnInitDialog() || !m_hWnd) return FALSE;
  ShowControl(kSource1ChannelCombo, FALSE);
  // The preview group's extra buttons.
  RECT time{};
  if (GetControlRect(kPreviewTimeSpin, &time)) {
    CreateWindowExA(0, WC_BUTTON, "Start", WS_CHILD | BS_PUSHBUTTON, time.right + 8, time.top - 18, 40, 16, m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPreviewStart)), nullptr, nullptr);
    CreateWindowExA(0, WC_BUTTON, "End", WS_CHILD | BS_PUSHBUTTON, time.right + 8, time.top, 40, 16, m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPreviewEnd)), nullptr, nullptr);
  }
  m_startImage = m_parameters.m_startIndex + 1;
  m_endImage = m_parameters.m_endIndex + 1;
  // The wide limits are placeholders; OnRecordingsChanged at the end of this method leads to
  // RefreshRanges, which sets the limits for the real plane count.
  BOOL ok = AddIntControl(&m_startImage, kStartImageEdit, kStartImageSlider, kStartImageSpin, 1, 1, -10000, 10000, 1, 10);
  ok = ok && AddIntControl(&m_endImage, kEndImageEdit, kEndImageSlider, kEndImageSpin, 1, 1, -10000, 10000, 1, 10);
  // The stored values run from 0 to 1, and the factor 100 shows them as percentages: 0.5 reads 50.
  for (const auto& row : kRows)
    ok = ok && AddDoubleControl(&m_shown[row.value], row.edit, row.edit - 1, row.edit + 1, 0.01, 100, 0, 1, 0.01, 0.1);
  if (!ok) {
    ReportMessage(kMsgDialogInitFailed);
    DestroyWindow();
    return FALSE;
  }
  SetCheck(kOverwriteCheck, m_parameters.m_overwrite ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kIgnoreOutsideCheck, m_parameters.m_ignoreOutside ? BST_CHECKED : BST_UNCHECKED);
  OnRecordingsChanged();
  return TRUE;
}

// Gives 0 without a source, and 1 when there is no image data or the image kind is one treated
// here as a single plane. Callers take a result above 1 to mean that a range of images can be
// chosen.
int CInterpolateCbDialog::GetPreviewPlaneCount() {
  CRecordingDocument* source = GetSource1();
  if (!source) return 0;
  CImageDataStore* store = source->PeekMainStore();
  if (!store || !store->HasData()) return 1;
  const int kind = store->GetImageKind();
  if (kind == 1 || kind == 5 || kind == 7 || kind == 9 || kind == 10) return 1;
  return static_cast<int>(store->GetGeometry().m_nPlanes);
}

void CInterpolateCbDialog::OnRecordingsChanged() {
  CCalculationDialog::OnRecordingsChanged();
  RefreshRanges();
}

void CInterpolateCbDialog::OnSource1Changed() {
  CCalculationDialog::OnSource1Changed();
  RefreshRanges();
}

void CInterpolateCbDialog::UpdatePreviewControls() {
  CCalculationDialog::UpdatePreviewControls();
  const BOOL shown = m_previewOn && m_previewAvailable && GetPreviewPlaneCount() > 1;
  // The two buttons are created by OnInitDialog and only if the time spin was found, so each is
  // looked up before use.
  for (int id : {kPreviewStart, kPreviewEnd})
    if (m_hWnd && ::GetDlgItem(m_hWnd, id)) EnableAndShowControl(id, shown);
}

// Must follow every correction of m_startImage or m_endImage, since the calculation reads the
// parameters and not these fields.
void CInterpolateCbDialog::StoreIndices() {
  m_parameters.m_startIndex = m_startImage - 1;
  m_parameters.m_endIndex = m_endImage - 1;
}

void CInterpolateCbDialog::RefreshRanges() {
  if (!m_hWnd) return;
  const int n = GetPreviewPlaneCount();
  // The start stops one short of the last plane and the end begins at 2, which leaves room for
  // start < end: 10 planes give 1 to 9 and 2 to 10. If the order is still broken, the start gives
  // way: 7 and 5 become 4 and 5.
  if (n > 1) {
    SetBindingRange(kStartImageEdit, 1, n - 1);
    SetBindingRange(kEndImageEdit, 2, n);
    RefreshBinding(kStartImageEdit);
    RefreshBinding(kEndImageEdit);
    if (m_startImage >= m_endImage && m_endImage > 1) {
      m_startImage = m_endImage - 1;
      RefreshBinding(kStartImageEdit);
    }
  } else {
    SetBindingRange(kStartImageEdit, 1, 1);
    SetBindingRange(kEndImageEdit, 1, 1);
    RefreshBinding(kStartImageEdit);
    RefreshBinding(kEndImageEdit);
  }
  StoreIndices();
  UpdatePreviewControls();
  CRecordingDocument* source = GetSource1();
  m_channelCount = source ? GetChannelCount(source) : 0;
  // A channel selected in the previous source may not exist in this one; the selection then falls
  // back to all channels.
  if (m_selected >= m_channelCount) m_selected = -1;
  for (const auto& row : kRows) {
    if (m_selected >= 0) {
      m_shown[row.value] = m_parameters.Get(row.value, m_selected);
    } else if (m_channelCount > 0) {
      double sum = 0;
      for (int c = 0; c < m_channelCount; ++c) sum += m_parameters.Get(row.value, c);
      m_shown[row.value] = sum / m_channelCount;
      // With all channels selected, the mean is shown and also written back to every channel: 0.2
      // and 0.6 both become 0.4. The separate values are gone after that, so this branch does more
      // than refresh the display.
      for (int c = 0; c < m_channelCount; ++c) m_parameters.Set(row.value, c, m_shown[row.value]);
    } else {
      m_shown[row.value] = 0.5;
    }
    RefreshBinding(row.edit);
  }
  LayoutChannelButtons();
}

// Works from the current control positions, not from the template. The first button keeps its left
// and top and "All" its right edge, so a repeated layout starts from the same measures.
void CInterpolateCbDialog::LayoutChannelButtons() {
  const int c = m_channelCount;
  for (int i = 0; i < kChannelButtons; ++i) ShowControl(kFirstChannelButton + i, i == 0 ? c > 1 : i < c);
  ShowControl(kAllButton, c > 1);
  RECT first{}, all{}, overwrite{};
  if (!GetControlRect(kFirstChannelButton, &first) || !GetControlRect(kAllButton, &all) ||
      !GetControlRect(kOverwriteCheck, &overwrite))
    return;
  const int left = first.left, right = all.right, top = first.top, height = first.bottom - first.top;
  // With one channel or none the button area is hidden, and the controls below move up to its top.
  int dy = top - overwrite.top;
  BeginControlLayout();
  if (c > 1) {
    // Up to eight channels share a row, and the rows are then evened out: 9 channels give 2 rows
    // of 5 columns, not 8 and 1. The extra column in the cell width is for "All".
    const int rows = (c + 7) / 8;
    const int columns = (c + rows - 1) / rows;
    const double cell = static_cast<double>(right - left) / (columns + 1);
    for (int i = 0; i < c && i < kChannelButtons; ++i) {
      // Every row ends at All's cell: a shorter last row starts further right.
      const int row = i / columns, inRow = row + 1 < rows ? columns : (c - 1) % columns + 1;
      // For 9 channels the last row holds 4 buttons, so i = 5 lands in column 1, not 0.
      const int column = columns - inRow + i % columns;
      const RECT r{left + static_cast<int>(column * cell), top + row * height, left + static_cast<int>((column + 1) * cell),
                   top + (row + 1) * height};
      MoveControl(kFirstChannelButton + i, r);
    }
    // "All" spans the full height of the rows, and its right edge is taken as measured, so rounded
    // cell widths leave no gap there.
    MoveControl(kAllButton, RECT{left + static_cast<int>(columns * cell), top, right, top + rows * height});
    // Puts the overwrite check 20 pixels below the last row. With top 200, two rows of 20 and the
    // check at 300, dy is -40. If it is already in place dy is 0, and neither the controls nor the
    // window size change.
    dy = top + rows * height - overwrite.top + 20;
  }
  if (dy != 0) {
    for (int id : {static_cast<int>(kOverwriteCheck), static_cast<int>(kIgnoreOutsideCheck), static_cast<int>(kPreviewCheck),
                   static_cast<int>(kPreviewPlaneLabel), static_cast<int>(kPreviewPlaneSlider), static_cast<int>(kPreviewPlaneEdit),
                   static_cast<int>(kPreviewPlaneSpin), static_cast<int>(kPreviewStart), static_cast<int>(kPreviewEnd),
                   static_cast<int>(kPreviewTimeLabel), static_cast<int>(kPreviewTimeSlider), static_cast<int>(kPreviewTimeEdit),
                   static_cast<int>(kPreviewTimeSpin), 2518, static_cast<int>(kCloseButton), static_cast<int>(kApplyCommand)})
      if (::GetDlgItem(m_hWnd, id)) OffsetControl(id, 0, dy);
    RECT group{};
    // Only the bottom edge moves, so the group grows or shrinks around its contents while its top
    // stays.
    if (GetControlRect(kInterpolationGroup, &group)) {
      group.bottom += dy;
      MoveControl(kInterpolationGroup, group);
    }
  }
  EndControlLayout();
  if (dy != 0) {
    RECT window{}, desktop{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // Grown, it moves up so that its buttons stay on the desktop.
    const int height = window.bottom - window.top + dy;
    // On a desktop ending at 1080, a window at 700 that becomes 440 high moves up to 640. One
    // higher than the desktop stays at the desktop's top and extends below it.
    int top = window.top;
    if (top + height > desktop.bottom) top = std::max<int>(desktop.top, desktop.bottom - height);
    ::SetWindowPos(m_hWnd, nullptr, window.left, top, window.right - window.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// A negative channel, or one past the channel count, selects all channels. RefreshRanges then
// loads the values of the new selection before the preview is computed.
void CInterpolateCbDialog::SelectChannel(int channel) {
  m_selected = channel >= m_channelCount ? -1 : channel;
  RefreshRanges();
  UpdatePreview();
}

BOOL CInterpolateCbDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= kFirstChannelButton && id < kFirstChannelButton + kChannelButtons) {
      SelectChannel(id - kFirstChannelButton);
      return TRUE;
    }
    switch (id) {
      case kAllButton:
        SelectChannel(-1);
        return TRUE;
      case kFirstButton:
      case kLastButton: {
        const bool first = id == kFirstButton;
        double minimum = 0, maximum = 0;
        GetBindingRange(first ? kStartImageEdit : kEndImageEdit, &minimum, &maximum);
        int& image = first ? m_startImage : m_endImage;
        // Deliberately coarse values that the clamp brings into the field's range: "First" turns 0
        // into 1, and "Last" gives 10 for 10 planes, or 1 without a source.
        image = first ? 0 : std::max(0, GetPreviewPlaneCount());
        image = static_cast<int>(std::clamp<double>(image, minimum, maximum));
        RefreshBinding(first ? kStartImageEdit : kEndImageEdit);
        // Called by hand so that the button has the same effects as typing: the other image is
        // corrected, the indices are stored and the preview is updated.
        OnBoundValueChanged(first ? kStartImageEdit : kEndImageEdit);
        return TRUE;
      }
      case kOverwriteCheck:
        m_parameters.m_overwrite = GetCheck(kOverwriteCheck) == BST_CHECKED ? 1 : 0;
        UpdatePreview();
        return TRUE;
      case kIgnoreOutsideCheck:
        m_parameters.m_ignoreOutside = GetCheck(kIgnoreOutsideCheck) == BST_CHECKED ? 1 : 0;
        UpdatePreview();
        return TRUE;
      case kPreviewStart:
      case kPreviewEnd:
        m_previewPlane = id == kPreviewStart ? m_startImage : m_endImage;
        RefreshBinding(kPreviewPlaneEdit);
        UpdatePreview();
        return TRUE;
      case kApplyCommand:
        if (m_parameters.m_overwrite) {
          // Overwriting makes the source its own destination. The channel is capped at
          // kAllChannels, so a larger source choice counts as all channels.
          m_descriptor.Destination = m_descriptor.Source1;
          m_descriptor.DestinationKind = kDestinationExisting;
          m_descriptor.DestinationChannel = std::min(m_descriptor.Source1Channel, kAllChannels);
        } else {
          // If no new recording can be set up, the command ends here. Otherwise the break passes
          // it on to the base class with the destination already chosen.
          if (!DirectToNewRecording()) return TRUE;
        }
        break;
      default:
        break;
    }
  }
  return CCalculationDialog::OnCommand(wParam, lParam);
}

void CInterpolateCbDialog::OnBoundValueChanged(int editId) {
  CCalculationDialog::OnBoundValueChanged(editId);
  bool handled = false;
  for (const auto& row : kRows)
    if (editId == row.edit) {
      // An edit goes to the selected channel alone, or to every channel when none is selected.
      if (m_selected >= 0) m_parameters.Set(row.value, m_selected, m_shown[row.value]);
      else
        for (int c = 0; c < m_channelCount; ++c) m_parameters.Set(row.value, c, m_shown[row.value]);
      handled = true;
    }
  const int n = GetPreviewPlaneCount();
  if (editId == kEndImageEdit) {
    // The image just edited wins and the other one gives way. Here the start moves to one before
    // the end, and the test for an end above 1 keeps it from falling to 0.
    if (m_startImage >= m_endImage && m_endImage > 1) {
      m_startImage = m_endImage - 1;
      RefreshBinding(kStartImageEdit);
    }
    StoreIndices();
    handled = true;
  } else if (editId == kStartImageEdit) {
    // The reverse case: with 10 planes, a start of 7 and an end of 5 move the end to 8. The test
    // against n keeps the end within the planes.
    if (m_startImage >= m_endImage && m_startImage < n) {
      m_endImage = m_startImage + 1;
      RefreshBinding(kEndImageEdit);
    }
    StoreIndices();
    handled = true;
  }
  if (handled) UpdatePreview();
}

void CInterpolateCbDialog::PaintChannelButton(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  const bool all = id == kAllButton;
  const int channel = id - kFirstChannelButton;
  // The pressed look shows the selection, not the mouse button, so exactly the chosen channel or
  // "All" appears held down.
  const bool pressed = all ? m_selected < 0 : m_selected == channel;
  COLORREF colour = RGB(0, 0, 0);
  if (!all)
    if (CRecordingDocument* source = GetSource1())
      if (CImageDataStore* store = source->PeekMainStore()) {
        CChannelColorTable* table = nullptr;
        if (store->GetChannelColorTable(&table) && table) {
          colour = static_cast<COLORREF>(table->GetChannelColor(channel));
          // The use of the table obtained from the store is given back once the colour is read;
          // returning earlier would leave it held.
          table->DropUse();
        }
      }
  HWND button = item->hwndItem ? item->hwndItem : ::GetDlgItem(m_hWnd, id);
  DrawButtonFace(button, item->hDC, item->rcItem, nullptr, colour, nullptr, 0, 0, (item->itemState & ODS_FOCUS) != 0,
                 pressed, 1);
}

LRESULT CInterpolateCbDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const int id = static_cast<int>(wParam);
    // The channel buttons and "All" are owner-drawn, so Windows paints no face for them. Other
    // owner-drawn controls go on to the base class.
    if (item && item->hDC && ((id >= kFirstChannelButton && id < kFirstChannelButton + kChannelButtons) || id == kAllButton)) {
      PaintChannelButton(item);
      return TRUE;
    }
  }
  return CCalculationDialog::HandleMessage(message, wParam, lParam);
}

CRecordingDocument* CInterpolateCbDialog::Calculate() {
  return m_session ? m_session->StartInterpolation(m_descriptor, m_parameters) : nullptr;
}

// Uses the descriptor passed in, not m_descriptor, so the preview does not touch the destination
// chosen for the real run. The previewed plane and time are converted from 1-based to 0-based
// first.
CRecordingDocument* CInterpolateCbDialog::CalculatePreview(CCalculationDescriptor& preview) {
  if (!m_session) return nullptr;
  m_parameters.m_previewPlane = m_previewPlane - 1;
  m_parameters.m_previewTime = m_previewTime - 1;
  return m_session->StartInterpolation(preview, m_parameters);
}
