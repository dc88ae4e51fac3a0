/*
 * Runs the system's open or save dialog for a series file and hands back the chosen path.
 */
#include "dataserver/volume/SeriesFileDialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/CommonDialogs.h"

BOOL AskSeriesFilePath(HWND owner, BOOL save, const char* extension, const char* filter, CSafeString& path) {
  std::string pairs = filter ? filter : "";
  for (char& c : pairs)
    if (c == '|') c = '\0';
  // Together with the terminator of c_str() this gives the double NUL that ends lpstrFilter, even
  // for an empty filter.
  pairs.push_back('\0');
  char file[260] = {};
  std::snprintf(file, sizeof file, ".%s", extension ? extension : "");
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = pairs.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = extension;
  ofn.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
  const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return chosen && path.Assign(file);
}
