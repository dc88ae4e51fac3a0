/*
 * Ties the shared list choice to this dialog's template and its list control.
 */
#include "dataserver/databases/SelectRoiDialog.h"

#include "dataserver/databases/SpectralChoiceTemplates.h"

namespace {
constexpr int kRoiList = 2664;
}  // namespace

CSelectRoiDialog::CSelectRoiDialog(CWnd* parent) : CListChoiceDialog(kSelectRoiTemplate, kRoiList, parent) {}
