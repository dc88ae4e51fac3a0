#pragma once
// Display colour (0x00BBGGRR) and name of each channel of an image, with a
// default for every channel that has none: red, green, blue, then white, and
// "Ch" with the channel number. Channel indexes run 0..4096. Stored as the
// colour-table block of image files and recording documents.
//
// Owned by use counts (CCountedObject): the image data store and the views
// and calculations that hold it. Its owner's thread reads and writes it; the
// object's lock only keeps a stray reader from seeing a half-grown array.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/CountedObject.h"
#include "platform/base/WinTypes.h"

class CChannelColorTable : public CCountedObject {
 public:
  static constexpr int kLastChannel = 4096;

  // 0 outside 0..4096; the default colour when none was set.
  int GetChannelColor(int channel) const;
  // Growing fills the entries below the channel with their defaults.
  int SetChannelColor(int channel, int colour);
  int GetChannelName(CSafeString& out, int channel) const;
  // A null name stores the empty string.
  int SetChannelName(int channel, const char* name);
  int GetColorCount() const;
  int GetNameCount() const;
  SHORT GetSingleChannel() const { return m_singleChannel; }
  void SetSingleChannel(SHORT flag) { m_singleChannel = flag; }
  static int DefaultColor(int channel);
  // Clear; the single-channel flag becomes channelCount < 2.
  int Reset(int channelCount);
  // Frees names and colours; the single-channel flag stays.
  void Clear();
  // Names the channel with the string resource `prefixResource` followed by
  // one more than the largest number any other channel's name carries
  // behind that prefix; 0, the name left, when the prefix cannot be loaded.
  int MakeUniqueChannelName(int channel, int prefixResource);

  // The colour-table block: malloc'd (the caller frees it), null on failure.
  BYTE* Serialize(unsigned* size) const;
  // Reads at most `length` bytes; a damaged block clears the table, sets
  // the flag to 0 and gives 0.
  int Deserialize(const void* block, size_t length);

 private:
  struct Name {
    bool set = false;
    std::string text;
  };
  mutable std::recursive_mutex m_lock;
  std::vector<int> m_colours;
  std::vector<Name> m_names;
  SHORT m_singleChannel = 0;
};
