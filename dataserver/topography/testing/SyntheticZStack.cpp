/*
 * Fills image stores from functions that give a height per pixel, and reads planes back as plain
 * integers. The surface builders return closures that hold their parameters by value, so they can
 * be nested and outlive the call that made them. A stack evaluates the closure once per pixel and
 * then spreads that height over the planes as a peak, while a height map writes it directly as a
 * level. NaN travels through both paths as the mark of a hole.
 */
#include "dataserver/topography/testing/SyntheticZStack.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

CImageDataStore* MakeSyntheticZStack(const SyntheticStackOptions& o, const SurfaceHeight& surface) {
  auto* store = new CImageDataStore;
  const int types[] = {o.type};
  // A refused allocation still returns the store, without samples, so the caller has to release it
  // in this case as well.
  if (!store->Allocate(1, 1, o.planes, o.lines, o.samples, types, 0, nullptr)) return store;
  store->SetVoxelSize(o.voxelX, o.voxelY, o.voxelZ);
  const double full = o.type == kImageType8Bit ? 255 : 4095;
  // One generator serves the whole stack in plane, line, sample order, so changing a dimension
  // changes the noise of the pixels that follow.
  std::mt19937 random(o.seed);
  std::vector<double> heights(static_cast<size_t>(o.samples) * o.lines);
  for (int y = 0; y < o.lines; ++y)
    for (int x = 0; x < o.samples; ++x) heights[static_cast<size_t>(y) * o.samples + x] = surface(x, y);
  std::vector<WORD> words(static_cast<size_t>(o.samples));
  std::vector<BYTE> bytes(static_cast<size_t>(o.samples));
  for (int z = 0; z < o.planes; ++z) {
    // With 33 planes, z = 0 is height 32 and z = 32 is height 0.
    const int h = o.planes - 1 - z;  // height planes count from the last plane
    for (int y = 0; y < o.lines; ++y) {
      for (int x = 0; x < o.samples; ++x) {
        const double height = heights[static_cast<size_t>(y) * o.samples + x];
        double mean = o.background;
        if (!std::isnan(height)) {
          // Distance from the surface in units of sigma. With the default sigma of 1.5, a plane 3
          // height planes away has d = 2 and receives 0.8 * exp(-2), about 0.108 of full scale.
          const double d = (h - height) / o.sigmaPlanes;
          mean += o.peakFraction * std::exp(-0.5 * d * d);
        }
        double value = mean * full;
        if (o.photonsAtFullScale > 0) {
          // The distribution needs a mean above zero, which a pixel far from its peak over a zero
          // background may not have; hence the tiny floor. Counts are scaled back to levels: 80
          // photons of 100 at full scale give 3276 of 4095.
          std::poisson_distribution<int> photons(std::max(1e-9, mean * o.photonsAtFullScale));
          value = photons(random) * full / o.photonsAtFullScale;
        }
        // Noise can exceed full scale, so the value is clipped before it is narrowed to the sample
        // type.
        const int v = static_cast<int>(std::lround(std::clamp(value, 0.0, full)));
        words[x] = static_cast<WORD>(v), bytes[x] = static_cast<BYTE>(v);
      }
      if (o.type == kImageType8Bit)
        store->WriteLine(0, 0, z, y, o.samples, o.type, bytes.data());
      else
        store->WriteLine(0, 0, z, y, o.samples, o.type, words.data());
    }
  }
  return store;
}

CImageDataStore* MakeHeightMap(int samples, int lines, const SurfaceHeight& level, double voxelX, double voxelY,
                               double fullScaleMetres) {
  auto* store = new CImageDataStore;
  const int types[] = {kImageType12Bit};
  if (!store->Allocate(0, 0, 0, lines, samples, types, 0, nullptr)) return store;
  store->SetVoxelSize(voxelX, voxelY, 1e-6);
  store->SetDataKind(3);
  store->SetIntensityFactor(0, fullScaleMetres);
  std::vector<WORD> row(static_cast<size_t>(samples));
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < samples; ++x) {
      const double v = level(x, y);
      // NaN is tested first because clipping and rounding have no useful result for it. A level
      // below 0.5 also rounds to 0 and therefore reads as a hole.
      row[x] = std::isnan(v) ? 0 : static_cast<WORD>(std::lround(std::clamp(v, 0.0, 4095.0)));
    }
    store->WriteLine(0, 0, 0, y, samples, kImageType12Bit, row.data());
  }
  return store;
}

SurfaceHeight FlatSurface(double height) {
  return [height](int, int) { return height; };
}

SurfaceHeight TiltedPlane(double height, double slopeX, double slopeY) {
  return [=](int x, int y) { return height + slopeX * x + slopeY * y; };
}

SurfaceHeight SphereCap(double x0, double y0, double apex, double radius, double heightPerPixel, bool convex) {
  return [=](int x, int y) {
    const double r2 = (x - x0) * (x - x0) + (y - y0) * (y - y0);
    // Beyond the radius the square root below would have a negative argument. Inside, a radius of
    // 100 at distance 60 gives a sagitta of 100 - 80 = 20 pixels, which the division turns into
    // height units.
    if (r2 > radius * radius) return std::nan("");
    const double sagitta = radius - std::sqrt(radius * radius - r2);  // pixels
    return apex + (convex ? -sagitta : sagitta) / heightPerPixel;
  };
}

SurfaceHeight CylinderCap(double x0, double y0, double angle, double apex, double radius, double heightPerPixel) {
  return [=](int x, int y) {
    // Signed distance from the axis line. At angle 0 it is x - x0, so the height does not change
    // along a column.
    const double across = std::cos(angle) * (x - x0) - std::sin(angle) * (y - y0);
    if (across * across > radius * radius) return std::nan("");
    return apex - (radius - std::sqrt(radius * radius - across * across)) / heightPerPixel;
  };
}

SurfaceHeight Steps(double low, double high, int width) {
  // Integer division numbers the steps: with width 4, x = 0..3 is low and 4..7 is high. The width
  // must not be 0.
  return [=](int x, int) { return (x / width) % 2 ? high : low; };
}

SurfaceHeight WithHoles(SurfaceHeight surface, std::function<bool(int, int)> hole) {
  return [=](int x, int y) { return hole(x, y) ? std::nan("") : surface(x, y); };
}

// The plane index is the store's own, so plane 0 of a synthetic stack is its greatest height.
// Samples of either width are widened to int.
std::vector<int> ReadPlane(CImageDataStore* store, int plane, int time) {
  const CImageGeometry g = store->GetGeometry();
  const int samples = static_cast<int>(g.m_nSamples), lines = static_cast<int>(g.m_nLines);
  const int type = g.GetChannelDataType(0);
  std::vector<int> out;
  std::vector<WORD> words(static_cast<size_t>(samples));
  std::vector<BYTE> bytes(static_cast<size_t>(samples));
  for (int y = 0; y < lines; ++y) {
    if (type == kImageType8Bit) {
      store->ReadLine(0, time, plane, y, samples, type, bytes.data());
      out.insert(out.end(), bytes.begin(), bytes.end());
    } else {
      store->ReadLine(0, time, plane, y, samples, kImageType12Bit, words.data());
      out.insert(out.end(), words.begin(), words.end());
    }
  }
  return out;
}

void AttachOptics(CImageDataStore* stack, const StackOptics& optics) {
  auto* recording = new COleRecording;
  recording->SetAvailableObjective(optics.objective);
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetName("Track1");
  track->SetMultiplexOrder(1);
  track->SetAcquire(-1);
  auto* detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->AddNewItem());
  detector->SetName("Ch1");
  detector->SetAcquire(-1);
  detector->SetPinholeDiameter(optics.pinholeMicrometres);
  detector->SetIdPotentialFilter(optics.emissionFilter);
  auto* line = static_cast<COleIlluminationChannel*>(track->IlluminationChannels()->AddNewItem());
  line->SetName((std::to_string(optics.laser) + " nm").c_str());
  line->SetWavelength(optics.laser);
  line->SetAcquire(-1);
  auto* channel = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
  channel->SetName("Ch1");
  channel->SetAcquire(-1);
  stack->SetRecording(recording);
  // Gives up the use held since new, after the store has been handed the recording; the pointer is
  // not touched afterwards.
  recording->Release();
  CChannelColorTable* colours = nullptr;
  if (stack->GetChannelColorTable(&colours) && colours) {
    colours->SetChannelName(0, "Ch1-T1");
    colours->DropUse();
  }
}
