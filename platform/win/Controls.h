/*
 * Defines the numbers and records that a parent window and its controls exchange through
 * SendMessage. Messages counted from WM_USER have meaning only for one window class: WM_USER + 1
 * is TBM_GETRANGEMIN to a slider, PBM_SETRANGE to a progress bar and TTM_ACTIVATE to a tool tip.
 * Item records carry a mask naming the fields that count, and each control family has its own mask
 * bits. WM_NOTIFY codes count down from a base per family in unsigned arithmetic, and their
 * records start with an NMHDR so that one lParam can serve them all.
 */
#pragma once
// The standard and common controls: class names, styles, messages and
// notifications at their Win32 values, and the scroll-bar calls.
//
// Controls notify their parent the Windows way: WM_COMMAND with the control
// id and a notification code for the standard ones, WM_NOTIFY with an NMHDR
// record for the common ones, WM_HSCROLL/WM_VSCROLL for bars and sliders.
#include "platform/win/WinUser.h"

#define WC_BUTTON "Button"
#define WC_STATIC "Static"
#define WC_EDIT "Edit"
#define WC_LISTBOX "ListBox"
#define WC_COMBOBOX "ComboBox"
#define WC_SCROLLBAR "ScrollBar"
#define TRACKBAR_CLASS "msctls_trackbar32"
#define UPDOWN_CLASS "msctls_updown32"
#define PROGRESS_CLASS "msctls_progress32"
#define WC_TABCONTROL "SysTabControl32"

// WM_GETDLGCODE answers.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// The same bit as DLGC_WANTALLKEYS under a second name, so an answer cannot tell the two apart.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Buttons.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
// The button kinds are numbers, not flags, so mask the style and compare for equality.
// BS_AUTOCHECKBOX (3) contains the bits of BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2), and a plain
// bit test would take it for either.
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
// Pushed and focus are bits added to the check value in the low two bits: a checked button held
// down reads 0x0005, so mask with 0x0003 before comparing with BST_CHECKED.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
// A menu command also arrives with a zero high word; the control handle in lParam, null for a
// menu, tells the two apart.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// Statics.
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
// Five bits wide, where the button mask has four, because SS_ETCHEDHORZ is 0x10. The kinds are
// numbers to compare after masking.
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_SUNKEN 0x00001000L
#define STN_CLICKED 0
#define STN_DBLCLK 1

// Edits.
#define ES_LEFT 0x0000L
// Left alignment is zero, so it shows as the absence of both this bit and ES_RIGHT.
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETLINECOUNT 0x00BA
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
// The caller stores the buffer's size in its first WORD before sending. The copied line gets no
// terminator, so the returned length marks its end.
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
// An alias with the same value: one switch cannot have a case for both names.
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501

// List boxes.
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_EXTENDEDSEL 0x0800L
// Mixes list box bits with general window styles: 0x0003 with WS_VSCROLL (0x00200000) and
// WS_BORDER (0x00800000) makes 0x00A00003.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_GETITEMRECT 0x0198
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_OKAY 0
// Index 0 is a valid row, so results are compared with LB_ERR and not tested for zero.
#define LB_ERR (-1)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// Combo boxes.
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// Equals CBS_SIMPLE | CBS_DROPDOWN numerically but is a third kind: mask with 0x0003 and compare.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_GETDROPPEDWIDTH 0x015F
#define CB_SETDROPPEDWIDTH 0x0160
#define CB_OKAY 0
#define CB_ERR (-1)
// Codes repeat between control classes: 1 is a selection change for list boxes too, but 4 is lost
// focus here and gained focus there (LBN_SETFOCUS). A parent must identify the control before it
// reads the code.
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// Scroll bars (controls, and the bars of windows with WS_HSCROLL/WS_VSCROLL).
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SB_HORZ 0
#define SB_VERT 1
// With this value the window handle is the scroll bar control itself; SB_HORZ and SB_VERT name a
// bar belonging to the window.
#define SB_CTL 2
#define SB_BOTH 3
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
// The four field flags add up to 0x17. SIF_DISABLENOSCROLL (0x08) stays out because it asks for a
// behaviour, disabling a bar that is not needed instead of hiding it, and names no field.
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_RTDN 0x0002
#define ESB_DISABLE_BOTH 0x0003
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

// The caller fills in cbSize and fMask before both setting and getting; the mask limits which of
// the other fields take part.
typedef struct tagSCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  // By the Win32 rule nMax is inclusive and the page shortens the travel: a range of 0 to 99 with
  // a page of 10 has its last position at 99 - 10 + 1 = 90.
  UINT nPage;
  int nPos;
  // The position during a thumb drag at full int width, where WM_HSCROLL and WM_VSCROLL carry just
  // 16 bits of it.
  int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// Trackbars (sliders).
#define TBS_HORZ 0x0000
#define TBS_VERT 0x0002
#define TBS_AUTOTICKS 0x0001
#define TBS_NOTICKS 0x0010
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
// Both ends travel in one lParam, the minimum in the low word and the maximum in the high, so
// limits beyond 16 bits need TBM_SETRANGEMIN and TBM_SETRANGEMAX.
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
// These codes arrive in the low word of the scroll message's wParam and match the scroll bar's own
// numbering. The high word holds a position just for TB_THUMBPOSITION and TB_THUMBTRACK; after
// other codes, ask with TBM_GETPOS.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// Up-down controls (spin buttons).
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
// The 32 variants carry full ints, where UDM_SETRANGE and UDM_SETPOS pack 16-bit values into
// lParam.
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDN_FIRST (0U - 721U)
// Unsigned wraparound gives 4294966574, which is -722 as a UINT. The parent gets it before the
// position changes and can refuse the step with a non-zero answer.
#define UDN_DELTAPOS (UDN_FIRST - 1)

// Passed as an array in ascending order of nSec: {0, 1} and {2, 5} step by 1 at first and by 5
// once the button has been held for two seconds.
typedef struct _UDACCEL {
  UINT nSec;  // seconds the button is held before this step applies
  UINT nInc;
} UDACCEL, *LPUDACCEL;

// iPos is the position before the step and iDelta the proposed change; the parent may rewrite
// iDelta to alter the step.
typedef struct _NM_UPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN;

// Progress bars.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)

// Receives both limits from PBM_GETRANGE as full ints; the message's return value holds just the
// one that wParam selects.
typedef struct {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;

// Tab controls.
#define TCS_MULTILINE 0x0200
#define TCS_FIXEDWIDTH 0x0400
#define TCS_OWNERDRAWFIXED 0x2000
#define TCIF_TEXT 0x0001
// Mask bits differ by family: 0x0008 means lParam here but state in LVIF_STATE and TVIF_STATE,
// whose families use 0x0004 for lParam. A flag from the wrong family compiles and selects another
// field.
#define TCIF_PARAM 0x0008
// Tabs count from 0x1300, trees from 0x1100 and list views from 0x1000, so these three ranges stay
// apart, unlike those based on WM_USER.
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
// wParam sets the direction: non-zero turns a wanted display area into the window rectangle around
// it, zero turns a window rectangle into the area left for the page.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEM TCM_INSERTITEMA
#define TCN_FIRST (0U - 550U)
#define TCN_SELCHANGE (TCN_FIRST - 1)
// Sent before the switch, and a non-zero answer keeps the current tab; TCN_SELCHANGE follows once
// the selection has moved.
#define TCN_SELCHANGING (TCN_FIRST - 2)

// On insert and set, pszText is the source text. On a get, the caller supplies that buffer and its
// size in cchTextMax.
typedef struct tagTCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMA, TCITEM, *LPTCITEMA, *LPTCITEM;

// Common notification codes.
#define NM_FIRST (0U - 0U)
// Wraps to 0xFFFFFFFE, so compare it with the unsigned NMHDR code and not with a signed -2.
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)

// Registers the common control classes (they are always registered here).
typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
void InitCommonControls();

// List views (report style: rows of texts in columns).
#define WC_LISTVIEW "SysListView32"
#define LVS_REPORT 0x0001
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVIF_TEXT 0x0001
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVM_FIRST 0x1000
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
// The search starts after the row in wParam, so -1 begins at the top and each result feeds the
// next call until -1 comes back.
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
// Sent for a row about to go, which gives the owner its chance to release whatever the row's
// lParam refers to.
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)

typedef struct tagLVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  // Limits which bits of state are applied: state 0 with stateMask LVIS_SELECTED deselects a row
  // and leaves its focus bit alone.
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} LVITEMA, LVITEM, *LPLVITEMA, *LPLVITEM;

typedef struct tagLVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
} LVCOLUMNA, LVCOLUMN, *LPLVCOLUMNA, *LPLVCOLUMN;

// A row has just become selected when LVIS_SELECTED is in uNewState and not in uOldState; uChanged
// holds LVIF_ flags saying what kind of change is reported.
typedef struct tagNMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
// Rows sorted by a comparison of their item data (wParam is passed on);
// item texts of LPSTR_TEXTCALLBACKA asked for with LVN_GETDISPINFOA.
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVN_GETDISPINFOA (LVN_FIRST - 50)
// A row's rectangle (LVIR_BOUNDS: across every column), the first row shown,
// the rows a page shows, scrolling a row into view, and the extended styles.
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
// wParam masks the styles to change and lParam gives their values; a zero mask replaces the whole
// set.
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
// The caller puts this selector in the rectangle's left field before sending LVM_GETITEMRECT, and
// the answer overwrites it.
#define LVIR_BOUNDS 0
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVCFMT_LEFT 0x0000
// Gets the item data of two rows, not their indexes, then the value from the sort's wParam. A
// negative result puts the first row earlier, a positive one later.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);
typedef struct tagNMLVDISPINFOA {
  NMHDR hdr;
  LVITEMA item;
} NMLVDISPINFOA, NMLVDISPINFO, *LPNMLVDISPINFOA;

// Tree views.
#define WC_TREEVIEW "SysTreeView32"
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_SHOWSELALWAYS 0x0020
// The struct has no definition here, so the handle is opaque: it can be stored and compared but
// not dereferenced.
typedef struct _TREEITEM* HTREEITEM;
// Reserved handle values that stand for places, not nodes: this one serves as a parent, the next
// three as hInsertAfter. Going through intptr_t sign-extends them to the pointer's width.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD)))
#define TVIF_TEXT 0x0001
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
// Lets cChildren declare that a node has children before any are inserted, so a branch can be
// filled when it is first expanded.
#define TVIF_CHILDREN 0x0040
#define TVIS_SELECTED 0x0002
#define TVIS_EXPANDED 0x0020
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
// Names the selected node, both when asked for through TVM_GETNEXTITEM and when set through
// TVM_SELECTITEM.
#define TVGN_CARET 0x0009
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Equals collapse and expand combined, so compare the whole action value; a bit test for
// TVE_EXPAND would also accept a toggle.
#define TVE_TOGGLE 0x0003
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002
#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVN_FIRST (0U - 400U)
// Sent before the selection moves, and a non-zero answer stops it. TVN_ITEMEXPANDINGA works the
// same way for opening and closing a branch.
#define TVN_SELCHANGINGA (TVN_FIRST - 1)
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)
#define TVN_DELETEITEMA (TVN_FIRST - 9)
#define TVN_SELCHANGED TVN_SELCHANGEDA
#define TVN_SELCHANGING TVN_SELCHANGINGA
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDA
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGA

typedef struct tagTVITEMA {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMA, TVITEM, *LPTVITEMA, *LPTVITEM;

typedef struct tagTVINSERTSTRUCTA {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMA item;
} TVINSERTSTRUCTA, TVINSERTSTRUCT, *LPTVINSERTSTRUCTA, *LPTVINSERTSTRUCT;

// action holds a TVC_ value for selection changes and a TVE_ value for expansion, so read it
// according to hdr.code. Selection changes use both items; expansion describes its node in
// itemNew.
typedef struct tagNMTREEVIEWA {
  NMHDR hdr;
  UINT action;
  TVITEMA itemOld;
  TVITEMA itemNew;
  POINT ptDrag;
} NMTREEVIEWA, NMTREEVIEW, *LPNMTREEVIEWA, *LPNMTREEVIEW;

// Tool tips: texts for areas of windows, shown after the pointer rests.
#define TOOLTIPS_CLASS "tooltips_class32"
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
// The tip watches the tool window's mouse messages itself; without this flag the owner has to pass
// them on with TTM_RELAYEVENT.
#define TTF_SUBCLASS 0x0010
// A marker of all one bits, not an address: compare a text pointer with it before reading any
// characters.
#define LPSTR_TEXTCALLBACKA (reinterpret_cast<LPSTR>(static_cast<intptr_t>(-1)))
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTEXTA (WM_USER + 11)
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_POP (WM_USER + 28)
#define TTDT_INITIAL 3
#define TTN_FIRST (0U - 520U)
#define TTN_GETDISPINFOA (TTN_FIRST - 0)
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXT TTN_NEEDTEXTA
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)

// hwnd and uId together identify a tool, so later messages such as TTM_DELTOOLA must give the same
// pair that added it.
typedef struct tagTOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;      // the window the tool is in
  UINT_PTR uId;   // the tool's id, or its window with TTF_IDISHWND
  RECT rect;      // the tool's area in the window's client coordinates
  HINSTANCE hinst;
  LPSTR lpszText;  // or LPSTR_TEXTCALLBACKA: asked for with TTN_GETDISPINFO
  LPARAM lParam;
} TOOLINFOA, TOOLINFO, *LPTOOLINFOA, *LPTOOLINFO;

typedef struct tagNMTTDISPINFOA {
  NMHDR hdr;
  LPSTR lpszText;
  // Room for 79 characters and a terminator. For longer text the handler points lpszText at its
  // own storage, which must outlive the handler's return.
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
} NMTTDISPINFOA, NMTTDISPINFO, *LPNMTTDISPINFOA;
