/*
 * Supplies the MFC runtime class information that DECLARE_DYNAMIC announces for the dialog base.
 */
#include "dataserver/calc/ImageOperationDialog.h"

IMPLEMENT_DYNAMIC(CImageOperationDialog, CExtendedDialog)
