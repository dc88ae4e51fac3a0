/*
 * Sums weighted x, y, frame and band, wrapping at 4096: (1, 1) of frame 1, band 0 gives 121, or 7
 * in 8 bits.
 */
#include "platform/instrument/camera/SensorModel.h"

namespace yrel::instrument {

int SensorSample(int x, int y, int frame, int band, int bits) {
  const int twelve = (x * 7 + y * 13 + frame * 101 + band * 37) & 0xFFF;
  return bits <= 8 ? twelve >> 4 : twelve;
}

}  // namespace yrel::instrument
