#pragma once
// The memcpy peer of the benchmarks: two buffers of `bytes` in one block,
// the target 64 bytes further into its page than the source. With both at
// the same offset in their pages this machine's memcpy falls to about a
// byte a cycle, which would flatter the path measured against it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_support {

struct CopyPair {
  std::vector<unsigned char> block;
  unsigned char *from, *to;
  size_t bytes;
  explicit CopyPair(size_t size) : block((size + 4096) * 2 + 128, 1), bytes(size) {
    from = block.data();
    to = from + (size + 4095) / 4096 * 4096 + 64;
  }
  void Copy() {
    std::memcpy(to, from, bytes);
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
  }
  // Seconds a copy: the best of five runs of `count` copies.
  double Seconds(int64_t count) {
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
      const auto start = std::chrono::steady_clock::now();
      for (int64_t i = 0; i < count; ++i) Copy();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(count));
    }
    return best;
  }
};

}  // namespace bench_support
