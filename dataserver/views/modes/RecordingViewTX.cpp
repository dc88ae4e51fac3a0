/*
 * Gives CRecordingViewTX the MFC run-time class that dynamic creation needs.
 */
#include "dataserver/views/modes/RecordingViewTX.h"

IMPLEMENT_DYNCREATE(CRecordingViewTX, CRecordingViewTimeImages)
