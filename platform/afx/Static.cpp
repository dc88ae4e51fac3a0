/*
 * Supplies the runtime class data that identifies CStatic at run time.
 */
#include "platform/afx/Static.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
