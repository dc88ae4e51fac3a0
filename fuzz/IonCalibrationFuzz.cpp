// The ion concentration calibration files (".cal").
#include <cstddef>
#include <cstdint>

#include "dataserver/calc/IonConcentrationParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CIonConcentrationParameters set;
  set.ParseCalibrationBytes(data, size);
  return 0;
}
