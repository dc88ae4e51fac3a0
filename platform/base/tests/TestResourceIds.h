#pragma once
// Numbers of the resources in TestResources.rc and probe/Probe.rc.
#define IDS_RENDERING 0x0151
#define IDS_UNIT 102
#define IDS_LONG 103
#define IDR_TABLE 200
#define IDB_DOT 201
#define IDD_ABOUT 300
#define IDC_TEXT (1000 + 1)
