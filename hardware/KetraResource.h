// Resource numbers of the hardware server (the code's own names for them
// stand in hardware/core/KetraApp.h).
#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDC_VERSION 1000
#define IDD_BOOTPROGRESS 133
#define IDD_SPECTRA 134
#define IDC_SPECTRA_FRAME 1012
#define IDC_BOOTPROGRESS 1004
#define IDC_BOOTSTEP 1005
#define ID_SET_SYSTEM_DB 32771
#define ID_BOOT_DUMMY 32772
#define ID_BOOT_HW 32774
#define AFX_IDS_APP_TITLE 57344
#define IDD_ERRORLOG 132
#define IDC_ERRORLIST 1002
#define IDC_CLEARERRORS 1003
#define IDI_ERRORLOG 151
#define IDB_WARNING_BACKGROUND 150
#define IDI_LASER_WARNING 167
