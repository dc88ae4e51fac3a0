#pragma once
// The one table of the overlay's element kinds: which class each internal
// type makes and which stored record tags (current and old) load as which
// type. Adding a kind is one entry there. Stateless; any thread.
#include "dataserver/overlay/OverlayElement.h"

// A new element of the internal type with its type set (a text at the
// origin), or null for a type that makes no element or when memory runs out.
COverlayElement* CreateOverlayElement(int type);
// The internal type a stored record tag loads as; 0 for an unknown tag.
int OverlayTypeOfRecordTag(int tag);
