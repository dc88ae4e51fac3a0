/*
 * Turns a tree of tagged items into a flat block of bytes and back. Each entry is a 12-byte
 * little-endian header of tag, type and data size, followed by the data; an item or level opens
 * with an entry of level type and closes with kEnd. WriteItem on one side and ReadItem with
 * ReadLevel on the other recurse through that nesting with the one table kLevels, so both
 * directions agree on which level holds which item. All reading moves a single cursor through
 * ReadScanInfoEntry.
 */
#include "dataserver/formats/ScanInfoBlock.h"

#include <cstring>

#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ScanInfoTags.h"
#include "platform/base/Cp1252.h"

using namespace scan_info;

namespace {

constexpr uint32_t kPixelTime = 0x40000019u;  // SampleObservationTime, microseconds in the block
constexpr uint32_t kOldPixelTime = 0x40000007u;
constexpr uint32_t kDataChannelAcquire = 0xD0000017u;
constexpr double kOldPixelTimeUnit = 0.0000014285714285714286;

// Levels of each item kind, in written order.
struct LevelOf {
  uint32_t owner, level, item;
};
constexpr LevelOf kLevels[] = {
    {kRecording, kLasers, kLaser},
    {kRecording, kTracks, kTrack},
    {kRecording, kTimers, kTimer},
    {kRecording, kMarkers, kMarker},
    {kTrack, kDetectionChannels, kDetectionChannel},
    {kTrack, kBeamSplitters, kBeamSplitter},
    {kTrack, kIlluminationChannels, kIlluminationChannel},
    {kTrack, kDataChannels, kDataChannel},
};

uint32_t ItemOfLevel(uint32_t owner, uint32_t level) {
  // A result of 0 means that the tag opens no known level for this owner; the callers then handle
  // the entry like a value.
  for (const LevelOf& l : kLevels)
    if (l.owner == owner && l.level == level) return l.item;
  return 0;
}

// Detection channel values kept once under two names.
uint32_t AliasOf(uint32_t tag) {
  // The pairs work in both directions: reading 0x70000004 also sets 0x70000016 and the reverse. If
  // a block has both, the later entry decides the two.
  switch (tag) {
    case 0x70000004u: return 0x70000016u;
    case 0x70000016u: return 0x70000004u;
    case 0x70000006u: return 0x70000018u;
    case 0x70000018u: return 0x70000006u;
    case 0x70000008u: return 0x70000020u;
    case 0x70000020u: return 0x70000008u;
    default: return 0;
  }
}

// Timer tags that older blocks used inside markers.
uint32_t MarkerTagOf(uint32_t tag) {
  // The numbers do not run in parallel: timer tag 0x12000003 has no counterpart in a marker, so
  // 0x12000004 becomes 0x14000003.
  switch (tag) {
    case 0x12000001u: return 0x14000001u;
    case 0x12000002u: return 0x14000002u;
    case 0x12000004u: return 0x14000003u;
    case 0x12000005u: return 0x14000004u;
    default: return tag;
  }
}

class BlockWriter {
 public:
  void Head(uint32_t tag, uint32_t type, uint32_t size) {
    uint8_t h[12];
    PutLe(h, tag);
    PutLe(h + 4, type);
    PutLe(h + 8, size);
    Append(h, 12);
  }
  void Level(uint32_t tag) { Head(tag, kScanEntryLevel, 0); }
  void Integer(uint32_t tag, int32_t v) {
    Head(tag, kScanEntryInteger, 4);
    Append(&v, 4);
  }
  void Double(uint32_t tag, double v) {
    Head(tag, kScanEntryDouble, 8);
    Append(&v, 8);
  }
  void Text(uint32_t tag, const std::string& utf8) {
    const std::string bytes = yrel::platform::Utf8ToCp1252(utf8);
    // An empty text gets no entry. Otherwise the size includes two closing zero bytes: "488" has 3
    // bytes, so the size is 5 and the entry takes 17 bytes with its header.
    if (bytes.empty()) return;
    Head(tag, kScanEntryText, static_cast<uint32_t>(bytes.size() + 2));
    Append(bytes.data(), bytes.size());
    const uint8_t zeros[2] = {0, 0};
    Append(zeros, 2);
  }
  std::vector<uint8_t> Finish() {
    // Zero bytes fill the block up to a multiple of 256: 300 bytes become 512, and 512 stay 512.
    // The reader stops at the recording's kEnd and does not reach them. Moving m_bytes out makes
    // this the writer's last call.
    m_bytes.resize((m_bytes.size() + 255) / 256 * 256, 0);
    return std::move(m_bytes);
  }

 private:
  void Append(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
  }
  std::vector<uint8_t> m_bytes;
};

void WriteItem(BlockWriter& w, const CScanInfoItem& item) {
  w.Level(item.Kind());
  size_t count = 0;
  const ScanInfoTag* tags = ScanInfoTagsOf(item.Kind(), count);
  for (size_t i = 0; i < count; ++i) {
    const ScanInfoTag& t = tags[i];
    if (t.flags & kScanInfoReadOnly) continue;
    switch (t.kind) {
      case kScanInfoText: w.Text(t.tag, item.Text(t.tag)); break;
      case kScanInfoInteger: w.Integer(t.tag, item.Integer(t.tag)); break;
      case kScanInfoBoolean: w.Integer(t.tag, item.Integer(t.tag) ? -1 : 0); break;
      // Items hold this time in seconds, the block in microseconds: 0.0000016 is written as 1.6.
      default: w.Double(t.tag, t.tag == kPixelTime ? item.Double(t.tag) * 1000000.0 : item.Double(t.tag)); break;
    }
  }
  for (const LevelOf& l : kLevels) {
    if (l.owner != item.Kind()) continue;
    const std::vector<CScanInfoItem>* items = item.FindCollection(l.level);
    if (!items) continue;
    w.Level(l.level);
    for (const CScanInfoItem& child : *items) WriteItem(w, child);
    w.Level(kEnd);
  }
  w.Level(kEnd);
}

class BlockReader {
 public:
  BlockReader(const uint8_t* block, size_t length) : m_block(block), m_length(block ? length : 0) {}
  bool Next(ScanInfoEntry& e) { return ReadScanInfoEntry(m_block, m_length, m_cursor, e); }

  // Entries of an item up to its end; `levelEnds` is set when that end also
  // closes the item's level (markers written without per-item ends).
  bool ReadItem(CScanInfoItem& item, std::vector<CScanInfoItem>* siblings, bool& levelEnds) {
    ScanInfoEntry e;
    CScanInfoItem* current = &item;
    for (;;) {
      if (!Next(e)) return false;
      if (e.tag == kEnd) return true;
      if (e.type == kScanEntryLevel) {
        const uint32_t childItem = ItemOfLevel(current->Kind(), e.tag);
        if (childItem) {
          if (!ReadLevel(*current, e.tag, childItem)) return false;
          continue;
        }
        if (current->Kind() == kMarker && e.tag == kMarker && siblings) {
          siblings->emplace_back(kMarker);
          // This marker opens without the previous one having ended. Values now go to the new
          // sibling, and the next kEnd closes both it and the level, which levelEnds tells
          // ReadLevel.
          current = &siblings->back();
          levelEnds = true;
          continue;
        }
      }
      Apply(*current, e);
    }
  }

  bool ReadLevel(CScanInfoItem& owner, uint32_t level, uint32_t itemKind) {
    std::vector<CScanInfoItem>& items = owner.Collection(level);
    ScanInfoEntry e;
    bool levelEnds = false;
    for (;;) {
      if (!Next(e)) return false;
      if (e.tag == kEnd) return true;
      if (e.tag != itemKind || e.type != kScanEntryLevel) continue;
      items.emplace_back(itemKind);
      // Acquired unless the block says otherwise, as an entry for this tag overwrites the default.
      if (itemKind == kDataChannel) items.back().SetBoolean(kDataChannelAcquire, true);
      // Items read further may be appended: refer to the new one by index.
      const size_t index = items.size() - 1;
      CScanInfoItem fresh = std::move(items[index]);
      items.pop_back();
      std::vector<CScanInfoItem> more;
      const bool ok = ReadItem(fresh, itemKind == kMarker ? &more : nullptr, levelEnds);
      items.push_back(std::move(fresh));
      for (auto& m : more) items.push_back(std::move(m));
      // Tested only after the item is back in place, so a block that breaks off keeps what was
      // read until then.
      if (!ok) return false;
      if (levelEnds) return true;
    }
  }

  static void Apply(CScanInfoItem& item, const ScanInfoEntry& e) {
    uint32_t tag = item.Kind() == kMarker ? MarkerTagOf(e.tag) : e.tag;
    const ScanInfoTag* t = FindScanInfoTag(item.Kind(), tag);
    if (!t || (t->flags & kScanInfoWriteOnly)) return;
    if (tag == kOldPixelTime) {
      item.SetDouble(kPixelTime, e.number * kOldPixelTimeUnit);
      return;
    }
    const uint32_t alias = AliasOf(tag);
    switch (t->kind) {
      case kScanInfoText:
        // e.text may still hold the last text read, because ReadScanInfoEntry resets only the two
        // numbers; without this test an entry of another type would store that old text.
        if (e.type == kScanEntryText) item.SetText(tag, e.text);
        return;
      case kScanInfoInteger: item.SetInteger(tag, e.integer); return;
      case kScanInfoBoolean: item.SetBoolean(tag, e.integer != 0); return;
      default: {
        const double v = tag == kPixelTime ? e.number * 0.000001 : e.number;
        item.SetDouble(tag, v);
        if (alias) item.SetDouble(alias, v);
      }
    }
  }

 private:
  const uint8_t* m_block;
  size_t m_length;
  size_t m_cursor = 0;
};

}  // namespace

std::vector<uint8_t> WriteScanInformation(const CScanInfoItem& recording) {
  if (recording.Kind() != kRecording) return {};
  BlockWriter w;
  WriteItem(w, recording);
  return w.Finish();
}

bool ReadScanInformation(const uint8_t* block, size_t length, CScanInfoItem& recording) {
  BlockReader reader(block, length);
  ScanInfoEntry e;
  if (!reader.Next(e)) return false;
  // A block that opens with something else is no error; the recording is left as it is.
  if (e.tag != kRecording || e.type != kScanEntryLevel) return true;
  for (;;) {
    if (!reader.Next(e)) return false;
    if (e.tag == kEnd) return true;
    if (e.type == kScanEntryLevel) {
      const uint32_t item = ItemOfLevel(kRecording, e.tag);
      if (item) {
        if (!reader.ReadLevel(recording, e.tag, item)) return false;
        continue;
      }
    }
    BlockReader::Apply(recording, e);
  }
}

bool ReadScanInfoEntry(const uint8_t* block, size_t length, size_t& cursor, ScanInfoEntry& e) {
  e.integer = 0;
  e.number = 0;
  // The order matters: with cursor beyond length the subtraction would wrap to a huge number.
  if (!block || cursor > length || length - cursor < 12) return false;
  const uint8_t* h = block + cursor;
  e.tag = GetLe<uint32_t>(h);
  e.type = GetLe<uint32_t>(h + 4);
  e.size = GetLe<uint32_t>(h + 8);
  // Compared by subtraction so that a huge size cannot overflow a sum. With 20 bytes left and a
  // size of 9, 20 - 12 = 8 is too little, and the cursor stays put.
  if (length - cursor - 12 < e.size) return false;
  const uint8_t* data = h + 12;
  cursor += 12 + static_cast<size_t>(e.size);
  switch (e.type) {
    case kScanEntryText: {
      const void* zero = std::memchr(data, 0, e.size);
      const size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : e.size;
      e.text = yrel::platform::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data), n));
      break;
    }
    case kScanEntryInteger:
      // Data of an unexpected size leaves the 0 set above; the entry still counts as read.
      if (e.size == 4) e.integer = GetLe<int32_t>(data);
      break;
    case kScanEntryDouble:
      if (e.size == 8) e.number = GetLe<double>(data);
      break;
    default: break;
  }
  return true;
}
