#pragma once
// The tip of a control's tool: the text after the line break of a string
// resource, as a malloc copy that the tooltip's caller frees; null when the
// string is missing or has nothing after its line break.
#include "platform/base/WinTypes.h"

char* CopyToolTipText(UINT stringId);
