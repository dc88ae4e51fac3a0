#include "dataserver/toolbars/StatusDialog.h"

BOOL CStatusDialog::Show(void*) { return FALSE; }

void CStatusDialog::OnEvent(LONG event, const char* object, LONG property) {
  m_events.push_back({event, object ? object : "", property});
}
