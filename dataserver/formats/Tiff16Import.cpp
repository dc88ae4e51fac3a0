/*
 * Imports one 16-bit TIFF, or a series of them as successive planes, into a 12-bit image store.
 * All files are mapped and compared with the first one's shape before the store is used. The
 * samples are then read once to find a common shift, unless the sample depth is already set, and
 * once more to write the scaled lines. The result is 1 on success, 0 after a caught failure and -1
 * on a stop request.
 */
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/Tiff16File.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/formats/Tiff16Messages.h"
#include "dataserver/image/ImageDataStore.h"

using namespace tiff16_messages;

namespace {

// The shift that brings the highest set bit of `bits` to bit 11 (at most
// 4 right, at most 4 left).
int ScalingShift(uint32_t bits) {
  // Low values are raised by 4 bits at most, so dark data is not stretched further. This also
  // covers 0, for which the loop below would find no set bit.
  if (bits < 256) return -4;
  int high = 15;
  while (!(bits & (1u << high))) --high;
  // 0x8000 gives 4, 0x0FFF gives 0 and 0x0200 gives -2.
  return high - 11;
}

uint16_t Scaled(uint16_t v, int shift) {
  // A negative shift moves left: 0x00FF with -4 becomes 0x0FF0. The mask keeps the result within
  // 12 bits.
  return static_cast<uint16_t>((shift >= 0 ? v >> shift : v << -shift) & 0xFFF);
}

// Samples of channel i in image row r.
void ReadRow(const Tiff16File& f, uint32_t r, int i, std::vector<uint16_t>& out) {
  // The size of `out` sets how many samples are read, so it must equal the image width.
  const uint64_t row = f.RowOf(r, i);
  if (!f.info.bChunky) {
    std::memcpy(out.data(), f.data + row, out.size() * 2);
    return;
  }
  // Chunky rows interleave the channels, so the samples of channel i are picked out one by one.
  for (size_t x = 0; x < out.size(); ++x) out[x] = f.Sample(row, static_cast<uint32_t>(x), i);
}

uint32_t RowBits(const Tiff16File& f, uint32_t r, int i, std::vector<uint16_t>& scratch) {
  ReadRow(f, r, i, scratch);
  // The OR of all samples has the same highest set bit as the largest one, which is all
  // ScalingShift needs.
  uint32_t bits = 0;
  for (uint16_t v : scratch) bits |= v;
  return bits;
}

// Maps a file of the series once for both passes.
std::unique_ptr<Tiff16File> MapChecked(const std::string& name) {
  auto file = std::make_unique<Tiff16File>();
  if (!file->Map(name.c_str(), FALSE)) throw new CDarvoException();
  // ReadRow makes no range check of its own, so each row must be known to lie inside the data
  // before a file is handed on.
  if (!file->info.Parse(file->data, file->size) || !file->info.AllRowsInside(file->data, file->size))
    throw new CUserInputError(kNotValid16BitTiff, name.c_str());
  return file;
}

}  // namespace

int CTiff16Format::ImportImages(CImageDataStore* store, int, int, const char* fileName,
                                const CImportSettings* settings, CProgressThread* progress) {
  const char* name = fileName ? fileName : "";
  try {
    if (!store || !fileName) throw new CInternalError(kInvalidReadInfo);
    if (progress) progress->SetProgressShown(TRUE);
    const std::vector<std::string> files =
        settings && settings->m_series ? SeriesOf(fileName) : std::vector<std::string>{fileName};

    Tiff16Info first;
    if (!ParseHeader(fileName, &first, FALSE, nullptr)) throw new CDarvoException();
    const int channels = first.Samples();
    const uint32_t width = first.nWidth, height = first.nHeight;
    // Also run on the first file once it is mapped, so its shape must still match the header read
    // above.
    auto sameShape = [&](const Tiff16Info& info, const std::string& file) {
      if (info.nWidth != width || info.nHeight != height || info.Samples() != channels)
        throw new CUserInputError(kUnableToImport, file.c_str());
    };

    std::vector<uint16_t> scratch(width);
    std::vector<std::unique_ptr<Tiff16File>> mapped;
    mapped.reserve(files.size());
    for (const std::string& file : files) {
      mapped.push_back(MapChecked(file));
      sameShape(mapped.back()->info, file);
    }
    // One shift for the whole series, from every sample of every file.
    int shift = m_nSampleBits - 12;
    // A depth of 0 means it is taken from the data. If the largest sample is 0x3FFF, the highest
    // bit is 13 and the shift 2, the same as for a set depth of 14.
    if (m_nSampleBits == 0) {
      uint32_t bits = 0;
      for (const auto& f : mapped) {
        // Once bit 15 is set the shift cannot grow any more, so the remaining channels and files
        // need not be read.
        for (int i = 0; i < channels && !(bits & 0x8000); ++i)
          for (uint32_t r = 0; r < height; ++r) bits |= RowBits(*f, r, i, scratch);
        if (bits & 0x8000) break;
      }
      shift = ScalingShift(bits);
    }

    const CImageGeometry g = store->GetGeometry();
    const int types[3] = {kImageType12Bit, kImageType12Bit, kImageType12Bit};
    // A store that already has this exact shape and type is filled as it stands; otherwise it is
    // allocated anew.
    bool fits = g.m_nChannels == static_cast<DWORD>(channels) && g.m_nSamples == width && g.m_nLines == height &&
                g.m_nPlanes == files.size() && g.m_nTimePoints == 1;
    for (int i = 0; fits && i < channels; ++i) fits = g.GetChannelDataType(i) == kImageType12Bit;
    if (!fits && !store->Allocate(channels, 1, static_cast<int>(files.size()), static_cast<int>(height),
                                  static_cast<int>(width), types, -1, nullptr))
      throw new CDarvoException();

    std::vector<uint16_t> line(width);
    for (size_t plane = 0; plane < files.size(); ++plane) {
      const Tiff16File& f = *mapped[plane];
      if (progress) progress->SetCurrentPlane(static_cast<LONG>(plane));
      for (int i = 0; i < channels; ++i)
        for (uint32_t r = 0; r < height; ++r) {
          ReadRow(f, r, i, line);
          for (uint32_t x = 0; x < width; ++x) line[x] = Scaled(line[x], shift);
          if (!store->WriteLine(i, 0, static_cast<int>(plane), static_cast<int>(r), static_cast<int>(width),
                                kImageType12Bit, line.data()))
            throw new CDarvoException();
          // Lines written before a stop stay in the store; nothing here takes them back.
          if (progress && progress->WaitForStopRequest(0)) return -1;
          if (progress) progress->AddSteps(width);
        }
    }
    return 1;
  } catch (CDarvoException* e) {
    // These exceptions are thrown as pointers, so the handler has to release the object itself.
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  } catch (const std::exception&) {
    ReportMessage(kUnableToRead, name);
    return 0;
  }
}
