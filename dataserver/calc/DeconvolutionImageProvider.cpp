/*
 * Gives the deconvolution job its access to real stores: it reads shapes and voxel sizes, copies
 * volumes, wraps a volume in an image object and derives a channel's optics from the recording.
 * Each method checks its pointers and reports failure through its result. Recordings and colour
 * tables obtained from a store are given back before the method returns, whether or not it
 * succeeds.
 */
#include "dataserver/calc/DeconvolutionImageProvider.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/calc/DcvImage.h"
#include "dataserver/calc/RecordingOptics.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleRecording.h"

bool CDeconvolutionImageProvider::GetShape(CImageDataStore* store, VolumeShape* shape) {
  if (!store || !shape || !store->HasData()) return false;
  const CImageGeometry g = store->GetGeometry();
  shape->samples = static_cast<int>(g.m_nSamples), shape->lines = static_cast<int>(g.m_nLines);
  shape->planes = static_cast<int>(g.m_nPlanes), shape->timePoints = static_cast<int>(g.m_nTimePoints);
  shape->channels = static_cast<int>(g.m_nChannels);
  // Channel 0 stands for the whole store here; channels with other sample types do not show in the
  // shape.
  shape->dataType = g.GetChannelDataType(0);
  shape->sampleBytes = g.GetChannelBytesPerSample(0);
  return true;
}

bool CDeconvolutionImageProvider::IsEmpty(CImageDataStore* store) {
  VolumeShape shape;
  // A shape that cannot be read counts as empty, and the short circuit keeps the remaining tests
  // from looking at it.
  return !GetShape(store, &shape) || !shape.samples || !shape.lines || !shape.planes || !shape.timePoints ||
         !shape.channels;
}

bool CDeconvolutionImageProvider::GetVoxelSizes(CImageDataStore* store, double* lateral, double* axial) {
  if (!store || !lateral || !axial) return false;
  *lateral = store->GetVoxelSizeX();
  *axial = store->GetVoxelSizeZ();
  return true;
}

bool CDeconvolutionImageProvider::CopyVolume(CImageDataStore* from, int fromTime, int fromChannel,
                                             CImageDataStore* to, int toTime, int toChannel) {
  if (!from || !to) return false;
  const CImageGeometry a = from->GetGeometry(), b = to->GetGeometry();
  // The target channel's type is asked of both stores, so ReadLine delivers what WriteLine expects
  // and one buffer serves both.
  const int type = b.GetChannelDataType(toChannel);
  const int bytes = CImageGeometry::BytesPerSample(type);
  if (!bytes) return false;
  // Only the common part is copied: 20 planes into 15 copies planes 0 to 14, and 15 into 20 leaves
  // the last 5 as they were. A failure midway keeps the lines already written.
  const int planes = static_cast<int>(std::min(a.m_nPlanes, b.m_nPlanes));
  const int lines = static_cast<int>(std::min(a.m_nLines, b.m_nLines));
  const int samples = static_cast<int>(std::min(a.m_nSamples, b.m_nSamples));
  std::vector<BYTE> line(static_cast<size_t>(samples) * bytes);
  for (int z = 0; z < planes; ++z)
    for (int y = 0; y < lines; ++y)
      if (!from->ReadLine(fromChannel, fromTime, z, y, samples, type, line.data()) ||
          !to->WriteLine(toChannel, toTime, z, y, samples, type, line.data()))
        return false;
  return true;
}

HRESULT CDeconvolutionImageProvider::CreateImageObject(CImageDataStore* store, int timePoint, int channel,
                                                       IUnknown** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!store) return E_FAIL;
  auto* image = new (std::nothrow) CDcvImage;
  if (!image) return E_OUTOFMEMORY;
  image->Attach(store, -1, timePoint, channel);
  // The object starts with count 0, so this is the reference the caller receives and must release.
  image->AddRef();
  *object = image;
  return S_OK;
}

bool CDeconvolutionImageProvider::WritePlaneCount(CImageDataStore* store) {
  if (!store || !store->HasData()) return false;
  COleRecording* recording = nullptr;
  if (!store->GetRecording(&recording) || !recording) return false;
  recording->SetPlanesPerVolume(static_cast<long>(store->GetGeometry().m_nPlanes));
  recording->Release();
  return true;
}

bool CDeconvolutionImageProvider::ReadChannelOptics(CImageDataStore* store, int channel, RecordingChannelOptics* optics) {
  if (!store || !optics) return false;
  COleRecording* recording = nullptr;
  CChannelColorTable* colours = nullptr;
  if (!store->GetRecording(&recording) || !recording) return false;
  const OpticsRecording described = OpticsRecordingOf(recording);
  // The description is held by value, so the recording can go before the optics are computed.
  recording->Release();
  if (!store->GetChannelColorTable(&colours) || !colours) return false;
  CChannelOptics computed;
  CSafeString name;
  const bool ok = computed.Compute(channel, *colours, described) != 0 && colours->GetChannelName(name, channel);
  // Dropped before the result is tested, so that the failing path gives the table back too.
  colours->DropUse();
  if (!ok) return false;
  optics->channel.name = static_cast<const char*>(computed.channelName);
  // The pinhole the channel was scanned through: none (wide-field) when its name is blank.
  const OpticsTrack& track = described.tracks[static_cast<size_t>(CChannelOptics::TrackNumberOf(name)) - 1];
  // Stays empty, meaning wide-field, unless a detection with this channel's name has a pinhole
  // name holding more than spaces. The first such detection wins.
  optics->channel.pinholeDescription.clear();
  for (const OpticsTrack::Detection& d : track.detections)
    if (d.name == optics->channel.name && d.pinholeName.find_first_not_of(' ') != std::string::npos) {
      optics->channel.pinholeDescription = d.pinholeName;
      break;
    }
  optics->channel.pinholeAiry = computed.pinholeAiry;
  optics->channel.excitation = computed.excitation;
  optics->channel.emission = computed.emission;
  optics->channel.nlo = computed.twoPhoton != 0;
  optics->magnification = computed.magnification;
  optics->numericalAperture = computed.numericalAperture;
  optics->refractiveIndex = computed.refractiveIndex;
  return true;
}
