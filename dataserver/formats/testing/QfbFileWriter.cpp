/*
 * Builds streams of typed values and stores them in a compound file. The value builder appends a
 * 16-bit type code and then the data of each typed value, and returns itself so that calls can be
 * chained in file order. Ready-made sequences for header, scaling and items are built on it. The
 * file writer stores the resulting bytes as they are, without comparing the header's counts with
 * the items it gets.
 */
#include "dataserver/formats/testing/QfbFileWriter.h"

#include <cstring>

#include "platform/com/Storage.h"
#include "platform/com/Utf16.h"

namespace qfb_test {

void Values::Put32(uint32_t v) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Values& Values::Code(uint16_t code) {
  m_bytes.push_back(static_cast<uint8_t>(code & 0xFF));
  m_bytes.push_back(static_cast<uint8_t>(code >> 8));
  return *this;
}

Values& Values::Int(int32_t v) {
  Code(3);
  Put32(static_cast<uint32_t>(v));
  return *this;
}

Values& Values::Real(double v) {
  Code(5);
  // The double goes in with the machine's own byte order, unlike the integers, which are split by
  // shifts.
  uint8_t b[8];
  std::memcpy(b, &v, 8);
  m_bytes.insert(m_bytes.end(), b, b + 8);
  return *this;
}

Values& Values::Text(const std::string& text) {
  Code(8);
  const std::u16string wide = yrel::com::Utf8ToUtf16(text);
  // The length is in bytes and counts the terminator: the text x gives (1 + 1) * 2 = 4, followed
  // by the bytes 78 00 00 00.
  Put32(static_cast<uint32_t>((wide.size() + 1) * 2));
  for (char16_t c : wide) {
    m_bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    m_bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  m_bytes.push_back(0), m_bytes.push_back(0);
  return *this;
}

Values& Values::Blob(const std::vector<uint8_t>& bytes) {
  Code(65);
  Put32(static_cast<uint32_t>(bytes.size()));
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

Values& Values::Raw(const std::vector<uint8_t>& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

// The marker stands in place of a type code, and six words make up the block header. The size of
// rows is neither written nor checked against width and height.
Values& Values::Pixels(int32_t width, int32_t height, int32_t pixelType, int32_t bits, const std::vector<uint8_t>& rows) {
  Put32(0x10002000u);
  for (int32_t v : {width, height, 0, 0, pixelType, bits}) Put32(static_cast<uint32_t>(v));
  return Raw(rows);
}

Values Header(int32_t type, int32_t width, int32_t height, int32_t planes, int32_t pixelType, int32_t items,
              int32_t bits, uint32_t version) {
  Values v;
  v.Int(static_cast<int32_t>(version)).Int(type).Text("maker").Text("").Int(width).Int(height).Int(planes);
  v.Int(pixelType).Int(items).Int(bits);
  return v;
}

Values Scaling(double x, double y, double z, int32_t lateralUnit, int32_t axialUnit) {
  Values v;
  v.Int(0x20001002).Text("scale").Int(0);
  v.Real(x).Int(lateralUnit).Text("x").Real(0).Real(0);
  v.Real(y).Int(lateralUnit).Text("y").Real(0).Real(0);
  v.Real(z).Int(axialUnit).Text("z").Real(0).Real(0);
  return v;
}

// A negative plane leaves the coordinates out, and the item then has just its eleven numbers.
// Otherwise they sit at bytes 8, 12 and 16 of a 20-byte blob, so plane 258 is stored as 02 01 00
// 00 from byte 8.
Values Item(int plane, int channel, int time) {
  Values v;
  for (int i = 0; i < 11; ++i) v.Int(i);
  if (plane >= 0) {
    std::vector<uint8_t> blob(20, 0);
    for (int i = 0; i < 4; ++i) {
      blob[8 + i] = static_cast<uint8_t>(plane >> (8 * i));
      blob[12 + i] = static_cast<uint8_t>(channel >> (8 * i));
      blob[16 + i] = static_cast<uint8_t>(time >> (8 * i));
    }
    v.Blob(blob);
  }
  return v;
}

namespace {

bool PutStream(IStorage* parent, const char16_t* name, const std::vector<uint8_t>& bytes) {
  IStream* stream = nullptr;
  if (FAILED(parent->CreateStream(reinterpret_cast<const OLECHAR*>(name), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                  0, 0, &stream)))
    return false;
  ULONG written = 0;
  // An empty stream is still created, but nothing is written to it; a short write counts as a
  // failure.
  const bool ok = bytes.empty() ||
                  (SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) && written == bytes.size());
  stream->Release();
  return ok;
}

// The caller owns the storage returned and must release it; null means it could not be created.
IStorage* PutStorage(IStorage* parent, const char16_t* name) {
  IStorage* child = nullptr;
  if (FAILED(parent->CreateStorage(reinterpret_cast<const OLECHAR*>(name), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                   0, 0, &child)))
    return nullptr;
  return child;
}

}  // namespace

bool WriteQfb(const std::string& path, const QfbFile& file) {
  const std::u16string name = yrel::com::Utf8ToUtf16(path);
  IStorage* root = nullptr;
  if (FAILED(StgCreateDocfile(reinterpret_cast<const OLECHAR*>(name.c_str()),
                              STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &root)))
    return false;
  // A failed stream is remembered and writing goes on, so the storages opened are still released
  // and a partial file may remain.
  bool ok = true;
  if (!file.tags.empty()) ok &= PutStream(root, u"Tags", file.tags);
  IStorage* image = PutStorage(root, u"Image");
  ok &= image != nullptr;
  if (image) {
    ok &= PutStream(image, u"Contents", file.header);
    if (IStorage* scaling = PutStorage(image, u"Scaling")) {
      ok &= PutStream(scaling, u"Contents", file.scaling);
      scaling->Commit(0);
      scaling->Release();
    }
    for (size_t n = 0; n < file.items.size(); ++n) {
      const std::u16string itemName = yrel::com::Utf8ToUtf16("Item(" + std::to_string(n) + ")");
      if (IStorage* item = PutStorage(image, itemName.c_str())) {
        ok &= PutStream(item, u"Contents", file.items[n]);
        item->Commit(0);
        item->Release();
      } else {
        ok = false;
      }
    }
    image->Commit(0);
    image->Release();
  }
  ok &= SUCCEEDED(root->Commit(0));
  root->Release();
  return ok;
}

}  // namespace qfb_test
