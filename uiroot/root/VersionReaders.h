#pragma once
// The root's version texts: the values of the version block of the root's
// own module file ("\StringFileInfo\040904b0\..."). Each reader answers
// false and leaves a text it could not complete unspecified when the module
// path, the block or the value is missing. Any thread.
#include "uiroot/framework/CommandText.h"

namespace frontis {

// The full path of the module the root runs in.
bool ReadModuleFileName(CCommandText& text);
// ProductVersion; the long form appends a blank, string 101 ("Version"), a blank and FileDescription.
bool ReadProductVersion(CCommandText& text, bool longForm);
bool ReadFileVersion(CCommandText& text);
bool ReadLegalCopyright(CCommandText& text);

// The named value of the version block of the module file at `path`.
bool ReadVersionValue(const char* path, const char* name, CCommandText& text);

}  // namespace frontis
