/*
 * Supplies the runtime class data that CEdit declares in its header.
 */
#include "platform/afx/Edit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
