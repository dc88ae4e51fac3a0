/*
 * Supplies the run-time class data for dynamic creation; behaviour is inherited.
 */
#include "dataserver/toolbars/bars/RecordingViewStatusDialogBar.h"

IMPLEMENT_DYNCREATE(CRecordingViewStatusDialogBar, CDialogBarWithPipes)
