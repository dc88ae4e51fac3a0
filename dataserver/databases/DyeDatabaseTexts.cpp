#include "dataserver/databases/DyeDatabaseTexts.h"

namespace {

struct Text {
  UINT id;
  const char* text;
};

const Text kTexts[] = {
    {kTextSpline, "Spline"},
    {kTextCannotRenameFolder, "Unable to rename folder \"%s\" to \"%s\".\nPlease try a different name."},
    {kTextWavelengthTitle, "Emission wavelength"},
    {kTextIntensityTitle, "Intensity"},
    {kTextNanometres, "nm"},
    {kTextDeleteWarning, "Warning!\n\n%s will be deleted!\nContinue?"},
};

}  // namespace

BOOL LoadDyeText(CSafeString& out, UINT id) {
  if (out.LoadString(id) && !out.IsEmpty()) return TRUE;
  for (const Text& entry : kTexts)
    if (entry.id == id) return out.Assign(entry.text) ? TRUE : FALSE;
  return FALSE;
}
