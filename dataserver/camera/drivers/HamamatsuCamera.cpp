#include "dataserver/camera/drivers/HamamatsuCamera.h"

#include <algorithm>

namespace hamamatsu {
namespace {

const double kTimes[kExposureCount] = {0.0001, 0.0002, 0.0005, 0.001, 0.0015, 0.002, 0.003, 0.005, 0.0075, 0.01,
                                       0.015,  0.02,   0.03,   0.05,  0.075,  0.1,   0.15,  0.2,   0.3,    0.5,
                                       0.75,   1.0,    1.5,    2.0,   3.0,    5.0,   7.5,   10.0};

std::string Numbered(const char* verb, long n) { return std::string(verb) + " " + std::to_string(n) + "\r"; }

}  // namespace

double ExposureTime(int index) { return kTimes[std::clamp(index, 0, kExposureCount - 1)]; }

BinningMode ModeOf(int binningX, int binningY) {
  BinningMode result{1, binningX, binningY};
  while (result.residualX % 2 == 0 && result.residualY % 2 == 0 && result.mode < 8) {
    result.residualX /= 2;
    result.residualY /= 2;
    result.mode *= 2;
  }
  return result;
}

const char* ModeCommand(int mode) {
  switch (mode) {
    case 2: return "SMD S\rSPX 2\r";
    case 4: return "SMD S\rSPX 4\r";
    case 8: return "SMD S\rSPX 8\r";
    default: return "SMD N\r";
  }
}

std::vector<std::string> ExposureCommands(double t, int mode, bool structuredIllumination) {
  if (structuredIllumination) {
    const long n = std::clamp(static_cast<long>((t - 0.0001321) * 9354.536950420954 + 1.5), 1L, 93600L);
    return {"AMD E\r", "EMD E\r", Numbered("EST", n)};
  }
  long n = 0;
  bool longExposure = false;
  auto shortOf12 = [&] { return static_cast<long>((t - 0.0001321) * 9354.536950420954 + 1.5); };
  auto shortOf48 = [&] { return static_cast<long>((t - 0.00011827) * 4184.975936388366 + 2.5); };
  switch (mode) {
    case 2:
      n = shortOf12();
      if (n >= 520) longExposure = true, n = std::min(static_cast<long>(t * 17.98561151079137 + 0.5), 180L);
      break;
    case 4:
      n = shortOf48();
      if (n >= 261) longExposure = true, n = std::min(static_cast<long>(t * 32 + 0.5), 325L);
      break;
    case 8:
      n = shortOf48();
      if (n >= 134) longExposure = true, n = std::min(static_cast<long>(t * 52.99417064122946 + 0.5), 534L);
      break;
    default:
      n = shortOf12();
      if (n >= 1040) longExposure = true, n = std::min(static_cast<long>(t * 8.992805755395684 + 0.5), 90L);
      break;
  }
  n = std::max(n, 1L);
  if (longExposure) return {"AMD N\r", "NMD F\r", Numbered("FBL", n)};
  return {"AMD N\r", "NMD S\r", Numbered("SHT", n)};
}

}  // namespace hamamatsu
