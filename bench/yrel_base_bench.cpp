// Speed of the base layer's files: reading a file through a mapped view
// against ReadFile and the plain POSIX read it stands on.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/FileApi.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ProgramFolder.h"

namespace {

constexpr size_t kChunk = 1 << 16;  // bytes per read

// A file of the given size (bytes) in the program folder, made once per size.
std::string FileOf(size_t size) {
  std::string path = yrel::platform::ProgramFolder() + "/bench-" + std::to_string(size) + ".dat";
  if (access(path.c_str(), R_OK) == 0) return path;
  HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  std::vector<unsigned char> chunk(kChunk);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<unsigned char>(i * 7);
  for (size_t done = 0; done < size; done += kChunk) {
    DWORD written = 0;
    WriteFile(file, chunk.data(), static_cast<DWORD>(kChunk), &written, nullptr);
  }
  CloseHandle(file);
  return path;
}

uint64_t Sum(const unsigned char* bytes, size_t count) {
  uint64_t sum = 0;
  for (size_t i = 0; i < count; i += 64) sum += bytes[i];  // touch every cache line
  return sum;
}

void BM_ReadThroughMappedView(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  std::string path = FileOf(size);
  for (auto _ : state) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    auto* view = static_cast<const unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    benchmark::DoNotOptimize(Sum(view, size));
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_ReadThroughReadFile(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  std::string path = FileOf(size);
  std::vector<unsigned char> buffer(kChunk);
  for (auto _ : state) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    uint64_t sum = 0;
    DWORD got = 0;
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(kChunk), &got, nullptr) && got) sum += Sum(buffer.data(), got);
    benchmark::DoNotOptimize(sum);
    CloseHandle(file);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_ReadThroughPosixRead(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  std::string path = FileOf(size);
  std::vector<unsigned char> buffer(kChunk);
  for (auto _ : state) {
    int fd = open(path.c_str(), O_RDONLY);
    uint64_t sum = 0;
    for (ssize_t got; (got = read(fd, buffer.data(), kChunk)) > 0;) sum += Sum(buffer.data(), static_cast<size_t>(got));
    benchmark::DoNotOptimize(sum);
    close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

BENCHMARK(BM_ReadThroughMappedView)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThroughReadFile)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThroughPosixRead)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A program folder of its own, removed at the end.
  char home[] = "/tmp/yrel-bench-XXXXXX";
  if (!getenv("YREL_HOME") && mkdtemp(home)) setenv("YREL_HOME", home, 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (std::string(getenv("YREL_HOME")) == home) std::filesystem::remove_all(home);
  return 0;
}
