#include "dataserver/core/ModuleStrings.h"

namespace {

struct ModuleString {
  UINT id;
  const char* text;
};

// One entry per string the data server shows; ascending ids.
const ModuleString kStrings[] = {
    {3225, "Can not create directory \"%s\"."},
    {3235, "Can not find a fixed drive with enough free space"},
    {3237, "%s\nCan not open file."},
    {3314, "Invalid parameters for read camera parameters"},
    {3357, "System is low on memory."},
    {3367, "\"%s\"\nis not a valid directory.\nCreate?"},
    {3368, "\"%s\" is not a valid camera parameter file."},
    {3398, "No scan parameter infomation."},
    {3423, "Abnormal termination of a program thread"},
    {3427, "Reuse of parameters is not possible while scanning"},
    {3436, "No drive found with enough free disk space."},
    {3462, "%s\nUnable to read from image file."},
    {4051, "Scanning"},
    {4239, " Version "},
};

}  // namespace

const char* FindModuleString(UINT id) {
  for (const ModuleString& entry : kStrings)
    if (entry.id == id) return entry.text;
  return nullptr;
}

bool LoadModuleString(UINT id, CSafeString& out) {
  out.Empty();
  const char* text = FindModuleString(id);
  if (!text) return false;
  return out.Assign(text) != 0;
}
