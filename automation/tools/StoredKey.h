#pragma once
// The writes of the stored configurations (tracks, recordings, bleach,
// marker and timer settings) below the maker's key, each answering whether
// it took. A configuration is written whole under a staging sibling of its
// key and then put in the old one's place in one step, so a failed save
// keeps the previous configuration as it was.
//
// Free functions, no state but the tests' write fault; the host's main thread.
#include "platform/afx/String.h"

namespace kqv {

// The key created (or opened); FALSE when that fails.
BOOL StoreKey(LPCSTR key);
// A REG_SZ value; empty text deletes the value.
BOOL StoreText(LPCSTR key, LPCSTR name, LPCSTR text);
BOOL StoreLong(LPCSTR key, LPCSTR name, LONG value);
// "%le" text.
BOOL StoreDouble(LPCSTR key, LPCSTR name, double value);

// The one key name a user's configuration name gives below its folder.
CString StoredName(LPCSTR name);
// The staging sibling of a key: its leaf followed by "%new", a name no
// StoredName gives.
CString StagingKey(LPCSTR key);
// The staging key renamed to the key, replacing the old one with
// everything below it in the same step; FALSE (nothing changed) on failure.
BOOL CommitStagingKey(LPCSTR key);

// Tests: after `writes` more stored writes succeed, every further one fails
// until the fault is cleared with a negative count.
void FailStoreWritesAfter(LONG writes);

}  // namespace kqv
