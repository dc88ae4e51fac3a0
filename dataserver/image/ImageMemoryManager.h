#pragma once
// The process-wide table of image memory blocks and the builder of line
// tables. One instance lives from first use to library unload; on unload every
// block still registered is freed. Its block table has a lock of its own, so
// stores built or freed on several threads at once do not race; the trees of
// one image are changed only under that image's store lock.
//
// Line table: an image is a tree of word arrays, channel -> time point ->
// plane -> line. Each array is preceded by a five-word header:
//   channel array (root): block handle, channels, time points, 0, 0
//   time array:           block handle, time points, planes, 0, 0
//   plane array:          block handle, planes, lines, 0, 0
//   line array:           block handle | kLeafFlag, lines, samples,
//                         data block handle, view cache (or 0)
// A line entry is the address of the line's first sample, or for a swapped
// line (view cache non-zero) its byte offset in that cache's swap file.
#include <memory>
#include <functional>
#include <mutex>
#include <queue>
#include <vector>

#include "dataserver/image/ImageGeometry.h"
#include "dataserver/foundation/MappedViewCache.h"
#include "dataserver/foundation/TempFileMapping.h"

using ImageWord = UINT_PTR;

enum ImageStorageMode : int {
  kStorageMemory = 0,   // process memory
  kStorageMapping = 1,  // a temporary file mapped whole
  kStorageSwap = 2,     // a swap file mapped on demand
};

class CImageMemoryManager {
 public:
  static constexpr ImageWord kLeafFlag = 0x80000000u;
  static constexpr int kHeaderWords = 5;

  static CImageMemoryManager& Instance();
  ~CImageMemoryManager();

  // A new image; zero dimensions count as 1. Null on failure (reported).
  ImageWord* AllocateImage(int channels, int timePoints, int planes, int lines, int samples, const int* types,
                           int mode, const char* swapFolder);
  // Grows an image to the named last channel, time point and plane; 1 or 0.
  int ExtendImage(ImageWord*& root, int lastChannel, int lastTime, int lastPlane, int lines, int samples,
                  const int* types, CImageGeometry& geometry, int mode, const char* swapFolder);
  void ReleaseImage(ImageWord* root);
  // Adds elements to the time level (0) or plane level (1) of one channel;
  // the channel's new time array, or null.
  ImageWord* ExtendLevel(ImageWord* timeArray, int level, int added, int bytesPerSample, int mode,
                         const char* swapFolder);

  int RegisterBlock(size_t size, ImageWord base, std::unique_ptr<CTempFileMapping> mapping,
                    std::unique_ptr<CMappedViewCache> cache);
  void AddUse(int handle, int n);
  void ReleaseUse(int handle, int n);
  // Zeroed memory; blocks of kPagedBytes and more are whole pages of their
  // own, made zero by the system when first touched, so their cost does not
  // grow with their size. FreePages takes the size given to AllocatePages.
  static constexpr size_t kPagedBytes = 64 * 1024;
  static void* AllocatePages(size_t size);
  static void FreePages(void* base, size_t size);

  // Inspection of the block table.
  int UsedBlockCount() const;
  LONG BlockUses(int handle) const;
  size_t BlockSize(int handle) const;

  // Tree navigation.
  static ImageWord* Header(ImageWord* array) { return array - kHeaderWords; }
  static ImageWord* Child(ImageWord* array, size_t index) { return reinterpret_cast<ImageWord*>(array[index]); }
  static int HandleOf(ImageWord* array) { return static_cast<int>(Header(array)[0] & ~kLeafFlag); }
  static CMappedViewCache* SwapFileOf(ImageWord* lineArray) {
    return reinterpret_cast<CMappedViewCache*>(Header(lineArray)[4]);
  }
  // The line array of (channel, time, plane); no range checks.
  static ImageWord* LineArray(ImageWord* root, size_t channel, size_t time, size_t plane) {
    return Child(Child(Child(root, channel), time), plane);
  }
  // True when the image's first line array lies in a swap file.
  static bool IsSwapped(ImageWord* root);

 private:
  CImageMemoryManager() = default;
  struct Block {
    LONG uses = 0;
    size_t size = 0;
    ImageWord base = ~ImageWord(0);  // all ones marks a free entry
    std::unique_ptr<CTempFileMapping> mapping;  // mode 1
    std::unique_ptr<CMappedViewCache> cache;    // mode 2
  };
  // A data block of `size` bytes in the mode; -1 on failure (reported).
  int AllocateDataBlock(size_t size, int mode, const char* swapFolder, ImageWord& base, CMappedViewCache*& swap);
  ImageWord* BuildChannelTree(ImageWord dataBase, int dataHandle, int bytesPerSample, const size_t dims[4],
                              CMappedViewCache* swap);
  ImageWord* AllocateTreeBlock(size_t words, int& handle);
  void ReleaseArray(ImageWord* array);
  void FreeBlockLocked(Block& block);
  void FreeUncounted(int handle);

  mutable std::mutex m_lock;
  std::vector<Block> m_blocks;
  // Free entries, lowest first, so registering stays cheap with many blocks.
  std::priority_queue<int, std::vector<int>, std::greater<int>> m_free;
};
