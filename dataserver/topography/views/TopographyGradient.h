#pragma once
// The gradient image of a height map: one 8-bit level per pixel, 0 where
// the height level is 0 and on the border; inside D = max(10 |dx|, 10 |dy|,
// 7 |dd1|, 7 |dd2|) of the level differences of the two horizontal, the two
// vertical and the two diagonal neighbours, and the level 254 when D >
// 40639, else floor(D / 160) (one gradient level: 16 height levels over the
// neighbour distance). The image is allocated (one plane) and written
// whole; its plane step is the map's / 16, its channel-0 scale the map's x
// 16, its voxel sizes the map's. FALSE when a map cannot be read or
// allocated. Threads: any; each map locked while it is worked on.
class CImageDataStore;

bool ComputeHeightGradient(CImageDataStore* gradient, CImageDataStore* heightMap);
