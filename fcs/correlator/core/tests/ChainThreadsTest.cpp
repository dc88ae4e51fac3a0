// The modules' chains spread over threads against the same chains in the
// caller's thread: every read-out equal to the last bit, for several module
// and thread counts, trace lengths and a block with an odd byte at its end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fcs/correlator/core/CorrModule.h"
#include "fcs/correlator/core/DEZArezadirid.h"
#include "fcs/correlator/testing/PhotonGenerator.h"

namespace correlix {
namespace chain_threads {
namespace {

using testing::PhotonGenerator;

struct Setup {
  LONG cross;
  ULONG a, b;
  int steps;
  BOOL autoCut;
};

// Autos and crosses both ways, with and without the auto cut, so that the
// threads carry differently loaded chains.
const Setup kSetups[] = {{0, 1, 0, 16, 0}, {0, 2, 0, 12, 0}, {1, 1, 2, 16, 0}, {1, 2, 1, 8, 1}, {0, 1, 0, 4, 1},
                         {1, 1, 2, 0, 0},  {0, 2, 0, 20, 1}, {1, 2, 1, 16, 0}, {0, 1, 0, 16, 0}, {0, 3, 0, 6, 0}};

struct Readout {
  std::vector<double> values;  // every getter's arrays, one after the other
  std::vector<ULONG> sizes;
};

void Append(Readout& r, const std::vector<double>& x, const std::vector<double>& y, ULONG n) {
  r.sizes.push_back(n);
  r.values.insert(r.values.end(), x.begin(), x.begin() + n);
  r.values.insert(r.values.end(), y.begin(), y.begin() + n);
}

Readout Read(ICorrModule* m) {
  Readout r;
  ULONG size = 0;
  EXPECT_EQ(m->GetCorrelBufferSize(&size), S_OK);
  std::vector<double> x(size + 10000), y(size + 10000);
  ULONG n = 0;
  EXPECT_EQ(m->GetCorrelationCurveBuffer(x.data(), y.data(), &n), S_OK);
  Append(r, x, y, n);
  using Getter = HRESULT (STDMETHODCALLTYPE ICorrModule::*)(DOUBLE*, DOUBLE*, ULONG*);
  for (Getter g : {&ICorrModule::GetCountRateBufferA, &ICorrModule::GetCountRateBufferB,
                   &ICorrModule::GetHistogramBufferA, &ICorrModule::GetHistogramBufferB,
                   &ICorrModule::GetDensityHistogramBufferA, &ICorrModule::GetDensityHistogramBufferB}) {
    n = 0;
    if ((m->*g)(x.data(), y.data(), &n) != S_OK) n = 0;
    Append(r, x, y, n);
  }
  return r;
}

// One measurement of `modules` modules over the bytes in blocks of `block`
// bytes; the read-outs of every module.
std::vector<Readout> Measure(const std::vector<BYTE>& bytes, size_t block, int modules, int threads) {
  DEZArezadirid* c = DEZArezadirid::Create();
  c->SetChainThreads(threads);
  EXPECT_EQ(c->SetNumberOfCorrelationModules(modules), S_OK);
  std::vector<ICorrModule*> ms;
  for (int i = 0; i < modules; ++i) {
    ICorrModule* m = nullptr;
    EXPECT_EQ(c->GetCorrelationModule(i, &m), S_OK);
    const Setup& s = kSetups[i];
    EXPECT_EQ(m->Init(s.cross, s.a, s.b, 0, s.steps, 1e-3f), S_OK);
    EXPECT_EQ(m->SetHardwareConfiguration(2e7f, 1, 14, 2), S_OK);
    if (s.autoCut) {
      EXPECT_EQ(m->SetAutoCut(1), S_OK);
    }
    ms.push_back(m);
  }
  EXPECT_EQ(c->MeasurementStart(), S_OK);
  std::vector<BYTE> copy(bytes);
  for (size_t i = 0; i < copy.size(); i += block)
    EXPECT_EQ(c->Append2RawData(copy.data() + i, int(std::min(block, copy.size() - i))), S_OK);
  EXPECT_EQ(c->MeasurementOver(), S_OK);
  std::vector<Readout> out;
  for (ICorrModule* m : ms) {
    out.push_back(Read(m));
    m->Release();
  }
  c->Release();
  return out;
}

struct Case {
  const char* name;
  int modules, threads;
  double rate, seconds;
  size_t block;  // bytes; odd sizes leave a byte the decoder ignores
};

class ChainThreads : public ::testing::TestWithParam<Case> {};

TEST_P(ChainThreads, ReadOutsEqualTheOneThreadChainToTheLastBit) {
  const Case& k = GetParam();
  const auto words = PhotonGenerator::Encode(PhotonGenerator::Poisson(k.rate, k.seconds, 2e7, 5),
                                             PhotonGenerator::Poisson(0.7 * k.rate, k.seconds, 2e7, 6));
  std::vector<BYTE> bytes;
  for (uint16_t w : words) {
    bytes.push_back(w & 0xFF);
    bytes.push_back(w >> 8);
  }
  bytes.push_back(0x5A);  // the odd tail
  const auto one = Measure(bytes, k.block, k.modules, 1);
  const auto spread = Measure(bytes, k.block, k.modules, k.threads);
  ASSERT_EQ(spread.size(), one.size());
  for (size_t m = 0; m < one.size(); ++m) {
    ASSERT_EQ(spread[m].sizes, one[m].sizes) << "module " << m;
    ASSERT_GT(one[m].sizes[0], 0u) << "module " << m;
    ASSERT_EQ(spread[m].values.size(), one[m].values.size());
    EXPECT_EQ(std::memcmp(spread[m].values.data(), one[m].values.data(), one[m].values.size() * sizeof(double)), 0)
        << "module " << m;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spread, ChainThreads,
    ::testing::Values(Case{"TwoModulesTwoThreads", 2, 2, 500e3, 0.05, 8191},
                      Case{"ThreeModulesThreeThreads", 3, 3, 1e6, 0.1, 1 << 15},
                      Case{"FiveModulesTwoThreads", 5, 2, 300e3, 0.2, 4097},
                      Case{"TenModulesFourThreads", 10, 4, 200e3, 0.1, 20001},
                      Case{"MoreThreadsThanModules", 3, 8, 800e3, 0.03, 777},
                      Case{"ShortTraceOneBlock", 4, 4, 100e3, 0.005, 1 << 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chain_threads
}  // namespace correlix
