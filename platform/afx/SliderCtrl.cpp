/*
 * Supplies the runtime class data that identifies CSliderCtrl at run time.
 */
#include "platform/afx/SliderCtrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
