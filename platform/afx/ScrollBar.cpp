/*
 * Defines the run-time class record of CScrollBar, without a creator function.
 */
#include "platform/afx/ScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
