// A raw photon data file (the identification, then the input as photon
// words) correlated again into new data sets of both channels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fcs/correlator/core/DEZArezadirid.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/evaluation/FcsRawRecorrelation.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fuzz/FuzzInput.h"
#include "interfaces/hardware/FcsRawDataFormat.h"

// Puts the raw data identification in front of the input, writes both to a temporary file and
// recorrelates that file into a fresh document. The correlator must be created before SetUp, which
// takes it, and is released last. If the file cannot be written or SetUp refuses, the input ends
// without a run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(kFcsRawDataIdentification, kFcsRawDataIdentification + kFcsRawDataIdentificationBytes);
  file.insert(file.end(), data, data + size);
  const std::string path = fuzz::InputFile(".001");
  if (!fuzz::WriteInput(path, file.data(), file.size())) return 0;
  IDEZArezadirid* correlator = correlix::DEZArezadirid::Create();
  CFcsMeasureParameters current;
  current.SizeCountRate = 50;
  current.SizeCrHistogram = 20;
  current.SizePdHistogram = 20;
  FcsRawDataOptions options;
  options.channel1 = options.channel2 = TRUE;
  // The input's length picks the dust filter, so values 0, 1 and 2 all occur: 7 bytes give 1.
  options.dustFilter = size % 3;
  CFcsRawRecorrelation recorrelation;
  if (recorrelation.SetUp(options, current, correlator)) {
    auto* document = new CFcsData(&CFcsMeasureParameters::CreateForRun);
    std::vector<int> made;
    recorrelation.Recorrelate(*document, path.c_str(), made);
    document->Release();
  }
  correlator->Release();
  return 0;
}
