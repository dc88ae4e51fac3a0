// An FCS data file in either form (the first byte chooses version 2.0 or
// 2.1), read into an empty document.
#include <cstddef>
#include <cstdint>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string path = fuzz::InputFile(".fcs");
  if (!fuzz::WriteInput(path, data + 1, size - 1)) return 0;
  auto* document = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsDataFile::Read(*document, path.c_str(), (data[0] & 1) ? kFcsFileVersion20 : kFcsFileVersion21, nullptr);
  document->Release();
  return 0;
}
