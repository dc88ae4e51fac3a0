#pragma once
// Saves the scanned frame as a native image file in the program folder.
#include <string>

#include "dataserver/image/ImageDataStore.h"

namespace yrel::job {

// The saved file's path, or empty (logged) when the save failed.
std::string SaveFrame(CImageDataStore& image, const std::string& name);

}  // namespace yrel::job
