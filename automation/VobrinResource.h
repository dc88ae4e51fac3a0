// Resource numbers of the automation host (Vobrin.rc and the code).
#pragma once

// Strings.
#define IDS_MAKER_KEY 26            // the maker's key below HKEY_CURRENT_USER
#define IDS_NOTHING_SELECTED 35
#define IDS_REGISTRY_KEY 36         // the framework's registry key (the maker)
#define IDS_OLE_INIT_FAILED 100
#define IDS_PROJECT_EXTENSION 130
#define IDS_STAND_DRAV 131
#define IDS_STAND_ULVI 132
#define IDS_SUBSTAND_BASEPORT 133
#define IDS_SUBSTAND_SIDEPORT 134
#define IDS_SETTINGS_SECTION 144
#define IDS_PROJECT_FILE_PATH 145
#define IDS_BOOT_FAILED 150
#define IDS_BOOT_TITLE_HARDWARE 151
#define IDS_BOOT_TITLE_OFFLINE 152
#define AFX_IDS_APP_TITLE 57344

// Frames, menus and document templates.
#define IDR_MAINFRAME 128
#define IDR_VOBRINTYPE 129
#define IDR_KQV7APPLICATION 138

// Bitmaps and icons.
#define IDB_DIALOG_BACKGROUND 134
#define IDB_HOST_PICTURE 136
#define IDI_INFORMATION 173

// Dialogs and their controls.
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_VERSION 1000
#define IDC_ABOUT_NOTICE 1001
#define IDD_INITDIALOG 133
#define IDC_INIT_PROGRESS 1004
#define IDC_INIT_TEXT 1005
#define IDC_INIT_CANCEL 1320
#define IDD_INFORMATION 164
#define IDC_INFORMATION_TEXT 1006
#define IDC_INFORMATION_ICON 1007

// Commands of the hidden main frame.
#define ID_VBA_EDITOR 32771
#define ID_PROPERTIES_WINDOW 32775
#define ID_BOOT_HARDWARE 32780
#define ID_BOOT_DUMMY 32781
#define ID_APP_ABOUT 57664
