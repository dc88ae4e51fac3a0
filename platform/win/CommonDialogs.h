#pragma once
// The common dialogs: open and save file, colour, font and print set-up.
// Each goes through the UI service: headless (or scripted) the answer comes
// from the script, on a desktop a real dialog is shown for files and colours
// (for files the program's own dialog below, whose list takes several files
// when OFN_ALLOWMULTISELECT asks for them).
//
// Script answers: result non-zero for OK; text is the chosen path (open,
// save) or face (font); number is the filter index (files) or the height
// (font); color is the chosen colour.
//
// A file dialog with a hook or a child template (OFN_ENABLEHOOK,
// OFN_ENABLETEMPLATE) is a real dialog window: the standard controls, the
// child template below them (explorer style) or the template in their place
// (old style), and the hook receiving WM_INITDIALOG and the CDN_
// notifications. Headless it is asked through the UI service again and
// again, the call's window being the dialog, until it ends: an answer of
// IDOK selects filter `number` (when above 0), types `text` (when given)
// into the name field and presses OK (a folder is entered, a file is checked
// and offered to the hook's CDN_FILEOK); 0 or IDCANCEL cancels; -1 presses
// nothing (the responder acted through the helpers below); any other result
// presses that button of the child or of the dialog.
#include "platform/win/gdi/GdiTypes.h"
#include "platform/win/WinUser.h"

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of "description\0pattern\0", ended by "\0"
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
} OPENFILENAMEA, OPENFILENAME, *LPOPENFILENAMEA, *LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_SHOWHELP 0x00000010
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000
// This platform's own: the dialog chooses a folder. It lists folders only;
// OK chooses the folder typed (entering it first), or with an empty name
// field the folder shown.
#define OFN_DIRECTORYONLY 0x04000000

// Standard controls of the file dialog.
#define stc2 0x0441   // "Files of type" caption
#define stc3 0x0442   // "File name" caption
#define stc4 0x0443   // "Look in" caption
#define lst1 0x0460   // files
#define lst2 0x0461   // folders
#define cmb1 0x0470   // file types
#define cmb2 0x0471   // the folder shown
#define edt1 0x0480   // file name
#define chx1 0x0410   // read only
#define pshHelp 0x040e
// Standard controls of the font dialog (a template that names them gets them
// filled; one that hides them keeps them hidden).
#define stc1 0x0440   // "Font" caption
#define stc5 0x0444   // the sample text
#define grp2 0x0431   // the sample's frame or caption
#define cmb3 0x0472   // sizes (cmb1 faces, cmb2 styles; stc2, stc3 their captions)

// Notifications to the hook (WM_NOTIFY with an OFNOTIFY record). CDN_FILEOK
// is refused by a non-zero DWLP_MSGRESULT.
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)
#define CDN_FOLDERCHANGE (CDN_FIRST - 0x0002)
#define CDN_FILEOK (CDN_FIRST - 0x0005)
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006)

// Messages the hook sends to the dialog (the child's parent in explorer
// style). The getters answer the length with its terminator.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0x0000)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)
#define CDM_GETFOLDERPATH (CDM_FIRST + 0x0002)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004)
#define CDM_HIDECONTROL (CDM_FIRST + 0x0005)
#define CDM_SETDEFEXT (CDM_FIRST + 0x0006)

typedef struct _OFNOTIFYA {
  NMHDR hdr;
  LPOPENFILENAMEA lpOFN;
  LPSTR pszFile;
} OFNOTIFYA, OFNOTIFY, *LPOFNOTIFYA, *LPOFNOTIFY;

typedef struct tagCHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours the dialog keeps between calls
  DWORD Flags;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
} CHOOSECOLORA, CHOOSECOLOR, *LPCHOOSECOLORA, *LPCHOOSECOLOR;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_ANYCOLOR 0x00000100

typedef struct tagCHOOSEFONTA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LPLOGFONTA lpLogFont;
  INT iPointSize;  // tenths of a point
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  WORD nFontType;
  INT nSizeMin;
  INT nSizeMax;
} CHOOSEFONTA, CHOOSEFONT, *LPCHOOSEFONTA, *LPCHOOSEFONT;

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_TTONLY 0x00040000
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100
#define CF_ENABLETEMPLATE 0x00000010
#define CF_NOVECTORFONTS 0x00000800
#define CF_NOOEMFONTS CF_NOVECTORFONTS
#define CF_NOSIMULATIONS 0x00001000
#define CF_NOSCRIPTSEL 0x00800000
#define CF_NOVERTFONTS 0x01000000

typedef struct tagPDA {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnPrintHook;
  LPOFNHOOKPROC lpfnSetupHook;
  LPCSTR lpPrintTemplateName;
  LPCSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
} PRINTDLGA, PRINTDLG, *LPPRINTDLGA, *LPPRINTDLG;

#define PD_ALLPAGES 0x00000000
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_RETURNDC 0x00000100
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDEFAULT 0x00000400
#define PD_USEDEVMODECOPIES 0x00040000

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_DIALOGFAILURE 0xFFFF
#define FNERR_BUFFERTOOSMALL 0x3003
#define PDERR_NODEFAULTPRN 0x1008

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn);
BOOL ChooseColorA(LPCHOOSECOLORA cc);
BOOL ChooseFontA(LPCHOOSEFONTA cf);
BOOL PrintDlgA(LPPRINTDLGA pd);
DWORD CommDlgExtendedError();
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
#define ChooseColor ChooseColorA
// No unsuffixed ChooseFont: the name would rename UiKind::ChooseFont where both are seen.
#define PrintDlg PrintDlgA

namespace yrel::platform {

// What a user does in a hooked file dialog, for responders and tests: the
// window of the child template (the dialog itself in old style), a
// selection in the file list (false when the name is not listed), a move
// into a folder and a choice of file type (1-based).
HWND FileDialogChild(HWND dialog);
bool FileDialogSelect(HWND dialog, const char* name);
bool FileDialogEnterFolder(HWND dialog, const char* folder);
bool FileDialogSelectType(HWND dialog, int index);

// Whether the machine has a default printer (it has, the PDF printer);
// without one PrintDlg fails with PDERR_NODEFAULTPRN. For tests.
void SetDefaultPrinterPresent(bool present);

}  // namespace yrel::platform
