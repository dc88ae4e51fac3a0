/*
 * Saves a document into a new database, opens it again and tells whether two documents agree.
 * SaveAndReopen yields the second document, which SameDocument compares with the first:
 * dimensions, time stamps, samples, then the recording with its tracks and channels. Values are
 * compared as text, and the differences are gathered in one list instead of stopping at the first.
 * The first document sets the extent of every loop, so counts are compared as well. TiffinfoReads
 * checks a file from outside, with the tiffinfo tool.
 */
#include "dataserver/session/tests/client/NativeRoundTrip.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "dataserver/session/testing/DarvoClient.h"
#include "dataserver/session/testing/DarvoRoad.h"
#include "platform/com/Bstr.h"

namespace yrel::session::testing {
namespace fs = std::filesystem;
namespace {

// Anything but a string, and a null string too, gives "".
std::string Text(const CComVariant& v) {
  return v.vt == VT_BSTR && v.bstrVal ? yrel::com::BstrToUtf8(v.bstrVal) : std::string();
}

// The variant as text for comparison, with its type.
std::string Shown(const CComVariant& v) {
  // Quotes keep the string "5" apart from the number 5, while a long 5 and a short 5 both read 5
  // and agree.
  std::ostringstream out;
  switch (v.vt) {
    case VT_BSTR: out << "\"" << Text(v) << "\""; break;
    // Twelve significant digits: doubles that differ only beyond them count as equal.
    case VT_R8: out.precision(12), out << v.dblVal; break;
    case VT_R4: out << v.fltVal; break;
    case VT_I4: out << v.lVal; break;
    case VT_I2: out << v.iVal; break;
    case VT_BOOL: out << (v.boolVal ? "true" : "false"); break;
    case VT_EMPTY: out << "(nothing)"; break;
    // For other types just the type number is compared, not the value.
    default: out << "(type " << v.vt << ")"; break;
  }
  return out.str();
}

struct Differences {
  std::ostringstream text;
  int count = 0;
  void Compare(const std::string& what, const CComVariant& a, const CComVariant& b) {
    const std::string x = Shown(a), y = Shown(b);
    // Each difference is counted but only the first 20 are written: 25 of them give a count of 25
    // and 20 lines.
    if (x != y && count++ < 20) text << what << ": " << x << " against " << y << "\n";
  }
};

// The scan information a client reads from a document's recording.
void CompareRecordings(IDispatch* a, IDispatch* b, Differences& d) {
  for (DISPID id : {recording::kSamplesPerLine, recording::kLinesPerPlane, recording::kPlanesPerVolume,
                    recording::kStacksPerRecord, recording::kPlaneSpacing, recording::kZoomX, recording::kZoomY,
                    recording::kScanMode, recording::kTimeSeries, recording::kGetNumberOfChannels})
    d.Compare("recording member " + std::to_string(id), Call(a, id), Call(b, id));
  CComPtr<IDispatch> ta = CallObject(a, recording::kTracks), tb = CallObject(b, recording::kTracks);
  const LONG tracks = CallLong(ta, collection::kCount);
  d.Compare("tracks", CComVariant(tracks), CComVariant(CallLong(tb, collection::kCount)));
  // Goes by the first recording's count; a second one with more or fewer tracks has been noted
  // just above.
  for (LONG t = 0; t < tracks; ++t) {
    CComPtr<IDispatch> x = CallObject(ta, collection::kItem, {t}), y = CallObject(tb, collection::kItem, {t});
    const std::string at = "track " + std::to_string(t);
    for (DISPID id : {track::kName, track::kTimeBetweenStacks, track::kSamplingMode, track::kSamplingMethod,
                      track::kSamplingNumber, track::kMultiplexType, track::kMultiplexOrder, track::kAcquire})
      d.Compare(at + " member " + std::to_string(id), Call(x, id), Call(y, id));
    // Pairs each channel collection of a track with the members compared for its items; a further
    // member is compared once its DISPID is listed here.
    struct Channels {
      DISPID collection;
      std::vector<DISPID> members;
    } kinds[] = {{track::kDetectionChannels,
                  {detection::kName, detection::kDetectorGainFirstImage, detection::kAmplifierGainFirstImage,
                   detection::kAmplifierOffsetFirstImage, detection::kAcquire}},
                 {track::kIlluminationChannels,
                  {illumination::kName, illumination::kWavelength, illumination::kPower, illumination::kAcquire}},
                 {track::kDataChannels, {data::kName, data::kColorRef, data::kBitsPerSample, data::kAcquire}}};
    for (const Channels& kind : kinds) {
      CComPtr<IDispatch> ca = CallObject(x, kind.collection), cb = CallObject(y, kind.collection);
      const LONG n = CallLong(ca, collection::kCount);
      d.Compare(at + " channels of " + std::to_string(kind.collection), CComVariant(n),
                CComVariant(CallLong(cb, collection::kCount)));
      for (LONG c = 0; c < n; ++c) {
        CComPtr<IDispatch> p = CallObject(ca, collection::kItem, {c}), q = CallObject(cb, collection::kItem, {c});
        for (DISPID id : kind.members)
          d.Compare(at + " channel " + std::to_string(c) + " member " + std::to_string(id), Call(p, id), Call(q, id));
      }
    }
  }
}

}  // namespace

::testing::AssertionResult SameDocument(IDispatch* a, IDispatch* b) {
  if (!a || !b) return ::testing::AssertionFailure() << "no document";
  Differences d;
  for (DISPID id : {document::kGetDimensionX, document::kGetDimensionY, document::kGetDimensionZ,
                    document::kGetDimensionTime, document::kGetDimensionChannels, document::kGetVoxelSizeX,
                    document::kGetVoxelSizeY, document::kGetVoxelSizeZ, document::kIsScanTypeLineScan,
                    document::kIsScanTypePointScan})
    d.Compare("document member " + std::to_string(id), Call(a, id), Call(b, id));
  // The first document's sizes serve for reading both, so a second one of another size shows up in
  // the samples as well.
  const LONG x = CallLong(a, document::kGetDimensionX), y = CallLong(a, document::kGetDimensionY);
  const LONG z = CallLong(a, document::kGetDimensionZ), t = CallLong(a, document::kGetDimensionTime);
  const LONG channels = CallLong(a, document::kGetDimensionChannels);
  for (LONG i = 0; i < t; ++i)
    d.Compare("time stamp " + std::to_string(i), Call(a, document::kGetTimeStamp, {i}),
              Call(b, document::kGetTimeStamp, {i}));
  for (LONG c = 0; c < channels; ++c) {
    LONG bytesA = 2, bytesB = 2;
    const std::vector<BYTE> sa = GetSubregion(a, c, x, y, z, t, bytesA);
    const std::vector<BYTE> sb = GetSubregion(b, c, x, y, z, t, bytesB);
    // Two failed reads are both empty and would pass as equal; this notes a difference for them.
    if (sa.empty()) d.Compare("samples of channel " + std::to_string(c), CComVariant("none"), CComVariant("read"));
    if (sa != sb || bytesA != bytesB) {
      size_t differing = 0;
      // Counts over the shorter length only; the two sizes in the message show the rest.
      for (size_t i = 0; i < std::min(sa.size(), sb.size()); ++i) differing += sa[i] != sb[i];
      const std::string what = std::to_string(sb.size()) + " bytes, " + std::to_string(differing) + " differing";
      // A number against a string never reads the same, so this is recorded each time, for example
      // 100 against "100 bytes, 3 differing".
      d.Compare("samples of channel " + std::to_string(c), CComVariant(LONG(sa.size())), CComVariant(what.c_str()));
    }
  }
  CComPtr<IDispatch> ra = CallObject(a, document::kRecording), rb = CallObject(b, document::kRecording);
  // One missing recording is a difference; with both missing, the two sides agree.
  if (!ra || !rb)
    d.Compare("recording", CComVariant(bool(ra)), CComVariant(bool(rb)));
  else
    CompareRecordings(ra, rb, d);
  if (d.count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << d.count << " differences:\n" << d.text.str();
}

CComPtr<IDispatch> SaveAndReopen(IDispatch* session, IDispatch* document, const std::string& name, ClientPump& pump,
                                 std::string* file) {
  static int next = 0;
  // The process id and the counter keep apart the folders of parallel processes and of several
  // saves in one test. A folder left by an earlier process with the same id is removed first.
  const fs::path folder =
      fs::temp_directory_path() / ("native_" + std::to_string(::getpid()) + "_" + std::to_string(next++));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string database = (folder / (name + ".mdb")).string();
  // EXPECT rather than ASSERT here and below: a fatal assertion cannot be used in a function that
  // returns a value.
  EXPECT_EQ(CallLong(session, darvo::kNewDatabase, {database.c_str()}), -1) << database;
  // The session's save model may give the database a folder of its own.
  if (fs::is_directory(database)) database = (fs::path(database) / (name + ".mdb")).string();
  const LONG id = CallLong(document, document::kSaveToDatabase, {database.c_str(), name.c_str()});
  EXPECT_GT(id, 0) << "saved into " << database;
  // Without a valid id there is nothing to reopen; the caller gets null, and `file` stays as it
  // was.
  if (id <= 0) return nullptr;
  // The save may go on after the call returned, so messages are pumped until the document is idle;
  // only then is the folder searched.
  EXPECT_TRUE(pump.Until([&] { return CallLong(document, document::kIsBusy) == 0; })) << "the save ends";
  std::string saved;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".kqv") saved = entry.path().string();
  EXPECT_FALSE(saved.empty()) << "a native file in " << folder;
  // Set before reopening, so the caller has the path even if that fails; it is empty when no file
  // was found.
  if (file) *file = saved;
  CComPtr<IDispatch> reopened = CallObject(session, darvo::kOpenRecording, {database.c_str(), id});
  EXPECT_TRUE(reopened) << "reopened from " << database;
  if (reopened) {
    EXPECT_TRUE(pump.Until([&] { return CallLong(reopened, document::kIsBusy) == 0; })) << "the load ends";
    // The saved window stays open; the next save is for the reopened one.
    CComPtr<IDispatch> active = CallObject(session, darvo::kActiveRecordingDocument);
    EXPECT_EQ(active.p, reopened.p) << "the reopened window is the session's current one";
  }
  return reopened;
}

::testing::AssertionResult TiffinfoReads(const std::string& file) {
  // The error stream is merged in, so that messages printed there are searched too.
  const std::string command = "tiffinfo '" + file + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return ::testing::AssertionFailure() << "tiffinfo did not start";
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  // A zero exit status alone is not enough: the output must describe an image and hold neither
  // "Error" nor "error", both of which "rror" finds. If the tool is not installed, the shell still
  // starts and its status is not zero.
  if (status == 0 && output.find("Image Width") != std::string::npos &&
      output.find("rror") == std::string::npos)
    return ::testing::AssertionSuccess();
  // The status is as pclose gives it, so on Linux an exit code of 1 reads 256.
  return ::testing::AssertionFailure() << "tiffinfo " << file << " (status " << status << "):\n"
                                       << output.substr(0, 2000);
}

}  // namespace yrel::session::testing
