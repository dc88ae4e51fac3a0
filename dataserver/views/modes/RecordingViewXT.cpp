/*
 * Gives CRecordingViewXT the MFC run-time class that dynamic creation needs.
 */
#include "dataserver/views/modes/RecordingViewXT.h"

IMPLEMENT_DYNCREATE(CRecordingViewXT, CRecordingViewTimeImages)
