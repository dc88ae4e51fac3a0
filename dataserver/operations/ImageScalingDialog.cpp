/*
 * Edits the voxel size of an image store in two fields: Run loads the sizes into the members, the
 * bound fields change them, and OK writes them back to the store.
 */
#include "dataserver/operations/ImageScalingDialog.h"

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/OperationMessages.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CImageScalingDialog, CExtendedDialog)

namespace {

// The labels hold the micro sign as its two UTF-8 bytes. The escape ends at the "m" only because
// that is no hex digit; a letter from a to f there would be read as part of it.
const char kScript[] = "3068 DIALOGEX 0, 0, 160, 62\n"
                       "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                       "CAPTION \"Scaling\"\n"
                       "FONT 8, \"MS Sans Serif\"\n"
                       "BEGIN\n"
                       "    LTEXT \"x and y\", -1, 7, 9, 30, 8\n"
                       "    EDITTEXT 3301, 40, 7, 60, 12, ES_AUTOHSCROLL\n"
                       "    LTEXT \"\xC2\xB5m\", -1, 104, 9, 15, 8\n"
                       "    LTEXT \"z\", -1, 7, 25, 30, 8\n"
                       "    EDITTEXT 3302, 40, 23, 60, 12, ES_AUTOHSCROLL\n"
                       "    LTEXT \"\xC2\xB5m\", -1, 104, 25, 15, 8\n"
                       "    DEFPUSHBUTTON \"&OK\", 1, 40, 42, 50, 14\n"
                       "    PUSHBUTTON \"&Cancel\", 2, 100, 42, 50, 14\n"
                       "END\n";

UINT ScalingTemplate() {
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
  (void)added;
  return CImageScalingDialog::kTemplate;
}

}  // namespace

CImageScalingDialog::CImageScalingDialog(CWnd* parent) : CExtendedDialog(ScalingTemplate(), parent) {}

int CImageScalingDialog::Run(CImageDataStore* store) {
  if (!store) return 0;
  // Only x is read, and OK stores it for y as well, so an image with a different y size takes the
  // x size.
  m_voxelXy = store->GetVoxelSizeX();
  m_voxelZ = store->GetVoxelSizeZ();
  if (DoModal() != IDOK) return 0;
  return store->SetVoxelSize(m_voxelXy, m_voxelXy, m_voxelZ) ? 1 : 0;
}

BOOL CImageScalingDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  // The values stay in metres, and the factor 1e6 shows them in micrometres: 2.5e-7 reads 0.25.
  // The two zeros stand for slider and spin, which this template does not have.
  const BOOL ok = AddDoubleControl(&m_voxelXy, kXyEdit, 0, 0, 1e-9, 1e6, 1e-9, 1e-3, 1e-9, 1e-8) &&
                  AddDoubleControl(&m_voxelZ, kZEdit, 0, 0, 1e-9, 1e6, 1e-9, 1e-3, 1e-9, 1e-8);
  if (!ok) {
    ReportMessage(kMsgDialogInitFailed);
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}
