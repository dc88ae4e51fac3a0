/*
 * Gives a new fit record its state text from the string resources.
 */
#include "fcs/display/data/FcsFitParameters.h"

#include "fcs/display/CorvistoResource.h"

FcsFitParameters::FcsFitParameters() { FitStateString.LoadString(IDS_FCS_NOT_FITTED_YET); }
