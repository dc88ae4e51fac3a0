#pragma once
// A printer document whose pages are kept as pictures instead of being
// written to a file: the framework's print preview draws each page through
// the same printer device context as printing would (the same page size,
// resolution and device answers) and shows the pictures.
//
// Ownership: the pages taken belong to the caller (DeleteObject).
// Threads: the printing thread.
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

// Starts a document on a printer device context; > 0 on success, as StartDoc.
// StartPage, EndPage and EndDoc then work as for a file.
int StartPreviewDoc(HDC printer);
// The pages ended so far, in order, as 24-bit DIB sections; they are handed
// over and forgotten by the device context.
std::vector<HBITMAP> TakePreviewPages(HDC printer);

}  // namespace yrel::platform
