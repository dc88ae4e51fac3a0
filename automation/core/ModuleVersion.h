#pragma once
// The host library's file and the texts of its version block.
#include "platform/afx/String.h"

// The library's file path (at most 260 characters).
BOOL GetModulePath(CString& path);
// "\StringFileInfo\040904b0\FileVersion" and the legal notice of that block;
// FALSE when the library has no version block or not that value.
BOOL GetOwnFileVersion(CString& version);
BOOL GetOwnLegalNotice(CString& notice);
// A value of one string block of the library's version block.
BOOL ReadOwnVersionValue(LPCSTR block, LPCSTR name, CString& value);
