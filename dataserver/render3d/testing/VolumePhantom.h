#pragma once
// Phantom volumes for the software renderer's tests and benchmark: spheres,
// shells, ramps and noise in 8-, 12- or 16-bit channels (one to three),
// written into a real image data store and read through the image data
// bridge, as a recording's volume is. Value() gives the stored sample.
// Header-only; one thread.
#include <cmath>
#include <cstdint>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"

namespace yrel::testing {

struct PhantomChannel {
  enum Shape { Sphere, Shell, RampX, RampY, RampZ, Noise, Constant, Box, NoisySphere };
  Shape shape = Sphere;
  int bits = 8;            // 8, 12 or 16
  double cx = 0.5, cy = 0.5, cz = 0.5;  // centre, fractions of the sizes
  double radius = 0.3;     // fraction of the smallest size (a box's half edge)
  double soft = 2.0;       // voxels over which an edge falls off
  double level = 1.0;      // peak as a fraction of full scale
  uint32_t seed = 1;
};

class VolumePhantom {
 public:
  VolumePhantom() = default;
  ~VolumePhantom() {
    if (m_bridge) m_bridge->Release();
    if (m_store) m_store->Release();
  }
  VolumePhantom(const VolumePhantom&) = delete;
  VolumePhantom& operator=(const VolumePhantom&) = delete;

  bool Build(int sx, int sy, int sz, const std::vector<PhantomChannel>& channels, double vx = 1e-7,
             double vy = 1e-7, double vz = 1e-7) {
    m_sx = sx, m_sy = sy, m_sz = sz;
    m_channels = channels;
    m_store = new CImageDataStore;
    std::vector<int> types;
    for (const auto& c : channels)
      types.push_back(c.bits == 8 ? kImageType8Bit : (c.bits == 12 ? kImageType12Bit : kImageType16Bit));
    if (m_store->Allocate(static_cast<int>(channels.size()), 1, sz, sy, sx, types.data(), 0, nullptr) != 1) return false;
    if (m_store->SetVoxelSize(vx, vy, vz) != 1) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(sx) * sy);
    std::vector<uint16_t> words(static_cast<size_t>(sx) * sy);
    for (int c = 0; c < static_cast<int>(channels.size()); ++c) {
      for (int z = 0; z < sz; ++z) {
        for (int y = 0; y < sy; ++y)
          for (int x = 0; x < sx; ++x) {
            const int v = Value(c, x, y, z);
            bytes[static_cast<size_t>(y) * sx + x] = static_cast<uint8_t>(v);
            words[static_cast<size_t>(y) * sx + x] = static_cast<uint16_t>(v);
          }
        const int b = channels[c].bits;
        const void* data = b == 8 ? static_cast<const void*>(bytes.data()) : static_cast<const void*>(words.data());
        if (m_store->WriteRegion(c, 0, 0, z, 0, sx, sy, 1, 1, b == 8 ? 8 : (b == 12 ? 12 : 16), data) != 1)
          return false;
      }
    }
    CImageDataBridge* bridge = nullptr;
    if (CreateImageDataBridge(&bridge) != S_OK) return false;
    bridge->SetStore(m_store);
    return bridge->QueryInterface(IID_PPV_ARGS(&m_bridge)) == S_OK;
  }

  IUnknown* Image() const { return m_bridge; }
  int SizeX() const { return m_sx; }
  int SizeY() const { return m_sy; }
  int SizeZ() const { return m_sz; }

  int ChannelCount() const { return static_cast<int>(m_channels.size()); }
  int FullScale(int c) const { return (1 << m_channels[c].bits) - 1; }

  // The sample stored at (x, y, z) of channel c.
  int Value(int c, int x, int y, int z) const {
    const PhantomChannel& p = m_channels[c];
    const double full = FullScale(c);
    const double smallest = std::min(m_sx, std::min(m_sy, m_sz));
    const double dx = x - p.cx * (m_sx - 1), dy = y - p.cy * (m_sy - 1), dz = z - p.cz * (m_sz - 1);
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz), radius = p.radius * smallest;
    double f = 0;
    switch (p.shape) {
      case PhantomChannel::Sphere: f = Edge((radius - r) / p.soft); break;
      case PhantomChannel::Shell: f = Edge((p.soft * 2 - std::fabs(r - radius)) / p.soft); break;
      case PhantomChannel::RampX: f = m_sx > 1 ? static_cast<double>(x) / (m_sx - 1) : 0; break;
      case PhantomChannel::RampY: f = m_sy > 1 ? static_cast<double>(y) / (m_sy - 1) : 0; break;
      case PhantomChannel::RampZ: f = m_sz > 1 ? static_cast<double>(z) / (m_sz - 1) : 0; break;
      case PhantomChannel::NoisySphere:  // four fifths ball, one fifth noise
      case PhantomChannel::Noise: {
        uint32_t h = p.seed * 2654435761u ^ static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                     static_cast<uint32_t>(z) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        f = (h & 0xFFFF) / 65535.0;
        if (p.shape == PhantomChannel::NoisySphere) f = 0.8 * Edge((radius - r) / p.soft) + 0.2 * f;
        break;
      }
      case PhantomChannel::Constant: f = 1.0; break;
      case PhantomChannel::Box:
        f = std::fabs(dx) <= radius && std::fabs(dy) <= radius && std::fabs(dz) <= radius ? 1.0 : 0.0;
        break;
    }
    const int v = static_cast<int>(f * p.level * full + 0.5);
    return v < 0 ? 0 : (v > full ? static_cast<int>(full) : v);
  }

 private:
  static double Edge(double t) { return t <= -0.5 ? 0 : (t >= 0.5 ? 1 : t + 0.5); }

  CImageDataStore* m_store = nullptr;
  IUnknown* m_bridge = nullptr;
  std::vector<PhantomChannel> m_channels;
  int m_sx = 0, m_sy = 0, m_sz = 0;
};

}  // namespace yrel::testing
