/*
 * Writes an image store as a file under the program folder and reports the outcome through the
 * returned path: the caller takes an empty string as failure, so no exception or code is needed.
 */
#include "main/job/FrameFile.h"

#include "dataserver/formats/NativeImageWriter.h"
#include "main/job/JobLog.h"
#include "platform/base/ProgramFolder.h"

namespace yrel::job {

std::string SaveFrame(CImageDataStore& image, const std::string& name) {
  const std::string path = platform::ProgramFolder() + "/" + name;
  CNativeImageWriter writer;
  if (writer.WriteImages(path.c_str(), &image, nullptr, nullptr, nullptr, TRUE) != 1) {
    Fail("save", "cannot write " + path + " (message " + std::to_string(writer.GetLastMessage()) + ")");
    return {};
  }
  Log("save", "frame saved to " + path);
  return path;
}

}  // namespace yrel::job
