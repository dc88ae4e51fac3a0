#pragma once
// Dialog boxes: templates in memory and as named resources of a module,
// modal and modeless dialogs, dialog units, the default button, the tab
// order and the dialog-item calls.
//
// A modal dialog run headless (or with a UI script installed) is answered
// through the UI service: the call carries the dialog's window, the
// responder may set its controls, and the answer names the button to press
// (IDOK, IDCANCEL, ...). No test ever blocks on a dialog.
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/gdi/GdiTypes.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define IDC_STATIC (-1)

// A control of a dialog template; positions and sizes in dialog units.
struct DialogItemTemplate {
  std::string className;  // "Button", "Edit", ... or a registered class
  std::string text;
  int id = 0;
  DWORD style = 0;  // WS_CHILD is implied
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string caption;
  std::string fontFace = "MS Sans Serif";
  int pointSize = 8;
  std::vector<DialogItemTemplate> items;

  // Adds a visible control, as the program's built-in dialogs lay theirs out.
  void Add(const char* className, std::string text, int id, DWORD style, int x, int y, int cx, int cy) {
    DialogItemTemplate item;
    item.className = className;
    item.text = std::move(text);
    item.id = id;
    item.style = style | WS_VISIBLE;
    item.x = x, item.y = y, item.cx = cx, item.cy = cy;
    items.push_back(std::move(item));
  }
};
typedef const DialogTemplate* LPCDLGTEMPLATE;

namespace yrel::platform {

// Keeps a template as a resource of a module under a name or an integer id
// (MAKEINTRESOURCE); a null module stands for every module.
void AddDialogResource(HINSTANCE module, LPCSTR name, DialogTemplate dialog);
// Parses a dialog resource in the resource-script form
//   100 DIALOGEX 0, 0, 186, 95
//   STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
//   CAPTION "Settings"
//   FONT 8, "MS Sans Serif"
//   BEGIN
//     EDITTEXT 1001, 7, 7, 100, 14, ES_AUTOHSCROLL
//     DEFPUSHBUTTON "OK", IDOK, 129, 7, 50, 14
//   END
// with the usual style names, numbers and the given symbols for ids. False
// (with `error` set) when the text is not such a resource.
bool ParseDialogResource(const std::string& text, const std::vector<std::pair<std::string, int>>& symbols,
                         int& id, DialogTemplate& dialog, std::string& error);
const DialogTemplate* FindDialogResource(HINSTANCE module, LPCSTR name);
// Parses a dialog resource script and keeps it in `module` under the id the
// script gives; false (nothing kept) when the script does not parse.
bool AddDialogScript(HINSTANCE module, const std::string& script);

// Dialog items whose class is a class identifier ("{...}") are embedded
// controls: the framework's control container creates them and answers the
// window of the in-place active control, or null when it cannot. Without a
// container such an item fails the dialog.
using DialogControlCreator = HWND (*)(HWND dialog, const DialogItemTemplate& item, const RECT& place);
void SetDialogControlCreator(DialogControlCreator creator);

// The font a dialog template names (its point size at the screen's
// resolution, its face) and the base units it gives the dialog (the average
// width of its letters, its cell height), as a dialog of that template gets
// them: for a form laid out in the template's dialog units.
HFONT CreateDialogTemplateFont(int pointSize, const char* face);
SIZE DialogBaseUnitsOf(HFONT font);

}  // namespace yrel::platform

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
#define CreateDialogIndirectParam CreateDialogIndirectParamA
#define CreateDialogParam CreateDialogParamA
#define DialogBoxIndirectParam DialogBoxIndirectParamA
#define DialogBoxParam DialogBoxParamA
#define CreateDialog(i, n, p, f) CreateDialogParamA(i, n, p, f, 0)
#define DialogBox(i, n, p, f) DialogBoxParamA(i, n, p, f, 0)
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcA
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
#define IsDialogMessage IsDialogMessageA
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
#define SendDlgItemMessage SendDlgItemMessageA
