// The description texts of a recording (CFastViewInformation::FillFromRecording).
#include <strings.h>

#include <cmath>
#include <ctime>
#include <string>

#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/databases/imagedb/TrackParameterTexts.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "platform/com/Bstr.h"
#include "platform/com/OleDate.h"

namespace {

using Info = CFastViewInformation;

// Compares without regard to case, so "stack" and "Stack" are the same mode.
bool Is(const CSafeString& mode, const char* name) { return strcasecmp(mode, name) == 0; }

// Takes over the string and frees it, so the caller must not use it again. A null gives an empty
// text, and SysFreeString accepts null.
std::string Bstr(BSTR text) {
  std::string s = text ? yrel::com::BstrToUtf8(text) : std::string();
  SysFreeString(text);
  return s;
}

// Fails when the date cannot be converted or the result is empty or does not fit the buffer, since
// strftime answers 0 for both.
BOOL FormatDate(CSafeString& out, double date, const char* format) {
  SYSTEMTIME time{};
  if (!VariantTimeToSystemTime(date, &time)) return FALSE;
  std::tm tm{};
  // A tm counts years from 1900 and months from 0, so March 2020 becomes 120 and 2.
  tm.tm_year = time.wYear - 1900;
  tm.tm_mon = time.wMonth - 1;
  tm.tm_mday = time.wDay;
  tm.tm_hour = time.wHour;
  tm.tm_min = time.wMinute;
  tm.tm_sec = time.wSecond;
  // strftime does not work out the weekday from the date; the long format's %A reads it from here.
  tm.tm_wday = time.wDayOfWeek;
  char buffer[128];
  size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return n > 0 && out.Assign(buffer);
}

// Two depths are shown: up to 8 bits count as 8, anything above as 12.
long Depth(long bits) { return bits < 9 ? 8 : 12; }

// Builds the mode name and appends what applies, in a fixed order. A "Stack" recording with 3
// stacks and two imaging tracks, and none of the other properties, reads "Stack, 3 stacks, multi
// track". An unknown mode gives just "Unknown".
BOOL ScanModeText(CSafeString& out, COleRecording* r) {
  CSafeString mode = r->GetScanMode();
  struct Name {
    const char* mode;
    const char* text;
  };
  const Name names[] = {{"Point", "Point"}, {"Line", "Line"},   {"Plane", "Plane"},         {"Stack", "Stack"},
                        {"MeanOfRoi", "Mean of ROIs"},          {"StackMeanOfRoi", "Mean of ROIs"},
                        {"TV", "TV"},       {"ZScan", "z-Scan"}};
  const char* base = nullptr;
  for (const Name& n : names)
    if (Is(mode, n.mode)) base = n.text;
  if (base == nullptr) return out.Assign("Unknown");
  // From here a failed append is remembered in ok, but the later parts are still tried.
  BOOL ok = out.Assign(base);
  if (r->GetSpectralScanInfo(nullptr, nullptr, nullptr)) ok &= out.Append(", lambda scan");
  if (r->GetTimeSeries()) ok &= out.Append(", time series");
  VARIANT_BOOL original = 0;
  r->IsOriginalScanData(&original);
  if (original) ok &= out.Append(", original data");
  long stacks = r->GetStacksPerRecord();
  // The unit depends on what one record is in that mode. Point and TV recordings get no count.
  if (stacks >= 2) {
    if (Is(mode, "Line")) ok &= out.AppendFormat(", %ld lines", stacks);
    else if (Is(mode, "Plane") || Is(mode, "ZScan") || Is(mode, "MeanOfRoi")) ok &= out.AppendFormat(", %ld frames", stacks);
    else if (Is(mode, "Stack") || Is(mode, "StackMeanOfRoi")) ok &= out.AppendFormat(", %ld stacks", stacks);
  }
  long imaging = 0;
  // Multiplex orders start at 1, so the loop runs up to and including the count. Bleach and ratio
  // tracks are not counted as imaging tracks, nor are tracks that are not acquired.
  for (long order = 1, count = r->GetTrackList()->GetCount(); order <= count; ++order) {
    COleTrack* track = r->GetTrackByMultiplexOrder(order);
    if (track && track->GetAcquire() && !track->GetIsBleachTrack() && !track->GetIsRatioTrack()) ++imaging;
  }
  if (imaging > 1) ok &= out.Append(", multi track");
  return ok;
}

// Gives one depth if all acquired channels share it, otherwise a list by channel name. Channels
// Ch1 with 8 and Ch2 with 12 bits in one track read "Ch1 : 8 bit  Ch2 : 12 bit  "; if they belong
// to tracks 1 and 2 the names become "Ch1-1" and "Ch2-2".
BOOL DataDepthText(CSafeString& out, COleRecording* r) {
  struct Channel {
    long track;
    std::string name;
    long bits;
  };
  std::vector<Channel> channels;
  long acquiredTracks = 0;
  for (long order = 1, count = r->GetTrackList()->GetCount(); order <= count; ++order) {
    COleTrack* track = r->GetTrackByMultiplexOrder(order);
    // A missing track ends the search here, while ScanModeText skips it and goes on.
    if (track == nullptr) break;
    if (!track->GetAcquire()) continue;
    ++acquiredTracks;
    COleDataChannels* data = track->DataChannels();
    for (long i = 0; i < data->GetCount(); ++i) {
      auto* c = static_cast<COleDataChannel*>(data->GetItemAt(i));
      if (c && c->GetAcquire()) channels.push_back({order, std::string(c->GetName()), c->GetBitsPerSample()});
    }
  }
  if (channels.empty()) return out.Assign("Unknown");
  bool same = true;
  // The raw bit counts are compared, not the shown depths, so 12 and 16 bits lead to a list
  // although both appear as 12.
  for (const Channel& c : channels) same = same && c.bits == channels[0].bits;
  if (same) return out.Format("%ld bit", Depth(channels[0].bits));
  out.Empty();
  BOOL ok = TRUE;
  for (const Channel& c : channels) {
    // A channel without a name is left out of the list, though its depth took part in the
    // comparison above.
    if (c.name.empty()) continue;
    ok &= out.Append(c.name.c_str());
    ok &= acquiredTracks < 2 ? out.AppendFormat(" : %ld bit  ", Depth(c.bits))
                             : out.AppendFormat("-%ld : %ld bit  ", c.track, Depth(c.bits));
  }
  return ok;
}

// One time when the acquired tracks agree, otherwise one per track, each led by "T1: ", "T2: " and
// so on with the track's multiplex order.
BOOL PixelTimeText(CSafeString& out, COleRecording* r) {
  out.Empty();
  std::vector<std::pair<long, double>> times;
  for (long order = 1, count = r->GetTrackList()->GetCount(); order <= count; ++order) {
    COleTrack* track = r->GetTrackByMultiplexOrder(order);
    if (track == nullptr) {
      // "Unknown" is for a missing track before any time was found; if times were already found,
      // those are used.
      if (times.empty()) return out.Assign("Unknown");
      break;
    }
    if (track->GetAcquire() && r->IsTrackChannelAcquired(track, TRUE))
      times.emplace_back(order, track->GetSampleObservationTime());
  }
  // No acquired track is not an error: the text stays empty and the answer is TRUE.
  if (times.empty()) return TRUE;
  bool differ = false;
  // Times are doubles, so they count as equal within 1e-10 of the first.
  for (const auto& t : times) differ = differ || std::fabs(t.second - times[0].second) > 1e-10;
  if (!differ) return AppendTimeText(out, times[0].second);
  BOOL ok = TRUE;
  for (const auto& t : times)
    ok &= out.AppendFormat("T%ld: ", t.first) && AppendTimeText(out, t.second) && out.Append(" ");
  return ok;
}

}  // namespace

// Runs in a fixed order, because later steps use earlier results: the image path is needed to read
// the file header, and the numbers are needed by FillTexts. A failed step is kept in ok while the
// rest still goes on; a null recording changes nothing.
BOOL CFastViewInformation::FillFromRecording(COleRecording* r) {
  if (r == nullptr) return FALSE;
  m_blob.clear();
  Clear();
  BOOL ok = m_texts[kStoredImagePath].Assign(r->GetSampleData());
  if (!m_texts[kStoredImagePath].IsEmpty()) ok &= r->ResolveDatabasePath(m_texts[kImagePath], m_texts[kStoredImagePath], nullptr);

  CSafeString mode = r->GetScanMode();
  // The counts start at -1, so one that its getter does not set is recognised as unknown below.
  LONG images[5] = {-1, -1, -1, -1, -1};
  r->GetImagesWidth(&images[0]);
  r->GetImagesHeight(&images[1]);
  r->GetImagesNumberPlanes(&images[2]);
  r->GetImagesNumberStacks(&images[3]);
  r->GetImagesNumberChannels(&images[4]);
  // For a mean of ROIs the plane count takes the place of the width and the stack count that of
  // the height, because FillTexts reads these two as ROIs and stacks. With 3 planes and 50 stacks
  // the size text says "3 ROIs , 50 Stacks ".
  if (Is(mode, "MeanOfRoi")) {
    m_numbers[kWidth] = images[2], m_numbers[kHeight] = images[3], m_numbers[kPlanes] = 1, m_numbers[kStacks] = 1;
  } else if (Is(mode, "StackMeanOfRoi")) {
    m_numbers[kWidth] = images[0], m_numbers[kHeight] = images[1], m_numbers[kPlanes] = images[2], m_numbers[kStacks] = 1;
  } else {
    // Works because the first four Number values stand in the same order as the images array.
    for (int i = 0; i < 4; ++i) m_numbers[i] = images[i];
  }
  m_numbers[kChannels] = images[4];
  // Rows saved without their image counts take them from the file's header.
  bool unknown = false;
  // One negative number is enough to read the header, and a successful read then replaces all
  // five. A failed read leaves them as they were and does not make the result FALSE.
  for (long n : m_numbers) unknown = unknown || n < 0;
  if (unknown && !m_texts[kImagePath].IsEmpty()) {
    CNativeImageReader reader;
    CImageGeometry geometry;
    double voxel[3] = {};
    if (reader.ReadImageInfo(&geometry, voxel, m_texts[kImagePath], 0, TRUE)) {
      m_numbers[kWidth] = static_cast<long>(geometry.m_nSamples);
      m_numbers[kHeight] = static_cast<long>(geometry.m_nLines);
      m_numbers[kPlanes] = static_cast<long>(geometry.m_nPlanes);
      m_numbers[kStacks] = static_cast<long>(geometry.m_nTimePoints);
      m_numbers[kChannels] = static_cast<long>(geometry.m_nChannels);
    }
  }
  m_values[kRotation] = r->GetRotation();
  m_values[kNutation] = r->GetNutation();
  m_values[kPrecession] = r->GetPrecession();
  long nx = r->GetSamplesPerLine(), ny = r->GetLinesPerPlane(), nz = r->GetPlanesPerVolume();
  double sx = r->GetSampleSpacing(), sy = r->GetLineSpacing(), sz = r->GetPlaneSpacing();
  // Extent is count times spacing, so 512 samples at 0.5 give 256. A direction with a single
  // sample, line or plane has extent 0.
  m_values[kExtentX] = nx > 1 ? nx * sx : 0;
  m_values[kExtentY] = ny > 1 ? ny * sy : 0;
  m_values[kExtentZ] = nz > 1 ? nz * sz : 0;
  // Must come after the numbers are final, as the size texts are made from them.
  ok &= FillTexts(r);
  ok &= FillTrackTables(*this, r);
  return ComposeSummaries(*this) && ok;
}

// Fills the text slots in two groups. The first is one chain that stops at the first failure and
// returns, leaving the position and size texts empty; after it, most failures are only noted in
// ok.
BOOL CFastViewInformation::FillTexts(COleRecording* r) {
  CSafeString mode = r->GetScanMode();
  bool meanOfRoi = Is(mode, "MeanOfRoi"), anyMeanOfRoi = meanOfRoi || Is(mode, "StackMeanOfRoi");
  BSTR summary = nullptr;
  r->GetProcessingSummary(&summary);
  DATE date = 0;
  r->GetSample0Time(&date);
  BOOL ok = m_texts[kName].Assign(r->GetName()) && m_texts[kDescription].Assign(r->GetDescription()) &&
            m_texts[kNotes].Assign(r->GetNotes()) && m_texts[kObjective].Assign(r->GetAvailableObjective()) &&
            m_texts[kProcessingSummary].Assign(Bstr(summary).c_str()) &&
            FormatDate(m_texts[kDate], date, "%m/%d/%Y , %I:%M:%S %p") &&
            FormatDate(m_texts[kDateLong], date, "%A  ,  %m / %d / %Y  ,  %I : %M : %S   %p") &&
            FormatDate(m_texts[kDateShort], date, "%m/%d/%Y %I:%M %p") && ScanModeText(m_texts[kScanMode], r) &&
            DataDepthText(m_texts[kDataDepth], r) && PixelTimeText(m_texts[kPixelTime], r);
  if (!ok) return FALSE;

  // The same text goes into three slots, which are stored under separate ids.
  ok = m_texts[kPosition1].Format("x: %.1lf µm , y: %.1lf µm , z: %.1lf µm", r->GetSample0X(), r->GetSample0Y(),
                                  r->GetSample0Z()) &&
       m_texts[kPosition2].Assign(m_texts[kPosition1]) && m_texts[kPosition3].Assign(m_texts[kPosition1]);

  long nx = r->GetSamplesPerLine(), ny = r->GetLinesPerPlane(), nz = r->GetPlanesPerVolume();
  double sx = r->GetSampleSpacing(), sy = r->GetLineSpacing(), sz = r->GetPlaneSpacing();
  CSafeString& distance = m_texts[kPixelDistance1];
  // The plane spacing is shown only for a real stack. A negative spacing means it is not known,
  // and one such value turns the whole text into "Unknown".
  if (nz > 1 && !meanOfRoi)
    ok &= sx >= 0 && sy >= 0 && sz >= 0 ? distance.Format("%.2lf µm x %.2lf µm x %.2lf µm", sx, sy, sz)
                                        : distance.Assign("Unknown");
  else
    ok &= sx >= 0 && sy >= 0 ? distance.Format("%.2lf µm x %.2lf µm", sx, sy) : distance.Assign("Unknown");
  ok &= m_texts[kPixelDistance2].Assign(distance) && m_texts[kPixelDistance3].Assign(distance);

  // For a mean of ROIs the frame size comes from the stored counts; the spacings stay the same.
  if (meanOfRoi) nx = r->GetStoredSamplesPerLine(), ny = r->GetStoredLinesPerPlane();
  bool flat = meanOfRoi || nz < 2;
  CSafeString& withMicrons = m_texts[kStackSizeWithMicrons];
  // A flat recording shows two dimensions, a stack three; the sizes in µm are left out when a
  // spacing is negative.
  if (flat) {
    ok &= sx >= 0 && sy >= 0
              ? withMicrons.Format("%0ld x %0ld       ,      %.1lf µm x %.1lf µm", nx, ny, nx * sx, ny * sy)
              : withMicrons.Format("%0ld x %0ld", nx, ny);
    ok &= m_texts[kStackSize1].Format("%0ld x %0ld", nx, ny);
  } else {
    // The depth counts the steps between planes, hence nz - 1, while width and height use the full
    // count. For 512 x 512 x 11 at 0.1, 0.1 and 1.0 µm the text ends in "51.2 µm x 51.2 µm x 10.0
    // µm".
    ok &= sx >= 0 && sy >= 0 && sz >= 0
              ? withMicrons.Format("%0ld x %0ld x %0ld     ,     %.1lf µm x %.1lf µm x %.1lf µm", nx, ny, nz, nx * sx,
                                   ny * sy, (nz - 1) * sz)
              : withMicrons.Format("%0ld x %0ld x %0ld", nx, ny, nz);
    ok &= m_texts[kStackSize1].Format("%0ld x %0ld x %0ld", nx, ny, nz);
  }
  ok &= m_texts[kStackSize2].Assign(m_texts[kStackSize1]);
  CSafeString& microns = m_texts[kStackSizeMicrons];
  // Same rules as above, with the µm part alone. When a needed spacing is negative the slot gets a
  // single blank, not an empty text.
  if (!meanOfRoi && nz > 1 && sx >= 0 && sy >= 0 && sz >= 0)
    ok &= microns.Format("%.1lf µm x %.1lf µm x %.1lf µm ", nx * sx, ny * sy, (nz - 1) * sz);
  else if (sx >= 0 && sy >= 0 && (meanOfRoi || nz <= 1))
    ok &= microns.Format("%.1lf µm x %.1lf µm", nx * sx, ny * sy);
  else
    ok &= microns.Assign(" ");

  long W = m_numbers[kWidth], H = m_numbers[kHeight], Z = m_numbers[kPlanes], T = m_numbers[kStacks],
       C = m_numbers[kChannels];
  CSafeString& processed = m_texts[kProcessedSize];
  CSafeString& gallery = m_texts[kGalleryFormat];
  CSafeString& shortSize = m_texts[kShortSize];
  // Width counts ROIs and height counts stacks in these modes. One channel, 3 ROIs and 50 stacks
  // give "1 Channel , 3 ROIs , 50 Stacks " and the short form "1 Ch , 3 ROIs , 50 St".
  if (anyMeanOfRoi) {
    CSafeString part;
    ok &= C < 2 ? part.Assign("1 Channel , ") : part.Format("%0ld Channels , ", C);
    ok &= W < 2 ? part.Append("1 ROI , ") : part.AppendFormat("%0ld ROIs , ", W);
    ok &= H < 2 ? part.Append("1 Stack ") : part.AppendFormat("%0ld Stacks ", H);
    ok &= processed.Assign(part) && gallery.Assign(part);
    ok &= shortSize.Format("%0ld Ch , ", C);
    ok &= W < 2 ? shortSize.Append("1 ROI , ") : shortSize.AppendFormat("%0ld ROIs , ", W);
    ok &= shortSize.AppendFormat("%0ld St", H);
    return ok;
  }
  // The format strings are put together first and filled in at the end. A singular such as "1
  // Channel" is plain text without a placeholder, so it must have no argument either.
  std::string size = Z < 2 ? "%0ld x %0ld" : "%0ld x %0ld x %0ld";
  std::string channels = C < 2 ? "1 Channel" : "%0ld Channels";
  std::string shortChannels = C < 2 ? "1 Ch" : "%0ld Ch";
  long args[5];
  int n = 0;
  // The order and the conditions must match the placeholders: width, height, then planes, channels
  // and stacks when there are at least 2. For 512 x 512 with one plane, 2 channels and 5 stacks,
  // args holds 512, 512, 2, 5 and the text is "512 x 512 , 2 Channels , 5 Stacks".
  args[n++] = W, args[n++] = H;
  if (Z >= 2) args[n++] = Z;
  if (C >= 2) args[n++] = C;
  if (T >= 2) args[n++] = T;
  std::string p = size + " , " + channels, g = size + "\n" + channels, s = size + " , " + shortChannels;
  if (T >= 2) {
    p += " , %0ld Stacks";
    g += Z >= 2 && C < 2 ? "\n %0ld Stacks" : "\n%0ld Stacks";
    s += " , %0ld St";
  }
  // One argument list serves all three formats, since they have the same placeholders in the same
  // order. Entries of args from n on were never set, so 0 is passed instead; the format does not
  // use it.
  auto format = [&](CSafeString& out, const std::string& f) {
    return out.Format(f.c_str(), args[0], args[1], n > 2 ? args[2] : 0L, n > 3 ? args[3] : 0L, n > 4 ? args[4] : 0L);
  };
  ok &= format(processed, p) && format(gallery, g) && format(shortSize, s);
  return ok;
}
