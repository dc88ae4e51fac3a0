// The child templates of the export and import dialogs, below the file
// dialog's standard controls.
#include "dataserver/session/ExportImportDialog.h"

#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

namespace {

const char kExportScript[] = R"(3055 DIALOGEX 0, 0, 280, 100
STYLE DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Image type :", 1830, 7, 4, 58, 9
    COMBOBOX        1829, 66, 2, 144, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    CONTROL         "Monochrome", 1779, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 216, 3, 60, 10
    LTEXT           "Channels :", 1804, 7, 21, 58, 9
    LTEXT           "&Red", 1828, 66, 21, 18, 9
    COMBOBOX        1827, 84, 19, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Green", 1813, 138, 21, 22, 9
    COMBOBOX        1812, 160, 19, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Blue", 1803, 214, 21, 16, 9
    COMBOBOX        1802, 230, 19, 46, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Wavelength 1", 1834, 7, 38, 46, 9
    COMBOBOX        1831, 7, 48, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Wavelength 2", 1835, 62, 38, 46, 9
    COMBOBOX        1832, 62, 48, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Wavelength 3", 1836, 117, 38, 46, 9
    COMBOBOX        1833, 117, 48, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Ratio", 1826, 172, 38, 46, 9
    COMBOBOX        1825, 172, 48, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Numerator", 1815, 7, 38, 46, 9
    COMBOBOX        1816, 56, 36, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1817, 110, 36, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1818, 164, 36, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1819, 218, 36, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Denominator", 1805, 7, 54, 46, 9
    COMBOBOX        1806, 56, 52, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1807, 110, 52, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1808, 164, 52, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1809, 218, 52, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Ratio", 1820, 7, 70, 46, 9
    COMBOBOX        1821, 56, 68, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1822, 110, 68, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1823, 164, 68, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1824, 218, 68, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Frames/sec", 1811, 7, 88, 46, 9
    COMBOBOX        1810, 56, 86, 40, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
END
)";

const char kImportScript[] = R"(3057 DIALOGEX 0, 0, 280, 110
STYLE DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Image type :", 1830, 7, 4, 58, 9
    COMBOBOX        1829, 66, 2, 100, 40, CBS_DROPDOWNLIST | WS_TABSTOP
    LTEXT           "", 2999, 7, 18, 266, 9
    LTEXT           "", 3000, 7, 28, 88, 80
    LTEXT           "", 3001, 100, 28, 173, 80
    LTEXT           "", 3002, 103, 31, 167, 74
END
)";

}  // namespace

bool CExportImportDialog::EnsureTemplates() {
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kExportScript) &&
                            yrel::platform::AddDialogScript(AfxGetResourceHandle(), kImportScript);
  return added;
}
