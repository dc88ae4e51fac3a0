#pragma once
// CDarvoTrack: the wrapper of one track of a recording and its data,
// detection, beam-splitter and illumination channel collections. The
// channel rules make temporary instances that live for one call. Further
// members come with the track's automation object.
//
// Owner: whoever made it; the owner pointer (the root's site) is not owned.
// The destructor releases the track and its collections. Threads: the
// host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KqvBase.h"

class CKqvInterface;

class CDarvoTrack : public CKqvBase {
 public:
  CDarvoTrack();
  ~CDarvoTrack() override;

  // Takes over the track's reference and binds its four collections; FALSE
  // when an argument is null or a binding fails.
  BOOL Attach(CKqvInterface* owner, IDispatch* track);
  void Detach();

  // The track's IsBleachTrack, IsRatioTrack and Acquire; FALSE when not connected.
  BOOL IsBleachTrack();
  BOOL IsRatioTrack();
  BOOL GetAcquire();
  // eMultiplexTypeLine 0, Frame 1, Stack 2; 0 when not connected.
  LONG GetMultiplexType();
  // TRUE when the track's spectral channel (ChS) exists and is acquired.
  BOOL IsLambdaTrack();
  // The track's spectral centre wavelength in nm; 0.0 when not connected.
  double GetZovCenterWavelength();
  LONG GetMultiplexOrder();

  // Counts (0 when not connected) and channels by zero-based index or by
  // name: a reference for the caller, null when not connected, out of
  // range or not found.
  LONG GetDetectionChannelCount();
  IDispatch* GetDetectionChannelByIndex(LONG index);
  IDispatch* GetDetectionChannelByName(LPCSTR name);
  LONG GetDataChannelCount();
  IDispatch* GetDataChannelByIndex(LONG index);
  IDispatch* GetDataChannelByName(LPCSTR name);
  LONG GetIlluminationChannelCount();
  IDispatch* GetIlluminationChannelByIndex(LONG index);
  LONG GetBeamSplitterCount();
  IDispatch* GetBeamSplitterByIndex(LONG index);
  IDispatch* GetBeamSplitterByName(LPCSTR name);

  // A new illumination channel of that name with the defaults; 1 also when
  // the track has one of that name already (nothing changed), 0 when the
  // new entry cannot be made or attached.
  BOOL AddIlluminationChannel(LPCSTR name);
  // The acquired detection channels other than the camera's green and
  // blue; FALSE (count so far) at the first channel that cannot be attached.
  BOOL CountActiveChannels(LONG* count);
  // The diameter to every detection channel (TRUE at once for a bleach or
  // ratio track); FALSE at the first channel that cannot be attached.
  BOOL SetPinholeDiameterForAllChannels(double micrometres);

  CKqvInterface* GetOwner() const { return owner_; }
  CKqvProxy<IOleTrack>& Track() { return track_; }
  CKqvProxy<IOleDataChannels>& DataChannels() { return dataChannels_; }
  CKqvProxy<IOleDetectionChannels>& DetectionChannels() { return detectionChannels_; }
  CKqvProxy<IOleBeamSplitters>& BeamSplitters() { return beamSplitters_; }
  CKqvProxy<IOleIlluminationChannels>& IlluminationChannels() { return illuminationChannels_; }

  void Initialize() override;
  void Reset() override;

 private:
  CKqvInterface* owner_ = nullptr;
  CKqvProxy<IOleTrack> track_;
  CKqvProxy<IOleDataChannels> dataChannels_;
  CKqvProxy<IOleDetectionChannels> detectionChannels_;
  CKqvProxy<IOleBeamSplitters> beamSplitters_;
  CKqvProxy<IOleIlluminationChannels> illuminationChannels_;
};
