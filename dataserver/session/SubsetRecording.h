#pragma once
// The subset a gallery extracts from a window: chosen times, planes and
// channels (each a 1-based range with a step, or the current index alone),
// optionally as 8 bits, into a new image window with the source's recording
// and scaling.
// Threads: the main thread.
#include <vector>

class CDarvoSessionRoot;
class CGalleryExtractParameters;
class CRecordingDocument;

namespace subset {

// The 0-based indices of one dimension of `count` entries that the subset
// keeps: the current index alone, or first..last (1-based, clamped) every
// step-th; empty when nothing of the range lies inside.
std::vector<int> Indices(int first, int last, int step, bool useCurrent, int current, int count);

// The new window, or null after reporting (no image data, a size memory
// cannot hold, a window that cannot be made) or for an empty choice.
CRecordingDocument* MakeSubsetWindow(CDarvoSessionRoot* root, CRecordingDocument* source,
                                 const CGalleryExtractParameters& choice);

}  // namespace subset
