#pragma once
// Builds the tracks of a test recording: each track with its detection and
// data channels, named and acquired as a case asks.
#include <initializer_list>
#include <utility>

#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

namespace yrel::document::testing {

class RecordingTreeBuilder {
 public:
  using Channels = std::initializer_list<std::pair<const char*, bool>>;

  RecordingTreeBuilder() : recording(new COleRecording) {}
  ~RecordingTreeBuilder() { recording->Release(); }
  void Reset() {
    recording->Release();
    recording = new COleRecording;
  }
  // An acquired track of that multiplex order.
  COleTrack* Track(long order, Channels detectors, Channels data) {
    auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
    track->SetMultiplexOrder(order);
    track->SetAcquire(-1);
    for (auto [name, acquire] : detectors) {
      auto* channel = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
      channel->SetName(name);
      channel->SetAcquire(acquire ? -1 : 0);
    }
    for (auto [name, acquire] : data) {
      auto* channel = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
      channel->SetName(name);
      channel->SetAcquire(acquire ? -1 : 0);
    }
    return track;
  }
  // Makes the data channel at that position a ratio of the track's first channel.
  static COleDataChannel* Ratio(COleTrack* track, long index, long type = eRatioDivide) {
    auto* channel = static_cast<COleDataChannel*>(track->DataChannels()->GetItemAt(index));
    channel->SetRatioType(type);
    channel->SetRatioChannel1("Ch1");
    channel->SetRatioTrack1(track->GetMultiplexOrder() - 1);
    return channel;
  }

  COleRecording* recording;
};

}  // namespace yrel::document::testing
