/*
 * Lets the user pick the channels of a calibration image, two for a ratio or one otherwise, and
 * whether to subtract the background and overlay regions. OnInitDialog reads the last choices from
 * the profile, matches them by name against the channels of m_store and fills the controls; OnOK
 * reads the controls back into the members and saves them. The inputs m_store, m_ratio,
 * m_backgroundAvailable and m_regionsAvailable must therefore be set before the dialog opens.
 * Cancelling writes nothing to the profile.
 */
#include "dataserver/operations/CalibrationOptionsDialog.h"

#include <cstring>
#include <vector>

#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/ProfileValueTable.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CCalibrationOptionsDialog, CExtendedDialog)

namespace {

// The "Channel" row lies exactly on the "Numerator" row; OnInitDialog shows one or the other,
// depending on m_ratio.
const char kScript[] = R"(3142 DIALOGEX 0, 0, 200, 110
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Calibration Image Selection Options"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Numerator", 3651, 10, 12, 50, 8
    COMBOBOX 3650, 65, 10, 125, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT "Denominator", 3653, 10, 30, 50, 8
    COMBOBOX 3652, 65, 28, 125, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT "Channel", 3655, 10, 12, 50, 8
    COMBOBOX 3654, 65, 10, 125, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    AUTOCHECKBOX "Subtract Background", 3656, 10, 52, 100, 10
    AUTOCHECKBOX "Overlay Regions", 3657, 10, 66, 100, 10
    DEFPUSHBUTTON "&OK", 1, 30, 88, 60, 14
    PUSHBUTTON "&Cancel", 2, 110, 88, 60, 14
END
)";

UINT OptionsTemplate() {
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  (void)added;
  return CCalibrationOptionsDialog::kTemplate;
}

const char* const kSection = CIonConcentrationParameters::kSection;

// The channel names of a store, "1", "2", ... where it has no colour table.
std::vector<CSafeString> ChannelNames(CImageDataStore* store, bool& fromTable) {
  std::vector<CSafeString> names;
  // Tells OnOK whether the names come from a colour table and are worth saving. It concerns the
  // table as a whole: a single channel without a name in it still gets its number.
  fromTable = false;
  if (!store || !store->HasData()) return names;
  const int count = static_cast<int>(store->GetGeometry().m_nChannels);
  CChannelColorTable* table = nullptr;
  store->GetChannelColorTable(&table);
  fromTable = table != nullptr;
  for (int i = 0; i < count; ++i) {
    CSafeString name;
    // Numbers count from 1, so channel index 0 is shown as "1".
    if (!table || !table->GetChannelName(name, i)) name.Format("%ld", static_cast<long>(i) + 1);
    names.push_back(name);
  }
  // Gives back the use obtained with GetChannelColorTable; the names were copied out before, so
  // they outlive it.
  if (table) table->DropUse();
  return names;
}

// The first index that differs from other, or 0 if there is none. With other -1 this is 0, with
// other 0 and three channels it is 1, and with a single channel both choices fall on 0.
int FirstOther(int other, int count) {
  for (int i = 0; i < count; ++i)
    if (i != other) return i;
  return 0;
}

}  // namespace

CCalibrationOptionsDialog::CCalibrationOptionsDialog(CWnd* parent) : CExtendedDialog(OptionsTemplate(), parent) {}

BOOL CCalibrationOptionsDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  m_useRegions = ReadProfileValue(kSection, ProfileValue{"UseRoi", 1, 0, 1, 0}) != 0;
  // The stored wish counts only if there is a background to subtract; the box then starts
  // unchecked and disabled.
  m_subtractBackground = ReadProfileValue(kSection, ProfileValue{"SubtractBackground", 1, 0, 1, 0}) != 0 &&
                         m_backgroundAvailable;
  CSafeString numerator, denominator, channel;
  GetProfileStringValue(numerator, kSection, "Numerator", "");
  GetProfileStringValue(denominator, kSection, "Denominator", "");
  GetProfileStringValue(channel, kSection, "Channel", "");
  bool fromTable = false;
  const std::vector<CSafeString> names = ChannelNames(m_store, fromTable);
  const int count = static_cast<int>(names.size());
  // -1 means not found yet; the loop below takes the first channel with the stored name, so a
  // duplicate name does not move the choice.
  m_numerator = m_denominator = m_channel = -1;
  BOOL ok = TRUE;
  for (int id : {kNumeratorCombo, kDenominatorCombo, kChannelCombo})
    ok = ok && CDialogControlHelper::ResetCombo(m_hWnd, id);
  for (int i = 0; ok && i < count; ++i) {
    const char* name = names[static_cast<size_t>(i)];
    if (m_ratio) {
      // The channel index goes along as item data, which OnOK reads back as the chosen channel.
      ok = CDialogControlHelper::AddComboString(m_hWnd, kNumeratorCombo, name, static_cast<DWORD_PTR>(i)) &&
           CDialogControlHelper::AddComboString(m_hWnd, kDenominatorCombo, name, static_cast<DWORD_PTR>(i));
      if (m_numerator < 0 && std::strcmp(name, numerator) == 0) m_numerator = i;
      if (m_denominator < 0 && std::strcmp(name, denominator) == 0) m_denominator = i;
    } else {
      ok = CDialogControlHelper::AddComboString(m_hWnd, kChannelCombo, name, static_cast<DWORD_PTR>(i));
      if (m_channel < 0 && std::strcmp(name, channel) == 0) m_channel = i;
    }
  }
  if (!ok) {
    // Ends the dialog with -1, which differs from IDOK and IDCANCEL, instead of showing lists that
    // are only partly filled.
    EndDialog(-1);
    return FALSE;
  }
  if (m_ratio) {
    // Fills in what the profile did not match while keeping the two channels apart where possible.
    // If only the denominator was found, at 0, the numerator becomes 1; if neither was found, they
    // become 0 and 1. The order matters, as the second line relies on the numerator being settled.
    if (m_numerator < 0) m_numerator = FirstOther(m_denominator, count);
    if (m_denominator < 0) m_denominator = FirstOther(m_numerator, count);
    // A channel index serves as item index here, which holds because the boxes are unsorted and
    // were filled in channel order.
    CDialogControlHelper::SetComboSel(m_hWnd, kNumeratorCombo, m_numerator);
    CDialogControlHelper::SetComboSel(m_hWnd, kDenominatorCombo, m_denominator);
  } else {
    if (m_channel < 0) m_channel = 0;
    CDialogControlHelper::SetComboSel(m_hWnd, kChannelCombo, m_channel);
  }
  SetCheck(kSubtractBackgroundCheck, m_subtractBackground ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kOverlayRegionsCheck, m_useRegions ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {kNumeratorCombo, kNumeratorLabel, kDenominatorCombo, kDenominatorLabel}) ShowControl(id, m_ratio);
  for (int id : {kChannelCombo, kChannelLabel}) ShowControl(id, !m_ratio);
  EnableControl(kSubtractBackgroundCheck, m_backgroundAvailable);
  EnableControl(kOverlayRegionsCheck, m_regionsAvailable);
  for (int id : {kNumeratorCombo, kDenominatorCombo, kChannelCombo}) EnableControl(id, m_store != nullptr);
  return TRUE;
}

void CCalibrationOptionsDialog::OnOK() {
  bool fromTable = false;
  const std::vector<CSafeString> names = ChannelNames(m_store, fromTable);
  // Gives the channel index of the selected item, or -1 without a selection.
  auto chosen = [this](int id) {
    const int index = CDialogControlHelper::GetComboSel(m_hWnd, id);
    return index < 0 ? -1 : static_cast<int>(CDialogControlHelper::GetComboSelData(m_hWnd, id));
  };
  auto remember = [&](const char* key, int index) {
    // Names are saved rather than indexes, so the choice finds its channel again in an image with
    // another channel order. Without a colour table the names are mere numbers, and the stored
    // ones are left alone.
    if (fromTable && index >= 0 && static_cast<size_t>(index) < names.size())
      WriteProfileStringValue(kSection, key, names[static_cast<size_t>(index)]);
  };
  if (m_ratio) {
    m_numerator = chosen(kNumeratorCombo);
    m_denominator = chosen(kDenominatorCombo);
    remember("Numerator", m_numerator);
    remember("Denominator", m_denominator);
  } else {
    m_channel = chosen(kChannelCombo);
    remember("Channel", m_channel);
  }
  m_subtractBackground = GetCheck(kSubtractBackgroundCheck) == BST_CHECKED;
  m_useRegions = GetCheck(kOverlayRegionsCheck) == BST_CHECKED;
  WriteProfileLong(kSection, "UseRoi", m_useRegions ? 1 : 0);
  // Without a background the stored preference is left as it was, so that one such image does not
  // switch it off for later ones; only the result of this dialog is FALSE.
  if (m_backgroundAvailable) WriteProfileLong(kSection, "SubtractBackground", m_subtractBackground ? 1 : 0);
  else m_subtractBackground = FALSE;
  // Comes last because it closes the dialog, and the controls must be read before that.
  CExtendedDialog::OnOK();
}
