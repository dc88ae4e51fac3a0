/*
 * Answers numbered requests for the user's options by passing each one to a single getter or
 * setter of the CUserOptions object behind m_options. Flags and colours come back in the result
 * word itself, while texts, cycle ranges and seconds ranges go into storage whose address the
 * caller passes as a LinkWord. The helpers Text and Out fill that storage and turn the outcome
 * into 1 or 0; DoubleOfWords does the reverse job for a double that arrives split over two words.
 * The methods keep no state of their own, so a value written by one of the few setters is held by
 * the options object alone, and the methods here set no order of calls.
 */
#include "dataserver/session/SessionOptionsPart.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/session/UserOptions.h"

namespace {

// A text getter into the caller's CSafeString.
template <class Getter>
LinkResult Text(LinkWord out, Getter getter) {
  // The word is taken as an address without a type check, so the caller must really pass a
  // CSafeString; only null is caught, and then the getter is not called at all.
  auto* target = reinterpret_cast<CSafeString*>(out);
  if (!target) return 0;
  // The getter fills a local string first, so the caller's string is touched in one place only, by
  // the Assign below.
  std::string text;
  // The getter's answer is kept rather than acted on: its text is handed over even when it answers
  // FALSE, so a caller that gets 0 may still find its string changed.
  const BOOL result = getter(text);
  // A failed Assign outranks the getter's answer. Passing c_str() also means that the text ends at
  // its first zero character.
  if (!target->Assign(text.c_str())) return 0;
  // Any non-zero BOOL becomes exactly 1, so callers of the text operations may compare with 1.
  return result ? 1 : 0;
}

// Stores a value at the caller's address. T decides how many bytes are written, so it must match
// the caller's variable exactly: the calls below name Out<int> or Out<double> explicitly to pin
// this down, whatever type the option getter returns.
template <class T>
LinkResult Out(LinkWord out, T value) {
  // As in Text, the word is trusted to be the address of a T; a caller passing a smaller variable
  // would have its neighbours overwritten.
  auto* target = reinterpret_cast<T*>(out);
  // A null address gives 0 and writes nothing. The option getter has run by then, because its
  // value is an argument of this call.
  if (!target) return 0;
  *target = value;
  // 1 says only that the value was stored; it says nothing about the value, which may itself be 0.
  return 1;
}

// Joins the two 32-bit halves of an IEEE double, low half first. For 2.5 the halves are low 0 and
// high 0x40040000, which give the bits 0x4004000000000000 and so 2.5 again.
double DoubleOfWords(LinkWord low, LinkWord high) {
  // Each half is cut to 32 unsigned bits before it is widened. Without that, a signed low word
  // with its top bit set, such as 0x80000000, would be sign-extended and its ones would overwrite
  // the high half in the OR. The high half is widened before the shift, since shifting a 32-bit
  // value by 32 is undefined.
  const uint64_t bits = (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
  double value;
  // The bits are copied, not converted: a cast from the integer would give its numeric value, and
  // reading it through a double pointer would break the aliasing rules.
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

}  // namespace

// The pattern of all plain flag operations below: the getter's result is cast and returned as it
// is, not folded to 0 or 1 as Text does, so callers should test for non-zero. The form, list and
// gallery views are asked for one by one in Op3 to Op5, and nothing here checks that just one of
// them answers yes.
LinkResult CSessionOptionsPart::Op3() {
  // A reference, not a copy. The getters read the current options on each call, and the setters
  // further down change the shared object itself.
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsDatabaseStartViewForm());
}

LinkResult CSessionOptionsPart::Op4() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsDatabaseStartViewList());
}

LinkResult CSessionOptionsPart::Op5() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsDatabaseStartViewGallery());
}

LinkResult CSessionOptionsPart::Op6() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsShowChannelsToolbar());
}

LinkResult CSessionOptionsPart::Op7() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsShowZoomToolbar());
}

LinkResult CSessionOptionsPart::Op8() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsShowSliceToolbar());
}

LinkResult CSessionOptionsPart::Op9() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsShowOverlayToolbar());
}

LinkResult CSessionOptionsPart::Op10() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsRememberPalette());
}

// The colour is the result word itself, here and in Op12. There is no separate success code, so 0
// has to be read as a value and not as a failure.
LinkResult CSessionOptionsPart::Op11() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.GetImageBackColor());
}

LinkResult CSessionOptionsPart::Op12() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.GetDiagramBackColor());
}

// Op13 asks about the status display as a whole and Op14 to Op30 about its single items. The
// answers are not combined here, so a caller that wants both conditions has to ask for both.
LinkResult CSessionOptionsPart::Op13() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayInImageWindow());
}

LinkResult CSessionOptionsPart::Op14() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayZoom());
}

LinkResult CSessionOptionsPart::Op15() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayVoxelSize());
}

LinkResult CSessionOptionsPart::Op16() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayScanField());
}

LinkResult CSessionOptionsPart::Op17() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayPinhole());
}

LinkResult CSessionOptionsPart::Op18() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayObjective());
}

LinkResult CSessionOptionsPart::Op19() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayLasers());
}

LinkResult CSessionOptionsPart::Op20() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayScanSpeed());
}

LinkResult CSessionOptionsPart::Op21() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayDetectorGain());
}

LinkResult CSessionOptionsPart::Op22() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayAmplifierGain());
}

LinkResult CSessionOptionsPart::Op23() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayAmplifierOffset());
}

LinkResult CSessionOptionsPart::Op24() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayScanMode());
}

LinkResult CSessionOptionsPart::Op25() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayBeamSplitters());
}

LinkResult CSessionOptionsPart::Op26() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayFilters());
}

LinkResult CSessionOptionsPart::Op27() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayProcessingSummary());
}

LinkResult CSessionOptionsPart::Op28() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayUser());
}

// The average item comes near the end of this group but between scan speed and detector gain in
// the printed one (Op41), so the two groups do not run in parallel.
LinkResult CSessionOptionsPart::Op29() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayAverage());
}

LinkResult CSessionOptionsPart::Op30() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDisplayPosition());
}

// Mono and colour switching are two separate flags: Op31 and Op32 can both answer yes or both no
// as far as this code is concerned.
LinkResult CSessionOptionsPart::Op31() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsAutoSwitchToMono());
}

LinkResult CSessionOptionsPart::Op32() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsAutoSwitchToColor());
}

// Starts the printed counterpart of Op13 to Op30. A printed item's number cannot be had by adding
// a constant: zoom is Op14 and Op34 (20 apart), detector gain Op21 and Op42 (21 apart), average
// Op29 and Op41 (12 apart), position Op30 and Op50 (20 apart).
LinkResult CSessionOptionsPart::Op33() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsPrintStatusDisplay());
}

LinkResult CSessionOptionsPart::Op34() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintZoom());
}

LinkResult CSessionOptionsPart::Op35() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintVoxelSize());
}

LinkResult CSessionOptionsPart::Op36() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintScanField());
}

LinkResult CSessionOptionsPart::Op37() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintPinhole());
}

LinkResult CSessionOptionsPart::Op38() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintObjective());
}

LinkResult CSessionOptionsPart::Op39() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintLasers());
}

LinkResult CSessionOptionsPart::Op40() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintScanSpeed());
}

LinkResult CSessionOptionsPart::Op41() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintAverage());
}

LinkResult CSessionOptionsPart::Op42() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintDetectorGain());
}

LinkResult CSessionOptionsPart::Op43() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintAmplifierGain());
}

LinkResult CSessionOptionsPart::Op44() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintAmplifierOffset());
}

LinkResult CSessionOptionsPart::Op45() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintScanMode());
}

LinkResult CSessionOptionsPart::Op46() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintBeamSplitters());
}

LinkResult CSessionOptionsPart::Op47() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintFilters());
}

LinkResult CSessionOptionsPart::Op48() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintProcessingSummary());
}

LinkResult CSessionOptionsPart::Op49() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintUser());
}

LinkResult CSessionOptionsPart::Op50() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusPrintPosition());
}

// Op51 to Op57 concern the status bar, a third set of flags apart from the status display and the
// status print ones: zoom, for instance, has its own getter in each set (Op14, Op34 and Op56).
LinkResult CSessionOptionsPart::Op51() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusBarImageSize());
}

LinkResult CSessionOptionsPart::Op52() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusBarNumberChannels());
}

LinkResult CSessionOptionsPart::Op53() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusBarReconstructed());
}

LinkResult CSessionOptionsPart::Op54() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusBarBitsPerPixel());
}

LinkResult CSessionOptionsPart::Op55() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusBarPixelIntensity());
}

LinkResult CSessionOptionsPart::Op56() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusBarZoom());
}

LinkResult CSessionOptionsPart::Op57() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusBarPalette());
}

// Asks for the objective flag only; whether reuse is enabled at all is a separate question,
// answered by Op73.
LinkResult CSessionOptionsPart::Op58() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsReuseObjective());
}

// Op59 to Op72 read the scan information items, again one getter per item. Objective, position and
// average also occur in the status groups, but through other getters, so a change to one set must
// not be expected to show in the other.
LinkResult CSessionOptionsPart::Op59() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationObjective());
}

LinkResult CSessionOptionsPart::Op60() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationPixelDepth());
}

LinkResult CSessionOptionsPart::Op61() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationStackSize());
}

LinkResult CSessionOptionsPart::Op62() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationScaling());
}

LinkResult CSessionOptionsPart::Op63() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationScanTime());
}

LinkResult CSessionOptionsPart::Op64() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationLaser());
}

LinkResult CSessionOptionsPart::Op65() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationWavelength());
}

LinkResult CSessionOptionsPart::Op66() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationPosition());
}

LinkResult CSessionOptionsPart::Op67() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationAverage());
}

LinkResult CSessionOptionsPart::Op68() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationFreeRam());
}

LinkResult CSessionOptionsPart::Op69() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationFreePageFile());
}

LinkResult CSessionOptionsPart::Op70() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationFreeHarddisk());
}

LinkResult CSessionOptionsPart::Op71() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationMemoryType());
}

LinkResult CSessionOptionsPart::Op72() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsScanInformationMemoryNextScan());
}

LinkResult CSessionOptionsPart::Op73() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsReuseEnabled());
}

LinkResult CSessionOptionsPart::Op74() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsCropEnabled());
}

// A 0 has three possible causes: a null address, a failed Assign, or a getter that answered FALSE.
// Only in the last case has the caller's string been assigned. The lambda may capture the options
// by reference because Text runs it before returning.
LinkResult CSessionOptionsPart::Op75(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(Text(a1, [&](std::string& t) { return o.GetTemporaryFilesPath(t); }));
}

LinkResult CSessionOptionsPart::Op76(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(Text(a1, [&](std::string& t) { return o.GetAutoSaveExportPath(t); }));
}

// Reads the flag that Op78 writes.
LinkResult CSessionOptionsPart::Op77() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsUseDiskForImageMemory());
}

// The comma expression runs the setter first and then yields the result. That result is 0, while
// the other setters here yield 1, so it must not be read as a failure; Op77 tells the setting now
// in force.
LinkResult CSessionOptionsPart::Op78(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetUseDiskForImageMemory(static_cast<long>(a1)), 0));
}

// Hands out the format's name as text, with the same 0 and 1 rules as the two path operations.
LinkResult CSessionOptionsPart::Op79(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(Text(a1, [&](std::string& t) { return o.GetAutoSaveExportFormatName(t); }));
}

// Op80 to Op82 question the scaling one kind at a time, while Op83 to Op85 choose it by a single
// type number. Choosing therefore replaces the earlier type instead of adding a flag.
LinkResult CSessionOptionsPart::Op80() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiScalingAutomatic());
}

LinkResult CSessionOptionsPart::Op81() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiScalingFixedTime());
}

LinkResult CSessionOptionsPart::Op82() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiScalingFixedCycles());
}

// The type number is fixed by the operation, 0 here, 1 in Op84 and 2 in Op85, so callers cannot
// pass a number outside 0 to 2.
LinkResult CSessionOptionsPart::Op83() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetMeanOfRoiScalingType(0), 1));
}

LinkResult CSessionOptionsPart::Op84() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetMeanOfRoiScalingType(1), 1));
}

LinkResult CSessionOptionsPart::Op85() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetMeanOfRoiScalingType(2), 1));
}

// Returns success in the result and the cycle count through the address. The cast to int keeps the
// written size at that of an int even if the getter returns a wider type.
LinkResult CSessionOptionsPart::Op86(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(Out<int>(a1, static_cast<int>(o.GetMeanOfRoiCycleRange())));
}

// The count goes to the setter unchecked. The 1 means that the setter was called, not that it took
// the value; Op86 reads back what is stored.
LinkResult CSessionOptionsPart::Op87(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetMeanOfRoiCycleRange(static_cast<long>(a1)), 1));
}

// Writes a full double, so the address must point to eight bytes, unlike the int of Op86.
LinkResult CSessionOptionsPart::Op88(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(Out<double>(a1, o.GetMeanOfRoiSecondsRange()));
}

// Takes the double by value as two words, low half in a1 and high half in a2. For 0.5 seconds a
// caller passes 0 and 0x3FE00000; swapped halves would give a quite different number with no
// error.
LinkResult CSessionOptionsPart::Op89(LinkWord a1, LinkWord a2) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetMeanOfRoiSecondsRange(DoubleOfWords(a1, a2)), 1));
}

LinkResult CSessionOptionsPart::Op90() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiDiagramOne());
}

LinkResult CSessionOptionsPart::Op91() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiDiagramChannels());
}

LinkResult CSessionOptionsPart::Op92() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiDiagramRois());
}

// Separate from the three layout questions before it: mono is asked for in addition to one
// diagram, one per channel or one per region.
LinkResult CSessionOptionsPart::Op93() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiMonoDiagram());
}

LinkResult CSessionOptionsPart::Op94() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiLiveImage());
}

LinkResult CSessionOptionsPart::Op95() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiWholeImage());
}

LinkResult CSessionOptionsPart::Op96() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoiTimeSlices());
}

// Starts the point scan twin of Op80 to Op93. Op97 to Op108 match Op80 to Op91, each 17 higher;
// the regions layout of Op92 has no twin, so the mono flag is Op109 against Op93. A change to the
// call contract of one group most likely belongs in the other too.
LinkResult CSessionOptionsPart::Op97() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsPointScanScalingAutomatic());
}

LinkResult CSessionOptionsPart::Op98() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsPointScanScalingFixedTime());
}

LinkResult CSessionOptionsPart::Op99() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsPointScanScalingFixedCycles());
}

// Uses the same type numbers 0 to 2 as Op83 to Op85 but through the point scan setter, so the
// scaling of the two diagrams is chosen independently.
LinkResult CSessionOptionsPart::Op100() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetPointScanScalingType(0), 1));
}

LinkResult CSessionOptionsPart::Op101() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetPointScanScalingType(1), 1));
}

LinkResult CSessionOptionsPart::Op102() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetPointScanScalingType(2), 1));
}

LinkResult CSessionOptionsPart::Op103(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(Out<int>(a1, static_cast<int>(o.GetPointScanCycleRange())));
}

LinkResult CSessionOptionsPart::Op104(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetPointScanCycleRange(static_cast<long>(a1)), 1));
}

LinkResult CSessionOptionsPart::Op105(LinkWord a1) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(Out<double>(a1, o.GetPointScanSecondsRange()));
}

// Same word order as Op89, low half first, and the same fixed result of 1.
LinkResult CSessionOptionsPart::Op106(LinkWord a1, LinkWord a2) {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>((o.SetPointScanSecondsRange(DoubleOfWords(a1, a2)), 1));
}

LinkResult CSessionOptionsPart::Op107() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsPointScanDiagramOne());
}

LinkResult CSessionOptionsPart::Op108() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsPointScanDiagramChannels());
}

LinkResult CSessionOptionsPart::Op109() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsPointScanMonoDiagram());
}

// First, middle and last are three yes or no questions on the initial record. They are read only
// here, with no setter beside them as the scaling types have.
LinkResult CSessionOptionsPart::Op110() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsInitialRecordFirst());
}

LinkResult CSessionOptionsPart::Op111() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsInitialRecordMiddle());
}

LinkResult CSessionOptionsPart::Op112() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsInitialRecordLast());
}

// The unit of the time axis is asked for in seconds, minutes and hours separately. These getters
// are spelled MeanOfRois, while those of Op80 to Op96 are spelled MeanOfRoi, which matters when
// searching for uses.
LinkResult CSessionOptionsPart::Op113() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoisUnitSeconds());
}

LinkResult CSessionOptionsPart::Op114() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoisUnitMinutes());
}

LinkResult CSessionOptionsPart::Op115() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsMeanOfRoisUnitHours());
}

LinkResult CSessionOptionsPart::Op116() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsDatabaseListAutoArrange());
}

// Op117 to Op135 read the items of the database list. They are independent of the gallery's flags,
// which start at Op136.
LinkResult CSessionOptionsPart::Op117() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListName());
}

LinkResult CSessionOptionsPart::Op118() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListDescription());
}

LinkResult CSessionOptionsPart::Op119() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListNotes());
}

LinkResult CSessionOptionsPart::Op120() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListDate());
}

LinkResult CSessionOptionsPart::Op121() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListType());
}

LinkResult CSessionOptionsPart::Op122() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListFormat());
}

LinkResult CSessionOptionsPart::Op123() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListStackSize());
}

// A flag of its own beside Op123: the stack size and its size in microns can be on or off
// separately.
LinkResult CSessionOptionsPart::Op124() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListStackSizeMicrons());
}

LinkResult CSessionOptionsPart::Op125() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListPosition());
}

LinkResult CSessionOptionsPart::Op126() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListPixelDistance());
}

LinkResult CSessionOptionsPart::Op127() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListObjective());
}

LinkResult CSessionOptionsPart::Op128() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListBeamSplitters());
}

LinkResult CSessionOptionsPart::Op129() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListLaserLines());
}

LinkResult CSessionOptionsPart::Op130() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListFilters());
}

LinkResult CSessionOptionsPart::Op131() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListPinhole());
}

LinkResult CSessionOptionsPart::Op132() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListProcessingSummary());
}

LinkResult CSessionOptionsPart::Op133() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListProcessedSize());
}

LinkResult CSessionOptionsPart::Op134() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListImagePathname());
}

LinkResult CSessionOptionsPart::Op135() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseListUser());
}

// The gallery has six items, all of which the list has too, under other numbers: Op136 to Op140
// match Op117 and Op120 to Op123, and Op141 matches Op133.
LinkResult CSessionOptionsPart::Op136() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseGalleryName());
}

LinkResult CSessionOptionsPart::Op137() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseGalleryDate());
}

LinkResult CSessionOptionsPart::Op138() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseGalleryType());
}

LinkResult CSessionOptionsPart::Op139() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseGalleryFormat());
}

LinkResult CSessionOptionsPart::Op140() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseGalleryStackSize());
}

LinkResult CSessionOptionsPart::Op141() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsStatusDatabaseGalleryProcessedSize());
}

LinkResult CSessionOptionsPart::Op142() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsTimeInterval());
}

// The operation numbers jump from here on (142, 148, 154, 285), so an operation's number cannot be
// found by counting methods.
LinkResult CSessionOptionsPart::Op148() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsRememberDialogEntries());
}

// Unlike the flags around it, this delivers an int through the caller's address, and the result
// only tells whether the address was non-null. Out already returns a LinkResult, so no cast is
// needed.
LinkResult CSessionOptionsPart::Op154(LinkWord a1) {
  CUserOptions& o = m_options;
  return Out<int>(a1, static_cast<int>(o.GetDeconvolutionDisplay()));
}

// Separate from Op74, which asks whether cropping is enabled at all; this one asks only about
// sizing at the frame's edge.
LinkResult CSessionOptionsPart::Op285() {
  CUserOptions& o = m_options;
  return static_cast<LinkResult>(o.IsCropFrameEdgeSizing());
}
