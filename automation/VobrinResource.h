// Resource numbers of the automation host (Vobrin.rc and the code).
#pragma once
// The framework's own commands (relative, so that resource scripts find it too).
#include "../platform/afx/CommandIds.h"

// Strings.
#define IDS_MAKER_KEY 26            // the maker's key below HKEY_CURRENT_USER
#define IDS_SCAN_MODE_POINT 13     // the scan-mode names 0 to 5 are 13 to 18
#define IDS_SCAN_MODE_LINE 14
#define IDS_SCAN_MODE_LINESELECT 15
#define IDS_SCAN_MODE_FRAME 16
#define IDS_SCAN_MODE_STACK 17
#define IDS_SCAN_MODE_ZSCAN 18
// The messages of the stored configurations.
#define IDS_CONFIG_NO_NAME 27
#define IDS_CONFIG_OVERWRITE 28
#define IDS_CONFIG_DELETE_ERROR 29
#define IDS_CONFIG_CREATE_ERROR 30
#define IDS_CONFIG_MUST_EXIST 33
#define IDS_NOTHING_SELECTED 35
#define IDS_KEY_RECORD_SETTINGS 39  // the user interface's relative keys
#define IDS_KEY_SETTINGS 137
#define IDS_KEY_MACROS 138
#define IDS_KEY_DISPLAY 139
#define IDS_KEY_WINDOW_POSITIONS 140
#define IDS_KEY_MARKER 141
#define IDS_KEY_TIMER 142
#define IDS_KEY_BLEACH_SETTINGS 155
#define IDS_KEY_UI 157
#define IDS_KEY_GUIDED_MODE 158     // the guided mode's method lists: key and value-name prefixes
#define IDS_GUIDED_MODE_LIST 159
#define IDS_GUIDED_MODE_BUTTONS 160
#define IDS_KEY_MICROSCOPE_CONFIGURATIONS 161
#define IDS_NDD 46
#define IDS_MIRROR 53
#define IDS_REGISTRY_KEY 36         // the framework's registry key (the maker)
#define IDS_OLE_INIT_FAILED 100
#define IDP_FAILED_TO_CREATE 102
#define IDS_PROJECT_EXTENSION 130
#define IDS_PROJECT_FILTER 61448    // the file dialogs' filter of project files, "|" between its parts
#define IDS_STAND_DRAV 131
#define IDS_STAND_ULVI 132
#define IDS_SUBSTAND_BASEPORT 133
#define IDS_SUBSTAND_SIDEPORT 134
#define IDS_MARKER_NAME 135         // marker and timer names: the word and a number
#define IDS_TIMER_NAME 136
#define IDS_SETTINGS_SECTION 144
#define IDS_PROJECT_FILE_PATH 145
#define IDS_BOOT_FAILED 150
#define IDS_LAST_Z_STEP_SIZE 151    // the step sizes' value names in the settings section
#define IDS_LAST_XY_STEP_SIZE 152
#define IDS_BOOT_TITLE_HARDWARE 153
#define IDS_BOOT_TITLE_OFFLINE 154
#define AFX_IDS_APP_TITLE 57344

// Frames, menus and document templates.
#define IDR_MAINFRAME 128
#define IDR_VOBRINTYPE 129
#define IDR_KQV7APPLICATION 138
#define IDR_SRVR_INPLACE 4      // menu and keys while edited in place as a server
#define IDR_SRVR_EMBEDDED 5     // menu and keys while embedded as a server
#define IDR_CNTR_INPLACE 6      // menu and keys while an item is active in place

// Bitmaps and icons.
#define IDB_DIALOG_BACKGROUND 134
#define IDB_HOST_PICTURE 136
#define IDI_INFORMATION 173
#define IDI_STOPMACRO 187

// Dialogs and their controls.
#define IDD_SPECTRA 162
#define IDC_SPECTRA_TRACK 1080
#define IDC_SPECTRA_LIST 1081
#define IDD_AOTFSELECT 163
#define IDC_AOTF_LIST 1085
#define IDD_SCANNERCALIB 232
#define IDC_SCANNERCALIB_MORE 1090
#define IDC_SCANNERCALIB_SERVICE 1091
#define IDD_PASSWORD 229
#define IDC_PASSWORD_TEXT 1195
#define IDC_PASSWORD_DONT_ASK 1322
#define IDC_PASSWORD_FRAME 1321
#define IDC_PASSWORD_OK 1319
#define IDC_PASSWORD_CANCEL 1320
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_VERSION 1000
#define IDC_ABOUT_NOTICE 1001
#define IDD_INITDIALOG 133
#define IDC_INIT_PROGRESS 1004
#define IDC_INIT_TEXT 1005
#define IDC_INIT_CANCEL 1320
#define IDD_INFOMODAL 227
#define IDC_INFOMODAL_TEXT 1110
#define IDC_INFOMODAL_ICON 1111
#define IDD_INFORMATION 164
#define IDC_INFORMATION_TEXT 1006
#define IDC_INFORMATION_ICON 1007
#define IDD_LASERDIALOG 145
#define IDC_LASER_LIST 1033
#define IDC_LASER_MAXIMUM_POWER 1034
#define IDC_LASER_WAVELENGTH 1035
#define IDC_LASER_STATUS 1036
#define IDC_LASER_TUBE_CURRENT 1037
#define IDC_LASER_PUMP_POWER 1038
#define IDC_LASER_OUTPUT_MW 1039
#define IDC_LASER_OUTPUT_W 1040
#define IDC_LASER_OUTPUT_PERCENT 1041
#define IDC_LASER_OUTPUT 1042
#define IDD_STAGECONTROL 222
#define IDD_STAGEPANEL 224
#define IDC_STAGE_AREA 1050
#define IDC_STAGE_POSITION 1051
#define IDC_STAGE_UP 1052
#define IDC_STAGE_DOWN 1053
#define IDC_STAGE_LEFT 1054
#define IDC_STAGE_RIGHT 1055
#define IDC_STAGE_HOME 1056
#define IDC_STAGE_MANUAL 1057
#define IDC_STAGE_STEP 1058
#define IDC_STAGE_MARKS 1059
#define IDC_STAGE_MARK_ADD 1060
#define IDC_STAGE_MARK_REMOVE 1061
#define IDD_TILESCANPANEL 226
#define IDC_TILES_X 1070
#define IDC_TILES_X_SPIN 1071
#define IDC_TILES_Y 1072
#define IDC_TILES_Y_SPIN 1073
#define IDC_TILE_SIZE 1074
#define IDC_FRAME_SIZE 1075
#define IDC_TILE_OPTION1 1076
#define IDC_TILE_OPTION2 1077
#define IDC_TILE_START 1078
#define IDD_SPLASH 150
#define IDD_STOPMACRO 184
#define IDC_STOPMACRO_STOP 1120
#define IDC_SPLASH_PICTURE 1080
#define IDD_LOADCONFIGURATION 177
#define IDC_CONFIGURATION_NAME 1173
#define IDC_CONFIGURATION_STORE 1174
#define IDC_CONFIGURATION_APPLY 1175
#define IDC_CONFIGURATION_DELETE 1176

// Commands of the hidden main frame.
#define ID_VBA_EDITOR 32771
#define ID_PROPERTIES_WINDOW 32775
#define ID_DESIGN_MODE 32777
#define ID_RECORD_MACRO 32778
#define ID_PAUSE_RECORDING 32779
#define ID_BOOT_HARDWARE 32780
#define ID_RESUME_RECORDING 32782
#define ID_STOP_RECORDING 32783
#define ID_BOOT_DUMMY 32781
// The view's Esc: cancel in-place editing as container and as server.
#define ID_CANCEL_EDIT_CNTR 32768
#define ID_CANCEL_EDIT_SRVR 32769
