#pragma once
// Message codes of the 3D render tool windows and their files (text id,
// category and box kind; see MessageCodes.h).
#include "dataserver/foundation/MessageCodes.h"

constexpr DWORD kMsgRenderFileCannotOpen = 0x13100CA5u;   // "%s\nCan not open file." + system text
constexpr DWORD kMsgRenderFileCannotRead = 0x03000CA6u;   // "\"%s\"\nUnable to read from render-property-file."
constexpr DWORD kMsgRenderFileCannotWrite = 0x03000CB8u;  // "\"%s\"\nUnable to write to the file."
constexpr DWORD kMsgShadingModelCannotWrite = 0x03000CB4u;  // "Unable to write shading model data."
constexpr DWORD kMsgShadingModelCannotDelete = 0x03100CB5u;  // "\"%s\"\nUnable to delete the file." + system text
