#pragma once
// Message codes of the FCS display server: a string of its resources with
// the category and box kind of the message-code convention. The display
// server reports through the foundation's reporter, which reads the
// server's own string table first.
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "fcs/display/CorvistoResource.h"

// The display server's exceptions are the foundation's.
using CFcsException = CDarvoException;

inline constexpr DWORD kMsgFcsLowOnMemory = kCategorySystemResources | IDS_FCS_LOW_ON_MEMORY;  // 0x3007005
inline constexpr DWORD kMsgFcsThreadAbnormalEnd =
    0x10000000u | kCategorySystemResources | kMessageAppendSystemText | IDS_FCS_THREAD_ABNORMAL_END;  // 0x13107035
inline constexpr DWORD kMsgCannotCreateFolder = IDS_FCS_CANNOT_CREATE_FOLDER;  // the exception adds its category
inline constexpr DWORD kMsgNoHardwareConnection = kCategoryInternal | IDS_FCS_NO_HARDWARE_CONNECTION;
inline constexpr DWORD kMsgNoCurrentDirectory =
    kCategorySystemResources | kMessageAppendSystemText | IDS_FCS_NO_CURRENT_DIRECTORY;
inline constexpr DWORD kMsgHardwareErrorReported = kCategoryInternal | IDS_FCS_HARDWARE_ERROR_REPORTED;
inline constexpr DWORD kMsgNoSessionRoot = kCategoryInternal | IDS_FCS_NO_SESSION_ROOT;
inline constexpr DWORD kMsgNoFcsDocument = kCategoryInternal | IDS_FCS_NO_FCS_DOCUMENT;
inline constexpr DWORD kMsgNoImageData = kCategoryInternal | IDS_FCS_NO_IMAGE_DATA;
inline constexpr DWORD kMsgNoMethodInformation = kCategoryInternal | IDS_FCS_NO_METHOD_INFORMATION;
inline constexpr DWORD kMsgReuseWhileMeasuring = kCategoryUserInput | IDS_FCS_REUSE_WHILE_MEASURING;
inline constexpr DWORD kMsgInvalidTemplate = 0x10000000u | kCategoryInternal | IDS_FCS_INVALID_TEMPLATE;  // 0x1200702D
inline constexpr DWORD kMsgNoCurrentWindow = kCategoryUserInput | IDS_FCS_NO_CURRENT_WINDOW;
inline constexpr DWORD kMsgNoFcsData = kCategoryUserInput | IDS_FCS_NO_FCS_DATA;
// The document manager without its automation root.
inline constexpr DWORD kMsgManagerWithoutRoot = kCategoryInternal | IDS_FCS_INTERNAL_ERROR;
inline constexpr DWORD kMsgNoController = kCategoryInternal | IDS_FCS_NO_CONTROLLER;
inline constexpr DWORD kMsgDatabaseResource = kCategoryInternal | IDS_FCS_DATABASE_RESOURCE_ERROR;
inline constexpr DWORD kMsgCannotCreateView = kCategoryInternal | IDS_FCS_CANNOT_CREATE_VIEW;
inline constexpr DWORD kMsgCannotCreateWindow = 0x14000C9Eu;  // "Unable to create the window."
inline constexpr DWORD kMsgFcsPanePath = 0x10000000u | kCategoryInternal | IDS_FCS_PANE_PATH;  // 0x1200709A
inline constexpr DWORD kMsgFcsSplitLowOnMemory = 0x10000000u | kMsgFcsLowOnMemory;             // 0x13007005
inline constexpr DWORD kMsgCannotBuildStatusBar = 0x14000D73u;  // "Can not build the statusbar for the new Window."
inline constexpr DWORD kMsgCannotBuildBar = 0x14000D74u;        // "Can not build the toolbar for the new Window."
inline constexpr DWORD kMsgInvalidViewKind = kCategoryInternal | IDS_FCS_INVALID_VIEW_KIND;
inline constexpr DWORD kMsgDialogInitFailed = 0x10000000u | kCategoryInternal | IDS_FCS_DIALOG_INIT_FAILED;  // 0x1200701F
inline constexpr DWORD kMsgNotADirectoryCreate = (kBoxKindYesNo << 28) | kCategoryUserInput | IDS_FCS_NOT_A_DIRECTORY_CREATE;
inline constexpr DWORD kMsgCannotWriteDatabase = kCategorySystemResources | IDS_FCS_CANNOT_WRITE_DATABASE;
inline constexpr DWORD kMsgCannotReadDatabase = kCategorySystemResources | IDS_FCS_CANNOT_READ_DATABASE;
inline constexpr DWORD kMsgNoMeasureParameters = kCategoryUserInput | IDS_FCS_NO_MEASURE_PARAMETERS;
inline constexpr DWORD kMsgNotAValidFileName = kCategoryUserInput | kMessageAppendSystemText | IDS_FCS_NOT_A_VALID_FILE_NAME;
inline constexpr DWORD kMsgNoTaskName = kCategoryUserInput | IDS_FCS_NO_TASK_NAME;
inline constexpr DWORD kMsgOverwrite = (kBoxKindYesNo << 28) | kCategoryUserInput | IDS_FCS_OVERWRITE;
inline constexpr DWORD kMsgCannotCreateFolderInput = kCategoryUserInput | IDS_FCS_CANNOT_CREATE_FOLDER;
// What the display server's folder creation reports: 0x14007067 and the low
// memory message.
inline constexpr DirectoryMessages kFcsDirectoryMessages{0x14000000u | IDS_FCS_CANNOT_CREATE_FOLDER, kMsgFcsLowOnMemory};
