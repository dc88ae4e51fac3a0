#include "dataserver/formats/NativeAttributeBlocks.h"

#include <cstdlib>
#include <string>

#include "dataserver/formats/ByteOrder.h"
#include "platform/base/Cp1252.h"

namespace {

using yrel::platform::Cp1252ToUtf8;
using yrel::platform::Utf8ToCp1252;

constexpr uint32_t kNoName = 0xFFFFFFFFu;

class Writer {
 public:
  template <class T>
  void Put(T v) {
    const size_t at = m_b.size();
    m_b.resize(at + sizeof v);
    PutLe(m_b.data() + at, v);
  }
  void PutBytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_b.insert(m_b.end(), b, b + n);
  }
  void PutText(const std::string& utf8) {
    const std::string bytes = Utf8ToCp1252(utf8);
    Put(static_cast<uint32_t>(bytes.size()));
    PutBytes(bytes.data(), bytes.size());
  }
  // Enters the total size at `field`.
  ByteBlock Finish(size_t field) {
    PutLe(m_b.data() + field, static_cast<uint32_t>(m_b.size()));
    return std::move(m_b);
  }

 private:
  ByteBlock m_b;
};

// Reads inside one block; every read past its end fails and stays failed.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : m_p(p), m_n(p ? n : 0) {}
  template <class T>
  bool Get(T& v) {
    if (!Has(sizeof v)) return false;
    v = GetLe<T>(m_p + m_at);
    m_at += sizeof v;
    return true;
  }
  bool Has(size_t n) {
    m_ok = m_ok && n <= m_n - m_at;
    return m_ok;
  }
  const uint8_t* Take(size_t n) {
    if (!Has(n)) return nullptr;
    m_at += n;
    return m_p + m_at - n;
  }
  bool GetText(std::string& utf8) {
    uint32_t n = 0;
    if (!Get(n)) return false;
    const uint8_t* bytes = Take(n);
    if (!bytes) return false;
    utf8 = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes), n));
    return true;
  }
  // The size field at `field` must name a size inside the given length.
  bool Sized(size_t field) {
    if (m_n < field + 4) return false;
    const uint32_t total = GetLe<uint32_t>(m_p + field);
    if (total < field + 4 || total > m_n) return false;
    m_n = total;
    return true;
  }
  void Skip(size_t n) { Take(n); }
  bool Ok() const { return m_ok; }

 private:
  const uint8_t* m_p;
  size_t m_n;
  size_t m_at = 0;
  bool m_ok = true;
};

}  // namespace

ByteBlock SaveLookupTables(const CChannelLookupTables& tables) {
  Writer w;
  const int channels = tables.GetChannelCount();
  w.Put<uint32_t>(0);
  w.Put<uint32_t>(static_cast<uint32_t>(channels));
  for (int c = 0; c < channels; ++c) {
    for (int v = 0; v < 256; ++v) w.Put(static_cast<uint8_t>(tables.MapSample8(c, v)));
    for (int v = 0; v < 4096; ++v) w.Put(static_cast<uint8_t>(tables.MapSample16(c, v)));
  }
  return w.Finish(0);
}

BOOL LoadLookupTables(CChannelLookupTables& tables, const uint8_t* block, size_t length) {
  Reader r(block, length);
  uint32_t total = 0, channels = 0;
  if (!r.Sized(0) || !r.Get(total) || !r.Get(channels) || channels > 4097) return FALSE;
  if (!r.Has(static_cast<size_t>(channels) * (256 + 4096))) return FALSE;
  if (!tables.SetChannelCount(static_cast<int>(channels))) return FALSE;
  for (uint32_t c = 0; c < channels; ++c) {
    const uint8_t* t8 = r.Take(256);
    const uint8_t* t16 = r.Take(4096);
    if (!tables.SetTable8(static_cast<int>(c), t8) || !tables.SetTable16(static_cast<int>(c), t16)) return FALSE;
  }
  return TRUE;
}

ByteBlock SaveColorTable(const CChannelColorTable& table, int channels) {
  Writer w;
  int count = table.GetColorCount();
  if (count < channels) count = channels;
  w.Put<uint32_t>(0);
  w.Put<uint32_t>(static_cast<uint32_t>(count));
  w.Put<int32_t>(table.GetSingleChannel());
  for (int c = 0; c < count; ++c) {
    w.Put<int32_t>(table.GetChannelColor(c));
    CSafeString name, fallback;
    table.GetChannelName(name, c);
    fallback.Format("Ch%ld", static_cast<long>(c) + 1);
    if (std::string(name) == std::string(fallback))
      w.Put(kNoName);
    else
      w.PutText(std::string(name));
  }
  return w.Finish(0);
}

BOOL LoadColorTable(CChannelColorTable& table, const uint8_t* block, size_t length) {
  Reader r(block, length);
  uint32_t total = 0, count = 0;
  int32_t single = 0;
  if (!r.Sized(0) || !r.Get(total) || !r.Get(count) || !r.Get(single) ||
      count > CChannelColorTable::kLastChannel + 1)
    return FALSE;
  struct Entry {
    int32_t colour;
    bool named;
    std::string name;
  };
  std::vector<Entry> entries(count);
  for (auto& e : entries) {
    uint32_t n = 0;
    if (!r.Get(e.colour) || !r.Get(n)) return FALSE;
    e.named = n != kNoName;
    if (!e.named) continue;
    const uint8_t* bytes = r.Take(n);
    if (!bytes) return FALSE;
    e.name = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes), n));
  }
  table.SetSingleChannel(static_cast<SHORT>(single));
  for (uint32_t c = 0; c < count; ++c) {
    if (!table.SetChannelColor(static_cast<int>(c), entries[c].colour)) return FALSE;
    if (entries[c].named && !table.SetChannelName(static_cast<int>(c), entries[c].name.c_str())) return FALSE;
  }
  return TRUE;
}

// The overlay's own stored block (its defaults, one record per element).
ByteBlock SaveOverlay(const CVectorOverlay& overlay) {
  int size = 0;
  BYTE* block = overlay.SaveToBuffer(size);
  if (!block) return {};
  ByteBlock bytes(block, block + size);
  std::free(block);
  return bytes;
}

BOOL LoadOverlay(CVectorOverlay& overlay, const uint8_t* block, size_t length, double sx, double sy) {
  return overlay.LoadFromBuffer(block, length, sx, sy);
}

ByteBlock SaveTimeStamps(const CRecordingTimeLine& line) {
  const int count = line.GetStampCount();
  if (count <= 0) return {};
  Writer w;
  w.Put<uint32_t>(0);
  w.Put<uint32_t>(static_cast<uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    double v = 0;
    line.GetStamp(i, v);
    w.Put(v);
  }
  return w.Finish(0);
}

BOOL LoadTimeStamps(CRecordingTimeLine& line, const uint8_t* block, size_t length, int step) {
  Reader r(block, length);
  uint32_t total = 0, count = 0;
  if (step < 1 || !r.Sized(0) || !r.Get(total) || !r.Get(count) || !r.Has(count * 8ull)) return FALSE;
  std::vector<double> kept;
  for (uint32_t i = 0; i < count; ++i) {
    double v = 0;
    r.Get(v);
    if (i % static_cast<uint32_t>(step) == 0) kept.push_back(v);
  }
  if (!line.SetStampCount(static_cast<int>(kept.size()))) return kept.empty();
  return line.SetStamps(0, static_cast<int>(kept.size()), kept.data()) == static_cast<int>(kept.size());
}

ByteBlock SaveEvents(const CRecordingTimeLine& line) {
  const int count = line.GetEventCount();
  if (count <= 0) return {};
  Writer w;
  w.Put<uint32_t>(0);
  w.Put<uint32_t>(static_cast<uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    int kind = kEventNone;
    for (int k = kEventMarker; k <= kEventBleachStop; ++k)
      if (line.IsEventKind(i, k)) kind = k;
    CSafeString text;
    line.GetEventDescription(text, i);
    w.Put<double>(line.GetEventStoredTime(i));
    w.Put<int32_t>(kind);
    w.PutText(std::string(text));
  }
  return w.Finish(0);
}

BOOL LoadEvents(CRecordingTimeLine& line, const uint8_t* block, size_t length) {
  Reader r(block, length);
  uint32_t total = 0, count = 0;
  if (!r.Sized(0) || !r.Get(total) || !r.Get(count)) return FALSE;
  struct Event {
    double time;
    int32_t kind;
    std::string text;
  };
  std::vector<Event> events;
  for (uint32_t i = 0; i < count; ++i) {
    Event e{};
    if (!r.Get(e.time) || !r.Get(e.kind) || !r.GetText(e.text)) return FALSE;
    events.push_back(std::move(e));
  }
  line.ClearEvents();
  for (const auto& e : events)
    if (line.AddEvent(e.time, e.kind, e.text.c_str()) < 0) return FALSE;
  return TRUE;
}

bool IsIdentityPalette(const CChannelLookupTables& tables) {
  BYTE rgb[3][256];
  if (!tables.GetRgbPalette(rgb[0], rgb[1], rgb[2])) return true;
  for (const auto& t : rgb)
    for (int v = 0; v < 256; ++v)
      if (t[v] != v) return false;
  return true;
}
