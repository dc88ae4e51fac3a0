// Speed of the data server foundation: the string, the parameter archive.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/SafeString.h"

namespace {

// Copies and releases of one shared record, on several threads at once.
void BM_StringCopyAndDestroyAcrossThreads(benchmark::State& state) {
  // One static string serves all the threads, so every copy and release works on the same record.
  // Only thread 0 assigns it, and the library holds the threads at the start of the timed loop
  // until all have arrived, so no thread copies it before the text is there.
  static CSafeString shared;
  if (state.thread_index() == 0) shared.Assign("a text shared by every thread");
  for (auto _ : state) {
    CSafeString copy = shared;
    benchmark::DoNotOptimize(static_cast<const char*>(copy));
  }
}
BENCHMARK(BM_StringCopyAndDestroyAcrossThreads)->ThreadRange(1, 8)->UseRealTime();

// The string starts empty in each iteration, so the time covers all the growth from 0 to 10,000
// characters.
void BM_StringTenThousandOneCharacterAppends(benchmark::State& state) {
  for (auto _ : state) {
    CSafeString s;
    for (int i = 0; i < 10000; ++i) s.Append("x", 1);
    benchmark::DoNotOptimize(s.GetLength());
  }
}
BENCHMARK(BM_StringTenThousandOneCharacterAppends);

void BM_StringFormatOfTenKilobytes(benchmark::State& state) {
  const std::string text(10 * 1024, 'y');
  for (auto _ : state) {
    CSafeString s;
    s.Format("%s", text.c_str());
    benchmark::DoNotOptimize(s.GetLength());
  }
}
BENCHMARK(BM_StringFormatOfTenKilobytes);

// 10,000 items (longs, doubles and strings in turn) in one block.
BOOL ExchangeItems(CParameterArchive& a, LONG* longs, double* doubles, CSafeString* strings) {
  LONG version = 1;
  if (!a.BeginBlock("Items", version)) return FALSE;
  char name[32];
  // The same calls serve writing and reading, since the archive's own state sets the direction;
  // this keeps names and order equal on both sides. The index picks the type: item 4 gives 4 % 3 =
  // 1, so "Item4" is the double from doubles[4], and the other arrays' entry 4 is not used.
  for (int i = 0; i < 10000; ++i) {
    std::snprintf(name, sizeof name, "Item%d", i);
    BOOL ok = FALSE;
    switch (i % 3) {
      case 0: ok = a.ExchangeLong(name, longs[i]); break;
      case 1: ok = a.ExchangeDouble(name, doubles[i], 6, 1.0, nullptr); break;
      default: ok = a.ExchangeString(name, strings[i]); break;
    }
    if (!ok) return FALSE;
  }
  return a.EndBlock();
}

// The benchmarks keep these as static objects because the doubles alone take 80,000 bytes, a lot
// for a stack.
struct Items {
  LONG longs[10000];
  double doubles[10000];
  CSafeString strings[10000];
  Items() {
    for (int i = 0; i < 10000; ++i) {
      longs[i] = i;
      doubles[i] = i * 0.5;
      strings[i].Assign("value text");
    }
  }
};

void BM_ArchiveWriteTenThousandItems(benchmark::State& state) {
  static Items items;
  for (auto _ : state) {
    CParameterArchive a;
    a.SetTextForm(state.range(0) != 0);
    a.StartWriting();
    if (!ExchangeItems(a, items.longs, items.doubles, items.strings)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(a.GetSize());
  }
}
BENCHMARK(BM_ArchiveWriteTenThousandItems)->Arg(0)->Arg(1)->ArgName("text");

void BM_ArchiveReadTenThousandItems(benchmark::State& state) {
  static Items items;
  const bool text = state.range(0) != 0;
  CParameterArchive w;
  w.SetTextForm(text);
  w.StartWriting();
  // The block to read is written once, before the timed loop, in the same form the reader is set
  // to.
  ExchangeItems(w, items.longs, items.doubles, items.strings);
  DWORD length = 0;
  // The caller owns this copy and gives it back with std::free after the last read.
  BYTE* bytes = w.CopyBuffer(&length);
  // The target is static and already filled, so reading replaces existing strings. The benchmark
  // checks the success of the exchange and does not compare values.
  static Items read;
  for (auto _ : state) {
    CParameterArchive r;
    r.SetTextForm(text);
    r.StartReading();
    // In text form the last byte of the copy is left out of the length given to the reader.
    r.SetBuffer(bytes, text ? length - 1 : length);
    if (!ExchangeItems(r, read.longs, read.doubles, read.strings)) state.SkipWithError("read failed");
  }
  std::free(bytes);
}
BENCHMARK(BM_ArchiveReadTenThousandItems)->Arg(0)->Arg(1)->ArgName("text")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
