/*
 * Defines the run-time class record of CButton, derived from CWnd.
 */
#include "platform/afx/Button.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
