#pragma once
// Texts of the host's string table, loaded from the library's module each
// time they are asked for.
#include "platform/afx/String.h"

// The string resource id of the library; fallback when the table lacks it.
CString KqvLoadString(UINT id, LPCSTR fallback = "");
