/*
 * Registers the pane with CRecordingViewLambdaCodeColor as runtime base, passing over the template
 * between them.
 */
#include "dataserver/views/analysis/SpectralRoiViewLambdaCode.h"

IMPLEMENT_DYNCREATE(CSpectralRoiViewLambdaCode, CRecordingViewLambdaCodeColor)
