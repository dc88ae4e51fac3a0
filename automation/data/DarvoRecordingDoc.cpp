/*
 * Forwards calls on an image document to the bound server object in object_, with a neutral answer
 * while nothing is bound. Read takes that neutral answer as its first argument and ReadText serves
 * the text results, while Always carries the calls without a result. Functions that return a
 * VARIANT test m_bConnected themselves and answer EmptyVariant. Since a neutral 0, FALSE or empty
 * text can also be a real answer, a caller who must tell them apart has to check the connection
 * separately. The calls keep no state here, so their order matters only to the server.
 */
#include "automation/data/DarvoRecordingDoc.h"

#include "platform/atl/AtlBase.h"

using kqv::EmptyVariant;
using kqv::Flag16;

namespace {
// Turns a null text into an empty one before it reaches the server call.
const char* Safe(LPCSTR text) { return text ? text : ""; }
}  // namespace

// Null while not connected, so the result has to be tested before it is used.
IDispatch* CDarvoRecordingDoc::Recording() {
  return Read(static_cast<IDispatch*>(nullptr), [](auto& o) { return o.Recording(); });
}
IDispatch* CDarvoRecordingDoc::VectorOverlay() {
  return Read(static_cast<IDispatch*>(nullptr), [](auto& o) { return o.VectorOverlay(); });
}
// FALSE when either side has no object, otherwise the server's answer. The positions, strides and
// sizes are all LONG, so two swapped arguments compile without a warning; the order is
// destination, source, then the shared size.
BOOL CDarvoRecordingDoc::CopySubregion(LONG destChannel, LONG destStartX, LONG destStartY, LONG destStartZ,
                                       LONG destStartT, LONG destStrideX, LONG destStrideY, LONG destStrideZ,
                                       LONG destStrideT, CDarvoRecordingDoc& source, LONG srcChannel,
                                       LONG srcStartX, LONG srcStartY, LONG srcStartZ, LONG srcStartT,
                                       LONG srcStrideX, LONG srcStrideY, LONG srcStrideZ, LONG srcStrideT,
                                       LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT) {
  if (!m_bConnected) return FALSE;
  // Keeps the source's object referenced until the server has finished copying.
  CComPtr<IDispatch> held(source.GetDispatch());
  if (!held) return FALSE;
  return object_.CopySubregion(destChannel, destStartX, destStartY, destStartZ, destStartT, destStrideX,
                               destStrideY, destStrideZ, destStrideT, held.p, srcChannel, srcStartX, srcStartY,
                               srcStartZ, srcStartT, srcStrideX, srcStrideY, srcStrideZ, srcStrideT, sizeX,
                               sizeY, sizeZ, sizeT) != 0;
}

// 0.0 while not connected, so test the result before dividing by it. The Y and Z sizes behave
// alike.
double CDarvoRecordingDoc::GetVoxelSizeX() {
  return Read(double(0.0), [&](auto& o) { return o.GetVoxelSizeX(); });
}
// Sent without reading the present value first, like the other setters here. With no result, the
// caller does not learn that an unconnected document ignored the value.
void CDarvoRecordingDoc::SetVoxelSizeX(double value) {
  Always([&](auto& o) { o.SetVoxelSizeX(value); });
}
double CDarvoRecordingDoc::GetVoxelSizeY() {
  return Read(double(0.0), [&](auto& o) { return o.GetVoxelSizeY(); });
}
void CDarvoRecordingDoc::SetVoxelSizeY(double value) {
  Always([&](auto& o) { o.SetVoxelSizeY(value); });
}
double CDarvoRecordingDoc::GetVoxelSizeZ() {
  return Read(double(0.0), [&](auto& o) { return o.GetVoxelSizeZ(); });
}
void CDarvoRecordingDoc::SetVoxelSizeZ(double value) {
  Always([&](auto& o) { o.SetVoxelSizeZ(value); });
}
// Here 0.0 is also a perfectly ordinary origin, so it does not show whether a document is bound.
double CDarvoRecordingDoc::GetOriginX() {
  return Read(double(0.0), [&](auto& o) { return o.GetOriginX(); });
}
void CDarvoRecordingDoc::SetOriginX(double value) {
  Always([&](auto& o) { o.SetOriginX(value); });
}
double CDarvoRecordingDoc::GetOriginY() {
  return Read(double(0.0), [&](auto& o) { return o.GetOriginY(); });
}
void CDarvoRecordingDoc::SetOriginY(double value) {
  Always([&](auto& o) { o.SetOriginY(value); });
}
double CDarvoRecordingDoc::GetOriginZ() {
  return Read(double(0.0), [&](auto& o) { return o.GetOriginZ(); });
}
void CDarvoRecordingDoc::SetOriginZ(double value) {
  Always([&](auto& o) { o.SetOriginZ(value); });
}
// The return type is VARIANT, so the connection is tested directly instead of through Read.
VARIANT CDarvoRecordingDoc::GetColorPalette() {
  if (!m_bConnected) return EmptyVariant();
  return object_.GetColorPalette();
}
void CDarvoRecordingDoc::SetColorPalette(const VARIANT& value) {
  Always([&](auto& o) { o.SetColorPalette(value); });
}
BOOL CDarvoRecordingDoc::GetMono() {
  // The comparison with 0 turns any non-zero server flag, such as VARIANT_TRUE with its value -1,
  // into 1. The other BOOL results are formed the same way, so they can be compared with TRUE.
  return Read(BOOL(FALSE), [&](auto& o) { return o.GetMono() != 0; });
}
// BOOL arguments pass through Flag16 on their way to the server, here and in the calls below.
void CDarvoRecordingDoc::SetMono(BOOL value) {
  Always([&](auto& o) { o.SetMono(Flag16(value)); });
}
CString CDarvoRecordingDoc::Title() {
  return ReadText([&](auto& o) { return o.Title(); });
}
BOOL CDarvoRecordingDoc::CloseAllWindows() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.CloseAllWindows() != 0; });
}
BOOL CDarvoRecordingDoc::SwitchToLinescanDiagram() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.SwitchToLinescanDiagram() != 0; });
}
// While not connected the five values are not written, so initialise them or test the result
// first. The order is channel first and x last, the reverse of the x, y, z, t order used by the
// subregion calls.
BOOL CDarvoRecordingDoc::GetCurrentMousePosition(LONG* c, LONG* t, LONG* z, LONG* y, LONG* x) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.GetCurrentMousePosition(c, t, z, y, x) != 0; });
}
BOOL CDarvoRecordingDoc::IsMousePointerOverWindow() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsMousePointerOverWindow() != 0; });
}
BOOL CDarvoRecordingDoc::EnableImageWindowEvent(LONG number, BOOL enable) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.EnableImageWindowEvent(number, Flag16(enable)) != 0; });
}
LONG CDarvoRecordingDoc::GetCurrentDisplayMode() {
  // Cut to 16 bits and sign-extended again: an answer of 65535 comes out as -1, the same value as
  // for an unconnected document.
  return Read(LONG(-1), [&](auto& o) { return static_cast<SHORT>(o.GetCurrentDisplayMode()); });
}
BOOL CDarvoRecordingDoc::SwitchToDisplayMode(LONG mode) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.SwitchToDisplayMode(mode) != 0; });
}
// Asks without switching; SwitchToDisplayMode does not call this itself, so a caller who wants the
// check makes it first.
BOOL CDarvoRecordingDoc::CanSwitchToDisplayMode(LONG mode) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.CanSwitchToDisplayMode(mode) != 0; });
}
// The window handle travels as a LONG, and 0 means that there is none to use.
LONG CDarvoRecordingDoc::GetFrameWindowHandle() {
  return Read(LONG(0), [&](auto& o) { return o.GetFrameWindowHandle(); });
}
BOOL CDarvoRecordingDoc::RedrawImage() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.RedrawImage() != 0; });
}
// Takes its coordinates in the same c, t, z, y, x order as GetHotSpot, so a position read there
// can be passed straight back.
BOOL CDarvoRecordingDoc::SetHotSpot(LONG c, LONG t, LONG z, LONG y, LONG x) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.SetHotSpot(c, t, z, y, x) != 0; });
}
BOOL CDarvoRecordingDoc::GetHotSpot(LONG* c, LONG* t, LONG* z, LONG* y, LONG* x) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.GetHotSpot(c, t, z, y, x) != 0; });
}
// The dimensions answer -1 while not connected, which keeps that case apart from a size of 0. Test
// each one before multiplying: two missing sizes would give -1 * -1 = 1, which looks like a valid
// count.
LONG CDarvoRecordingDoc::GetDimensionX() {
  return Read(LONG(-1), [&](auto& o) { return o.GetDimensionX(); });
}
LONG CDarvoRecordingDoc::GetDimensionY() {
  return Read(LONG(-1), [&](auto& o) { return o.GetDimensionY(); });
}
LONG CDarvoRecordingDoc::GetDimensionZ() {
  return Read(LONG(-1), [&](auto& o) { return o.GetDimensionZ(); });
}
LONG CDarvoRecordingDoc::GetDimensionTime() {
  return Read(LONG(-1), [&](auto& o) { return o.GetDimensionTime(); });
}
LONG CDarvoRecordingDoc::GetDimensionChannels() {
  return Read(LONG(-1), [&](auto& o) { return o.GetDimensionChannels(); });
}
// FALSE for all three data type questions can simply mean that no document is bound, so do not
// conclude one type from the absence of the others.
BOOL CDarvoRecordingDoc::IsDataTypeAnimation() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsDataTypeAnimation() != 0; });
}
BOOL CDarvoRecordingDoc::SetDataTypeAnimation() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.SetDataTypeAnimation() != 0; });
}
BOOL CDarvoRecordingDoc::IsDataTypeOriginalData() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsDataTypeOriginalData() != 0; });
}
BOOL CDarvoRecordingDoc::SetDataTypeOriginalData() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.SetDataTypeOriginalData() != 0; });
}
BOOL CDarvoRecordingDoc::IsDataTypeCalculatedData() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsDataTypeCalculatedData() != 0; });
}
BOOL CDarvoRecordingDoc::SetDataTypeCalculatedData() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.SetDataTypeCalculatedData() != 0; });
}
BOOL CDarvoRecordingDoc::IsScanTypeLineScan() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsScanTypeLineScan() != 0; });
}
BOOL CDarvoRecordingDoc::IsScanTypeMeanOfRoi() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsScanTypeMeanOfRoi() != 0; });
}
// A null title is sent as an empty text rather than refused.
BOOL CDarvoRecordingDoc::SetTitle(LPCSTR title) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.SetTitle(Safe(title)) != 0; });
}
BOOL CDarvoRecordingDoc::RecalculateLayout() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.RecalculateLayout() != 0; });
}
// 0 while not connected, so a loop over the events simply does not run.
LONG CDarvoRecordingDoc::GetNumberEvents() {
  return Read(LONG(0), [&](auto& o) { return o.GetNumberEvents(); });
}
// The index is passed on unchecked; 0.0 is the answer for an unconnected document as well as a
// possible time.
double CDarvoRecordingDoc::GetEventTime(LONG index) {
  return Read(double(0.0), [&](auto& o) { return o.GetEventTime(index); });
}
LONG CDarvoRecordingDoc::GetEventType(LONG index) {
  return Read(LONG(0), [&](auto& o) { return o.GetEventType(index); });
}
CString CDarvoRecordingDoc::GetEventDescription(LONG index) {
  return ReadText([&](auto& o) { return o.GetEventDescription(index); });
}
// A null description becomes an empty one; time and type go to the server as given.
BOOL CDarvoRecordingDoc::AddEvent(double time, LONG type, LPCSTR description) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.AddEvent(time, type, Safe(description)) != 0; });
}
BOOL CDarvoRecordingDoc::RemoveEvent(LONG index) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.RemoveEvent(index) != 0; });
}
// FALSE also when nothing is bound, so a wait for the end of IsBusy does not hang on a detached
// document.
BOOL CDarvoRecordingDoc::IsBusy() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsBusy() != 0; });
}
// count is filled by the server call, so it keeps its old content when the document is not
// connected. The end point follows the start point, both in x, y, z, t order.
VARIANT CDarvoRecordingDoc::ExtractLine(LONG* count, LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT, LONG endX, LONG endY, LONG endZ, LONG endT) {
  if (!m_bConnected) return EmptyVariant();
  return object_.ExtractLine(count, channel, startX, startY, startZ, startT, endX, endY, endZ, endT);
}
// Here the failure value is -1 and not 0, so the result must not be tested as a BOOL: -1 would
// count as true.
LONG CDarvoRecordingDoc::SaveToDatabase(LPCSTR database, LPCSTR name) {
  return Read(LONG(-1), [&](auto& o) { return o.SaveToDatabase(Safe(database), Safe(name)); });
}
BOOL CDarvoRecordingDoc::BringToTop() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.BringToTop() != 0; });
}
void CDarvoRecordingDoc::NeverAgainScanToTheImage() {
  Always([&](auto& o) { o.NeverAgainScanToTheImage(); });
}
void CDarvoRecordingDoc::ShowToolbars(BOOL show) {
  Always([&](auto& o) { o.ShowToolbars(Flag16(show)); });
}
// The three BOOL options are converted, the numbers go through unchanged, and a null file name is
// sent as an empty text.
BOOL CDarvoRecordingDoc::Export(LONG format, LPCSTR file, BOOL series, BOOL windowImage, LONG z, LONG t, BOOL mono, LONG red, LONG green, LONG blue) {
  return Read(BOOL(FALSE), [&](auto& o) { return o.Export(format, Safe(file), Flag16(series), Flag16(windowImage), z, t, Flag16(mono), red, green, blue) != 0; });
}
// FALSE covers both an unconnected wrapper and a server object that calls itself invalid.
BOOL CDarvoRecordingDoc::IsValid() {
  return Read(BOOL(FALSE), [&](auto& o) { return o.IsValid() != 0; });
}
void CDarvoRecordingDoc::EnableCrop(BOOL enable) {
  Always([&](auto& o) { o.EnableCrop(Flag16(enable)); });
}
void CDarvoRecordingDoc::EnableReuse(BOOL enable) {
  Always([&](auto& o) { o.EnableReuse(Flag16(enable)); });
}
// samples and bytes describe the returned line and stay untouched while not connected, so read
// them only after checking that the VARIANT is not empty.
VARIANT CDarvoRecordingDoc::GetScanLine(LONG channel, LONG stack, LONG frame, LONG line, LONG* samples, LONG* bytes) {
  if (!m_bConnected) return EmptyVariant();
  return object_.get_ScanLine(channel, stack, frame, line, samples, bytes);
}
// samples and bytes are pointers in this direction too, so the caller needs variables for them and
// cannot pass plain numbers.
void CDarvoRecordingDoc::SetScanLine(LONG channel, LONG stack, LONG frame, LONG line, LONG* samples, LONG* bytes, const VARIANT& value) {
  Always([&](auto& o) { o.put_ScanLine(channel, stack, frame, line, samples, bytes, value); });
}
// 0 is the answer for an unconnected document and may equally be a colour, black in the usual RGB
// layout.
LONG CDarvoRecordingDoc::GetChannelColor(LONG channel) {
  return Read(LONG(0), [&](auto& o) { return o.GetChannelColor(channel); });
}
void CDarvoRecordingDoc::SetChannelColor(LONG channel, LONG value) {
  Always([&](auto& o) { o.SetChannelColor(channel, value); });
}
CString CDarvoRecordingDoc::GetChannelName(LONG channel) {
  return ReadText([&](auto& o) { return o.GetChannelName(channel); });
}
// A null name is sent as an empty text, so it does not mean "leave the name alone".
void CDarvoRecordingDoc::SetChannelName(LONG channel, LPCSTR value) {
  Always([&](auto& o) { o.SetChannelName(channel, Safe(value)); });
}
double CDarvoRecordingDoc::GetTimeStamp(LONG index) {
  return Read(double(0.0), [&](auto& o) { return o.GetTimeStamp(index); });
}
void CDarvoRecordingDoc::SetTimeStamp(LONG index, double value) {
  Always([&](auto& o) { o.SetTimeStamp(index, value); });
}
// Start, stride and size each come in x, y, z, t order. bytes is an output here, whereas SetRegion
// takes it by value.
VARIANT CDarvoRecordingDoc::GetSubregion(LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT, LONG strideX, LONG strideY, LONG strideZ, LONG strideT, LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT, LONG* bytes) {
  if (!m_bConnected) return EmptyVariant();
  return object_.GetSubregion(channel, startX, startY, startZ, startT, strideX, strideY, strideZ, strideT, sizeX, sizeY, sizeZ, sizeT, bytes);
}
// There are no strides in this direction, so a block read by GetSubregion with strides cannot be
// put back with the same argument list. data is handed on as a pointer, not copied here, and must
// stay valid during the call.
void CDarvoRecordingDoc::SetRegion(LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT, LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT, LONG bytes, VARIANT* data) {
  Always([&](auto& o) { o.SetRegion(channel, startX, startY, startZ, startT, sizeX, sizeY, sizeZ, sizeT, bytes, data); });
}
