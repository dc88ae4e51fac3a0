#pragma once
// The crop frame's target lives with the document, which the session reaches.
#include "dataserver/document/ScanAreaTarget.h"
