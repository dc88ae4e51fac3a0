/*
 * Provides the memory of images and keeps it alive by counting uses. Data blocks hold samples,
 * tree blocks hold the word arrays that lead to them, and both are entries of one locked table
 * whose index is the handle. A block is registered with no uses; once its arrays are filled in it
 * gets one use per array that lies in it or, for data, per line array that points into it.
 * Releasing arrays returns those uses, and the last one frees the block. AllocateImage builds
 * whole trees, while ExtendImage adds subtrees and relinks existing arrays under new parents, so
 * existing samples are not copied.
 */
#include "dataserver/image/ImageMemoryManager.h"

#include <cstdlib>
#include <cstring>

#include "dataserver/image/ImageMessages.h"
#include "platform/base/FileMapping.h"
#include "platform/base/VirtualMemory.h"

namespace {
using Msg = std::lock_guard<std::mutex>;

// a * b * ..., false on overflow.
bool Multiply(size_t& result, std::initializer_list<size_t> factors) {
  // The product is built in a local, so on overflow the caller's result keeps its previous
  // content. Factors 2, 3 and 4 give 24.
  size_t value = 1;
  for (size_t f : factors)
    if (__builtin_mul_overflow(value, f, &value)) return false;
  result = value;
  return true;
}

// Zero and negative counts both become 1, so every level of a new tree has a first element that
// can be followed.
size_t AtLeastOne(int n) { return n > 0 ? static_cast<size_t>(n) : 1; }
}  // namespace

CImageMemoryManager& CImageMemoryManager::Instance() {
  // The language makes the initialisation of a local static thread-safe, so the first calls may
  // come from several threads at once.
  static CImageMemoryManager manager;
  return manager;
}

CImageMemoryManager::~CImageMemoryManager() {
  Msg hold(m_lock);
  // Freeing edits the entry in place and pushes its index to m_free; m_blocks itself does not
  // change size, so the loop stays valid.
  for (Block& block : m_blocks)
    if (block.base != ~ImageWord(0)) FreeBlockLocked(block);
}

void* CImageMemoryManager::AllocatePages(size_t size) {
  // calloc may return null for zero bytes, which callers would take for a failure, so a zero size
  // asks for one byte.
  if (size < kPagedBytes) return std::calloc(size ? size : 1, 1);
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void CImageMemoryManager::FreePages(void* base, size_t size) {
  if (!base) return;
  // The size decides which allocator gets the block back, so it has to fall on the same side of
  // kPagedBytes as at allocation. VirtualFree requires size 0 together with MEM_RELEASE.
  if (size < kPagedBytes)
    std::free(base);
  else
    VirtualFree(base, 0, MEM_RELEASE);
}

int CImageMemoryManager::RegisterBlock(size_t size, ImageWord base, std::unique_ptr<CTempFileMapping> mapping,
                                       std::unique_ptr<CMappedViewCache> cache) {
  Msg hold(m_lock);
  size_t index = m_blocks.size();
  try {
    if (!m_free.empty()) {
      // The lowest free handle is reused before the table grows: with 2 and 5 free, the next block
      // gets 2.
      index = static_cast<size_t>(m_free.top());
      m_free.pop();
    } else {
      m_blocks.emplace_back();
    }
  } catch (...) {
    // Growing the table can throw. The mapping and cache are still owned by the parameters then
    // and are destroyed on return, so the caller must drop raw pointers to them; plain pages have
    // no owner here and the caller has to free them.
    return -1;
  }
  // This reference holds only while the lock is held, because a later emplace_back may move all
  // entries.
  Block& block = m_blocks[index];
  // The block starts uncounted. Until AddUse is called, only FreeUncounted or the destructor frees
  // it.
  block.uses = 0;
  block.size = size;
  block.base = base;
  block.mapping = std::move(mapping);
  block.cache = std::move(cache);
  return static_cast<int>(index);
}

void CImageMemoryManager::AddUse(int handle, int n) {
  Msg hold(m_lock);
  if (handle < 0 || static_cast<size_t>(handle) >= m_blocks.size()) return;
  m_blocks[static_cast<size_t>(handle)].uses += n;
}

void CImageMemoryManager::ReleaseUse(int handle, int n) {
  Msg hold(m_lock);
  if (handle < 0 || static_cast<size_t>(handle) >= m_blocks.size()) return;
  Block& block = m_blocks[static_cast<size_t>(handle)];
  if (block.base == ~ImageWord(0)) return;
  block.uses -= n;
  // The block is freed only when the count lands exactly on zero, so releases must match the uses
  // added. A tree block with 9 arrays goes after the ninth release.
  if (block.uses == 0) FreeBlockLocked(block);
}

// The caller must hold m_lock, since std::mutex cannot be taken twice by one thread. The block
// must be an element of m_blocks, because its index is computed from its address.
void CImageMemoryManager::FreeBlockLocked(Block& block) {
  if (block.mapping) {
    block.mapping->CloseAndDelete();
    block.mapping.reset();
  } else if (block.cache) {
    block.cache.reset();
  } else {
    FreePages(reinterpret_cast<void*>(block.base), block.size);
  }
  // These fields are cleared after the release above, which still needs the base and the size. All
  // ones marks the entry free; zero would not do, as it is the normal base of a swap block.
  block.base = ~ImageWord(0);
  block.size = 0;
  block.uses = 0;
  m_free.push(static_cast<int>(&block - m_blocks.data()));
}

// Drops a block that was registered but never got a use, for builders that fail halfway. A handle
// of -1 is ignored, so failure paths can call this without knowing whether the allocation
// succeeded.
void CImageMemoryManager::FreeUncounted(int handle) {
  Msg hold(m_lock);
  if (handle < 0 || static_cast<size_t>(handle) >= m_blocks.size()) return;
  Block& block = m_blocks[static_cast<size_t>(handle)];
  // A free entry also has zero uses, so the base must be checked too. Freeing it twice would put
  // its index in m_free twice and give one handle to two blocks.
  if (block.base != ~ImageWord(0) && block.uses == 0) FreeBlockLocked(block);
}

int CImageMemoryManager::UsedBlockCount() const {
  Msg hold(m_lock);
  int count = 0;
  for (const Block& block : m_blocks) count += block.base != ~ImageWord(0);
  return count;
}

LONG CImageMemoryManager::BlockUses(int handle) const {
  Msg hold(m_lock);
  if (handle < 0 || static_cast<size_t>(handle) >= m_blocks.size()) return 0;
  return m_blocks[static_cast<size_t>(handle)].uses;
}

size_t CImageMemoryManager::BlockSize(int handle) const {
  Msg hold(m_lock);
  if (handle < 0 || static_cast<size_t>(handle) >= m_blocks.size()) return 0;
  return m_blocks[static_cast<size_t>(handle)].size;
}

bool CImageMemoryManager::IsSwapped(ImageWord* root) {
  // A root slot may be zero for a channel that has no tree yet, and there is nothing to follow
  // then.
  if (!root || !root[0]) return false;
  ImageWord* time = Child(root, 0);
  ImageWord* plane = Child(time, 0);
  return SwapFileOf(Child(plane, 0)) != nullptr;
}

// Reserves and registers the sample memory in the given mode. The block returns with no uses; the
// caller gets them through BuildChannelTree or has to call FreeUncounted.
int CImageMemoryManager::AllocateDataBlock(size_t size, int mode, const char* swapFolder, ImageWord& base,
                                           CMappedViewCache*& swap) {
  swap = nullptr;
  if (mode == kStorageSwap) {
    auto cache = std::make_unique<CMappedViewCache>();
    if (!cache->Create(size, swapFolder)) return -1;  // reported by the cache
    swap = cache.get();
    // Line entries of a swapped image are byte offsets in the swap file, so the base is 0 and not
    // an address.
    base = 0;
    const int handle = RegisterBlock(size, 0, nullptr, std::move(cache));
    // The failed registration has destroyed the cache, so the raw pointer must not reach the
    // caller.
    if (handle < 0) swap = nullptr;
    return handle;
  }
  if (mode == kStorageMapping) {
    auto mapping = std::make_unique<CTempFileMapping>();
    void* view = mapping->Open(nullptr, TRUE, TRUE, TRUE, TRUE, 0, size, TRUE);
    if (!view) {
      ReportImageMessage(image_messages::kAddressSpaceExceeded);
      return -1;
    }
    base = reinterpret_cast<ImageWord>(view);
    return RegisterBlock(size, base, std::move(mapping), nullptr);
  }
  // Every mode value other than swap and mapping ends up here. This path returns -1 without a
  // message and leaves the report to the caller.
  void* pages = AllocatePages(size);
  if (!pages) return -1;
  base = reinterpret_cast<ImageWord>(pages);
  const int handle = RegisterBlock(size, base, nullptr, nullptr);
  if (handle < 0) FreePages(pages, size);
  return handle;
}

// Returns zeroed words, which BuildChannelTree relies on: it does not write header words 3 and 4
// of time and plane arrays. The new block has no uses yet.
ImageWord* CImageMemoryManager::AllocateTreeBlock(size_t words, int& handle) {
  auto* block = static_cast<ImageWord*>(AllocatePages(words * sizeof(ImageWord)));
  if (!block) return nullptr;
  handle = RegisterBlock(words * sizeof(ImageWord), reinterpret_cast<ImageWord>(block), nullptr, nullptr);
  if (handle < 0) {
    FreePages(block, words * sizeof(ImageWord));
    return nullptr;
  }
  return block;
}

// Lays out the whole tree of one channel in a single block: the time array, then all plane arrays,
// then all line arrays, each behind its header. It returns the time array. On failure the data
// block has gained no uses and stays the caller's to free.
ImageWord* CImageMemoryManager::BuildChannelTree(ImageWord dataBase, int dataHandle, int bytesPerSample,
                                                 const size_t dims[4], CMappedViewCache* swap) {
  const size_t X = dims[0], Y = dims[1], Z = dims[2], T = dims[3];
  // For T = 2, Z = 3, Y = 4 there are 1 + 2 + 6 = 9 arrays and 2 + 6 + 24 = 32 entries, so the
  // block takes 32 + 5 * 9 = 77 words.
  const size_t arrays = 1 + T + T * Z;
  const size_t pointers = T + T * Z + T * Z * Y;
  int handle = -1;
  ImageWord* block = AllocateTreeBlock(pointers + kHeaderWords * arrays, handle);
  if (!block) return nullptr;
  const auto h = static_cast<ImageWord>(handle);

  ImageWord* p = block;
  p[0] = h, p[1] = T, p[2] = Z;
  ImageWord* time = p + kHeaderWords;
  p = time + T;
  for (size_t t = 0; t < T; ++t) {
    p[0] = h, p[1] = Z, p[2] = Y;
    // Entries point at the first element and not at the header, which Header() finds five words
    // earlier.
    time[t] = reinterpret_cast<ImageWord>(p + kHeaderWords);
    p += kHeaderWords + Z;
  }
  // Lines lie in the data without gaps, with the line index running fastest, then plane, then
  // time. The data block must therefore hold T * Z * Y * X samples from dataBase on.
  ImageWord address = dataBase;
  const size_t lineBytes = X * static_cast<size_t>(bytesPerSample);
  for (size_t t = 0; t < T; ++t) {
    ImageWord* plane = Child(time, t);
    for (size_t z = 0; z < Z; ++z) {
      p[0] = h | kLeafFlag, p[1] = Y, p[2] = X;
      p[3] = static_cast<ImageWord>(dataHandle);
      // The leaf keeps its own reference to the data block and the cache, so a plane can later be
      // hung into another tree without losing track of its samples.
      p[4] = reinterpret_cast<ImageWord>(swap);
      ImageWord* lines = p + kHeaderWords;
      plane[z] = reinterpret_cast<ImageWord>(lines);
      for (size_t y = 0; y < Y; ++y, address += lineBytes) lines[y] = address;
      p = lines + Y;
    }
  }
  // One use per array in the tree block, and one use of the data block per line array: 9 and 6 in
  // the example above. ReleaseArray gives back exactly these.
  AddUse(handle, static_cast<int>(arrays));
  AddUse(dataHandle, static_cast<int>(T * Z));
  return time;
}

void CImageMemoryManager::ReleaseArray(ImageWord* array) {
  ImageWord* header = Header(array);
  // The handle is read first, because releasing the children must not be followed by guesswork
  // about the header. This array's own use keeps its block alive until the last line of the
  // method.
  const int handle = static_cast<int>(header[0] & ~kLeafFlag);
  if (header[0] & kLeafFlag) {
    ReleaseUse(static_cast<int>(header[3]), 1);
  } else {
    // Children are released before their parent. Empty slots hold zero or all ones and are
    // skipped.
    const size_t count = header[1];
    for (size_t i = 0; i < count; ++i)
      if (array[i] && array[i] != ~ImageWord(0)) ReleaseArray(Child(array, i));
  }
  ReleaseUse(handle, 1);
}

void CImageMemoryManager::ReleaseImage(ImageWord* root) {
  if (root) ReleaseArray(root);
}

ImageWord* CImageMemoryManager::AllocateImage(int channels, int timePoints, int planes, int lines, int samples,
                                              const int* types, int mode, const char* swapFolder) {
  const size_t C = AtLeastOne(channels), T = AtLeastOne(timePoints), Z = AtLeastOne(planes),
               Y = AtLeastOne(lines), X = AtLeastOne(samples);
  if (!types) {
    ReportImageMessage(image_messages::kInvalidBuildParameter);
    return nullptr;
  }
  // The types array must have an entry for every channel. All of them are checked before anything
  // is allocated, so this exit has nothing to undo.
  for (size_t c = 0; c < C; ++c)
    if (CImageGeometry::BytesPerSample(types[c]) == 0) {
      ReportImageMessage(image_messages::kInvalidBuildParameter);
      return nullptr;
    }

  std::vector<int> dataHandles;
  std::vector<ImageWord*> trees;
  int rootHandle = -1;
  ImageWord* rootBlock = nullptr;
  // Tree c owns data block c once it is built, so releasing the tree frees both. Data blocks from
  // index trees.size() on have no uses yet and are dropped by handle, as is the root. If two of
  // three trees exist, only the third data block goes the second way.
  auto fail = [&]() -> ImageWord* {
    for (ImageWord* tree : trees) ReleaseArray(tree);
    for (size_t c = trees.size(); c < dataHandles.size(); ++c) FreeUncounted(dataHandles[c]);
    if (rootBlock) FreeUncounted(rootHandle);
    ReportImageMessage(image_messages::kLowOnMemory);
    return nullptr;
  };

  std::vector<ImageWord> bases(C);
  std::vector<CMappedViewCache*> swaps(C);
  for (size_t c = 0; c < C; ++c) {
    size_t size = 0;
    if (!Multiply(size, {T, Z, Y, X, static_cast<size_t>(CImageGeometry::BytesPerSample(types[c]))})) return fail();
    const int handle = AllocateDataBlock(size, mode, swapFolder, bases[c], swaps[c]);
    if (handle < 0) return fail();
    dataHandles.push_back(handle);
  }
  rootBlock = AllocateTreeBlock(kHeaderWords + C, rootHandle);
  if (!rootBlock) return fail();
  // Entries of the root are set only as the trees are built; the root gets its single use at the
  // very end, which lets FreeUncounted remove it on failure.
  rootBlock[0] = static_cast<ImageWord>(rootHandle), rootBlock[1] = C, rootBlock[2] = T;
  ImageWord* root = rootBlock + kHeaderWords;
  const size_t dims[4] = {X, Y, Z, T};
  for (size_t c = 0; c < C; ++c) {
    ImageWord* tree =
        BuildChannelTree(bases[c], dataHandles[c], CImageGeometry::BytesPerSample(types[c]), dims, swaps[c]);
    if (!tree) return fail();
    trees.push_back(tree);
    root[c] = reinterpret_cast<ImageWord>(tree);
  }
  AddUse(rootHandle, 1);
  return root;
}

// Builds new parent arrays for one channel, fills them with the old children plus newly allocated
// ones, and releases only the replaced arrays. The old time array stays intact on failure; after
// success it must not be used again, so the caller has to store the returned one.
ImageWord* CImageMemoryManager::ExtendLevel(ImageWord* timeArray, int level, int added, int bytesPerSample, int mode,
                                            const char* swapFolder) {
  if (!timeArray || (Header(timeArray)[0] & kLeafFlag) || (level != 0 && level != 1) || added <= 0 ||
      bytesPerSample <= 0) {
    ReportImageMessage(image_messages::kInvalidBuildParameter);
    return nullptr;
  }
  const size_t T = Header(timeArray)[1], Z = Header(timeArray)[2];
  if (T == 0 || Z == 0) {
    ReportImageMessage(image_messages::kInvalidBuildParameter);
    return nullptr;
  }
  // Line and sample counts come from the first line array, which is why empty time and plane
  // levels are refused above.
  ImageWord* firstLines = Child(Child(timeArray, 0), 0);
  const size_t Y = Header(firstLines)[1], X = Header(firstLines)[2];
  const size_t A = static_cast<size_t>(added);
  const size_t newT = level == 0 ? T + A : T, newZ = level == 1 ? Z + A : Z;
  const size_t bytes = static_cast<size_t>(bytesPerSample);

  // The rebuilt arrays: the time array, and for the plane level every plane array.
  const size_t words = level == 0 ? kHeaderWords + newT : kHeaderWords + T + T * (kHeaderWords + newZ);
  int newHandle = -1;
  ImageWord* block = AllocateTreeBlock(words, newHandle);
  if (!block) {
    ReportImageMessage(image_messages::kLowOnMemory);
    return nullptr;
  }
  // All ones marks a slot as empty for ReleaseArray. It also overwrites the zeroed header words,
  // so every header below is written in full.
  std::memset(block, 0xFF, words * sizeof(ImageWord));

  size_t size = 0;
  ImageWord base = 0;
  CMappedViewCache* swap = nullptr;
  int dataHandle = -1;
  std::vector<ImageWord*> subtrees;
  // Each finished subtree holds uses of the data block, so releasing the subtrees frees the data
  // too. Only when there are none must the data block be dropped by handle.
  auto fail = [&]() -> ImageWord* {
    for (ImageWord* tree : subtrees) ReleaseArray(tree);
    if (subtrees.empty()) FreeUncounted(dataHandle);
    FreeUncounted(newHandle);
    ReportImageMessage(image_messages::kLowOnMemory);
    return nullptr;
  };
  if (!Multiply(size, {level == 0 ? A : T, level == 0 ? Z : A, Y, X, bytes})) return fail();
  dataHandle = AllocateDataBlock(size, mode, swapFolder, base, swap);
  if (dataHandle < 0) return fail();

  // More than ten added elements as one combined tree, else one tree each.
  const bool combined = A > 10;
  // Three added planes give three trees of one plane each; twelve give one tree of twelve.
  // Separate trees have their own tree blocks but share the one data block.
  const size_t pieces = combined ? 1 : A;
  const size_t perPiece = combined ? A : 1;
  // The division leaves no remainder, since pieces is 1 or A and A is a factor of size.
  const size_t pieceBytes = size / pieces;
  for (size_t k = 0; k < pieces; ++k) {
    const size_t dims[4] = {X, Y, level == 0 ? Z : perPiece, level == 0 ? perPiece : T};
    ImageWord* tree = BuildChannelTree(base + k * pieceBytes, dataHandle, bytesPerSample, dims, swap);
    if (!tree) return fail();
    subtrees.push_back(tree);
  }

  ImageWord* time = block + kHeaderWords;
  block[0] = static_cast<ImageWord>(newHandle), block[1] = newT, block[2] = newZ, block[3] = block[4] = 0;
  if (level == 0) {
    // The old plane arrays are linked in as they are. Their uses stay with their own blocks, so no
    // count changes for them.
    for (size_t t = 0; t < T; ++t) time[t] = timeArray[t];
    for (size_t k = 0; k < pieces; ++k)
      for (size_t i = 0; i < perPiece; ++i) time[T + k * perPiece + i] = subtrees[k][i];
  } else {
    ImageWord* p = time + T;
    for (size_t t = 0; t < T; ++t) {
      p[0] = static_cast<ImageWord>(newHandle), p[1] = newZ, p[2] = Y, p[3] = p[4] = 0;
      ImageWord* plane = p + kHeaderWords;
      time[t] = reinterpret_cast<ImageWord>(plane);
      ImageWord* old = Child(timeArray, t);
      for (size_t z = 0; z < Z; ++z) plane[z] = old[z];
      // New planes follow the old ones at each time point. With Z = 3 and two added planes as
      // single pieces, piece 0 fills index 3 and piece 1 index 4.
      for (size_t k = 0; k < pieces; ++k)
        for (size_t i = 0; i < perPiece; ++i) plane[Z + k * perPiece + i] = Child(subtrees[k], t)[i];
      p = plane + newZ;
    }
  }
  // The subtrees' own time (and plane) arrays are not used any more.
  for (ImageWord* tree : subtrees) {
    // Only the arrays that were bypassed are released, not their children. The line arrays, and
    // for the time level the plane arrays, still hold uses, so the subtree's block stays.
    if (level == 1)
      for (size_t t = 0; t < T; ++t) ReleaseUse(HandleOf(Child(tree, t)), 1);
    ReleaseUse(HandleOf(tree), 1);
  }
  // The replaced arrays; their children live on in the new ones.
  if (level == 1)
    for (size_t t = 0; t < T; ++t) ReleaseUse(HandleOf(Child(timeArray, t)), 1);
  ReleaseUse(HandleOf(timeArray), 1);
  // The new block holds the time array alone or the time array and T plane arrays, and gets one
  // use for each.
  AddUse(newHandle, level == 0 ? 1 : static_cast<int>(1 + T));
  return time;
}

// Works in a fixed order: missing trees, new channels, planes, time points. Each step uses the
// counts the previous ones left in geometry, so new time points get the enlarged number of planes.
// Indexes below the present size shrink nothing.
int CImageMemoryManager::ExtendImage(ImageWord*& root, int lastChannel, int lastTime, int lastPlane, int lines,
                                     int samples, const int* types, CImageGeometry& geometry, int mode,
                                     const char* swapFolder) {
  using namespace image_messages;
  if (lines <= 0 || samples <= 0 || !types || lastChannel < 0 || lastTime < 0 || lastPlane < 0) {
    ReportImageMessage(kInvalidBuildParameter);
    return 0;
  }
  for (int c = 0; c <= lastChannel; ++c) {
    if (CImageGeometry::BytesPerSample(types[c]) == 0 ||
        (root && static_cast<DWORD>(c) < geometry.m_nChannels && geometry.GetChannelDataType(c) != types[c])) {
      ReportImageMessage(kInvalidBuildParameter);
      return 0;
    }
  }
  // An image with a single channel may change its line format: it is released with its samples and
  // built anew. With more channels, the checks further down refuse the change.
  if (root && geometry.m_nChannels == 1 && lastChannel == 0 &&
      (static_cast<DWORD>(lines) != geometry.m_nLines || static_cast<DWORD>(samples) != geometry.m_nSamples)) {
    ReleaseImage(root);
    root = nullptr;
  }
  if (!root) {
    root = AllocateImage(lastChannel + 1, lastTime + 1, lastPlane + 1, lines, samples, types, mode, swapFolder);
    // The geometry is emptied before the result is tested, so after a failure it agrees with the
    // null root.
    geometry.SetChannelCount(0);
    geometry.m_nTimePoints = geometry.m_nPlanes = geometry.m_nLines = geometry.m_nSamples = 0;
    if (!root) return 0;
    geometry.SetChannelCount(lastChannel + 1);
    for (int c = 0; c <= lastChannel; ++c) geometry.SetChannelDataType(c, types[c]);
    geometry.m_nTimePoints = static_cast<DWORD>(lastTime + 1);
    geometry.m_nPlanes = static_cast<DWORD>(lastPlane + 1);
    geometry.m_nLines = static_cast<DWORD>(lines);
    geometry.m_nSamples = static_cast<DWORD>(samples);
    return 1;
  }
  if (static_cast<DWORD>(samples) != geometry.m_nSamples) {
    ReportImageMessage(kVariableX);
    return 0;
  }
  if (static_cast<DWORD>(lines) != geometry.m_nLines) {
    ReportImageMessage(kVariableY);
    return 0;
  }
  const size_t T = geometry.m_nTimePoints, Z = geometry.m_nPlanes, Y = lines, X = samples;
  const size_t oldChannels = geometry.m_nChannels;

  // Existing channels without a tree.
  for (size_t c = 0; c < oldChannels && c <= static_cast<size_t>(lastChannel); ++c) {
    // Such a channel gets the present time and plane counts; the later steps then extend it along
    // with the others.
    if (root[c]) continue;
    const int bytes = CImageGeometry::BytesPerSample(types[c]);
    size_t size = 0;
    ImageWord base = 0;
    CMappedViewCache* swap = nullptr;
    const int handle = Multiply(size, {T, Z, Y, X, static_cast<size_t>(bytes)})
                           ? AllocateDataBlock(size, mode, swapFolder, base, swap)
                           : -1;
    const size_t dims[4] = {X, Y, Z, T};
    ImageWord* tree = handle < 0 ? nullptr : BuildChannelTree(base, handle, bytes, dims, swap);
    if (!tree) {
      FreeUncounted(handle);
      ReportImageMessage(kLowOnMemory);
      return 0;
    }
    root[c] = reinterpret_cast<ImageWord>(tree);
  }

  // New channels: one data block for all of them and a new root.
  if (static_cast<size_t>(lastChannel) >= oldChannels) {
    const size_t C = static_cast<size_t>(lastChannel) + 1;
    size_t total = 0;
    std::vector<size_t> offsets;
    bool fits = true;
    for (size_t c = oldChannels; c < C; ++c) {
      size_t size = 0;
      fits = fits && Multiply(size, {T, Z, Y, X, static_cast<size_t>(CImageGeometry::BytesPerSample(types[c]))}) &&
             !__builtin_add_overflow(total, size, &total);
      // The start of this channel in the shared block. Channels of 100 and 200 bytes get offsets 0
      // and 100 with a total of 300. After an overflow the offsets go unused, because nothing is
      // allocated.
      offsets.push_back(total - size);
    }
    ImageWord base = 0;
    CMappedViewCache* swap = nullptr;
    const int dataHandle = fits ? AllocateDataBlock(total, mode, swapFolder, base, swap) : -1;
    int rootHandle = -1;
    ImageWord* rootBlock = dataHandle < 0 ? nullptr : AllocateTreeBlock(kHeaderWords + C, rootHandle);
    if (!rootBlock) {
      FreeUncounted(dataHandle);
      ReportImageMessage(kLowOnMemory);
      return 0;
    }
    rootBlock[0] = static_cast<ImageWord>(rootHandle), rootBlock[1] = C, rootBlock[2] = T;
    ImageWord* newRoot = rootBlock + kHeaderWords;
    // The old channels' trees move to the new root by pointer. The old root stays valid until the
    // new one is complete, so a failure in the loop below leaves the image as it was.
    for (size_t c = 0; c < oldChannels; ++c) newRoot[c] = root[c];
    const size_t dims[4] = {X, Y, Z, T};
    std::vector<ImageWord*> built;
    for (size_t c = oldChannels; c < C; ++c) {
      ImageWord* tree = BuildChannelTree(base + offsets[c - oldChannels], dataHandle,
                                         CImageGeometry::BytesPerSample(types[c]), dims, swap);
      if (!tree) {
        for (ImageWord* b : built) ReleaseArray(b);
        // The trees built so far hold the data block's uses and free it when released; without
        // any, it must be dropped by handle.
        if (built.empty()) FreeUncounted(dataHandle);
        FreeUncounted(rootHandle);
        ReportImageMessage(kLowOnMemory);
        return 0;
      }
      built.push_back(tree);
      newRoot[c] = reinterpret_cast<ImageWord>(tree);
    }
    AddUse(rootHandle, 1);
    // Releases the root array alone. ReleaseImage would also take down the channel trees that the
    // new root now points to.
    ReleaseUse(HandleOf(root), 1);
    root = newRoot;
    geometry.SetChannelCount(static_cast<int>(C));
    for (size_t c = oldChannels; c < C; ++c) geometry.SetChannelDataType(static_cast<int>(c), types[c]);
  }

  // Planes, then time points; a channel that fails keeps the counts of the geometry.
  if (static_cast<DWORD>(lastPlane) >= geometry.m_nPlanes) {
    const int added = lastPlane + 1 - static_cast<int>(geometry.m_nPlanes);
    for (DWORD c = 0; c < geometry.m_nChannels; ++c) {
      ImageWord* time = ExtendLevel(Child(root, c), 1, added, geometry.GetChannelBytesPerSample(static_cast<int>(c)),
                                    mode, swapFolder);
      if (!time) return 0;
      // The old time array was released inside ExtendLevel, so the slot must be replaced at once,
      // before the next channel can fail.
      root[c] = reinterpret_cast<ImageWord>(time);
    }
    geometry.m_nPlanes = static_cast<DWORD>(lastPlane + 1);
  }
  if (static_cast<DWORD>(lastTime) >= geometry.m_nTimePoints) {
    const int added = lastTime + 1 - static_cast<int>(geometry.m_nTimePoints);
    for (DWORD c = 0; c < geometry.m_nChannels; ++c) {
      ImageWord* time = ExtendLevel(Child(root, c), 0, added, geometry.GetChannelBytesPerSample(static_cast<int>(c)),
                                    mode, swapFolder);
      if (!time) return 0;
      root[c] = reinterpret_cast<ImageWord>(time);
    }
    geometry.m_nTimePoints = static_cast<DWORD>(lastTime + 1);
    // The root's header repeats the number of time points and is updated in place, since this step
    // does not rebuild the root.
    Header(root)[2] = geometry.m_nTimePoints;
  }
  return 1;
}
