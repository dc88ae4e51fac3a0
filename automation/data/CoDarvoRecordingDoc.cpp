/*
 * Exposes an image document to automation clients by forwarding calls to the CDarvoRecordingDoc in
 * wrapper_. Most members are one line: a base class helper chosen by result type runs a lambda on
 * the wrapper, while flags and strings are converted on the way in. Recording and VectorOverlay
 * instead create child objects that share this object's owner_. CopySubregion takes a second
 * document, which it resolves through the id given by GetRecordingDoc, so that it works only on
 * live objects of this class. Puts go through Do without a property name.
 */
#include "automation/data/CoDarvoRecordingDoc.h"

#include "automation/data/CoDarvoRecording.h"
#include "automation/data/CoDarvoVectorOverlay.h"
#include "platform/atl/AtlBase.h"

using DocumentWrapper = CDarvoRecordingDoc;

// The result pointer is cleared before any work, so a failed creation leaves the client with null
// and not with a stale pointer. The automation object is created on request and not kept in a
// member here.
STDMETHODIMP CoDarvoRecordingDoc::Recording(IDarvoRecording** recording) {
  if (!recording) return E_INVALIDARG;
  *recording = nullptr;
  return KqvMember(IID_IDarvoRecordingDoc, [&] { return CoDarvoRecording::Create(owner_, wrapper_.Recording(), recording); });
}
// Same steps as Recording, with the overlay class. Create's HRESULT is returned unchanged, so
// S_FALSE can reach the client as well as S_OK or an error.
STDMETHODIMP CoDarvoRecordingDoc::VectorOverlay(IDarvoVectorOverlay** overlay) {
  if (!overlay) return E_INVALIDARG;
  *overlay = nullptr;
  return KqvMember(IID_IDarvoRecordingDoc,
                   [&] { return CoDarvoVectorOverlay::Create(owner_, wrapper_.VectorOverlay(), overlay); });
}
// Returns the id that FromHandle turns back into this object. CopySubregion calls it on its
// source, so the two must keep using the same handle.
STDMETHODIMP CoDarvoRecordingDoc::GetRecordingDoc(LONG* handle) {
  return Value(handle, [&](DocumentWrapper&) { return static_cast<LONG>(handle_.Id(this)); });
}
// Copies a block from another document into this one. Each side has its own channel, start and
// stride, but one size in X, Y, Z and T serves both. Each call names a single channel on either
// side, so several channels take several calls. The arguments are long runs of LONG values, so the
// compiler cannot notice two that are swapped; keep destination, source, size and X, Y, Z, T in
// order.
STDMETHODIMP CoDarvoRecordingDoc::CopySubregion(LONG destChannel, LONG destStartX, LONG destStartY,
                                                LONG destStartZ, LONG destStartT, LONG destStrideX,
                                                LONG destStrideY, LONG destStrideZ, LONG destStrideT,
                                                IDispatch* source, LONG srcChannel, LONG srcStartX, LONG srcStartY,
                                                LONG srcStartZ, LONG srcStartT, LONG srcStrideX, LONG srcStrideY,
                                                LONG srcStrideZ, LONG srcStrideT, LONG sizeX, LONG sizeY,
                                                LONG sizeZ, LONG sizeT, VARIANT_BOOL* done) {
  return KqvMember(IID_IDarvoRecordingDoc, [&] {
    *done = VARIANT_FALSE;
    // Only a live document object of this process, named by its own id, is a source.
    CComQIPtr<IDarvoRecordingDoc> document(source);
    LONG id = 0;
    // A null source or one that is not a recording document ends here with S_FALSE and done at
    // VARIANT_FALSE, so clients must look at done and not only for error codes.
    if (!document || FAILED(document->GetRecordingDoc(&id))) return S_FALSE;
    CoDarvoRecordingDoc* from = FromHandle(id);
    if (!from) return S_FALSE;
    // Keeps the source document alive during the copy, because FromHandle returns a pointer
    // without an owner.
    CComPtr<IDarvoRecordingDoc> keep(static_cast<IDarvoRecordingDoc*>(from));
    return KqvPutBool(done, wrapper_.CopySubregion(destChannel, destStartX, destStartY, destStartZ, destStartT,
                                                   destStrideX, destStrideY, destStrideZ, destStrideT,
                                                   from->wrapper_, srcChannel, srcStartX, srcStartY, srcStartZ,
                                                   srcStartT, srcStrideX, srcStrideY, srcStrideZ, srcStrideT, sizeX,
                                                   sizeY, sizeZ, sizeT));
  }, done);
}
STDMETHODIMP CoDarvoRecordingDoc::GetSubregion(LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT,
                                               LONG strideX, LONG strideY, LONG strideZ, LONG strideT, LONG sizeX,
                                               LONG sizeY, LONG sizeZ, LONG sizeT, LONG* bytes, VARIANT* result) {
  // Variant is given only result, so the second output, bytes, has to be tested here before the
  // wrapper writes to it.
  if (!bytes) return kNullOutPointer;
  return Variant(result, [&](DocumentWrapper& w) {
    return w.GetSubregion(channel, startX, startY, startZ, startT, strideX, strideY, strideZ, strideT, sizeX, sizeY,
                          sizeZ, sizeT, bytes);
  });
}
// The writing counterpart of GetSubregion, but without strides, so a region read with gaps cannot
// be written back with the same arguments. Here bytes is an input passed by value, while
// GetSubregion returns it through a pointer.
STDMETHODIMP CoDarvoRecordingDoc::SetRegion(LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT,
                                            LONG sizeX, LONG sizeY, LONG sizeZ, LONG sizeT, LONG bytes,
                                            VARIANT* data) {
  // data is an input passed by pointer, so no output helper looks at it and the null test is made
  // here.
  if (!data) return kNullOutPointer;
  return Do([&](DocumentWrapper& w) { w.SetRegion(channel, startX, startY, startZ, startT, sizeX, sizeY, sizeZ, sizeT, bytes, data); });
}

STDMETHODIMP CoDarvoRecordingDoc::get_VoxelSizeX(DOUBLE* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetVoxelSizeX(); });
}
// Like the other puts of this class it uses Do and passes no property name, so it supplies nothing
// for a script line. The value goes on without a check for zero or negative sizes.
STDMETHODIMP CoDarvoRecordingDoc::put_VoxelSizeX(DOUBLE value) {
  return Do([&](DocumentWrapper& w) { w.SetVoxelSizeX(value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_VoxelSizeY(DOUBLE* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetVoxelSizeY(); });
}
STDMETHODIMP CoDarvoRecordingDoc::put_VoxelSizeY(DOUBLE value) {
  return Do([&](DocumentWrapper& w) { w.SetVoxelSizeY(value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_VoxelSizeZ(DOUBLE* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetVoxelSizeZ(); });
}
STDMETHODIMP CoDarvoRecordingDoc::put_VoxelSizeZ(DOUBLE value) {
  return Do([&](DocumentWrapper& w) { w.SetVoxelSizeZ(value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_OriginX(DOUBLE* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetOriginX(); });
}
STDMETHODIMP CoDarvoRecordingDoc::put_OriginX(DOUBLE value) {
  return Do([&](DocumentWrapper& w) { w.SetOriginX(value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_OriginY(DOUBLE* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetOriginY(); });
}
STDMETHODIMP CoDarvoRecordingDoc::put_OriginY(DOUBLE value) {
  return Do([&](DocumentWrapper& w) { w.SetOriginY(value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_OriginZ(DOUBLE* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetOriginZ(); });
}
STDMETHODIMP CoDarvoRecordingDoc::put_OriginZ(DOUBLE value) {
  return Do([&](DocumentWrapper& w) { w.SetOriginZ(value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_ColorPalette(VARIANT* result) {
  return Variant(result, [&](DocumentWrapper& w) { return w.GetColorPalette(); });
}
// The VARIANT is an input, and under COM rules the client still owns its contents and may free
// them after the call. The wrapper has to copy what it wants to keep.
STDMETHODIMP CoDarvoRecordingDoc::put_ColorPalette(VARIANT value) {
  return Do([&](DocumentWrapper& w) { w.SetColorPalette(value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_Mono(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.GetMono(); });
}
STDMETHODIMP CoDarvoRecordingDoc::put_Mono(VARIANT_BOOL value) {
  // Comparing with 0 turns the automation value -1 into a plain true and accepts other nonzero
  // values too. The other flag inputs of this class are converted in the same way.
  return Do([&](DocumentWrapper& w) { w.SetMono(value != 0); });
}
STDMETHODIMP CoDarvoRecordingDoc::Title(BSTR* result) {
  return Text(result, [&](DocumentWrapper& w) { return w.Title(); });
}
STDMETHODIMP CoDarvoRecordingDoc::CloseAllWindows(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.CloseAllWindows(); });
}
STDMETHODIMP CoDarvoRecordingDoc::SwitchToLineScanDiagram(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.SwitchToLinescanDiagram(); });
}
// The positions run channel, time, Z, Y, X, the reverse of the X, Y, Z, T order in the region
// members. The wrapper fills these five itself; Flag handles only result.
STDMETHODIMP CoDarvoRecordingDoc::GetCurrentMousePosition(LONG* c, LONG* t, LONG* z, LONG* y, LONG* x, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.GetCurrentMousePosition(c, t, z, y, x); });
}
STDMETHODIMP CoDarvoRecordingDoc::IsMousePointerOverWindow(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.IsMousePointerOverWindow(); });
}
STDMETHODIMP CoDarvoRecordingDoc::EnableImageWindowEvent(LONG number, VARIANT_BOOL enable, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.EnableImageWindowEvent(number, enable != 0); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetCurrentDisplayMode(LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetCurrentDisplayMode(); });
}
// Does not ask CanSwitchToDisplayMode first. Clients can call that member beforehand or rely on
// result.
STDMETHODIMP CoDarvoRecordingDoc::SwitchToDisplayMode(LONG mode, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.SwitchToDisplayMode(mode); });
}
STDMETHODIMP CoDarvoRecordingDoc::CanSwitchToDisplayMode(LONG mode, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.CanSwitchToDisplayMode(mode); });
}
// Hands the window handle out as a 32-bit LONG. Windows handles have only 32 significant bits even
// in 64-bit processes, so a client that widens the value again must sign-extend it.
STDMETHODIMP CoDarvoRecordingDoc::GetFrameWindowHandle(LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetFrameWindowHandle(); });
}
STDMETHODIMP CoDarvoRecordingDoc::RedrawImage(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.RedrawImage(); });
}
// Uses the same channel, time, Z, Y, X order as GetHotSpot, so values read there can be passed
// back unchanged.
STDMETHODIMP CoDarvoRecordingDoc::SetHotSpot(LONG c, LONG t, LONG z, LONG y, LONG x, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.SetHotSpot(c, t, z, y, x); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetHotSpot(LONG* c, LONG* t, LONG* z, LONG* y, LONG* x, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.GetHotSpot(c, t, z, y, x); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionX(LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetDimensionX(); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionY(LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetDimensionY(); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionZ(LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetDimensionZ(); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionTime(LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetDimensionTime(); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetDimensionChannels(LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetDimensionChannels(); });
}
STDMETHODIMP CoDarvoRecordingDoc::IsDataTypeAnimation(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.IsDataTypeAnimation(); });
}
// Takes no value: the call can only choose this data type, not clear it. The original and
// calculated data members work the same way, each with its own query.
STDMETHODIMP CoDarvoRecordingDoc::SetDataTypeAnimation(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.SetDataTypeAnimation(); });
}
STDMETHODIMP CoDarvoRecordingDoc::IsDataTypeOriginalData(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.IsDataTypeOriginalData(); });
}
STDMETHODIMP CoDarvoRecordingDoc::SetDataTypeOriginalData(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.SetDataTypeOriginalData(); });
}
STDMETHODIMP CoDarvoRecordingDoc::IsDataTypeCalculatedData(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.IsDataTypeCalculatedData(); });
}
STDMETHODIMP CoDarvoRecordingDoc::SetDataTypeCalculatedData(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.SetDataTypeCalculatedData(); });
}
STDMETHODIMP CoDarvoRecordingDoc::IsScanTypeLineScan(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.IsScanTypeLineScan(); });
}
STDMETHODIMP CoDarvoRecordingDoc::IsScanTypeMeanOfRoi(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.IsScanTypeMeanOfRoi(); });
}
STDMETHODIMP CoDarvoRecordingDoc::SetTitle(BSTR title, VARIANT_BOOL* result) {
  // The converted title is a named local because the pointer refers to its buffer during SetTitle.
  // A null title stays null and does not become empty text; the other string arguments of this
  // class follow the same pattern.
  return Flag(result, [&](DocumentWrapper& w) { const CString titleText = KqvText(title); return w.SetTitle(title ? static_cast<LPCSTR>(titleText) : nullptr); });
}
STDMETHODIMP CoDarvoRecordingDoc::RecalculateLayout(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.RecalculateLayout(); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetNumberEvents(LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetNumberEvents(); });
}
// The index goes to the wrapper without a range check here; GetNumberEvents gives the number of
// events. The same holds for GetEventType, GetEventDescription and RemoveEvent.
STDMETHODIMP CoDarvoRecordingDoc::GetEventTime(LONG index, DOUBLE* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetEventTime(index); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetEventType(LONG index, LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetEventType(index); });
}
STDMETHODIMP CoDarvoRecordingDoc::GetEventDescription(LONG index, BSTR* result) {
  return Text(result, [&](DocumentWrapper& w) { return w.GetEventDescription(index); });
}
// The parameters match what GetEventTime, GetEventType and GetEventDescription read back. Only
// success is answered, not the index of the new event.
STDMETHODIMP CoDarvoRecordingDoc::AddEvent(DOUBLE time, LONG type, BSTR description, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { const CString descriptionText = KqvText(description); return w.AddEvent(time, type, description ? static_cast<LPCSTR>(descriptionText) : nullptr); });
}
STDMETHODIMP CoDarvoRecordingDoc::RemoveEvent(LONG index, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.RemoveEvent(index); });
}
STDMETHODIMP CoDarvoRecordingDoc::IsBusy(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.IsBusy(); });
}
// The line is given by its start and end points, not by a start and a size as in GetSubregion.
// count comes first in the list although it is handed to the wrapper as a pointer next to the
// VARIANT result.
STDMETHODIMP CoDarvoRecordingDoc::ExtractLine(LONG* count, LONG channel, LONG startX, LONG startY, LONG startZ, LONG startT, LONG endX, LONG endY, LONG endZ, LONG endT, VARIANT* result) {
  return Variant(result, [&](DocumentWrapper& w) { return w.ExtractLine(count, channel, startX, startY, startZ, startT, endX, endY, endZ, endT); });
}
// The answer is a LONG passed through Value, not a flag, so clients get the wrapper's number
// unchanged and should not compare it with True. Database and name are tested for null separately,
// so one can be missing without the other.
STDMETHODIMP CoDarvoRecordingDoc::SaveToDatabase(BSTR database, BSTR name, LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { const CString databaseText = KqvText(database); const CString nameText = KqvText(name); return w.SaveToDatabase(database ? static_cast<LPCSTR>(databaseText) : nullptr, name ? static_cast<LPCSTR>(nameText) : nullptr); });
}
STDMETHODIMP CoDarvoRecordingDoc::BringToTop(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.BringToTop(); });
}
// Takes no argument and reports no result, and no member of this class reverses it.
STDMETHODIMP CoDarvoRecordingDoc::NeverAgainScanToTheImage() {
  return Do([&](DocumentWrapper& w) { w.NeverAgainScanToTheImage(); });
}
STDMETHODIMP CoDarvoRecordingDoc::ShowToolbars(VARIANT_BOOL show) {
  return Do([&](DocumentWrapper& w) { w.ShowToolbars(show != 0); });
}
// The three VARIANT_BOOL inputs become plain booleans, while format, z, t and the colour numbers
// go on as given. The order matters, since neighbouring LONG values can be swapped without a
// compile error.
STDMETHODIMP CoDarvoRecordingDoc::Export(LONG format, BSTR file, VARIANT_BOOL series, VARIANT_BOOL windowImage, LONG z, LONG t, VARIANT_BOOL mono, LONG red, LONG green, LONG blue, VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { const CString fileText = KqvText(file); return w.Export(format, file ? static_cast<LPCSTR>(fileText) : nullptr, series != 0, windowImage != 0, z, t, mono != 0, red, green, blue); });
}
STDMETHODIMP CoDarvoRecordingDoc::IsValid(VARIANT_BOOL* result) {
  return Flag(result, [&](DocumentWrapper& w) { return w.IsValid(); });
}
STDMETHODIMP CoDarvoRecordingDoc::EnableCrop(VARIANT_BOOL enable) {
  return Do([&](DocumentWrapper& w) { w.EnableCrop(enable != 0); });
}
STDMETHODIMP CoDarvoRecordingDoc::EnableReuse(VARIANT_BOOL enable) {
  return Do([&](DocumentWrapper& w) { w.EnableReuse(enable != 0); });
}
// One scan line is addressed by channel, stack, frame and line. The data comes back as the
// VARIANT, and samples and bytes are passed to the wrapper as pointers beside it.
STDMETHODIMP CoDarvoRecordingDoc::get_ScanLine(LONG channel, LONG stack, LONG frame, LONG line, LONG* samples, LONG* bytes, VARIANT* result) {
  return Variant(result, [&](DocumentWrapper& w) { return w.GetScanLine(channel, stack, frame, line, samples, bytes); });
}
// An automation put must repeat the parameters of its get and add the new value last. This is why
// samples and bytes are pointers here too.
STDMETHODIMP CoDarvoRecordingDoc::put_ScanLine(LONG channel, LONG stack, LONG frame, LONG line, LONG* samples, LONG* bytes, VARIANT value) {
  return Do([&](DocumentWrapper& w) { w.SetScanLine(channel, stack, frame, line, samples, bytes, value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_ChannelColor(LONG channel, LONG* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetChannelColor(channel); });
}
STDMETHODIMP CoDarvoRecordingDoc::put_ChannelColor(LONG channel, LONG value) {
  return Do([&](DocumentWrapper& w) { w.SetChannelColor(channel, value); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_ChannelName(LONG channel, BSTR* result) {
  return Text(result, [&](DocumentWrapper& w) { return w.GetChannelName(channel); });
}
STDMETHODIMP CoDarvoRecordingDoc::put_ChannelName(LONG channel, BSTR value) {
  // A null name is kept apart from an empty one, as in SetTitle, so the wrapper sees which of the
  // two the client passed.
  return Do([&](DocumentWrapper& w) { const CString valueText = KqvText(value); w.SetChannelName(channel, value ? static_cast<LPCSTR>(valueText) : nullptr); });
}
STDMETHODIMP CoDarvoRecordingDoc::get_TimeStamp(LONG index, DOUBLE* result) {
  return Value(result, [&](DocumentWrapper& w) { return w.GetTimeStamp(index); });
}
// Replaces the stamp at index with a plain DOUBLE, the type get_TimeStamp returns, so a value read
// there can be written back without conversion.
STDMETHODIMP CoDarvoRecordingDoc::put_TimeStamp(LONG index, DOUBLE value) {
  return Do([&](DocumentWrapper& w) { w.SetTimeStamp(index, value); });
}
