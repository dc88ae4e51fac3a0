/*
 * Gives CRecordingViewSplitTX the MFC run-time class that dynamic creation needs.
 */
#include "dataserver/views/modes/RecordingViewSplitTX.h"

IMPLEMENT_DYNCREATE(CRecordingViewSplitTX, CRecordingViewSplitTimeImages)
