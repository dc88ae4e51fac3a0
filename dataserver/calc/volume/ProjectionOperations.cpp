/*
 * Turns a projection or stereo parameter set into the result's geometry and later into rendered
 * views. The Compute functions size the destination; the Render functions work on one time point
 * and view, check the set and both stores again, and hand each channel to RenderRotatedProjection.
 * Both sides have to agree on axes and line counts, since the renderer fits its view into the
 * destination it is given. Failures are reported where they are found, so the caller gets a result
 * code whose message is already out. A stop, -1, passes through without a message.
 */
#include "dataserver/calc/volume/ProjectionOperations.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/calc/ProjectionParameters.h"
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

// A NaN fails both comparisons and so counts as outside.
bool InClosedRange(double v, double low, double high) { return v >= low && v <= high; }

// Takes either letter case; 0 marks any other letter, and ValidProjectionSet refuses it as false.
// The cast keeps a negative char out of toupper, where it would be undefined.
int AxisCode(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'X': return kRotateAboutX;
    case 'Y': return kRotateAboutY;
    case 'Z': return kRotateAboutZ;
    default: return 0;
  }
}

bool ValidProjectionSet(const CProjectionParameters* p) {
  return p && IsValidTransparency(p->m_transparency) && AxisCode(p->m_axis) && InClosedRange(p->m_firstAngle, -100000, 100000) &&
         p->m_numberAngles >= 1 && p->m_numberAngles <= 1000 && InClosedRange(p->m_differenceAngle, -360, 360);
}

// Zero angles is accepted here, unlike in a projection set; the stereo functions turn it into one
// view.
bool ValidStereoSet(const CStereoImageParameters* p) {
  return p && IsValidTransparency(p->m_transparency) && InClosedRange(p->m_basicAngle, -100000, 100000) &&
         p->m_numberAngles >= 0 && p->m_numberAngles <= 1000 && InClosedRange(p->m_rightLeftAngle, -360, 360) &&
         InClosedRange(p->m_differenceAngle, -360, 360);
}

VoxelSize VoxelOf(CImageDataStore* store) {
  VoxelSize v;
  store->GetVoxelSize(v.x, v.y, v.z);
  return v;
}

// The extent of a rotated rectangle of width a and depth b over the angles.
double WidestView(double a, double b, const std::vector<double>& degrees) {
  // Starts at 1 so that the result never falls below one sample. The two sums are the rectangle's
  // diagonals seen from the angle: a = 100 and b = 50 at 30 degrees give 86.6 + 25 = 111.6.
  double widest = 1;
  for (double angle : degrees) {
    const double r = angle * std::numbers::pi / 180;
    widest = std::max({widest, std::fabs(a * std::cos(r) + b * std::sin(r)), std::fabs(a * std::cos(r) - b * std::sin(r))});
  }
  return widest;
}

int ReportProjectionFailure(DWORD code, int result) {
  ReportMessage(code);
  return result;
}

// A renderer result as the view's result: 0 is reported as memory, -2 as
// the failed internal check.
int ViewResult(int rendered, DWORD memoryAccess) {
  if (rendered == 0) return ReportProjectionFailure(kMsgLowOnMemory, 0);
  if (rendered == -2) return ReportProjectionFailure(memoryAccess, -2);
  return rendered;
}

// The source time point of a view, -1 when outside.
int SourceTime(int singleTimeIndex, int timeIndex, int time, const CImageGeometry& d, const CImageGeometry& s) {
  // A single time index counts from 1, so 1 reads source time point 0 whatever destination time is
  // asked for.
  const int st = singleTimeIndex ? timeIndex - 1 : time;
  if (time < 0 || static_cast<DWORD>(time) >= d.m_nTimePoints || st < 0 || static_cast<DWORD>(st) >= s.m_nTimePoints)
    return -1;
  return st;
}

}  // namespace

bool IsProjectableGeometry(const CImageGeometry& g) {
  if (g.m_nTimePoints < 1 || g.m_nTimePoints > 10000 || g.m_nChannels < 1 || g.m_nChannels > 32 || g.m_nPlanes < 1 ||
      g.m_nPlanes > 8192 || g.m_nLines < 1 || g.m_nLines > 32768 || g.m_nSamples < 1 || g.m_nSamples > 32768)
    return false;
  // The renderer has a BYTE and a WORD form, so one channel of another type rules out the whole
  // stack.
  for (DWORD c = 0; c < g.m_nChannels; ++c) {
    const int type = g.GetChannelDataType(static_cast<int>(c));
    if (type != kImageType8Bit && type != kImageType12Bit) return false;
  }
  return true;
}

bool IsValidTransparency(const CTransparencyParameters& t) {
  // The numbers are checked only for a transparent set, as no compositing table is built from them
  // otherwise.
  return !t.m_transparent || (InClosedRange(t.m_threshold, 0, 1) && InClosedRange(t.m_ramp, 0, 1) && InClosedRange(t.m_maximumLevel, 0, 1) &&
                              InClosedRange(t.m_brightness, 0, 10));
}

int ComputeProjectionGeometry(CImageGeometry& d, const CProjectionParameters* p, const CImageGeometry& s,
                              const VoxelSize& voxel, bool preview) {
  if (!ValidProjectionSet(p) || !voxel.IsValid() || !IsProjectableGeometry(s)) return ReportProjectionFailure(kMsgInvalidProjection, 0);
  // d starts as a copy, so the channels and their types carry over. It is changed before the last
  // check and holds a usable geometry only when 1 is returned.
  d = s;
  d.m_nPlanes = static_cast<DWORD>(p->m_numberAngles);
  if (preview || p->m_singleTimeIndex) d.m_nTimePoints = 1;
  const double zx = voxel.z / voxel.x;
  const int axis = AxisCode(p->m_axis);
  // The depth in units of the sample width, from the first plane to the last: 11 planes at zx 3
  // span 10 * 3 + 1 = 31.
  const double planes = s.m_nPlanes, depth = std::trunc((planes - 1) * zx + 1);
  double width = 0;
  if (axis == kRotateAboutX || axis == kRotateAboutY) {
    const double across = axis == kRotateAboutX ? s.m_nLines : s.m_nSamples;
    // The axis runs down the result, so its lines are the source's samples about X and the
    // source's lines about Y, matching the outputs of PlanProjectionView.
    d.m_nLines = axis == kRotateAboutX ? s.m_nSamples : s.m_nLines;
    // This width ignores the angles; the other branch takes the widest view of the series, since
    // all views share one geometry.
    if (preview || p->m_sizeFlag) {
      width = std::max(std::trunc(planes * zx + 1), across);
    } else {
      std::vector<double> angles;
      for (int k = 0; k < p->m_numberAngles; ++k) angles.push_back(p->m_firstAngle + k * p->m_differenceAngle);
      width = std::trunc(WidestView(across, depth, angles));
    }
  } else {
    width = std::max(s.m_nSamples, s.m_nLines);
    const long long step = std::llround(zx * 65536);
    if (step == 65536) {
      d.m_nLines = s.m_nPlanes;
    } else {
      // Walks the same accumulator, from the same starting half, that RenderChannel uses to
      // stretch planes into lines. For 11 planes at zx 3, n grows by 3 per plane to 31, and 30
      // lines are kept.
      unsigned long long accumulator = 0x8000;
      long long n = 1;
      for (DWORD i = 1; i < s.m_nPlanes; ++i) {
        accumulator += static_cast<unsigned long long>(std::max(0LL, step));
        n += static_cast<long long>(accumulator >> 16);
        accumulator &= 0xFFFF;
      }
      d.m_nLines = static_cast<DWORD>(n < 2 ? 1 : std::min<long long>(n - 1, 0x7FFFFFFF));
    }
  }
  // width is still a double here, so a value too large for the renderer is refused before the cast
  // to DWORD.
  if (width < 1 || width > 32768 || d.m_nLines > 32768) return ReportProjectionFailure(kMsgInvalidProjection, 0);
  d.m_nSamples = static_cast<DWORD>(width);
  return 1;
}

int ComputeStereoGeometry(CImageGeometry& d, const CStereoImageParameters* p, const CImageGeometry& s,
                          const VoxelSize& voxel, bool preview) {
  if (!ValidStereoSet(p) || !voxel.IsValid() || !IsProjectableGeometry(s) || p->m_channel < 0 ||
      static_cast<DWORD>(p->m_channel) >= s.m_nChannels)
    return ReportProjectionFailure(kMsgInvalidProjection, 0);
  d = s;
  if (preview || p->m_singleTimeIndex) d.m_nTimePoints = 1;
  d.m_nPlanes = static_cast<DWORD>(std::max(1, p->m_numberAngles));
  // An anaglyph needs three channels of the chosen channel's type, as the renderer refuses
  // differing types; a split pair keeps the source's channels.
  if (!p->m_split) {
    const int type = s.GetChannelDataType(p->m_channel);
    d.SetChannelCount(3);
    for (int c = 0; c < 3; ++c) d.SetChannelDataType(c, type);
  }
  const double zx = voxel.z / voxel.x, planes = s.m_nPlanes;
  double width = 0;
  if (preview) {
    width = std::max(std::trunc(planes * zx + 1), static_cast<double>(s.m_nSamples));
  } else {
    std::vector<double> angles;
    for (int k = 0; k < std::max(1, p->m_numberAngles); ++k) {
      const double a = p->m_basicAngle + k * p->m_differenceAngle;
      angles.push_back(a + p->m_rightLeftAngle);
      angles.push_back(a - p->m_rightLeftAngle);
    }
    width = std::trunc(WidestView(s.m_nSamples, std::trunc((planes - 1) * zx + 1), angles));
  }
  // Both eyes stand side by side in one line, and RenderStereoPair halves it again.
  if (p->m_split) width *= 2;
  if (width < 1 || width > 32768) return ReportProjectionFailure(kMsgInvalidProjection, 0);
  d.m_nSamples = static_cast<DWORD>(width);
  d.m_nLines = s.m_nLines;
  return 1;
}

int RenderProjectionView(const CProjectionParameters* p, CImageCalculation* job, CImageDataStore* destination,
                         CImageDataStore* source, CChannelLookupTables* tables, int time, int view) {
  if (!ValidProjectionSet(p) || !ValidateStore(destination) || !ValidateStore(source))
    return ReportProjectionFailure(kMsgInvalidProjection, -2);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  const VoxelSize voxel = VoxelOf(source);
  if (!voxel.IsValid() || !IsProjectableGeometry(d) || !IsProjectableGeometry(s) || d.m_nChannels < s.m_nChannels ||
      view < 0 || static_cast<DWORD>(view) >= d.m_nPlanes || view >= p->m_numberAngles)
    return ReportProjectionFailure(kMsgInvalidProjection, -2);
  const int st = SourceTime(p->m_singleTimeIndex, p->m_timeIndex, time, d, s);
  if (st < 0) return ReportProjectionFailure(kMsgInvalidProjection, -2);
  if (job) job->SetCurrentTimePoint(time);
  // A first angle of 10 and a difference of 15 put view 3 at 55 degrees.
  const double angle = p->m_firstAngle + view * p->m_differenceAngle;
  // All source channels, channel k into destination channel k.
  for (DWORD c = 0; c < s.m_nChannels; ++c) {
    // The zeros for start and width ask for the whole destination line. The first channel that
    // fails or is stopped ends the view, with the earlier ones already written.
    const int rendered = RenderRotatedProjection(destination, time, static_cast<int>(c), view, 0, 0, source, st,
                                                 static_cast<int>(c), voxel, false, angle, p->m_transparency,
                                                 AxisCode(p->m_axis), tables, job);
    if (rendered != 1) return ViewResult(rendered, kMsgProjectionMemoryAccess);
  }
  return 1;
}

int RenderStereoPair(const CStereoImageParameters* p, CImageCalculation* job, CImageDataStore* destination,
                     CImageDataStore* source, CChannelLookupTables* tables, int time, int view) {
  if (!ValidStereoSet(p) || !ValidateStore(destination) || !ValidateStore(source)) return ReportProjectionFailure(kMsgInvalidStereo, -2);
  const CImageGeometry d = destination->GetGeometry(), s = source->GetGeometry();
  const VoxelSize voxel = VoxelOf(source);
  const int views = std::max(1, p->m_numberAngles);
  if (!voxel.IsValid() || !IsProjectableGeometry(d) || !IsProjectableGeometry(s) || view < 0 ||
      static_cast<DWORD>(view) >= d.m_nPlanes || view >= views)
    return ReportProjectionFailure(kMsgInvalidStereo, -2);
  if (p->m_split ? d.m_nChannels < s.m_nChannels
                 : (d.m_nChannels < 3 || p->m_channel < 0 || static_cast<DWORD>(p->m_channel) >= s.m_nChannels))
    return ReportProjectionFailure(kMsgInvalidStereo, -2);
  const int st = SourceTime(p->m_singleTimeIndex, p->m_timeIndex, time, d, s);
  if (st < 0) return ReportProjectionFailure(kMsgInvalidStereo, -2);
  if (job) job->SetCurrentTimePoint(time);
  const double a = view * p->m_differenceAngle + p->m_basicAngle;
  // A basic angle of 0 and a left-right angle of 6 give +3 and -3 degrees.
  const double left = a + p->m_rightLeftAngle / 2, right = a - p->m_rightLeftAngle / 2;
  // x and width choose the strip of the destination line; width 0 takes all of it.
  auto render = [&](int sc, int dc, int x, int width, double angle) {
    return RenderRotatedProjection(destination, time, dc, view, x, width, source, st, sc, voxel, false, angle,
                                   p->m_transparency, kRotateAboutY, tables, job);
  };
  if (p->m_split) {
    const int width = static_cast<int>(d.m_nSamples) / 2;
    if (width < 1) return ReportProjectionFailure(kMsgInvalidStereo, -2);
    for (DWORD c = 0; c < s.m_nChannels; ++c) {
      // Each eye writes just its own half, so the second leaves the first intact. The right eye is
      // skipped when the left one did not finish, which keeps the left one's result code.
      int rendered = render(static_cast<int>(c), static_cast<int>(c), 0, width, left);
      if (rendered == 1) rendered = render(static_cast<int>(c), static_cast<int>(c), width, width, right);
      if (rendered != 1) return ViewResult(rendered, kMsgStereoMemoryAccess);
    }
    return 1;
  }
  // The left eye goes to red and the right one to green, each over the full width.
  int rendered = render(p->m_channel, 0, 0, 0, left);
  if (rendered == 1) rendered = render(p->m_channel, 1, 0, 0, right);
  if (rendered != 1) return ViewResult(rendered, kMsgStereoMemoryAccess);
  // Blue repeats green: a red/cyan pair.
  if (job) job->SetCurrentChannel(2);
  const int type = d.GetChannelDataType(1);
  // The lines are copied as raw bytes, which needs one sample type in both channels.
  if (d.GetChannelDataType(2) != type) return ReportProjectionFailure(kMsgStereoMemoryAccess, -2);
  const size_t bytes = static_cast<size_t>(d.m_nSamples) * CImageGeometry::BytesPerSample(type);
  std::vector<BYTE> line(bytes);
  for (DWORD y = 0; y < d.m_nLines; ++y) {
    if (!destination->ReadLine(1, time, view, static_cast<int>(y), static_cast<int>(d.m_nSamples), type, line.data()) ||
        !destination->WriteLine(2, time, view, static_cast<int>(y), static_cast<int>(d.m_nSamples), type, line.data()))
      return ReportProjectionFailure(kMsgLowOnMemory, 0);
  }
  return 1;
}
