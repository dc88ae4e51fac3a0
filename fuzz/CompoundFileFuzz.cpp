// A compound file: opened, its elements walked two levels deep, every
// stream read to its end.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "platform/com/Storage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"

namespace {

// The root is walked at depth 0 and a storage is entered only while depth is below 2, so storages
// met at depth 2 are listed but not opened. This bounds the recursion however deeply the input
// nests.
void Walk(IStorage* storage, int depth) {
  IEnumSTATSTG* elements = nullptr;
  if (FAILED(storage->EnumElements(0, nullptr, 0, &elements)) || !elements) return;
  STATSTG stat;
  ULONG fetched = 0;
  while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
    if (stat.type == STGTY_STREAM) {
      IStream* stream = nullptr;
      if (SUCCEEDED(storage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
        BYTE buffer[4096];
        ULONG read = 0;
        // At the end of a stream Read still succeeds but delivers 0 bytes, so the count has to end
        // the loop as well as a failure.
        while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) {
        }
        stream->Release();
      }
    } else if (stat.type == STGTY_STORAGE && depth < 2) {
      IStorage* child = nullptr;
      if (SUCCEEDED(storage->OpenStorage(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &child))) {
        Walk(child, depth + 1);
        child->Release();
      }
    }
    // Next allocates a name for each element and leaves it to the caller, so it is freed for
    // skipped kinds too, and only after the opens that use it.
    CoTaskMemFree(stat.pwcsName);
  }
  elements->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(".stg");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  const std::u16string name = yrel::com::Utf8ToUtf16(path);
  IStorage* root = nullptr;
  if (SUCCEEDED(StgOpenStorage(reinterpret_cast<const OLECHAR*>(name.c_str()), nullptr,
                               STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root)) && root) {
    Walk(root, 0);
    root->Release();
  }
  return 0;
}
