/*
 * Builds small image stores from a sample function and reads them back as doubles, whatever type a
 * channel has. The constructor allocates the store and passes it to Fill, which writes it line by
 * line; Line reads one line back and Sample picks a value out of it. Fill and Line choose the
 * buffer layout from the channel's type code in the same way, so a new sample type has to be
 * handled in both.
 */
#include "dataserver/calc/testing/CalculationTestStores.h"

#include <cmath>
#include <limits>

namespace calctest {

TestStore::TestStore() : m_store(new CImageDataStore) {}

// The type list is padded to one code per channel before Allocate reads it: {A} for three channels
// becomes {A, A, A}, and an empty list becomes all 8-bit.
TestStore::TestStore(const Shape& shape, std::vector<int> types, const SampleFunction& value,
                     const std::string& swapFolder)
    : m_store(new CImageDataStore) {
  while (static_cast<int>(types.size()) < shape.channels) types.push_back(types.empty() ? kImageType8Bit : types.back());
  if (!swapFolder.empty()) {
    m_store->SetSwapFolder(swapFolder.c_str());
    m_store->SetSwap(TRUE);
  }
  m_store->Allocate(shape.channels, shape.timePoints, shape.planes, shape.lines, shape.samples, types.data(), -1,
                    nullptr);
  if (value) Fill(m_store, value);
}

TestStore::~TestStore() { m_store->Release(); }

void Fill(CImageDataStore* store, const SampleFunction& value) {
  const CImageGeometry g = store->GetGeometry();
  std::vector<BYTE> bytes(g.m_nSamples);
  std::vector<WORD> words(g.m_nSamples);
  std::vector<float> floats(g.m_nSamples);
  for (int c = 0; c < static_cast<int>(g.m_nChannels); ++c) {
    const int type = g.GetChannelDataType(c);
    for (int t = 0; t < static_cast<int>(g.m_nTimePoints); ++t)
      for (int z = 0; z < static_cast<int>(g.m_nPlanes); ++z)
        for (int y = 0; y < static_cast<int>(g.m_nLines); ++y) {
          for (int x = 0; x < static_cast<int>(g.m_nSamples); ++x) {
            const double v = value(c, t, z, y, x);
            // The casts to integer drop the fraction, so 3.7 is stored as 3 in an 8-bit or 16-bit
            // channel and stays 3.7 only in a float one.
            bytes[x] = static_cast<BYTE>(v), words[x] = static_cast<WORD>(v), floats[x] = static_cast<float>(v);
          }
          const void* line = type == kImageType8Bit    ? static_cast<const void*>(bytes.data())
                             : type == kImageTypeFloat ? static_cast<const void*>(floats.data())
                                                       : static_cast<const void*>(words.data());
          store->WriteLine(c, t, z, y, static_cast<int>(g.m_nSamples), type, line);
        }
  }
}

std::vector<double> Line(CImageDataStore* store, int c, int t, int z, int y) {
  const CImageGeometry g = store->GetGeometry();
  std::vector<double> out;
  const int type = g.GetChannelDataType(c);
  // Four bytes per sample is enough for the widest type, float. A failed read returns an empty
  // vector, which Sample turns into NaN.
  std::vector<BYTE> raw(static_cast<size_t>(g.m_nSamples) * 4);
  if (!store->ReadLine(c, t, z, y, static_cast<int>(g.m_nSamples), type, raw.data())) return out;
  for (DWORD x = 0; x < g.m_nSamples; ++x) {
    if (type == kImageType8Bit) out.push_back(raw[x]);
    else if (type == kImageTypeFloat) out.push_back(reinterpret_cast<const float*>(raw.data())[x]);
    else out.push_back(reinterpret_cast<const WORD*>(raw.data())[x]);
  }
  return out;
}

double Sample(CImageDataStore* store, int c, int t, int z, int y, int x) {
  const std::vector<double> line = Line(store, c, t, z, y);
  return x >= 0 && static_cast<size_t>(x) < line.size() ? line[static_cast<size_t>(x)]
                                                        : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace calctest
