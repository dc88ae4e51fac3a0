#pragma once
// The simulated camera sensor every simulated camera and frame-grabber
// library takes its pictures from: a deterministic specimen of diagonal
// ramps with the frame counter stamped in, in 12-bit grey or per colour
// band; 8-bit samples are the 12-bit ones shifted right by 4.
namespace yrel::instrument {

// Sample (x, y) of frame `frame` in sensor pixels; band 0 is grey (or red),
// 1 green, 2 blue; bits 8 or 12.
int SensorSample(int x, int y, int frame, int band, int bits);

}  // namespace yrel::instrument
