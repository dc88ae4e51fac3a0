/*
 * Gives CRecordingViewSplitXT the MFC run-time class that dynamic creation needs.
 */
#include "dataserver/views/modes/RecordingViewSplitXT.h"

IMPLEMENT_DYNCREATE(CRecordingViewSplitXT, CRecordingViewSplitTimeImages)
