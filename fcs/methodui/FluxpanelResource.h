// Resource numbers of the method-development interface, shared by the
// resource script and the code.
#pragma once

#define IDS_FLUX_NEW_ENTRY 999
#define IDS_FLUX_INVALID_DIRECTORY 1080
#define IDS_FLUX_INVALID_PATH 1082
#define IDS_FLUX_CREATE_DIRECTORY 1084
#define IDS_FLUX_CANNOT_CREATE_DIRECTORY 1085
#define IDS_FLUX_SELECT_METHOD 1140
#define IDS_FLUX_CLOSE_OPTIMIZATION 1143
#define IDS_FLUX_CLOSE_MEASUREMENT 1146

// The dialogs' icon and background pattern.
#define IDB_FLUXPANEL_BACKGROUND 131
#define IDI_FLUXPANEL 196

// Dialog templates.
#define IDD_FLUX_CHOOSE_DIRECTORY 217
