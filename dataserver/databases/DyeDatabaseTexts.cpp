/*
 * Finds the texts of the dye windows by string id and shows them as messages. Both functions
 * prefer the module's string table and fall back to the built-in table here, so a text added to
 * the string table later takes over without a change in the callers.
 */
#include "dataserver/databases/DyeDatabaseTexts.h"

#include <cstdarg>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/afx/WinApp.h"
#include "platform/win/MessageBox.h"

namespace {

struct Text {
  UINT id;
  const char* text;
};

// Fallback texts, searched from the top, so the order is free but an id entered twice yields its
// first text. Several are printf formats: the number and order of their %s must agree with the
// arguments the callers pass to ReportDyeMessage.
const Text kTexts[] = {
    {kTextMenuCopy, "Copy"},
    {kTextMenuCut, "Cut"},
    {kTextMenuDelete, "Delete"},
    {kTextMenuNewFolder, "New Folder"},
    {kTextMenuPaste, "Paste"},
    {kTextMenuRename, "Rename"},
    {kTextSpline, "Spline"},
    {kTextCannotRenameFolder, "Unable to rename folder \"%s\" to \"%s\".\nPlease try a different name."},
    {kTextWavelengthTitle, "Emission wavelength"},
    {kTextIntensityTitle, "Intensity"},
    {kTextNanometres, "nm"},
    {kTextDeleteWarning, "Warning!\n\n%s will be deleted!\nContinue?"},
    {kTextClose, "&Close"},
    {kTextExportBleach, "Can not export methods with \"Bleach\" to Routine Mode."},
    {kTextExportBidirectional, "Can not export methods with bi-directional scan mode to Routine Mode."},
    {kTextExportMeanOfRois, "Can not export methods for scanning \"Mean of ROIs\" to Routine Mode."},
    {kTextExportRatio, "Can not export methods with ratio channels to Routine Mode."},
    {kTextExportSpot, "Can not export methods for spot mode to Routine Mode."},
    {kTextExportLambda, "Can not export methods with lambda mode."},
    {kTextSelect, "Select"},
    {kTextDelete, "Delete"},
    {kTextSpectraDatabase, "Spectra Database"},
    {kTextFolderExists, "Folder \"%s\" already exist "},
    {kTextNoFolderName, "No folder name was specified"},
    {kTextCannotCreateFolder, "Unable to create the folder \"%s\".\nPlease try a different name."},
    {kTextNothingSelected, "No dye or folder is selected"},
    {kTextSelectTargetFolder,
     "Please select a folder where the dye should be stored to\nin the tree control in the left part of the dialog."},
    {kTextCannotMoveIntoItself, "Move to selected folder or dye is not possible"},
    {kTextCannotSaveComment, "Unable to save comment to database."},
    {kTextCannotSaveExcitation, "Unable to save excitation wavelengths to database."},
    {kTextDyeExists, "There is already a dye \"%s\"  in the folder \"%s\""},
    {kTextFolderNameExists, "There is already a folder \"%s\"  "},
    {kTextCannotRenameDye, "Unable to rename dye \"%s\" to \"%s\".\nPlease try a different name."},
    {kTextRenameDyePrompt, "Rename dye \"%s\"\nin folder \"%s\"\nto"},
    {kTextRenameDyeQuestion, "Dye \"%s\"\nin folder \"%s\"\nwill be renamed to \"%s\"\nContinue?"},
    {kTextRenameFolderPrompt, "Rename folder \"%s\" \nto"},
    {kTextRenameFolderQuestion, "Folder \"%s\"\nwill be renamed to \"%s\"\nContinue?"},
};

}  // namespace

BOOL LoadDyeText(CSafeString& out, UINT id) {
  // An empty string counts as not found and leads to the fallback too.
  if (out.LoadString(id) && !out.IsEmpty()) return TRUE;
  for (const Text& entry : kTexts)
    if (entry.id == id) return out.Assign(entry.text) ? TRUE : FALSE;
  return FALSE;
}

// The arguments are not checked against the format: kTextRenameDyeQuestion, for example, needs
// three C strings, the dye, its folder and the new name. A class object must be converted to const
// char* before it is passed through the ellipsis.
void ReportDyeMessage(UINT id, ...) {
  va_list args;
  va_start(args, id);
  // Exactly one branch reads args, as a va_list cannot be read a second time without being started
  // again.
  if (FindModuleString(id)) {
    ReportMessageV(id, args);
  } else {
    CSafeString format, text;
    // If the id is unknown or formatting fails, no box appears and the caller is not told.
    if (LoadDyeText(format, id) && text.FormatV(format, args)) AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  va_end(args);
}
