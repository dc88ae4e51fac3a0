/*
 * Keeps the region editor's dialog layout as resource-script text in the program and hands it to
 * the platform layer on demand. The script is a constant private to this source file, and
 * EnsureTemplate is the way in. The first call passes the text on together with the module's
 * resource handle; later calls do nothing. A caller therefore runs it before creating dialog 3096
 * from its template.
 */
#include "dataserver/toolbars/tools/RoiEditorTemplate.h"

#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

namespace roi_editor {
namespace {

// Each table column numbers its controls consecutively down the six rows, so a control's id is the
// column's first id plus the row: width in row 2 is 1705 + 2 = 1707. The distance between columns
// is not uniform: centre x to centre y is 6 (2312, 2318), but width to height is 7 (1705, 1712).
// Rows are 12 dialog units apart from y = 92, which puts row 5 at 152, and the scroll bar's height
// of 72 covers all six. The order of the lines is also the tab order. In this raw string \n stays
// two characters, left for the script's reader to interpret.
const char kScript[] = R"(3096 DIALOGEX 0, 0, 300, 220
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "ROIs"
FONT 8, "MS Sans Serif"
BEGIN
    LISTBOX         2614, 7, 7, 120, 50, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    PUSHBUTTON      "A&dd to Lists", 1338, 132, 7, 60, 14
    PUSHBUTTON      "R&emove", 2603, 132, 24, 60, 14
    PUSHBUTTON      "&Close", 8, 233, 7, 60, 14
    CONTROL         "", 2682, "Button", BS_OWNERDRAW, 7, 62, 20, 16
    CONTROL         "", 2581, "Button", BS_OWNERDRAW, 27, 62, 20, 16
    CONTROL         "", 1435, "Button", BS_OWNERDRAW, 47, 62, 20, 16
    CONTROL         "", 1768, "Button", BS_OWNERDRAW, 67, 62, 20, 16
    CONTROL         "", 1581, "Button", BS_OWNERDRAW, 87, 62, 20, 16
    CONTROL         "", 2510, "Button", BS_OWNERDRAW, 107, 62, 20, 16
    CONTROL         "", 1882, "Button", BS_OWNERDRAW, 127, 62, 20, 16
    CONTROL         "", 1484, "Button", BS_OWNERDRAW, 147, 62, 30, 16
    CONTROL         "", 2177, "Button", BS_OWNERDRAW, 177, 62, 30, 16
    PUSHBUTTON      "Set\nStart Z", 1339, 212, 62, 38, 20
    PUSHBUTTON      "Set\nEnd Z", 1340, 255, 62, 38, 20
    LTEXT           "Type", 4460, 30, 80, 40, 8
    CTEXT           "Center", 4461, 72, 78, 64, 8
    CTEXT           "X", 4462, 72, 85, 32, 7
    CTEXT           "Y", 4463, 104, 85, 32, 7
    CTEXT           "Size", 4464, 136, 78, 64, 8
    CTEXT           "X", 4465, 136, 85, 32, 7
    CTEXT           "Y", 4466, 168, 85, 32, 7
    CTEXT           "Start\nZ", 4467, 200, 78, 32, 14
    CTEXT           "End\nZ", 4468, 232, 78, 32, 14
    CONTROL         "1", 2298, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 93, 22, 10
    LTEXT           "", 3000, 30, 94, 40, 8
    EDITTEXT        2312, 72, 92, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        2318, 104, 92, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1705, 136, 92, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1712, 168, 92, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4443, 200, 92, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4449, 232, 92, 32, 12, ES_AUTOHSCROLL
    CONTROL         "2", 2299, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 105, 22, 10
    LTEXT           "", 3001, 30, 106, 40, 8
    EDITTEXT        2313, 72, 104, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        2319, 104, 104, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1706, 136, 104, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1713, 168, 104, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4444, 200, 104, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4450, 232, 104, 32, 12, ES_AUTOHSCROLL
    CONTROL         "3", 2300, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 117, 22, 10
    LTEXT           "", 3002, 30, 118, 40, 8
    EDITTEXT        2314, 72, 116, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        2320, 104, 116, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1707, 136, 116, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1714, 168, 116, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4445, 200, 116, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4451, 232, 116, 32, 12, ES_AUTOHSCROLL
    CONTROL         "4", 2301, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 129, 22, 10
    LTEXT           "", 3003, 30, 130, 40, 8
    EDITTEXT        2315, 72, 128, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        2321, 104, 128, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1708, 136, 128, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1715, 168, 128, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4446, 200, 128, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4452, 232, 128, 32, 12, ES_AUTOHSCROLL
    CONTROL         "5", 2302, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 141, 22, 10
    LTEXT           "", 3004, 30, 142, 40, 8
    EDITTEXT        2316, 72, 140, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        2322, 104, 140, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1709, 136, 140, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1716, 168, 140, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4447, 200, 140, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4453, 232, 140, 32, 12, ES_AUTOHSCROLL
    CONTROL         "6", 2303, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 153, 22, 10
    LTEXT           "", 3005, 30, 154, 40, 8
    EDITTEXT        2317, 72, 152, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        2323, 104, 152, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1710, 136, 152, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        1717, 168, 152, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4448, 200, 152, 32, 12, ES_AUTOHSCROLL
    EDITTEXT        4454, 232, 152, 32, 12, ES_AUTOHSCROLL
    SCROLLBAR       2604, 266, 92, 10, 72, SBS_VERT
    CONTROL         "Fit Frame Size to Bounding Rectangle of all ROIs", 2583, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 170, 250, 10
    CONTROL         "Limited z-Range", 4456, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 184, 250, 10
END
)";

}  // namespace

// Can be called before every creation of the dialog, since repeat calls cost only a check of the
// static below.
void EnsureTemplate() {
  // A function-local static is initialised once, even with concurrent first calls. If the lambda
  // throws, it stays uninitialised and the next call tries again. The value true only marks that
  // the lambda ran to its end.
  static const bool added = [] {
    // The resource handle is read at the first call, not during static initialisation, so it is
    // the one in force at that moment; a later change of handle does not register the script
    // again.
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), kScript);
    return true;
  }();
  (void)added;
}

}  // namespace roi_editor
