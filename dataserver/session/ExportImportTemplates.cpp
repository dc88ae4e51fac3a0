// The child templates of the export and import dialogs, below the file
// dialog's standard controls.
#include "dataserver/session/ExportImportDialog.h"

#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

namespace {

// The control numbers are literals and must stay equal to the constants in CExportImportDialog.
// The wavelength row and the numerator and denominator rows share one area: labels 1834 and 1815
// both sit at 7, 52, so one group has to be hidden while the other shows. A label with a mnemonic
// stands directly before its combo box, because Alt+R for "&Red" moves the focus to the next
// control that can take it. The combo height of 90 includes the dropped list.
const char kExportScript[] = R"(3055 DIALOGEX 0, 0, 280, 114
STYLE DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Image :", 1837, 7, 4, 58, 9
    LTEXT           "", 1838, 66, 4, 210, 9
    LTEXT           "&Image type :", 1830, 7, 18, 58, 9
    COMBOBOX        1829, 66, 16, 144, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    CONTROL         "Monochrome", 1779, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 216, 17, 60, 10
    LTEXT           "Channels :", 1804, 7, 35, 58, 9
    LTEXT           "&Red", 1828, 66, 35, 18, 9
    COMBOBOX        1827, 84, 33, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Green", 1813, 138, 35, 22, 9
    COMBOBOX        1812, 160, 33, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Blue", 1803, 214, 35, 16, 9
    COMBOBOX        1802, 230, 33, 46, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Wavelength 1", 1834, 7, 52, 46, 9
    COMBOBOX        1831, 7, 62, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Wavelength 2", 1835, 62, 52, 46, 9
    COMBOBOX        1832, 62, 62, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Wavelength 3", 1836, 117, 52, 46, 9
    COMBOBOX        1833, 117, 62, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Ratio", 1826, 172, 52, 46, 9
    COMBOBOX        1825, 172, 62, 50, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Numerator", 1815, 7, 52, 46, 9
    COMBOBOX        1816, 56, 50, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1817, 110, 50, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1818, 164, 50, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1819, 218, 50, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Denominator", 1805, 7, 68, 46, 9
    COMBOBOX        1806, 56, 66, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1807, 110, 66, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1808, 164, 66, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1809, 218, 66, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Ratio", 1820, 7, 84, 46, 9
    COMBOBOX        1821, 56, 82, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1822, 110, 82, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1823, 164, 82, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1824, 218, 82, 52, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Frames/sec", 1811, 7, 102, 46, 9
    COMBOBOX        1810, 56, 100, 40, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
END
)";

// The image type label and list reuse numbers 1830 and 1829 of the export template, so one
// constant serves both. The description text 3002 lies inside the frame 3001 with a margin of 3
// units on each side: it spans 103 to 270 across and 31 to 105 down, the frame 100 to 273 and 28
// to 108. Move or resize them together.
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
  // The static is initialised on the first call only, so the scripts are added once however often
  // a dialog opens. A failure is kept as well: later calls return false without another try.
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kExportScript) &&
                            yrel::platform::AddDialogScript(AfxGetResourceHandle(), kImportScript);
  return added;
}
