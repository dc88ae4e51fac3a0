/*
 * Supplies the runtime class data that identifies CSpinButtonCtrl at run time.
 */
#include "platform/afx/SpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
