#pragma once
// Display colour (0x00BBGGRR) and name of each channel of an image, with a
// default for every channel that has none. Channel indexes run 0..4096.
// Counted (CCountedObject); operations run under the object's lock.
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
  int SetChannelColor(int channel, int colour);
  int GetChannelName(CSafeString& out, int channel) const;
  int SetChannelName(int channel, const char* name);
  int GetColorCount() const;
  SHORT GetSingleChannel() const { return m_singleChannel; }
  void SetSingleChannel(SHORT flag) { m_singleChannel = flag; }
  static int DefaultColor(int channel);
  // The default colours and names ("Ch1", ...) for count channels.
  int Reset(int count);
  // Names the channel with the prefix followed by one more than the
  // largest number any other channel named prefix-plus-number carries.
  int SetUniqueChannelName(int channel, const char* prefix);

 private:
  mutable std::mutex m_lock;
  std::vector<int> m_colours;
  std::vector<std::string> m_names;
  std::vector<bool> m_named;
  SHORT m_singleChannel = 0;
};
