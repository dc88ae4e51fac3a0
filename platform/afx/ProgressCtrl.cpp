/*
 * Defines the run-time class record of CProgressCtrl, without a creator function.
 */
#include "platform/afx/ProgressCtrl.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
