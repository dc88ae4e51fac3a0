#pragma once
// Message codes of the image database (text id, category and box kind; see
// MessageCodes.h).
#include "dataserver/foundation/MessageCodes.h"

constexpr DWORD kMsgFilterWriteArguments = 0x12000F5Au;    // "Invalid parameters for write database filter."
constexpr DWORD kMsgFilterReadArguments = 0x12000F5Bu;     // "Invalid parameters for read database filter file."
constexpr DWORD kMsgFilterCannotOpen = 0x13100CA5u;        // "%s\nCan not open file." + system text
constexpr DWORD kMsgFilterCannotWrite = 0x13100F5Cu;       // "%s\nUnable to write to database filter file."
constexpr DWORD kMsgFilterCannotRead = 0x13100F5Du;        // "%s\nUnable to read from database filter file."
constexpr DWORD kMsgNotAFilterFile = 0x15000F5Eu;          // "\"%s\" is not a valid KQV database filter file."
constexpr DWORD kMsgFilterNoFileName = 0x13000F5Fu;        // "Unable to write filter data."
constexpr DWORD kMsgNoDatabaseInformation = 0x12000F60u;   // "Unable to get informations about the database. "
constexpr DWORD kMsgNoSessionRoot = 0x12000F61u;           // "Internal program error!\nSession root object not available!"
constexpr DWORD kMsgNoDatabaseAccess = 0x13000F62u;        // "No access to the database."
constexpr DWORD kMsgDeleteReadOnly = 0x13000F63u;          // "Can not delete because only read access is allowed."
constexpr DWORD kMsgAskDeleteOne = 0x65000F64u;            // "Warning !\nDelete image \"%s\". ..."
constexpr DWORD kMsgAskDeleteMany = 0x65000F65u;           // "Warning !\nDelete %ld images. ..."
constexpr DWORD kMsgImageDatabaseOpen = 0x13000D83u;       // "Unable to open database. \n%s"
constexpr UINT kStrRoutineModeTitle = 3942;                // "Routinemode Database"
constexpr DWORD kMsgNoScanParameters = 0x15000CA7u;         // "There is no scan parameter infomation for the image.\nImported file?"
constexpr DWORD kMsgNoTargetDatabase = 0x12000F67u;         // "Could not paste into database,\nNo Database Pathname was specified."
constexpr DWORD kMsgNoNewFileName = 0x12000F68u;            // "\"Could not create new filename.\""
constexpr DWORD kMsgCannotCopyFile = 0x13100F69u;           // "Can not copy data file from \n\"%s\" to \"%s\"." + system text
constexpr DWORD kMsgOutOfDiskSpace = 0x13000F6Au;           // "%s\nOut of disk space."
constexpr DWORD kMsgCopyThreadNotStarted = 0x13100F6Bu;     // "Unable to start the program thread for file copy." + system text
constexpr DWORD kMsgCannotBuildToolbar = 0x140014B6u;       // "Can not build the toolbar for the new Window."
constexpr UINT kStrCopyingTitle = 5303;                     // "Copying..."
