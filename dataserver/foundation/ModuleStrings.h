#pragma once
// The data server module's own string resources: texts by number, the
// formats of its messages. Lookups of the string table fall back to these.
// A server that links the foundation and carries a string table in its own
// resource script answers from that table first, so its messages read its
// own texts.
#include "dataserver/foundation/SafeString.h"

// Fills `out` with string `id`; false (and an empty `out`) when the module
// has no such string. Any thread.
bool LoadModuleString(UINT id, CSafeString& out);
// The text of string `id`, or null when there is none (static storage).
const char* FindModuleString(UINT id);
