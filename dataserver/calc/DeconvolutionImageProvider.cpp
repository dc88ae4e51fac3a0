#include "dataserver/calc/DeconvolutionImageProvider.h"

#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/calc/DcvImage.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"

bool CDeconvolutionImageProvider::GetShape(CImageDataStore* store, VolumeShape* shape) {
  if (!store || !shape || !store->HasData()) return false;
  const CImageGeometry g = store->GetGeometry();
  shape->samples = static_cast<int>(g.m_nSamples), shape->lines = static_cast<int>(g.m_nLines);
  shape->planes = static_cast<int>(g.m_nPlanes), shape->timePoints = static_cast<int>(g.m_nTimePoints);
  shape->channels = static_cast<int>(g.m_nChannels);
  shape->dataType = g.GetChannelDataType(0);
  shape->sampleBytes = g.GetChannelBytesPerSample(0);
  return true;
}

bool CDeconvolutionImageProvider::IsEmpty(CImageDataStore* store) {
  VolumeShape shape;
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
  const int type = b.GetChannelDataType(toChannel);
  const int bytes = CImageGeometry::BytesPerSample(type);
  if (!bytes) return false;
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

bool CDeconvolutionImageProvider::ReadChannelOptics(CImageDataStore*, int, RecordingChannelOptics*) { return false; }
