// fuzz_seeds <folder>: writes each fuzz target's seed corpus into
// <folder>/<target>/ with the system's own writers, so the seeds follow the
// formats as they are written today.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/camera/CameraConfiguration.h"
#include "dataserver/camera/DezirevSettings.h"
#include "dataserver/formats/testing/QfbFileWriter.h"
#include "dataserver/databases/imagedb/FilterFile.h"
#include "dataserver/calc/FilterParameters.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/formats/testing/LeiIndexWriter.h"
#include "dataserver/formats/BmpFileFormat.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/views/print/SurfaceArchive.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/GifFileFormat.h"
#include "dataserver/formats/JpegFileFormat.h"
#include "dataserver/formats/Kqv6TiffFormat.h"
#include "dataserver/formats/LzwCodec.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "dataserver/formats/PackedDib.h"
#include "dataserver/formats/QuickTimeMovie.h"
#include "dataserver/formats/AviFile.h"
#include "dataserver/formats/ScanInfoBlock.h"
#include "dataserver/formats/ScanInfoItem.h"
#include "dataserver/formats/ScanInfoTags.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/formats/TiffFileFormat.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/files/JcampFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/calc/BitmapRecord.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/PaletteFile.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/views/analysis/ColocalisationParameterFile.h"
#include "dataserver/foundation/StringTable.h"
#include "dataserver/render3d/RenderC3dParameters.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/RenderSeriesFile.h"
#include "dataserver/render3d/TopoSeriesFile.h"
#include "dataserver/toolbars/tools/RoiListFile.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "platform/base/PathLayer.h"
#include "platform/base/ProgramFolder.h"
#include "automation/dialogs/ServicePassword.h"
#include "platform/com/testing/CountedDispatch.h"
#include "platform/vba/Apc.h"
#include "platform/instrument/InstrumentFiles.h"
#include "fcs/correlator/testing/PhotonGenerator.h"
#include "diagram/model/CompressedStreamWriter.h"
#include "diagram/classes/automation/DiagramProperties.h"
#include "diagram/module/ArchiveStream.h"
#include "diagram/table/TableProperties.h"
#include "fuzz/ArchiveSequence.h"
#include "platform/com/Apartment.h"
#include "platform/com/Storage.h"
#include "platform/com/Utf16.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Builds small valid examples of many file, stream and memory formats and stores them as seed
// files, one folder per fuzz target. A typical writer function fills an object, lets the program's
// own code serialise it to a scratch file or buffer, and hands the bytes to Seed; a few formats
// are put together byte by byte. All of them share g_root, which main sets before it calls the
// first writer. Scratch files lie beside the target folders and are removed after reading. A
// writer that fails mostly just leaves its seed out, and main finds the gap at the end by looking
// for empty target folders.
fs::path g_root;

// Creates the target's folder on first use and truncates an existing file, so two seeds of one
// target need different names or the later replaces the earlier. Zero bytes still make a file,
// which is why callers test their buffers first.
void Seed(const char* target, const char* name, const void* bytes, size_t size) {
  const fs::path folder = g_root / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}
void Seed(const char* target, const char* name, const Bytes& bytes) { Seed(target, name, bytes.data(), bytes.size()); }

Bytes ReadAll(const fs::path& path) {
  // A file that cannot be opened yields an empty vector rather than an error, because the stream
  // iterator is then at its end at once. ResourceScripts relies on this to skip scripts that are
  // not there.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Makes three seeds from one two-channel store, an 8-bit and a 12-bit channel of two slices with 8
// lines of 16 samples: stored plainly, stored packed, and with the overlays of a recording.
void NativeImages() {
  SetImageMessageSink({[](DWORD) {}, {}, {}});
  const int types[] = {kImageType8Bit, kImageType12Bit};
  CImageDataStore* store = new CImageDataStore;
  store->Allocate(2, 1, 2, 8, 16, types, -1, nullptr);
  std::vector<uint16_t> line(16);
  for (int c = 0; c < 2; ++c)
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < 8; ++y) {
        // The largest value is 15*7 + 7*3 + 1 + 1 = 128, so the samples fit the 8-bit channel as
        // well, although the lines of both channels are passed in as 12-bit words.
        for (int x = 0; x < 16; ++x) line[x] = static_cast<uint16_t>((x * 7 + y * 3 + z + c) & 0xFF);
        store->WriteLine(c, 0, z, y, 16, kImageType12Bit, line.data());
      }
  CVectorOverlay* overlay = nullptr;
  // GetOverlay hands out a use of the overlay, or leaves the pointer null. DropUse below gives
  // that use back once the rectangle is in.
  store->GetOverlay(1, &overlay);
  const OverlayPoint knots[] = {{1, 1}, {9, 6}};
  if (overlay) {
    overlay->AddElement(kOverlayRectangle, 2, knots);
    overlay->DropUse();
  }
  for (BOOL packed : {FALSE, TRUE}) {
    const fs::path file = g_root / (packed ? "packed.kqv" : "plain.kqv");
    CNativeImageWriter writer;
    // A return of 1 counts as success, here and for the other image and movie writers below. The
    // scratch file is removed in either case, so the next round starts without it.
    if (writer.WriteImages(file.string().c_str(), store, nullptr, nullptr, nullptr, packed) == 1)
      Seed("native_image", packed ? "packed" : "plain", ReadAll(file));
    fs::remove(file);
  }
  // The recording's region and bleach-region overlays (blocks of their own).
  COleRecording* recording = new COleRecording;
  // These knots differ from those of the ellipse in the bleach overlay, so the two overlay blocks
  // in the file can be told apart.
  const OverlayPoint regionKnots[] = {{2, 2}, {12, 7}};
  recording->GetRoiOverlay()->AddElement(kOverlayRectangle, 2, regionKnots);
  recording->GetBleachOverlay()->AddElement(kOverlayEllipse, 2, knots);
  {
    const fs::path file = g_root / "regions.kqv";
    CNativeImageWriter writer;
    // The inner scope ends the writer before the recording it points to is released.
    writer.SetRecording(recording);
    if (writer.WriteImages(file.string().c_str(), store, nullptr, nullptr, nullptr, FALSE) == 1)
      Seed("native_image", "regions", ReadAll(file));
    fs::remove(file);
  }
  recording->Release();
  store->Release();
}

// Builds a two-level tree: a recording with a text, an integer and a floating-point entry, and one
// track inside its track collection. The seed therefore holds several value kinds and a nested
// item.
void ScanInformation() {
  CScanInfoItem recording(scan_info::kRecording);
  recording.SetText(0x10000001u, "Zelle");
  recording.SetInteger(0x10000013u, 512);
  recording.SetDouble(0x10000018u, 0.5);
  CScanInfoItem track(scan_info::kTrack);
  track.SetInteger(0x40000001u, 1);
  recording.Collection(scan_info::kTracks).push_back(track);
  Seed("scan_info", "recording", WriteScanInformation(recording));
}

void Lzw() {
  CLzwEncoderTables tables;
  tables.Prepare();
  // Runs of seven equal bytes that repeat after 7 * 13 = 91 bytes, so the encoder meets strings it
  // has already put into its table.
  Bytes source(3000);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>((i / 7) % 13);
  // Room for twice the source and 16 bytes more, 6016 in all. The resize then cuts the buffer to
  // the length the encoder returns.
  Bytes codes(source.size() * 2 + 16);
  codes.resize(LzwEncode(tables, source.data(), source.size(), codes.data(), codes.size()));
  // The decoder's room comes from the first byte: 3000 bytes need 47 x 64.
  Bytes decode{47};
  decode.insert(decode.end(), codes.begin(), codes.end());
  Seed("lzw", "decode", decode);
  // The block opens with the expanded length in four bytes, lowest first: 3000 is 0x0BB8, so 0xB8,
  // 0x0B, 0, 0. The target runs both of its decoders over every input; this seed suits LzwExpand,
  // which reads from the first byte, while the other suits LzwDecode, which starts at the second.
  Bytes block{static_cast<uint8_t>(source.size() & 0xFF), static_cast<uint8_t>(source.size() >> 8), 0, 0};
  block.insert(block.end(), codes.begin(), codes.end());
  Seed("lzw", "expand", block);
}

void Overlay() {
  // Every kind, with the fields the kinds keep of their own: a palette's
  // table, a cross hair's spot and arms, the elements' parameters, old and
  // current records alike.
  CVectorOverlay* overlay = new CVectorOverlay;
  const OverlayPoint two[] = {{1, 2}, {30, 40}};
  const OverlayPoint three[] = {{40, 40}, {60, 40}, {40, 50}};
  const OverlayPoint poly[] = {{0, 0}, {80, 10}, {90, 90}, {10, 70}};
  const OverlayPoint at{5, 6};
  // Walks the element kinds by number, so a kind added before kOverlayTypeCount joins the seed by
  // itself, with two knots unless it is named below. Text is left to AddText further down, and
  // flood fill is left out.
  for (int type = kOverlayClosedPolyLine; type < kOverlayTypeCount; ++type) {
    if (type == kOverlayText || type == kOverlayFloodFill) continue;
    // Compares by enum order: the kinds from the closed polyline up to the open Bezier must stay
    // next to each other at the start of the range, or a kind would get the wrong number of knots.
    const bool chain = type <= kOverlayOpenBezier || type == kOverlayArrowPolyLine || type == kOverlayArrowBezier;
    const bool fixedThree = type == kOverlayEllipse || type == kOverlayAngle || type == kOverlayThreePointCircle;
    if (chain) overlay->AddElement(type, 4, poly);
    else if (fixedThree) overlay->AddElement(type, 3, three);
    else overlay->AddElement(type, type == kOverlayCrossHair ? 1 : 2, two);
  }
  overlay->AddText(&at, 0, "Zelle");
  BYTE red[256];
  // A falling ramp, 255 at index 0 and 0 at index 255, so the stored table cannot be mistaken for
  // a plain rising one. Only red is given; the other two tables are passed as null.
  for (int i = 0; i < 256; ++i) red[i] = static_cast<BYTE>(255 - i);
  overlay->SetPalette(red, nullptr, nullptr, 0, 10, "Ratio");
  overlay->SetSpotSize(3.5, TRUE);
  overlay->SetElementParameters(0.5, 2, 3);
  overlay->SetKindMeasureFlags(kOverlayRectangle, 0x06, TRUE);
  int size = 0;
  // The block is a buffer of its own that the caller frees with std::free, and size is set by the
  // call. It is used again below as the source of a header for the old records.
  BYTE* block = overlay->SaveToBuffer(size);
  if (block) Seed("overlay", "elements", block, static_cast<size_t>(size));
  // Records of the old form: a 196-byte header with integer knots, a line
  // and a text, behind the same block header.
  if (block) {
    // Takes over the first 196 bytes of the current block as the header. Its first two words are
    // overwritten at the end, once the total length is known.
    Bytes old(block, block + 196);
    auto put = [](Bytes& to, size_t at, int32_t v) { std::memcpy(to.data() + at, &v, 4); };
    // Appends one record, a zeroed 196-byte header with a few fields set and then the tail words.
    // The record's own length goes to offset 4, so five tail words give 196 + 20 = 216.
    auto record = [&](int32_t tag, std::vector<int32_t> tail) {
      Bytes r(196 + 4 * tail.size(), 0);
      put(r, 0, tag);
      put(r, 4, static_cast<int32_t>(r.size()));
      put(r, 8, 2);
      put(r, 24, 0xFF);
      put(r, 40, 18);
      r[92] = 'A';
      for (size_t i = 0; i < tail.size(); ++i) put(r, 196 + 4 * i, tail[i]);
      old.insert(old.end(), r.begin(), r.end());
    };
    record(2, {2, 3, 4, 13, 14});
    record(1, {10, 20, 0x00620061, 0});
    old.insert(old.end(), 4, 0);
    put(old, 0, 2);
    // Must come after the last insert, because it stores the final length: 196 for the header, 216
    // and 212 for the two records and 4 closing zeros make 628.
    put(old, 4, static_cast<int32_t>(old.size()));
    Seed("overlay", "old_records", old.data(), old.size());
  }
  std::free(block);
  overlay->DropUse();
}

// Saves a rectangle and a closed polyline into one overlay block and writes it as a region list,
// once with a description and once without.
void RoiLists() {
  CVectorOverlay* overlay = new CVectorOverlay;
  const OverlayPoint two[] = {{1, 2}, {30, 40}};
  const OverlayPoint poly[] = {{0, 0}, {80, 10}, {90, 90}};
  overlay->AddElement(kOverlayRectangle, 2, two);
  overlay->AddElement(kOverlayClosedPolyLine, 3, poly);
  int size = 0;
  BYTE* block = overlay->SaveToBuffer(size);
  // The saved block does not depend on the overlay, which can therefore go before the lists are
  // written.
  overlay->DropUse();
  std::string posix;
  // The list is written under a Windows path, while this program reads and removes the file
  // through its host path. Without a mapping no seed is made.
  if (block && yrel::platform::ToPosixPath("C:\\seed.rls", posix)) {
    for (const char* description : {"Cells", ""}) {
      CRoiListFile list;
      list.SetFileName("C:\\seed.rls");
      if (*description) list.SetDescription(description);
      // Both rounds write to the same file, so its bytes must be read before the next round; the
      // file is removed once after the loop.
      if (list.Write(block, static_cast<size_t>(size))) Seed("roi_list", *description ? "named" : "unnamed", ReadAll(posix));
    }
    fs::remove(posix);
  }
  std::free(block);
}

void UnmixingSets() {
  CSpectralDcvParameters set;
  // Channels 0 and 2 are filled and channel 1 is left as it was, so the set has a gap between its
  // used channels. Each filled channel keeps as many intensities as wavelengths, three of each.
  for (int i : {0, 2}) {
    SpectralDcvChannel* channel = set.Channel(i);
    channel->enabled = TRUE;
    channel->dye.Assign(i ? "Cy5" : "FITC");
    channel->intensities = {0.25, 1.0, 0.5};
    channel->wavelengths = {5.1e-7, 5.2e-7, 5.3e-7};
    channel->excitation = {4.88e-7};
  }
  for (BOOL text : {FALSE, TRUE}) {
    CParameterArchive archive;
    archive.SetTextForm(text);
    archive.StartWriting();
    DWORD length = 0;
    // A failed Serialize leaves the pointer null, which skips the seed and is harmless for
    // std::free.
    BYTE* bytes = set.Serialize(archive) ? archive.CopyBuffer(&length) : nullptr;
    if (bytes) {
      // The seed starts with a byte for the archive's form, 1 for text and 0 for binary, so one
      // target can cover both. Archives below uses the same prefix.
      Bytes seed(1, static_cast<BYTE>(text ? 1 : 0));
      seed.insert(seed.end(), bytes, bytes + length);
      Seed("unmixing_file", text ? "text" : "binary", seed);
    }
    std::free(bytes);
  }
}

void Archives() {
  for (BOOL text : {FALSE, TRUE}) {
    CParameterArchive archive;
    archive.SetTextForm(text);
    archive.StartWriting();
    // The fields come from the shared exchange sequence rather than from a list here. A change to
    // that sequence changes the seeds with it, so they need to be generated again.
    fuzz::ExchangeSequence(archive);
    DWORD length = 0;
    BYTE* bytes = archive.CopyBuffer(&length);
    Bytes seed{static_cast<uint8_t>(text ? 1 : 0)};
    if (bytes) seed.insert(seed.end(), bytes, bytes + length);
    std::free(bytes);
    Seed("parameter_archive", text ? "text" : "binary", seed);
  }
}

// Takes real resource scripts from the source tree given as the second program argument. The
// counter advances only for a script that was read, so the seed names stay consecutive: if the
// first is absent, the second becomes script0.
void ResourceScripts(const fs::path& tree) {
  int n = 0;
  for (const char* script : {"hardware/Ketra.rc", "dataserver/foundation/tests/CoreTestResources.rc"}) {
    const Bytes bytes = ReadAll(tree / script);
    if (!bytes.empty()) Seed("resource_script", ("script" + std::to_string(n++)).c_str(), bytes);
  }
}

void Bitmaps() {
  for (WORD bits : {WORD{1}, WORD{8}, WORD{24}, WORD{32}}) {
    // Up to 8 bits a colour table of 2^bits entries precedes the pixels. Rows are 5 pixels wide
    // and padded to four bytes: 1 bit gives (5 + 31) / 32 * 4 = 4 bytes, 8 bits give 8, 24 bits
    // give 16 and 32 bits give 20.
    const size_t colors = bits <= 8 ? size_t{1} << bits : 0, stride = ((5u * bits + 31) / 32) * 4;
    const size_t pixelsAt = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + 4 * colors;
    // The fill value covers colour table and pixels alike; only the two headers are written over
    // it. At 1 bit the pixels start at 14 + 40 + 8 = 62, and the file has 62 + 3 * 4 = 74 bytes.
    Bytes b(pixelsAt + stride * 3, 0x33);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(b.size()), 0, 0, static_cast<DWORD>(pixelsAt)};
    BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), 5, 3, 1, bits, 0, 0, 0, 0, 0, 0};
    std::memcpy(b.data(), &file, sizeof file);
    std::memcpy(b.data() + sizeof file, &info, sizeof info);
    Seed("bitmap_file", ("bits" + std::to_string(bits)).c_str(), b);
  }
}

// Creates a compound file with a stream at its root and a second stream inside a nested storage.
// When the file cannot be created the function returns without a seed, and main reports the empty
// target.
void CompoundFiles() {
  const fs::path file = g_root / "seed.stg";
  const std::u16string name = yrel::com::Utf8ToUtf16(file.string());
  IStorage* root = nullptr;
  if (FAILED(StgCreateDocfile(reinterpret_cast<const OLECHAR*>(name.c_str()),
                              STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root)))
    return;
  IStorage* child = nullptr;
  IStream* stream = nullptr;
  const char text[] = "contents of a stream";
  if (SUCCEEDED(root->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream))) {
    // The size includes the closing zero, 21 bytes in all. The inner stream below takes only the
    // first 8 of the same text, so the two streams differ in length.
    stream->Write(text, sizeof text, nullptr);
    stream->Release();
  }
  if (SUCCEEDED(root->CreateStorage(u"Inner", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &child))) {
    if (SUCCEEDED(child->CreateStream(u"Data", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream))) {
      stream->Write(text, 8, nullptr);
      stream->Release();
    }
    // The inner storage is committed and released before its parent, so the root's commit covers
    // finished contents.
    child->Commit(0);
    child->Release();
  }
  root->Commit(0);
  // The root was opened for exclusive use, and releasing it closes the file. Only then are its
  // bytes read back.
  root->Release();
  Seed("compound_file", "two_levels", ReadAll(file));
  fs::remove(file);
}

// Macro sources as the recorder and users write them, and a project saved by
// the engine.
const char* kMacroSource =
    "Option Explicit\n"
    "Private total As Long\n"
    "Sub Macro1()\n"
    "\tDim RecordingDoc As Object, Success As Integer\n"
    "\tSet RecordingDoc = Kqv7.StartContinuousScan()\n"
    "\tkqv7.Tools.WaitForScanEnd FALSE,20\n"
    "\tKqv7.StopScan\n"
    "End Sub\n"
    "Function Twice(ByVal x As Double, Optional y = 2) As Double\n"
    "  Dim a(1 To 3, 2) As Single, i As Integer\n"
    "  On Error GoTo Fail\n"
    "  For i = 1 To 3 Step 1: a(i, 0) = i * 1.5: Next i\n"
    "  Select Case x\n  Case 1, 2 To 4, Is > 10\n    Twice = x * y\n  Case Else\n    Twice = -x ^ 2\n  End Select\n"
    "  Do While i > 0: i = i - 1: Loop\n"
    "  With Application\n    .Visible = True\n  End With\n"
    "  If x = 0 Then Exit Function Else Debug.Print \"x\"; x, Mid$(\"abc\", 2)\n"
    "  Exit Function\n"
    "Fail:\n  Resume Next\n"
    "End Function\n";

// Seeds the Basic parser with a whole module and a single line, both without their closing zero.
// It then lets the macro engine save a project of a document item and a module, which becomes the
// project seed.
void MacroSources() {
  const char* line = "Debug.Print 1 + 2 & \"x\": x = &HFF& Mod 7 \\ 2";
  Seed("basic_parser", "module", kMacroSource, std::strlen(kMacroSource));
  Seed("basic_parser", "line", line, std::strlen(line));
  // Static, so the application object outlives the engine that is given its address.
  static yrel::com::testing::CountedDispatch application;
  IApc* engine = nullptr;
  if (FAILED(ApcCreateEngine(nullptr, u"Seeds", &application, &engine)) || !engine) return;
  IApcProject* project = nullptr;
  const fs::path file = g_root / "seed.qvb";
  const std::u16string name = yrel::com::Utf8ToUtf16(file.string());
  IStorage* root = nullptr;
  // The project comes first and the file second. If the file fails, the project pointer is already
  // set and is released further down along with the engine.
  if (SUCCEEDED(engine->CreateProject(&project)) &&
      SUCCEEDED(StgCreateDocfile(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root))) {
    project->AddItem(u"KqvVbaDocFile", APC_ITEM_DOCUMENT, nullptr);
    project->AddItem(u"Module1", APC_ITEM_MODULE, nullptr);
    // Sources are stored by item name, so the items have to be added before their texts.
    project->PutSource(u"Module1", yrel::com::Utf8ToUtf16(kMacroSource).c_str());
    project->PutSource(u"KqvVbaDocFile", u"Sub KqvVbaDocFile_Open()\nEnd Sub\n");
    project->Save(root);
    root->Commit(0);
    // Save, Commit and Release have to come in this order before the file is read, since the last
    // one closes it.
    root->Release();
    Seed("vba_project", "two_modules", ReadAll(file));
    fs::remove(file);
  }
  if (project) project->Release();
  engine->Close();
  engine->Release();
}

// Pictures written by the BMP, GIF, TIFF and JPEG formats: 8-bit with a
// grey table and 24-bit colour.
void RasterFiles() {
  // At 13 pixels an 8-bit row needs three bytes of padding to reach 16, and the 24-bit row of 9
  // pixels below needs one after its 27. Both pictures so test readers and writers on padded rows.
  DibPtr grey = AllocateDib(13, 7, 8, 256);
  RGBQUAD* colors = GetDibColors(grey.get());
  for (int i = 0; i < 256; ++i) colors[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  BYTE* bits = GetDibBits(grey.get());
  // Fills the padding as well as the pixels. The product wraps at 256, which spreads the values
  // over the whole grey table: the seventh byte is 6 * 37 = 222, and the eighth is 259 and becomes
  // 3.
  for (uint64_t i = 0; i < GetDibImageBytes(grey.get()); ++i) bits[i] = BYTE(i * 37);
  DibPtr colour = AllocateDib(9, 5, 24, 0);
  bits = GetDibBits(colour.get());
  for (uint64_t i = 0; i < GetDibImageBytes(colour.get()); ++i) bits[i] = BYTE(i * 11);
  // The table only borrows the pointers; grey and colour own the bitmaps until the function ends.
  struct Picture { const char* name; const BYTE* dib; } pictures[] = {{"grey", grey.get()}, {"colour", colour.get()}};
  for (const Picture& picture : pictures) {
    const fs::path bmp = g_root / "seed.bmp", gif = g_root / "seed.gif";
    CBmpFileFormat bmpFormat;
    // Each format writes its own scratch file and is judged alone, so one that refuses a picture
    // does not cost the others their seeds.
    if (bmpFormat.WriteBitmap(bmp.string().c_str(), picture.dib, nullptr) == 1) Seed("bmp_file", picture.name, ReadAll(bmp));
    CGifFileFormat gifFormat;
    if (gifFormat.WriteBitmap(gif.string().c_str(), picture.dib, nullptr) == 1) Seed("gif_file", picture.name, ReadAll(gif));
    const fs::path tif = g_root / "seed.tif";
    CTiffFileFormat tiffFormat(false);
    if (tiffFormat.WriteBitmap(tif.string().c_str(), picture.dib, nullptr) == 1)
      Seed("tiff_file", picture.name, ReadAll(tif));
    const fs::path jpg = g_root / "seed.jpg";
    CJpegFileFormat jpegFormat(CJpegFileFormat::eMedium);
    if (jpegFormat.WriteBitmap(jpg.string().c_str(), picture.dib, nullptr) == 1)
      Seed("jpeg_file", picture.name, ReadAll(jpg));
    // Removing a file that a format never created is not an error, so the four calls need no
    // tests.
    fs::remove(bmp);
    fs::remove(gif);
    fs::remove(tif);
    fs::remove(jpg);
  }
  // A 4-bit run-length picture, coded by hand (no writer here makes one):
  // runs, a literal stretch, an end of line, a skip and the end.
  const BYTE rle4[] = {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 1, 0x60, 0, 2, 1, 0, 2, 0x77, 0, 1};
  Bytes file = {'B', 'M'};
  // Appends the lowest n bytes of v, lowest first, as BMP headers store their numbers.
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) file.push_back(BYTE(v >> (8 * i)));
  };
  // The pixel data starts after the 14-byte file header, the 40-byte information header and 16
  // colours of four bytes, at 118.
  const uint32_t offset = 14 + 40 + 16 * 4;
  // The total length covers the run-length bytes too, 118 + 18 = 136. The array and the lengths
  // derived from it stay in step when the picture is edited.
  le(offset + sizeof rle4, 4), le(0, 4), le(offset, 4);
  // Information header of a 5 x 3 picture with one plane, 4 bits a pixel and compression 2, the
  // 4-bit run-length form. The image size must be the coded length, not that of the expanded rows.
  le(40, 4), le(5, 4), le(3, 4), le(1, 2), le(4, 2), le(2, 4), le(sizeof rle4, 4), le(2953, 4), le(2953, 4);
  le(0, 4), le(0, 4);
  // Sixteen greys in equal steps: entry 5 is 0x555555 and entry 15 is 0xFFFFFF. The fourth byte of
  // each entry stays 0.
  for (uint32_t k = 0; k < 16; ++k) le(k * 0x111111u, 4);
  file.insert(file.end(), rle4, rle4 + sizeof rle4);
  Seed("bmp_file", "rle4", file);
}

// Pictures in the forms the raster rows read or refuse as another program
// writes them: ImageMagick's convert, when it is installed, makes run-length
// 8-bit and bit-field BMP files and colour, palette and two-level TIFF files
// under 8 bits a sample.
void OutsideRasterFiles() {
  // Without the tool the function only prints a note. That does not fail the run, because
  // RasterFiles already gives the same three targets seeds of their own.
  if (std::system("convert -version >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "fuzz_seeds: no convert, no outside raster seeds\n");
    return;
  }
  struct Outside {
    const char* target;
    const char* name;
    const char* options;  // between the picture and the output
    const char* format;   // the output's format prefix
  } const outside[] = {
      {"bmp_file", "convert_rle8", "-colors 16 -compress RLE", "BMP3"},
      {"bmp_file", "convert_rgb565", "-define bmp:subtype=RGB565", "BMP"},
      {"bmp_file", "convert_argb", "-alpha set -channel A -evaluate set 50% +channel", "BMP"},
      {"tiff_file", "convert_rgb4", "-depth 4 -type TrueColor", "TIFF"},
      {"tiff_file", "convert_palette4", "-colors 16 -type Palette -depth 4", "TIFF"},
      {"tiff_file", "convert_bilevel", "-monochrome", "TIFF"},
      {"tiff_file", "convert_rgb8_planar", "-type TrueColor -interlace plane", "TIFF"},
      {"jpeg_file", "convert_progressive", "-interlace JPEG", "JPEG"},
      {"jpeg_file", "convert_cmyk", "-colorspace CMYK", "JPEG"},
      {"jpeg_file", "convert_subsampled", "-sampling-factor 2x2 -quality 40", "JPEG"},
  };
  // The scratch name has no picture extension, so the format prefix in front of it decides what is
  // written.
  const fs::path out = g_root / "outside.seed";
  for (const Outside& o : outside) {
    const std::string command = std::string("convert -size 13x7 gradient:red-blue ") + o.options + " " + o.format +
                                ":'" + out.string() + "' >/dev/null 2>&1";
    // Needs both a zero exit status and the file itself. The removal after each row keeps the file
    // of one row from being taken for the result of the next.
    if (std::system(command.c_str()) == 0 && fs::exists(out)) Seed(o.target, o.name, ReadAll(out));
    else std::fprintf(stderr, "fuzz_seeds: convert made no %s\n", o.name);
    fs::remove(out);
  }
}

// 16-bit TIFF files written by their format: grey in several strips, RGB
// in one, and a window bitmap.
void Tiff16Files() {
  // The sizes are given as width and height, while Allocate takes the lines before the samples, as
  // the call below shows.
  struct Shape { const char* name; int channels, x, y; } shapes[] = {{"grey", 1, 700, 30}, {"rgb", 3, 20, 9}};
  for (const Shape& shape : shapes) {
    CImageDataStore* store = new CImageDataStore;
    const int types[3] = {2, 2, 2};
    if (store->Allocate(shape.channels, 1, 1, shape.y, shape.x, types, -1, nullptr)) {
      std::vector<uint16_t> line(shape.x);
      for (int c = 0; c < shape.channels; ++c)
        for (int y = 0; y < shape.y; ++y) {
          // Masked to 12 bits because the wide picture runs over: its last sample is 699 * 29 + 29
          // * 7 = 20474, which is stored as 4090.
          for (int x = 0; x < shape.x; ++x) line[x] = static_cast<uint16_t>((x * 29 + y * 7 + c * 1000) & 0xFFF);
          store->WriteLine(c, 0, 0, y, shape.x, 2, line.data());
        }
      const fs::path file = g_root / "seed.tif";
      // Names the store channel for each of the three colours, with -1 for none: one channel gives
      // 0, -1, -1 and three give 0, 1, 2.
      const int triple[3] = {0, shape.channels > 1 ? 1 : -1, shape.channels > 2 ? 2 : -1};
      CTiff16Format format(CTiff16Format::eSixteenBit);
      if (format.WriteImage(store, 0, triple, file.string().c_str(), nullptr, FALSE) == 1)
        Seed("tiff16_file", shape.name, ReadAll(file));
      fs::remove(file);
    }
    store->Release();
  }
  // The earlier layout's files of the same pictures: planar, chunky, grey.
  {
    CImageDataStore* store = new CImageDataStore;
    const int types[3] = {1, 1, 1};
    // Three 8-bit channels of two slices, 6 lines of 11 samples. One store serves all three kinds
    // of file, so they differ in layout and not in content.
    if (store->Allocate(3, 1, 2, 6, 11, types, -1, nullptr)) {
      std::vector<uint8_t> line(11);
      for (int c = 0; c < 3; ++c)
        for (int z = 0; z < 2; ++z)
          for (int y = 0; y < 6; ++y) {
            // The cast wraps large sums: the last sample of the last channel is 190 + 25 + 40 +
            // 140 = 395 and is stored as 139.
            for (int x = 0; x < 11; ++x) line[x] = static_cast<uint8_t>(x * 19 + y * 5 + z * 40 + c * 70);
            store->WriteLine(c, 0, z, y, 11, 1, line.data());
          }
      struct Kind { const char* name; CKqv6TiffFormat::Row row; bool mono; } kinds[] = {
          {"planar", CKqv6TiffFormat::ePlanarWriter, false}, {"chunky", CKqv6TiffFormat::eChunkyWriter, false},
          {"grey", CKqv6TiffFormat::ePlanarWriter, true}};
      for (const Kind& kind : kinds) {
        const fs::path file = g_root / "seed.tif";
        CKqv6TiffFormat format(kind.row);
        CExportSettings settings;
        // The grey kind uses the same planar writer as the first one; this setting alone makes the
        // difference.
        settings.m_mono = kind.mono;
        if (format.ExportImage(store, file.string().c_str(), nullptr, &settings, nullptr) == 1)
          Seed("kqv6_tiff", kind.name, ReadAll(file));
        fs::remove(file);
      }
    }
    store->Release();
  }
  // Four lines of 12 bytes, which is 4 pixels of 3 bytes. Twelve is already a multiple of four, so
  // the lines need no padding.
  std::vector<BYTE> bits(12 * 4);
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(i * 13);
  const fs::path file = g_root / "seed.tif";
  CTiff16Format twelve(CTiff16Format::eTwelveBit);
  if (twelve.WriteRgbBuffer(bits.data(), 4, 12, 4, file.string().c_str(), nullptr) == 1)
    Seed("tiff16_file", "window", ReadAll(file));
  fs::remove(file);
}

// Movie samples of the decoders' forms, each behind its selector bytes
// (decoder, width and height in blocks of four less one): an Animation
// frame of two lines at 24 bits, an Apple Video fill and four-colour block,
// an Apple Graphics fill and pair block, and a Video 1 fill.
void MovieSamples() {
  // The second and third bytes set the picture size: 1 and 0 mean (1 + 1) * 4 = 8 pixels by (0 +
  // 1) * 4 = 4. The Video 1 sample further down has 0 and 0 and is a single block of 4 x 4.
  Seed("movie_sample", "animation24",
       Bytes{11, 1, 0, 0, 0, 0, 0, 0, 8, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0x02, 1, 2, 3, 4, 5, 6, 0x81, 9, 8, 7, 0xFF,
             2, 0xFE, 1, 1, 1, 0xFF, 0});
  Seed("movie_sample", "apple_video", Bytes{13, 1, 0, 0xE1, 0, 0, 16, 0xA0, 0x7C, 0x00, 0xC0, 0x03, 0xE0, 0x00, 0x1F,
                                            0x1B, 0xE4, 0x1B, 0xE4});
  Seed("movie_sample", "apple_graphics", Bytes{14, 1, 0, 0x80, 0, 0, 11, 0x60, 5, 0x80, 3, 9, 0xA5, 0x5A});
  Seed("movie_sample", "video1", Bytes{18, 0, 0, 0x1F, 0x80, 0x00, 0x00});
}

// The bytes a movie writer makes of a two-frame 7 x 5 recording of 1 or 3
// channels; empty when it fails.
template <class Movie>
Bytes WrittenMovie(int channels, const char* name) {
  Bytes written;
  CImageDataStore* store = new CImageDataStore;
  // Three types are listed even for one channel, so the array is long enough for either call.
  const int types[3] = {1, 1, 1};
  if (store->Allocate(channels, 2, 1, 5, 7, types, -1, nullptr)) {
    std::vector<uint8_t> line(7);
    for (int c = 0; c < channels; ++c)
      for (int t = 0; t < 2; ++t)
        for (int y = 0; y < 5; ++y) {
          // Time and channel shift the values, so the two frames and the channels differ. Sums
          // wrap at 256: the largest, 186 + 36 + 50 + 160 = 432, is stored as 176.
          for (int x = 0; x < 7; ++x) line[x] = static_cast<uint8_t>(x * 31 + y * 9 + t * 50 + c * 80);
          store->WriteLine(c, t, 0, y, 7, 1, line.data());
        }
    const fs::path file = g_root / name;
    Movie movie;
    CExportSettings settings;
    // Only a successful write fills the result; otherwise it stays empty, and the callers test for
    // that before they store a seed.
    if (movie.WriteSeriesFile(file.string().c_str(), store, &settings, nullptr) == 1) written = ReadAll(file);
    fs::remove(file);
  }
  store->Release();
  return written;
}

// A small movie assembled atom by atom (sample data first, then the
// tables): two 8 x 4 frames of 8-bit Animation with the default palette;
// then the movie writer's own files.
void MovieFiles() {
  // Movie atoms hold their numbers with the highest byte first, unlike the BMP headers above.
  auto be32 = [](Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  };
  auto be16 = [](Bytes& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v >> 8)), b.push_back(static_cast<uint8_t>(v)); };
  // An atom is a four-byte length, a four-byte type and the body. The length counts its own eight
  // bytes, so the 12 zero bytes of vmhd below make an atom of length 20. Because the length comes
  // first, inner atoms must be complete before the outer one is built.
  auto atom = [&](const char* type, const Bytes& body) {
    Bytes a;
    be32(a, static_cast<uint32_t>(body.size() + 8));
    a.insert(a.end(), type, type + 4);
    a.insert(a.end(), body.begin(), body.end());
    return a;
  };
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Bytes frame1{0, 0, 0, 0, 0, 0, 1, 0x82, 9, 8, 7, 6, 0xFF, 1, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0};
  const Bytes frame2{0, 0, 0, 0, 0, 8, 0, 2, 0, 0, 0, 1, 0, 0, 2, 0x01, 4, 4, 4, 4, 0xFF, 0};
  // Both frames lie back to back as a single chunk. The chunk offset and the sample sizes in the
  // tables below describe exactly this layout and must change with it.
  const Bytes mdat = atom("mdat", join({frame1, frame2}));
  Bytes stsd{0, 0, 0, 0};
  be32(stsd, 1);
  // Length of the one sample description, itself included: 4 + 12 + 12 + 4 + 4 + 12 + 2 + 32 + 4 =
  // 86. A field added or dropped below has to change it.
  be32(stsd, 86);
  stsd.insert(stsd.end(), {'r', 'l', 'e', ' ', 0, 0, 0, 0, 0, 0, 0, 1});
  stsd.insert(stsd.end(), 12, 0);
  be32(stsd, 0);
  // Width and height of the frames in pixels.
  be16(stsd, 8), be16(stsd, 4);
  // Horizontal and vertical resolution as 16.16 fixed point, so 0x480000 is 72 dots per inch,
  // followed by a data size of zero.
  be32(stsd, 0x480000), be32(stsd, 0x480000), be32(stsd, 0);
  be16(stsd, 1);
  stsd.insert(stsd.end(), 32, 0);
  // Depth 8 and colour table -1, which selects the default palette, so no table follows the
  // description.
  be16(stsd, 8), be16(stsd, 0xFFFF);
  Bytes stsc{0, 0, 0, 0};
  // One entry: from chunk 1 on, each chunk holds 2 samples that use description 1.
  be32(stsc, 1), be32(stsc, 1), be32(stsc, 2), be32(stsc, 1);
  Bytes stsz{0, 0, 0, 0};
  // A common size of 0 means that the sizes are listed one by one, here for 2 samples of 25 and 22
  // bytes.
  be32(stsz, 0), be32(stsz, 2), be32(stsz, static_cast<uint32_t>(frame1.size())), be32(stsz, static_cast<uint32_t>(frame2.size()));
  Bytes stco{0, 0, 0, 0};
  // The single chunk starts at byte 8, right after the header of mdat. This holds only while mdat
  // is the first atom of the file.
  be32(stco, 1), be32(stco, 8);
  const Bytes stbl = atom("stbl", join({atom("stsd", stsd), atom("stsc", stsc), atom("stsz", stsz), atom("stco", stco)}));
  const Bytes minf = atom("minf", join({atom("vmhd", Bytes(12, 0)), stbl}));
  const Bytes moov = atom("moov", atom("trak", atom("mdia", minf)));
  // The order matters: with moov in front, the offset of 8 stored above would point into the
  // tables.
  Seed("movie_file", "animation8", join({mdat, moov}));
  // Movies of the movie writer: RGB frames and palette frames.
  for (int channels : {3, 1}) {
    const Bytes written = WrittenMovie<CQuickTimeMovie>(channels, "seed.mov");
    if (!written.empty()) Seed("movie_file", channels == 3 ? "raw_rgb" : "raw_palette", written);
  }
}

// AVI movies of the movie writer (colour and indexed frames) and an
// 8-bit run-length movie put together here.
void AviFiles() {
  for (int channels : {3, 1}) {
    Bytes written = WrittenMovie<CAviFile>(channels, "seed.avi");
    // A movie that could not be written is passed over and the other channel count is still tried.
    if (written.empty()) continue;
    Seed("avi_file", channels == 3 ? "rgb24" : "indexed8", written);
    // The same frames marked run-length coded exercise that decoder.
    if (channels == 1 && written.size() > 180) {
      // Changes the copy in memory only after its unmodified form has been stored. Byte 180
      // depends on the header layout of the movie writer, so a change of that layout moves the
      // field; the size test keeps the access inside the data.
      written[180] = 1;
      Seed("avi_file", "rle8", written);
    }
  }
}

// A small framed picture for the clipboard blocks; the caller deletes it.
HENHMETAFILE SeedPicture() {
  // The frame is given in hundredths of a millimetre, so the picture measures 10 by 5 mm.
  const RECT frame{0, 0, 1000, 500};
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  Rectangle(dc, 5, 5, 40, 20);
  // Closing the metafile ends the device context and returns the handle, which the caller owns.
  return CloseEnhMetaFile(dc);
}

// Writes a built block as a seed of `target`.
void SeedBlock(const char* target, const char* name, CClipboardRecordBlock& block) {
  // Detach hands the global memory over to this function, which has to free it. A null handle
  // means there is nothing to store.
  HGLOBAL memory = block.Detach();
  if (!memory) return;
  Seed(target, name, GlobalLock(memory), GlobalSize(memory));
  GlobalUnlock(memory);
  GlobalFree(memory);
}

// A clipboard block of each record kind, written by the block itself.
void ClipboardBlocks() {
  CClipboardRecordBlock block;
  HENHMETAFILE picture = SeedPicture();
  // The five numbers go with the record. The archive and table records below use 1 to 5 and 6 to
  // 10, so a value read from the wrong place shows up.
  block.AppendMetafile(picture, CClipboardRecordBlock::Values{100, 50, -1, -1, 1});
  DeleteEnhMetaFile(picture);
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  LONG value = 7;
  // The exchange call takes its value by reference for reading as well as writing, hence the named
  // variable instead of a literal.
  archive.ExchangeLong("Value", value);
  block.AppendArchive(archive, CClipboardRecordBlock::Values{1, 2, 3, 4, 5});
  CTextTable table;
  table.SetAt(0, 0, "a");
  // Only two cells on the diagonal are set, so the table also has empty cells between filled ones.
  table.SetAt(1, 1, "b");
  block.AppendTextTable(table, CClipboardRecordBlock::Values{6, 7, 8, 9, 10});
  SeedBlock("clipboard_block", "three_kinds", block);
}

// The stored settings of pseudo-3D surfaces: the defaults, and a profile
// view with its axes, a palette and cursors.
void SurfaceSettings() {
  // Serialises a renderer into a new archive and stores the bytes under the given name. The text
  // form is not requested here, unlike in ArchiveSeed.
  auto store = [](const char* name, CPseudo3dRenderer& renderer) {
    CParameterArchive archive;
    archive.StartWriting();
    renderer.Serialize(archive);
    DWORD length = 0;
    BYTE* bytes = archive.CopyBuffer(&length);
    if (bytes) Seed("surface_settings", name, bytes, length);
    std::free(bytes);
  };
  CPseudo3dRenderer plain;
  store("defaults", plain);
  CPseudo3dRenderer profiles;
  profiles.SetXAxis(new CValueAxis);
  profiles.SetYAxis(new CValueAxis);
  profiles.SetZAxis(new CValueAxis);
  // GetZAxis is used only after an axis has been set above.
  profiles.GetZAxis()->SetTitle(3861u);
  profiles.SetModePaletteProfiles();
  profiles.SetRainbowPalette();
  profiles.SetFillLevel(0.3);
  profiles.SetCursor(0, TRUE, 5);
  profiles.SetCursor(2, TRUE, 100);
  profiles.SetTipAngle(TRUE, 50);
  profiles.SetTurnAngle(TRUE, 135);
  profiles.m_gridStepX = profiles.m_gridStepY = 3;
  store("palette_profiles", profiles);
}

// A block for a print sheet: a surface, a picture with a print size and a table.
void PrintSheetBlocks() {
  CClipboardRecordBlock block;
  CPseudo3dRenderer renderer;
  CRender3dProperties properties;
  SurfacePicture plane;
  plane.surfaceRect = RECT{0, 0, 4, 3};
  plane.sampleWidth = 4, plane.sampleHeight = 3;
  // The number of samples has to match the size given in the line before: 4 * 3 = 12.
  plane.samples.assign(12, 9);
  CParameterArchive archive;
  archive.StartWriting();
  ExchangeSurface(archive, renderer, properties, plane);
  block.AppendArchive(archive, CClipboardRecordBlock::Values{400, 300, -1, -1, 1});
  HENHMETAFILE picture = SeedPicture();
  block.AppendMetafile(picture, CClipboardRecordBlock::Values{100, 50, 200, 100, 0});
  DeleteEnhMetaFile(picture);
  CTextTable table;
  table.SetAt(0, 0, "Zoom :");
  table.SetAt(1, 0, "2.0");
  block.AppendTextTable(table, CClipboardRecordBlock::Values{60, 20, 120, 40, 1});
  SeedBlock("print_sheet", "three_kinds", block);
  // The archive is copied out a second time, after it went into the block, so the target also gets
  // the surface archive alone without the block around it.
  DWORD length = 0;
  BYTE* bytes = archive.CopyBuffer(&length);
  if (bytes) Seed("print_sheet", "surface_archive", bytes, length);
  std::free(bytes);
}

// Raw series files of 8 and 12 bits and an information text (the series
// has no writer in the system; these are its documented forms).
void RawSeriesFiles() {
  // A six-byte header announces 8 bits and 4 x 2 samples, and exactly eight bytes follow. The
  // 12-bit file below has 2 x 2 samples of two bytes each.
  Bytes eight{0, 8, 4, 0, 2, 0};
  for (int i = 0; i < 8; ++i) eight.push_back(static_cast<uint8_t>(i * 30));
  Seed("raw_series", "eight", eight);
  Bytes twelve{0, 12, 2, 0, 2, 0};
  // The low byte goes first and the high byte is at most 3, so the largest sample is 3 * 256 + 210
  // = 978, well inside 12 bits.
  for (int i = 0; i < 4; ++i) twelve.push_back(static_cast<uint8_t>(i * 70)), twelve.push_back(static_cast<uint8_t>(i));
  Seed("raw_series", "twelve", twelve);
  const std::string tim = "h\r1\r2\r0 0 R\r0.5 1 A\r0 0 R\r1.5 2 A\r0 0 R\rum 0.2 0.3\r";
  // Passes the string's own length, so no closing zero gets into the text.
  Seed("raw_series", "info", tim.data(), tim.size());
}

// Experiment indexes: a stack over time with stamps, and a spectral RGB
// line series behind another series.
void LeiIndexes() {
  using W = CLeiIndexWriter;
  W::Series stack;
  stack.dimensions = {W::Axis(120, 4, "0.000004"), W::Axis(121, 2, "0.000002"), W::Axis(122, 2, "0.000002"),
                      W::Axis(116, 2, "1"), W::Channels(2)};
  // One file name and one stamp for each plane: 2 slices * 2 times * 2 channels = 8. The stamps
  // differ in their seconds, from 10 to 17.
  for (int i = 0; i < 8; ++i) {
    stack.names.push_back("a" + std::to_string(i) + ".tif");
    stack.stamps.push_back("2024:03:15,10:20:1" + std::to_string(i) + ",250");
  }
  // This is the name LeiIndexFuzz searches for, so the search succeeds on the seed.
  stack.names[0] = "a.tif";
  const Bytes one = W::Build({stack});
  Seed("lei_index", "stack", one.data(), one.size());
  W::Series line;
  line.dimensions = {W::Axis(120, 8, "0.000008"), W::Lambda(2, "100", "450"), W::Rgb()};
  // The searched name stands second here. In the two-series index it therefore occurs in both
  // series, at different places.
  line.names = {"b0.tif", "a.tif"};
  const Bytes two = W::Build({stack, line});
  Seed("lei_index", "two_series", two.data(), two.size());
}

// The diagram library's compressed stream at three levels.
void CompressedStreams() {
  Bytes source(5000);
  // Mixes small repeating values with more spread ones, so the encoder finds both compressible and
  // less compressible stretches: i = 8 gives 64 < 100 and the byte 8 % 7 = 1, while i = 12 gives
  // 144 and the byte 12.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>((i * i) % 251 < 100 ? i % 7 : i % 251);
  for (int level : {0, 1, 9}) {
    CCompressedStreamWriter writer;
    writer.SetLevel(level);
    writer.AppendInput(source.data(), source.size());
    // Tells the writer that no more input comes. It has to stand between the last AppendInput and
    // Encode.
    writer.FinishInput();
    if (FAILED(writer.Encode())) continue;
    // The buffer is sized by what the encoder has ready, so a single Read takes the whole stream.
    Bytes stream(writer.GetAvailable());
    if (SUCCEEDED(writer.Read(stream.data(), stream.size())))
      Seed("compressed_stream", ("level" + std::to_string(level)).c_str(), stream);
  }
}

// The saved properties of both controls, as their writers frame them.
void PropertyStreams() {
  for (int kind = 0; kind < 2; ++kind) {
    IStream* stream = nullptr;
    // TRUE makes the stream own its memory, which goes with the final Release.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) continue;
    CDiagramModel model;
    CTable table;
    DiagramProperties diagram;
    TableProperties tableProperties;
    diagram.CaptureFrom(model, 5080, 3000);
    tableProperties.CaptureFrom(table, 4000, 2000);
    // Both property sets are captured in each round, but only the one that belongs to this kind is
    // written.
    HRESULT hr = SaveArchiveToStream(stream, [&](CPropertyArchive& a) {
      return kind == 0 ? diagram.Serialize(a) : tableProperties.Serialize(a);
    });
    STATSTG stat{};
    // The flag 1 leaves the name out of the statistics, so there is no string to free afterwards.
    if (SUCCEEDED(hr) && SUCCEEDED(stream->Stat(&stat, 1))) {
      Bytes bytes(static_cast<size_t>(stat.cbSize.QuadPart));
      LARGE_INTEGER zero{};
      // Saving leaves the position at the end of the data; without the seek the read would return
      // nothing.
      stream->Seek(zero, STREAM_SEEK_SET, nullptr);
      ULONG read = 0;
      if (SUCCEEDED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) && read == bytes.size())
        Seed("property_stream", kind == 0 ? "diagram" : "table", bytes);
    }
    stream->Release();
  }
}

void PhotonWords() {
  std::vector<uint64_t> one, two;
  // Photon times in rising order, 109 on the first channel and 76 on the second. The steps 37 and
  // 53 rarely meet, but at 1224 and 3185 both channels have a photon at the same time, so
  // coincidences are covered too.
  for (uint64_t t = 3; t < 4000; t += 37) one.push_back(t);
  for (uint64_t t = 5; t < 4000; t += 53) two.push_back(t);
  const std::vector<uint16_t> words = correlix::testing::PhotonGenerator::Encode(one, two);
  // The size is passed in bytes, two for each word. The same words serve the raw file target
  // below, which puts the identification in front by itself.
  Seed("photon_words", "two_channels", words.data(), words.size() * 2);
  // The words of a raw photon data file after its identification.
  Seed("fcs_raw_file", "two_channels", words.data(), words.size() * 2);
}

// The light devices' files as the simulated instrument installs them, and
// the texts of its database.
void LightFiles() {
  // The default files are installed into a folder of their own, so that removing the whole tree at
  // the end touches nothing else.
  const fs::path folder = g_root / "light_home";
  if (!yrel::instrument::WriteDefaultLightFiles(folder.string())) return;
  Seed("pinhole_position", "PH1", ReadAll(folder / "bin" / "PH1.pos"));
  Seed("light_text", "collim", ReadAll(folder / "bin" / "collim.bin"));
  const std::string texts[] = {"0to255step1.5", "0to3step2/5=100/7-9", "BL1=1,BL2=0"};
  // The first four characters of a text become its seed name, so the texts have to differ there;
  // these give 0to2, 0to3 and BL1=.
  for (const std::string& text : texts) Seed("light_text", text.substr(0, 4).c_str(), text.data(), text.size());
  fs::remove_all(folder);
}

// Read-back grab buffers: a header byte pair (line length, split), then raw
// samples with X in the high and Y in the low word, upper bits set on some.
void ReadBackBlocks() {
  for (int samples : {4, 9}) {
    // For lines of 4 samples the header bytes are 3 and 12, for lines of 9 they are 8 and 27.
    std::vector<uint8_t> bytes = {uint8_t(samples - 1), uint8_t(samples * 3)};
    // Two frames of three lines, each line three samples longer than its nominal length: 3 * 7 * 2
    // = 42 and 3 * 12 * 2 = 72 samples.
    for (int i = 0; i < 3 * (samples + 3) * 2; ++i) {
      // X rises from 2048 to at most 2048 + 17 * 71 = 3255 and Y falls to at least 1693, so both
      // stay within 12 bits. Each third sample has the upper four bits of both words set as well:
      // the first is 0xF800F800.
      const uint32_t raw = (uint32_t(2048 + 17 * i) << 16) | uint32_t(2048 - 5 * i) | (i % 3 ? 0u : 0xF000F000u);
      const uint8_t* p = reinterpret_cast<const uint8_t*>(&raw);
      bytes.insert(bytes.end(), p, p + 4);
    }
    Seed("read_back_blocks", samples == 4 ? "short_lines" : "long_lines", bytes.data(), bytes.size());
  }
}

// Image grab buffers: four scan-choice bytes, then frames of raw lines.
void ImageGrabs() {
  // The choice bytes follow the decoding in ImageGrabFuzz. For example 0x1A, 0x06, 0x03, 77 means
  // one track, two detectors, 12 bits, averaging and a ratio channel, 8 samples in 5 lines, with
  // the first buffer ending after 77 bytes. A change of that decoding changes what these names
  // stand for.
  const struct {
    const char* name;
    uint8_t choice[4];
    int wordBytes;
  } scans[] = {{"two_tracks_8bit", {0x03, 0x00, 0x02, 40}, 1},
               {"ratio_12bit_average", {0x1A, 0x06, 0x03, 77}, 2},
               {"interpolated_sum", {0x20, 0x05, 0x01, 9}, 1}};
  for (const auto& scan : scans) {
    std::vector<uint8_t> bytes(scan.choice, scan.choice + 4);
    for (int i = 0; i < 600; ++i) {
      // Values run from 20 to 219. For two-byte samples they are shifted up by four bits, at most
      // 3504, which keeps them below the 12-bit limit of 4095.
      const unsigned v = unsigned(20 + (i * 37) % 200) << (scan.wordBytes == 2 ? 4 : 0);
      bytes.push_back(uint8_t(v));
      if (scan.wordBytes == 2) bytes.push_back(uint8_t(v >> 8));
    }
    Seed("image_grab", scan.name, bytes.data(), bytes.size());
  }
}

// Seeds three targets of the image database: a description record, a search filter with two
// conditions, and the payload of a dragged selection.
void ImageDatabaseRecords() {
  CFastViewInformation record;
  for (int t = CFastViewInformation::kName; t < CFastViewInformation::kBeamSplitterSummary; ++t)
    record.SetText(static_cast<CFastViewInformation::Text>(t), ("text " + std::to_string(t)).c_str());
  // Stands after the loop, so the path holds whatever the loop put into this field.
  record.SetText(CFastViewInformation::kStoredImagePath, "%DatabasePath%\\images\\a.kqv");
  // Numbers count up from 100, so each field holds its own value and a mix-up of two fields would
  // be visible.
  for (int n = 0; n < CFastViewInformation::kNumberCount; ++n)
    record.SetNumber(static_cast<CFastViewInformation::Number>(n), 100 + n);
  record.GetTable(CFastViewInformation::kBeamSplitters)->SetAt(0, 0, "MBS : A");
  record.GetTable(CFastViewInformation::kPinholes)->SetAt(0, 0, "Ch1 : 96 um");
  // Serialize has to succeed first, because Blob returns the bytes it made.
  if (record.Serialize()) Seed("image_description", "record", record.Blob());

  CTextTable conditions;
  const char* rows[][5] = {{"", "", "Name", "=", "Cells*"}, {"OR", "NOT", "User", "<>", "anna"}};
  for (int i = 0; i < 2; ++i)
    for (int f = 0; f < 5; ++f) conditions.SetAt(i, f, rows[i][f]);
  const fs::path file = g_root / "filter.dfl";
  // The filter writer works on files, so the table goes through a scratch file, which is removed
  // whether or not the write succeeded.
  if (WriteFilterFile(file.string().c_str(), "Mine", &conditions)) Seed("filter_file", "two_conditions", ReadAll(file));
  fs::remove(file);

  // A drag payload as a database window makes it: path, count, record ids.
  CParameterArchive archive;
  archive.StartWriting();
  CSafeString database;
  // The count has to equal the number of ids that follow. The exchange calls take references,
  // hence the variables.
  int count = 2, first = 7, second = 12;
  // The fields follow one another in the order in which they are read back. The first call that
  // fails ends the chain, and no seed is stored.
  if (database.Assign("C:\\Images\\cells.mdb") && archive.ExchangeBinaryString(database) &&
      archive.ExchangeBinaryInt(count) && archive.ExchangeBinaryInt(first) && archive.ExchangeBinaryInt(second))
    if (HGLOBAL block = archive.CopyBufferToGlobal()) {
      const void* bytes = GlobalLock(block);
      Seed("database_drag", "two_records", bytes, GlobalSize(block));
      GlobalUnlock(block);
      GlobalFree(block);
    }
}

// Covers two different camera formats: the settings with and without a name, and the grabber
// record whole and cut short.
void CameraConfigurations() {
  DezirevSettings settings;
  settings.name = "Cells";
  settings.binning = 2;
  std::string bytes = settings.Serialize();
  Seed("camera_configuration", "cells", bytes.data(), bytes.size());
  settings.name.clear();
  bytes = settings.Serialize();
  Seed("camera_configuration", "unnamed", bytes.data(), bytes.size());

  CCameraConfiguration grabber;
  grabber.name.Assign("Live");
  grabber.camera.Assign("PAL");
  grabber.channel.Assign("Channel 1");
  grabber.binning = 2;
  std::vector<BYTE> record = grabber.Serialize();
  Seed("grabber_configuration", "live", record.data(), record.size());
  // Cuts the record one byte after its header, so the reader meets a valid header with almost
  // nothing behind it.
  Seed("grabber_configuration", "header_only", record.data(), CCameraConfiguration::kHeaderLength + 1);
}

// Builds a stack of two planes with 4 x 2 samples. Each plane has 16 bytes, 4 * 2 * 2, filled with
// 1 in the first plane and 2 in the second, so the planes can be told apart.
void QfbFiles() {
  qfb_test::QfbFile file;
  file.header = qfb_test::Header(84, 4, 2, 1, 4, 2, 12).Bytes();
  file.scaling = qfb_test::Scaling(0.5, 0.5, 1.0, 76, 76).Bytes();
  for (int p = 0; p < 2; ++p)
    file.items.push_back(qfb_test::Item(-1, 0, 0).Pixels(4, 2, 4, 12, std::vector<uint8_t>(16, uint8_t(p + 1))).Bytes());
  const fs::path path = g_root / "seed.qfb";
  if (qfb_test::WriteQfb(path.string(), file)) Seed("qfb_file", "stack", ReadAll(path));
  fs::remove(path);
}

// Seeds of a text archive a writer fills.
template <typename Fill>
void ArchiveSeed(const char* target, const char* name, Fill fill) {
  // Lets the given function fill a text archive and stores the result. A false return leaves
  // without a seed; the function is called at once, so callers may capture locals by reference.
  CParameterArchive archive;
  archive.SetTextForm(TRUE);
  archive.StartWriting();
  if (!fill(archive)) return;
  DWORD length = 0;
  BYTE* bytes = archive.CopyBuffer(&length);
  if (bytes) Seed(target, name, bytes, length);
  std::free(bytes);
}

// Kernel files as the filter dialog writes them: a 3 x 3 and a 7 x 7.
void KernelFiles() {
  CFilterParameters set;
  set.m_name = "Edges", set.m_comment = "finds edges";
  set.m_sizeX = set.m_sizeY = 3, set.m_divisor = 4, set.m_factor = 2, set.m_offset = -7, set.m_subtract = 1;
  // Fills the whole cell array, not only the nine cells of a 3 x 3 kernel, with values from -9 to
  // 9: cell 0 gets -9 and cell 1 gets 37 % 19 - 9 = 9.
  for (int i = 0; i < CFilterParameters::kCells; ++i) set.m_user[i] = (i * 37) % 19 - 9;
  std::string text = set.KernelFileText();
  Seed("kernel_file", "three", text.data(), text.size());
  // Name, cells, factor, divisor and offset stay as they are from the first kernel; only the size
  // and the subtract flag change.
  set.m_sizeX = set.m_sizeY = 7, set.m_subtract = 0;
  text = set.KernelFileText();
  Seed("kernel_file", "seven", text.data(), text.size());
}

void IonCalibrations() {
  // One set keeps its defaults and the other carries images, so files with and without image data
  // are both covered.
  CIonConcentrationParameters plain, imaged;
  imaged.Set(CIonConcentrationParameters::kRatio, 1);
  imaged.SetTableSize(TRUE, 4);
  IonCalibrationImage& image = imaged.m_limitImages[CIonConcentrationParameters::kNumerator][0];
  // The number of values has to be rows times samples, 3 * 4 = 12. They are negative, so the sign
  // has to survive the file.
  image.rows = 3, image.samples = 4, image.values.assign(12, -7);
  imaged.m_tableImages[CIonConcentrationParameters::kSingle].resize(2);
  imaged.m_overlay = {1, 2, 3};
  const std::string a = plain.CalibrationFileBytes(), b = imaged.CalibrationFileBytes();
  // An empty string means that nothing could be written, and then no seed is stored.
  if (!a.empty()) Seed("ion_calibration", "plain", a.data(), a.size());
  if (!b.empty()) Seed("ion_calibration", "images", b.data(), b.size());
}

// The 3D library's texts as its Initialize class saves them, in both forms.
void MessageTexts() {
  CStringTable table;
  table.AddStringTable(kRenderLibraryTexts);
  table.AddStringTable(kRenderLibraryFailures);
  const fs::path folder = g_root / "message_texts";
  // The table saves straight into the target's folder, bypassing Seed, so the folder has to be
  // made here first.
  fs::create_directories(folder);
  table.SaveStringTableFile((folder / "ansi").c_str());
  table.SaveStringTableFileUnicode((folder / "utf16").c_str());
  const char continued[] = "// a comment\n[YREL_1376257] = \"first\\\n second\" /* block */\n[YREL_0x80150001]=plain\n";
  // One byte less than the array, to leave out the closing zero.
  Seed("message_texts", "continued", continued, sizeof continued - 1);
}

void RenderFiles() {
  // One set stays without channels; the other is asked for channel index 1. Its name has a line
  // break inside, which the text form has to carry.
  CRenderC3dParameters none, two;
  two.EnsureChannel(1);
  two.SetName("Two\r\nchannels");
  ArchiveSeed("render_property", "no_channels", [&](CParameterArchive& a) { return none.Serialize(a); });
  ArchiveSeed("render_property", "two_channels", [&](CParameterArchive& a) { return two.Serialize(a); });

  RenderSeriesFileContents turn, list;
  turn.channelCount = 2;
  list.mode = CRenderSeriesSettings::kPositionList;
  list.channelCount = 2;
  list.interpolate[CRenderSeriesSettings::kLight] = 1;
  list.entries.resize(2);
  // Each entry needs as many channels as channelCount announces, two here.
  for (auto& entry : list.entries) entry.channels.resize(2);
  ArchiveSeed("render_series", "turn", [&](CParameterArchive& a) { return CRenderSeriesFile::Exchange(a, turn, TRUE); });
  ArchiveSeed("render_series", "position_list",
              [&](CParameterArchive& a) { return CRenderSeriesFile::Exchange(a, list, TRUE); });

  for (LONG mode : {CTopoSeriesSetup::kTurnAroundZ, CTopoSeriesSetup::kStartAndEnd, CTopoSeriesSetup::kPositionList}) {
    CTopoSeriesSetup topo;
    topo.mode = mode;
    // Has to come after the mode is set and before GetModeSettings is used; a mode whose settings
    // cannot be made is passed over.
    if (!topo.EnsureSettings()) continue;
    // A position list gets three entries of default properties, while the other two modes keep
    // what EnsureSettings gave them.
    if (mode == CTopoSeriesSetup::kPositionList)
      for (int i = 0; i < 3; ++i) topo.GetModeSettings()->Add(CRender3dPropertiesEx{});
    // The mode number in the name keeps the three seeds from replacing one another.
    const std::string name = "mode" + std::to_string(mode);
    ArchiveSeed("topo_series", name.c_str(), [&](CParameterArchive& a) { return CTopoSeriesFile::Serialize(a, topo); });
  }
}

}  // namespace

// Packed 24-bit bitmaps as the paste hands them to the calculation engine.
void BitmapImports() {
  for (const auto& size : {std::pair<int, int>{1, 1}, {5, 3}, {17, 9}}) {
    BITMAPINFO info{};
    // The negative height stores the rows from top to bottom. At 32 bits a pixel rows need no
    // padding, so the loop below can run through width times height pixels without a stride, even
    // for widths such as 5 and 17.
    info.bmiHeader = BITMAPINFOHEADER{40, size.first, -size.second, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) continue;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int i = 0; i < size.first * size.second; ++i) pixels[i] = 0x00102030u * static_cast<DWORD>(i + 1);
    CBitmapRecord record;
    record.SetBitmap(bitmap);
    // The bitmap is deleted before the record's block is read, so the block must not depend on the
    // handle.
    DeleteObject(bitmap);
    const std::string name = std::to_string(size.first) + "x" + std::to_string(size.second);
    if (!record.Block().empty()) Seed("bitmap_import", name.c_str(), record.Block());
  }
}

// An FCS document of two repeats of an auto- and a cross-correlation,
// saved in both forms and exported as JCAMP-DX.
void FcsFiles() {
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  method.EnsureSampleCarrier();
  method.m_correlations.SetCount(2);
  // Record 1 pairs channels 1 and 2 and becomes the cross-correlation; record 0 keeps what the
  // preparation above gave it.
  method.m_correlations.GetRecord(1)->CorrelationChannelA = 1;
  method.m_correlations.GetRecord(1)->CorrelationChannelB = 2;
  // The arrays are sized for 6 correlation points and 4 count rates before they are filled. These
  // numbers must match the tables below and the lengths passed with them.
  if (data->AddDataSet(1, 1, 2, 2, 2) && data->SetMeasureParameters(0, &method) &&
      data->SetArraySizes(0, 6, 4, 3, 3)) {
    // Lag times double from 1 to 32 microseconds while the curve falls from 1.5 towards 1, the
    // usual shape of a correlation.
    const double lags[6] = {1e-6, 2e-6, 4e-6, 8e-6, 16e-6, 32e-6}, g[6] = {1.5, 1.45, 1.4, 1.3, 1.15, 1.05};
    const double times[4] = {0.1, 0.2, 0.3, 0.4}, rates[4] = {1e4, 1.1e4, 0.9e4, 1e4}, marks[4] = {-1e150, 1e150, -1e150, -1e150};
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 2; ++c) {
        data->SetCorrelation(0, 0, 0, r, c, g, lags, 6);
        data->SetMeasureFlags(0, 0, 0, r, c, 2);
      }
      for (int ch = 0; ch < 2; ++ch) data->SetCountRate(0, 0, 0, r, ch, rates, times, marks, 4);
    }
    for (BOOL text : {FALSE, TRUE}) {
      const fs::path file = g_root / (text ? "doc_text.fcs" : "doc_binary.fcs");
      if (CFcsDataFile::Write(*data, file.string().c_str(), text, nullptr)) {
        Bytes bytes = ReadAll(file);
        // The leading byte is a selector for the fuzz target and no part of the document file
        // itself.
        bytes.insert(bytes.begin(), 0);  // version 2.1
        Seed("fcs_data_file", text ? "text" : "binary", bytes);
      }
      fs::remove(file);
    }
    // The index picks the correlation to export: 0 gives the auto and 1 the cross curve.
    for (int g0 : {0, 1}) {
      const fs::path file = g_root / "curve.jdx";
      if (CJcampFile::Write(*data, g0, 0, file.string().c_str())) {
        Seed("jcamp_file", g0 ? "cross" : "auto", ReadAll(file));
      }
      fs::remove(file);
    }
  }
  data->Release();
}

// The display blocks (a leading byte picks the kind) and palette files.
void DisplayBlocks() {
  // Puts the kind in front of a block. The numbers 0 to 3 used below have to agree with what the
  // target takes them for: lookup tables, colour table, time stamps, events.
  auto withKind = [](uint8_t kind, const void* block, size_t size) {
    Bytes bytes(1, kind);
    const auto* b = static_cast<const uint8_t*>(block);
    bytes.insert(bytes.end(), b, b + size);
    return bytes;
  };
  auto* tables = new CChannelLookupTables;
  tables->SetChannelCount(2);
  tables->SetTableMode(CChannelLookupTables::kPolyline);
  tables->SetBrightness(0, 0.6);
  tables->SetKnot(1, 2, 100, 30);
  BYTE ramp[256];
  for (int i = 0; i < 256; ++i) ramp[i] = static_cast<BYTE>(255 - i);
  // The curve is taken from a falling ramp, 255 down to 0, so channel 0 differs from the identity.
  // The palette file further down is saved from the same tables, which are therefore let go only
  // at the end.
  tables->SetCurveFromTable8(0, ramp);
  unsigned size = 0;
  if (BYTE* block = tables->Serialize(&size)) {
    Seed("display_blocks", "lookup_tables", withKind(0, block, size));
    std::free(block);
  }
  auto* colours = new CChannelColorTable;
  colours->SetChannelColor(1, 0x00FFFF);
  colours->SetChannelName(0, "GFP");
  if (BYTE* block = colours->Serialize(&size)) {
    Seed("display_blocks", "colour_table", withKind(1, block, size));
    std::free(block);
  }
  colours->DropUse();
  CRecordingTimeLine line;
  double* stamps = line.AllocateTimeStamps(4);
  // Stamps run from 10 to 13, so the two events at 11.5 and 12.0 fall inside the recording, one
  // between stamps and one exactly on a stamp.
  for (int i = 0; i < 4; ++i) stamps[i] = 10.0 + i;
  line.AddEvent(11.5, kEventMarker, "marker");
  line.AddEvent(12.0, kEventTrigger, "");
  void* block = nullptr;
  line.SerializeTimeStamps(&block, &size);
  if (block) Seed("display_blocks", "time_stamps", withKind(2, block, size));
  // Freed here because the same pointer receives the events block next.
  std::free(block);
  line.SerializeEvents(&block, &size);
  if (block) Seed("display_blocks", "events", withKind(3, block, size));
  std::free(block);
  CPaletteFile file;
  const std::string saved = (g_root / "saved.lut").string();
  file.SetPath(saved.c_str());
  file.SetName("Inverse");
  if (file.Save(tables)) Seed("palette_file", "current_form", ReadAll(saved));
  fs::remove(saved);
  // The older form is 768 bare bytes, three tables of 256. The cast wraps the index, so each table
  // is a rising ramp from 0 to 255.
  Bytes older(768);
  for (size_t i = 0; i < older.size(); ++i) older[i] = static_cast<uint8_t>(i);
  Seed("palette_file", "older_form", older);
  tables->DropUse();
}

// A configuration of one dialog with an empty frame, and the same dialog alone.
void UiConfigurations() {
  // Numbers in this format are stored with the lowest byte first.
  auto word = [](Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto longValue = [&](Bytes& b, uint32_t v) {
    b.push_back(3);
    b.push_back(0);
    word(b, v);
  };
  auto text = [&](Bytes& b, const char* t) {
    b.push_back(8);
    b.push_back(0);
    // The length is in bytes and counts two for each character and two for the closing zero:
    // "Main" gives 4 * 2 + 2 = 10. The loop below widens characters by a zero byte, so it suits
    // plain ASCII only.
    word(b, static_cast<uint32_t>(std::strlen(t) * 2 + 2));
    for (const char* c = t; *c; ++c) b.insert(b.end(), {static_cast<uint8_t>(*c), 0});
    b.insert(b.end(), {0, 0});
  };
  Bytes record;
  // Each section of the record starts with its own length in bytes, that number included: 12 for
  // the header, 28 for the properties, 20 for the menu and 16 for the frame. Adding a field means
  // raising the length of its section.
  word(record, 0);                                    // record length, patched below
  word(record, 12), word(record, 3), word(record, 1);  // header
  word(record, 28), word(record, 1);                   // properties: none
  const uint8_t dispatch[16] = {0x00, 0x04, 0x02, 0x00, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  record.insert(record.end(), dispatch, dispatch + 16);
  word(record, 0);
  word(record, 20), word(record, 16), word(record, 12), word(record, 0), word(record, 1);  // menu: no items
  word(record, 16), word(record, 12), word(record, 1), word(record, 0);                     // frame: no controls
  // Patched last, when the size is known: 4 + 12 + 28 + 20 + 16 = 80, so the bytes become 80, 0,
  // 0, 0.
  for (int i = 0; i < 4; ++i) record[i] = static_cast<uint8_t>(record.size() >> (8 * i));
  Bytes head;
  // Both seeds start with this text in two-byte characters, without a length or a closing zero.
  for (const char* c = "Gorm Kvist YREL "; *c; ++c) head.insert(head.end(), {static_cast<uint8_t>(*c), 0});
  Bytes configuration = head;
  text(configuration, "Configuration");
  longValue(configuration, 1), longValue(configuration, 1), longValue(configuration, 1);
  longValue(configuration, 1), text(configuration, "Main");
  configuration.insert(configuration.end(), record.begin(), record.end());
  Seed("ui_configuration", "configuration", configuration);
  Bytes dialog = head;
  text(dialog, "Dialog");
  // The same record bytes as in the configuration, so the two seeds differ only in what stands
  // before them.
  dialog.insert(dialog.end(), record.begin(), record.end());
  Seed("ui_configuration", "dialog", dialog);
}

// Writes three files from one parameter set that grows from step to step: thresholds only, then
// with regions, then with a mask. The order of the steps decides what each seed holds.
void ColocalisationFiles() {
  CVectorOverlay* overlay = new CVectorOverlay;
  const OverlayPoint knots[] = {{40, 40}, {120, 200}};
  overlay->AddElement(kOverlayRectangle, 2, knots);
  int size = 0;
  BYTE* block = overlay->SaveToBuffer(size);
  overlay->DropUse();
  ColocalisationParameters p;
  // The thresholds are given in two scales that agree: 127 of 255 and 2047 both lie just under the
  // middle of their ranges, and 63 and 1023 just under a quarter.
  p.threshold1Of255 = 127, p.threshold2Of255 = 63, p.threshold1 = 2047, p.threshold2 = 1023;
  Seed("colocalisation_file", "bare", FormatColocalisationParameters(p));
  if (block && size > 0) {
    // The regions are copied out of the block, which is then freed; scatter and image regions hold
    // the same elements.
    p.scatterRegions.assign(block, block + size);
    p.imageRegions = p.scatterRegions;
    p.imageRegionsPresent = 1;
  }
  std::free(block);
  Seed("colocalisation_file", "regions", FormatColocalisationParameters(p));
  p.maskMode = 1;
  p.scatterMask.assign(ColocalisationParameters::kMaskSize, 0xFF);
  // Clears the bytes at 0, 257, 514 and so on. In a mask 256 wide that is the diagonal, so the
  // mask is neither full nor empty.
  for (size_t i = 0; i < p.scatterMask.size(); i += 257) p.scatterMask[i] = 0;
  Seed("colocalisation_file", "mask", FormatColocalisationParameters(p));
}

// The service password's settings file as its writer keeps it, and with a
// Windows line end.
void ServicePasswords() {
  // The password writer keeps its file in the program folder and not under g_root. Each round
  // overwrites that file, and it is removed after the loop.
  const std::string path = yrel::platform::ProgramFolder() + "/bin/ServicePassword";
  const struct {
    const char* password;
    const char* name;
    const char* crlf;
  } passwords[] = {{"Kestrel", "delivered", "delivered_crlf"}, {"Grünspan", "umlaut", "umlaut_crlf"}};
  for (const auto& p : passwords) {
    if (!kqv::SetServicePassword(p.password)) continue;
    Bytes text = ReadAll(path);
    Seed("service_password", p.name, text);
    // Puts a carriage return before the last line feed. A text without a line feed at its end is
    // stored unchanged.
    if (!text.empty() && text.back() == '\n') text.insert(text.end() - 1, '\r');
    Seed("service_password", p.crlf, text);
  }
  fs::remove(path);
}

int main(int argc, char** argv) {
  // Exit codes: 2 for wrong arguments, 1 when a target has no seed, 0 when each listed target has
  // at least one.
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder> <source tree>\n");
    return 2;
  }
  // Has to be set before the first writer runs, since Seed and the scratch files build their paths
  // from it.
  g_root = argv[1];
  fs::create_directories(g_root);
  // COM has to be ready before the writers that use compound files, streams and the macro engine.
  // CoUninitialize follows the last of them.
  CoInitialize(nullptr);
  NativeImages();
  ScanInformation();
  Lzw();
  UiConfigurations();
  Overlay();
  RoiLists();
  UnmixingSets();
  Archives();
  ResourceScripts(argv[2]);
  Bitmaps();
  CompoundFiles();
  PhotonWords();
  ReadBackBlocks();
  ImageGrabs();
  RasterFiles();
  OutsideRasterFiles();
  Tiff16Files();
  MovieSamples();
  MovieFiles();
  AviFiles();
  ClipboardBlocks();
  PrintSheetBlocks();
  SurfaceSettings();
  RawSeriesFiles();
  LeiIndexes();
  CompressedStreams();
  PropertyStreams();
  ImageDatabaseRecords();
  CameraConfigurations();
  QfbFiles();
  RenderFiles();
  MessageTexts();
  IonCalibrations();
  KernelFiles();
  LightFiles();
  BitmapImports();
  FcsFiles();
  MacroSources();
  DisplayBlocks();
  ColocalisationFiles();
  ServicePasswords();
  CoUninitialize();
  // A target added to the writers has to be added here too, or a missing seed goes unnoticed. The
  // folder is not emptied at the start, so files of an earlier run also satisfy the test; a new
  // folder gives the strict check.
  for (const char* target : {"native_image", "scan_info", "lzw", "ui_configuration", "overlay", "parameter_archive", "resource_script",
                             "bitmap_file", "compound_file", "photon_words", "bmp_file", "tiff_file", "gif_file", "jpeg_file",
                             "tiff16_file", "kqv6_tiff", "movie_sample", "movie_file", "avi_file", "clipboard_block", "print_sheet", "raw_series", "lei_index",
                             "compressed_stream", "property_stream", "image_description", "filter_file", "database_drag",
                             "camera_configuration", "grabber_configuration", "qfb_file",
                             "render_property", "message_texts", "render_series", "topo_series", "roi_list", "unmixing_file",
                             "ion_calibration", "kernel_file", "pinhole_position", "light_text", "read_back_blocks", "image_grab",
                             "bitmap_import", "fcs_data_file", "jcamp_file", "fcs_raw_file", "basic_parser",
                             "vba_project", "display_blocks", "palette_file", "colocalisation_file", "service_password"})
    if (!fs::exists(g_root / target) || fs::is_empty(g_root / target)) {
      // Stops at the first target without seeds, so further gaps show only after this one is
      // closed.
      std::fprintf(stderr, "fuzz_seeds: no seed for %s\n", target);
      return 1;
    }
  return 0;
}
