/*
 * Turns a recording and its image stores into the value texts of the scan information, and ties
 * each text to its label and its screen and print flags in one table. The formatters share no
 * state; those written out here empty out first and return FALSE when a source they need is null.
 * TRUE with an empty text is a valid result and means the row has no value for this kind of scan.
 * The geometry rows choose their axes by the store's image kind, while the per-track rows only
 * forward to the track text functions.
 */
#include "dataserver/views/status/ScanInformationRows.h"

#include <cstring>

#include "dataserver/databases/imagedb/TrackParameterTexts.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"

namespace {

constexpr double kMicrometres = 1e6;  // stored metres, shown in µm
constexpr long kContinuous = 2147483647L;  // frame averaging without end

// Scan kinds (the store's image kind) that show x and z only.
bool IsXzKind(int kind) { return kind == 1 || kind == 5 || kind == 9 || kind == 10; }
// These kinds show one value without an axis letter, for example "0.25 µm".
bool IsXOnlyKind(int kind) { return kind == 2 || kind == 8; }

// A null store counts as kind 0 with no planes, the plain frame case. The formatters that use
// these helpers have returned FALSE for a null store before that.
int KindOf(CImageDataStore* store) { return store ? store->GetImageKind() : 0; }
long PlanesOf(CImageDataStore* store) { return store ? static_cast<long>(store->GetGeometry().m_nPlanes) : 0; }

// Appends instead of replacing, so a formatter can join several strings; it must have emptied out
// itself. The string is loaded into a local first, so a failed load leaves out as it was.
BOOL Text(CSafeString& out, UINT id) {
  CSafeString text;
  return LoadModuleString(id, text) && out.Append(text);
}

}  // namespace

// Looks the mode up without regard to letter case, then appends a suffix for a spectral scan and
// one for a time series. "ZSCAN" with a time series gives "z-Scan , time series".
BOOL FormatScanMode(CSafeString& out, COleRecording* recording, CImageDataStore*, CImageDataStore*) {
  out.Empty();
  if (!recording) return FALSE;
  // Both region modes share one text, so a stack of region means reads the same as a single one.
  static const struct {
    const char* mode;
    UINT text;
  } kModes[] = {{"Point", 4107},     {"Line", 4102},           {"Plane", 4106}, {"Stack", 4108},
                {"MeanOfRoi", 4103}, {"StackMeanOfRoi", 4103}, {"TV", 4110},    {"ZScan", 4112}};
  const CSafeString mode = recording->GetScanMode();
  for (const auto& known : kModes) {
    if (mode.CompareNoCase(known.mode) != 0) continue;
    if (!Text(out, known.text)) return FALSE;
    // Only the return value is wanted here, hence the three null outputs. The separator goes in
    // before the text, and a failure of either fails the whole row.
    if (recording->GetSpectralScanInfo(nullptr, nullptr, nullptr) && !(out.Append(", ") && Text(out, 4101)))
      return FALSE;
    if (recording->GetTimeSeries() && !(out.Append(" , ") && Text(out, 4109))) return FALSE;
    return TRUE;
  }
  return TRUE;  // a mode the bar does not know shows nothing
}

// Size of one voxel along each axis shown: a stored 0.25e-6 m becomes 0.25 µm.
BOOL FormatScaling(CSafeString& out, COleRecording*, CImageDataStore* store, CImageDataStore* second) {
  out.Empty();
  if (!store) return FALSE;
  const int kind = KindOf(store);
  const double x = store->GetVoxelSizeX() * kMicrometres, y = store->GetVoxelSizeY() * kMicrometres,
               z = store->GetVoxelSizeZ() * kMicrometres;
  if (IsXzKind(kind)) return out.Format("X: %0.2lf µm\nZ: %0.2lf µm", x, z);
  if (IsXOnlyKind(kind)) return out.Format("%0.2lf µm", x);
  // A point scan has no scaling, but the row succeeds. FALSE would make the bar stop at this row.
  if (kind == 3) return TRUE;
  if (kind == 7) {
    // This kind takes its pixel size from the second store and falls back to its own store when
    // there is none.
    CImageDataStore* from = second ? second : store;
    return out.Format("X: %0.2lf µm\nY: %0.2lf µm", from->GetVoxelSizeX() * kMicrometres,
                      from->GetVoxelSizeY() * kMicrometres);
  }
  // The z spacing has a meaning only between planes, so a single plane shows x and y.
  if (PlanesOf(store) > 1) return out.Format("X: %0.2lf µm\nY: %0.2lf µm\nZ: %0.2lf µm", x, y, z);
  return out.Format("X: %0.2lf µm\nY: %0.2lf µm", x, y);
}

// Extent of the scan: the number of voxels times their size. Six samples of 0.25 µm give 1.5 µm.
// The recording is needed only for kind 7 without a second store.
BOOL FormatStackSize(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second) {
  out.Empty();
  if (!store) return FALSE;
  const int kind = KindOf(store);
  const CImageGeometry g = store->GetGeometry();
  const double x = store->GetVoxelSizeX() * kMicrometres, y = store->GetVoxelSizeY() * kMicrometres,
               z = store->GetVoxelSizeZ() * kMicrometres;
  const double samples = static_cast<double>(g.m_nSamples), lines = static_cast<double>(g.m_nLines),
               planes = static_cast<double>(g.m_nPlanes);
  // Counts every plane here, unlike the stack below: five planes of 1 µm give 5.0 µm.
  if (IsXzKind(kind)) return out.Format("X: %0.1lf µm\nZ: %0.1lf µm", samples * x, planes * z);
  if (IsXOnlyKind(kind)) return out.Format("%0.1lf µm", samples * x);
  if (kind == 3) return TRUE;
  if (kind == 7) {
    // The counts and the voxel sizes must both come from the second store, or the product would
    // mix two images.
    if (second) {
      const CImageGeometry s = second->GetGeometry();
      return out.Format("X: %0.1lf µm\nY: %0.1lf µm", static_cast<double>(s.m_nSamples) * second->GetVoxelSizeX() * kMicrometres,
                        static_cast<double>(s.m_nLines) * second->GetVoxelSizeY() * kMicrometres);
    }
    // Without a second store the recording supplies the counts and the main store the voxel size.
    if (!recording) return FALSE;
    return out.Format("X: %0.1lf µm\nY: %0.1lf µm", static_cast<double>(recording->GetSamplesPerLine()) * x,
                      static_cast<double>(recording->GetLinesPerPlane()) * y);
  }
  // A stack reaches from its first plane to its last, so five planes 1 µm apart span 4.0 µm.
  if (g.m_nPlanes > 1)
    return out.Format("X: %0.1lf µm\nY: %0.1lf µm\nZ: %0.1lf µm", samples * x, lines * y, (planes - 1) * z);
  return out.Format("X: %0.1lf µm\nY: %0.1lf µm", samples * x, lines * y);
}

// One number when both zooms are equal or the scan has no y axis, otherwise one line per axis. The
// comparison is exact, so 2.01 and 2.04 give two lines that both read 2.0.
BOOL FormatScanZoom(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore*) {
  out.Empty();
  if (!recording || !store) return FALSE;
  const int kind = KindOf(store);
  if (kind == 3) return TRUE;
  const double zoomX = recording->GetZoomX(), zoomY = recording->GetZoomY();
  if (IsXzKind(kind) || IsXOnlyKind(kind) || zoomX == zoomY) return out.Format("%0.1lf", zoomX);
  return out.Format("X: %0.1lf\nY: %0.1lf", zoomX, zoomY);
}

BOOL FormatObjective(CSafeString& out, COleRecording* recording, CImageDataStore*, CImageDataStore*) {
  out.Empty();
  if (!recording) return FALSE;
  const CSafeString objective = recording->GetAvailableObjective();
  // The length test makes an empty objective a success whatever Assign returns for it.
  return out.Assign(objective) || objective.GetLength() == 0;
}

// Origin of the main store in micrometres; the second store is not used, not even for kind 7.
BOOL FormatPosition(CSafeString& out, COleRecording*, CImageDataStore* store, CImageDataStore*) {
  out.Empty();
  if (!store) return FALSE;
  const int kind = KindOf(store);
  double x = 0, y = 0, z = 0;
  store->GetOrigin(x, y, z);
  x *= kMicrometres, y *= kMicrometres, z *= kMicrometres;
  // A point scan does have a position, so kind 3 shows x and z here although its scaling and size
  // stay empty.
  if (IsXzKind(kind) || kind == 3) return out.Format("X: %0.1lf µm\nZ: %0.1lf µm", x, z);
  if (IsXOnlyKind(kind)) return out.Format("%0.1lf µm", x);
  if (PlanesOf(store) > 1) return out.Format("X: %0.1lf µm\nY: %0.1lf µm\nZ: %0.1lf µm", x, y, z);
  return out.Format("X: %0.1lf µm\nY: %0.1lf µm", x, y);
}

// The first sampling number of at least 2 decides, in the order frame sum, frame mean, line sum,
// line mean. Changing the order changes the text whenever more than one of them is set. With none
// set, the text for no averaging is shown.
BOOL FormatAverage(CSafeString& out, COleRecording* recording, CImageDataStore*, CImageDataStore*) {
  out.Empty();
  if (!recording) return FALSE;
  CSafeString format;
  // The loaded string is itself the format, so each string used here must take exactly one long.
  auto counted = [&](UINT id, long n) { return LoadModuleString(id, format) && out.Format(format, n); };
  const long frameSum = recording->GetMode2Method2SamplingNumber();
  // The endless value also passes the test for 2 or more, so it has to be singled out before it is
  // printed as a count.
  if (frameSum >= 2) return frameSum == kContinuous ? Text(out, 4141) : counted(4140, frameSum);
  const long frameMean = recording->GetMode2SamplingNumber();
  if (frameMean >= 2) return frameMean == kContinuous ? Text(out, 4139) : counted(4138, frameMean);
  const long lineSum = recording->GetMode1Method2SamplingNumber();
  if (lineSum >= 2) return counted(4146, lineSum);
  const long lineMean = recording->GetMode1SamplingNumber();
  if (lineMean >= 2) return counted(4145, lineMean);
  return Text(out, 4149);
}

// Puts each step of the "->" separated summary on its own line. Only trailing blanks are cut:
// "Smooth  -> Add ->Invert " becomes "Smooth", " Add" and "Invert".
BOOL FormatProcessing(CSafeString& out, COleRecording* recording, CImageDataStore*, CImageDataStore*) {
  out.Empty();
  if (!recording) return FALSE;
  // The local string must stay alive through the loop, since text points into it.
  const CSafeString summary = recording->GetProcessingSummaryText();
  const char* text = summary;
  // Each step with its trailing blanks cut; steps of one character or none
  // are left out, their line break is not.
  auto step = [&](const char* begin, const char* end) {
    while (end > begin && end[-1] == ' ') --end;
    return end - begin < 2 || out.Append(begin, static_cast<int>(end - begin));
  };
  for (const char* from = text;;) {
    const char* arrow = std::strstr(from, "->");
    // The last step has no arrow after it and so gets no line break. An empty summary ends here at
    // once with an empty text.
    if (!arrow) return step(from, from + std::strlen(from));
    if (!step(from, arrow) || !out.Append("\n")) return FALSE;
    from = arrow + 2;
  }
}

BOOL FormatUser(CSafeString& out, COleRecording* recording, CImageDataStore*, CImageDataStore*) {
  out.Empty();
  if (!recording) return FALSE;
  const CSafeString user = recording->GetUser();
  return out.Assign(user) || user.GetLength() == 0;
}

// The per-track texts of the recording.
#define YREL_TRACK_TEXT_ROW(Row, Text)                                                     \
  BOOL Row(CSafeString& out, COleRecording* recording, CImageDataStore*, CImageDataStore*) { \
    return Text(out, recording);                                                           \
  }
// These rows ignore both stores. Emptying out and handling a null recording are left to the
// function called.
YREL_TRACK_TEXT_ROW(FormatPixelTime, FormatPixelTimeText)
YREL_TRACK_TEXT_ROW(FormatDetectorGain, FormatDetectorGainText)
YREL_TRACK_TEXT_ROW(FormatAmplifierGain, FormatAmplifierGainText)
YREL_TRACK_TEXT_ROW(FormatAmplifierOffset, FormatAmplifierOffsetText)
YREL_TRACK_TEXT_ROW(FormatPinhole, FormatPinholeText)
YREL_TRACK_TEXT_ROW(FormatFilters, FormatFilterText)
YREL_TRACK_TEXT_ROW(FormatBeamSplitters, FormatBeamSplitterText)
YREL_TRACK_TEXT_ROW(FormatWavelength, FormatLaserText)
#undef YREL_TRACK_TEXT_ROW

// Slots of the options link: the session's user options in their order.
const ScanInformationRow kScanInformationRows[kScanInformationRowCount] = {
    {4177, "StatusDisplayScanMode", &IOptionsLink::Op24, "StatusPrintScanMode", &IOptionsLink::Op45, FormatScanMode},
    {4187, "StatusDisplayVoxelSize", &IOptionsLink::Op15, "StatusPrintVoxelSize", &IOptionsLink::Op35, FormatScaling},
    {4182, "StatusDisplayScanField", &IOptionsLink::Op16, "StatusPrintScanField", &IOptionsLink::Op36, FormatStackSize},
    {4188, "StatusDisplayZoom", &IOptionsLink::Op14, "StatusPrintZoom", &IOptionsLink::Op34, FormatScanZoom},
    {4178, "StatusDisplayObjective", &IOptionsLink::Op18, "StatusPrintObjective", &IOptionsLink::Op38, FormatObjective},
    {4183, "StatusDisplayScanSpeed", &IOptionsLink::Op20, "StatusPrintScanSpeed", &IOptionsLink::Op40, FormatPixelTime},
    {4180, "StatusDisplayPosition", &IOptionsLink::Op30, "StatusPrintPosition", &IOptionsLink::Op50, FormatPosition},
    {4131, "StatusDisplayAverage", &IOptionsLink::Op29, "StatusPrintAverage", &IOptionsLink::Op41, FormatAverage},
    {4133, "StatusDisplayDetectorGain", &IOptionsLink::Op21, "StatusPrintDetectorGain", &IOptionsLink::Op42,
     FormatDetectorGain},
    {4129, "StatusDisplayAmplifierGain", &IOptionsLink::Op22, "StatusPrintAmplifierGain", &IOptionsLink::Op43,
     FormatAmplifierGain},
    {4130, "StatusDisplayAmplifierOffset", &IOptionsLink::Op23, "StatusPrintAmplifierOffset", &IOptionsLink::Op44,
     FormatAmplifierOffset},
    {4179, "StatusDisplayPinhole", &IOptionsLink::Op17, "StatusPrintPinhole", &IOptionsLink::Op37, FormatPinhole},
    {4135, "StatusDisplayFilters", &IOptionsLink::Op26, "StatusPrintFilters", &IOptionsLink::Op47, FormatFilters},
    {4132, "StatusDisplayBeamSplitters", &IOptionsLink::Op25, "StatusPrintBeamSplitters", &IOptionsLink::Op46,
     FormatBeamSplitters},
    {4174, "StatusDisplayLasers", &IOptionsLink::Op19, "StatusPrintLasers", &IOptionsLink::Op39, FormatWavelength},
    {4181, "StatusDisplayProcessingSummary", &IOptionsLink::Op27, "StatusPrintProcessingSummary", &IOptionsLink::Op48,
     FormatProcessing},
    {4185, "StatusDisplayUser", &IOptionsLink::Op28, "StatusPrintUser", &IOptionsLink::Op49, FormatUser},
};
