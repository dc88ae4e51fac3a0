#pragma once
// Message codes of the image memory and the route by which they reach the
// user: the data server's reporter, or a sink that replaces it (tests record
// what was reported). The sink is process-wide; set it before any store is
// used, not while reporting.
#include <functional>

#include "platform/base/WinTypes.h"

namespace image_messages {
constexpr DWORD kLowOnMemory = 0x13000D1D;          // "System is low on memory."
constexpr DWORD kInvalidBuildParameter = 0x12000D08;  // "Invalid parameter on building image object."
constexpr DWORD kInvalidReadParameter = 0x12000D09;   // "Invalid parameter for retriving data from the image pixel memory."
constexpr DWORD kInvalidClearParameter = 0x12000CEA;  // "Invalid parameter for initialize a xy-plane of a image to zero."
constexpr DWORD kVariableX = 0x15000D61;  // "Images with variable x-dimensions are not supported."
constexpr DWORD kVariableY = 0x15000D62;  // "Images with variable y-dimensions are not supported."
constexpr DWORD kNoDriveSpace = 0x13100CA3;  // "Can not find a fixed drive with enough free space"
constexpr DWORD kAddressSpaceExceeded = 4390;  // "Virtual address space exceeded! ..."
constexpr DWORD kEmptyImage = 0x02000C92;      // 3218 "Calculation with empty image is impossible."
constexpr DWORD kMemoryOverHalf = 3903;        // requested size exceeds half the physical memory
constexpr DWORD kMemoryOverAll = 3904;         // requested size exceeds the physical memory
constexpr DWORD kSlotHeldTooLong = 0x12000DA3;      // a locked image slot was not released in time
constexpr DWORD kSilent = 0x00200000;
}  // namespace image_messages

struct ImageMessageSink {
  // Shows or records a message; the silent flag may be set in the code.
  // Unset: the data server's reporter.
  std::function<void(DWORD code)> report;
  // A Yes/No question with two numbers for its text; true for Yes. Unset:
  // the reporter's Yes/No box.
  std::function<bool(DWORD code, double first, double second)> askYesNo;
  // Bytes of physical memory; 0 when unknown. Unset: the system's figure.
  std::function<ULONGLONG()> physicalMemory;
};

// Replaces the sink; returns the previous one.
ImageMessageSink SetImageMessageSink(ImageMessageSink sink);
void ReportImageMessage(DWORD code);
bool AskImageQuestion(DWORD code, double first, double second);
ULONGLONG ImagePhysicalMemory();
