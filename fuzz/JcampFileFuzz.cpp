// A JCAMP-DX text imported into a data set of one repeat, and its points
// counted.
#include <cstddef>
#include <cstdint>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/files/JcampFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(".jdx");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  auto* document = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  if (document->AddDataSet(1, 1, 1, 1, 1) && document->SetArraySizes(0, 0, 0, 1, 1)) {
    CJcampFile::Import(*document, 0, 0, path.c_str(), 0, (size & 1) != 0);
  }
  int correlation = 0, rates = 0;
  CJcampFile::CountPoints(path.c_str(), correlation, rates);
  document->Release();
  return 0;
}
