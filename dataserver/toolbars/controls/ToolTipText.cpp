/*
 * Loads a string resource and duplicates what follows its first line break, so "Open a file\nOpen"
 * yields "Open"; the copy outlives the local string.
 */
#include "dataserver/toolbars/controls/ToolTipText.h"

#include <cstdlib>
#include <cstring>

#include "dataserver/foundation/SafeString.h"

char* CopyToolTipText(UINT stringId) {
  CSafeString text;
  text.LoadString(stringId);
  const char* full = text;
  const char* tip = full ? std::strchr(full, '\n') : nullptr;
  if (!tip || !tip[1]) return nullptr;
  return strdup(tip + 1);
}
