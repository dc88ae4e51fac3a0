#pragma once
// Texts of the dye database windows that the data server's string table
// does not carry yet: a string id is looked up there first, then here.
#include "dataserver/foundation/SafeString.h"

inline constexpr UINT kTextSpline = 1766;                // "Spline"
inline constexpr UINT kTextMenuCopy = 1760;              // the dye tree's menu items
inline constexpr UINT kTextMenuCut = 1761;
inline constexpr UINT kTextMenuDelete = 1762;
inline constexpr UINT kTextMenuNewFolder = 1763;
inline constexpr UINT kTextMenuPaste = 1764;
inline constexpr UINT kTextMenuRename = 1765;
inline constexpr UINT kTextCannotRenameFolder = 3471;    // with the old and the new path
inline constexpr UINT kTextWavelengthTitle = 3827;       // "Emission wavelength"
inline constexpr UINT kTextIntensityTitle = 3861;        // "Intensity"
inline constexpr UINT kTextNanometres = 4227;            // "nm"
inline constexpr UINT kTextDeleteWarning = 4401;         // with the description of what goes
inline constexpr UINT kTextClose = 3723;                 // "&Close"
inline constexpr UINT kTextSpectraDatabase = 3824;       // "Spectra Database"
inline constexpr UINT kTextFolderExists = 3274;          // with the folder name
inline constexpr UINT kTextNoFolderName = 3386;
inline constexpr UINT kTextCannotCreateFolder = 3451;    // with the path
inline constexpr UINT kTextNothingSelected = 3387;
inline constexpr UINT kTextSelectTargetFolder = 3388;
inline constexpr UINT kTextCannotMoveIntoItself = 4403;
inline constexpr UINT kTextCannotSaveComment = 3472;
inline constexpr UINT kTextCannotSaveExcitation = 3474;
inline constexpr UINT kTextLowOnMemory = 3357;
inline constexpr UINT kTextSelect = 4116;                // "Select"
inline constexpr UINT kTextDelete = 4404;                // "Delete"
inline constexpr UINT kTextNoDyeName = 3384;
inline constexpr UINT kTextDyeExists = 3265;             // new name, folder name
inline constexpr UINT kTextFolderNameExists = 3275;      // new name
inline constexpr UINT kTextCannotRenameDye = 3470;       // old name, new name
inline constexpr UINT kTextRenameDyePrompt = 4060;       // dye name, folder name
inline constexpr UINT kTextRenameDyeQuestion = 4061;     // dye name, folder name, new name
inline constexpr UINT kTextRenameFolderPrompt = 4062;    // folder name
inline constexpr UINT kTextRenameFolderQuestion = 4063;  // old name, new name

// Why a recording cannot become a method (category internal).
inline constexpr UINT kTextExportNoScanInformation = 3239;
inline constexpr UINT kTextExportBleach = 3241;
inline constexpr UINT kTextExportBidirectional = 3242;
inline constexpr UINT kTextExportMeanOfRois = 3243;
inline constexpr UINT kTextExportRatio = 3244;
inline constexpr UINT kTextExportSpot = 3245;
inline constexpr UINT kTextExportLambda = 4440;

// FALSE when there is no such text or memory runs out.
BOOL LoadDyeText(CSafeString& out, UINT id);
// Reports message `id` with its printf arguments in an OK box: through the
// data server's reporter when its table has the text, else from here.
void ReportDyeMessage(UINT id, ...);
