/*
 * Registers the maximum mode for creation at run time; its behaviour is inherited.
 */
#include "dataserver/views/modes/RecordingViewLambdaCodeMaximum.h"

IMPLEMENT_DYNCREATE(CRecordingViewLambdaCodeMaximum, CRecordingViewXY)
