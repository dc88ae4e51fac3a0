/*
 * Destroys the bar's window if it still exists, after the derived destructors have dealt with
 * their controls.
 */
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"

IMPLEMENT_DYNCREATE(CDialogBarWithPipes, CExtendedDialogBar)

CDialogBarWithPipes::~CDialogBarWithPipes() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}
