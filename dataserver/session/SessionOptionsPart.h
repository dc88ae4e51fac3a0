#pragma once
// CSessionOptionsPart: the session root's part of the options link, over its
// user options store. Slots 3 to 148 are the store's accessors in its
// order; past that list, slot 154 is whether the image windows offer the
// deconvolved display and slot 285 the crop frame's edge sizing;
// every other slot forwards (to nothing: the store is the end of
// the chain). Flags answer 1 or 0; out-parameters are a CSafeString* for
// texts, an int* or a double* (the getters answer 1); a double argument
// comes as two words (low, high 32 bits).
//
// Slot map:
//   3: o.IsDatabaseStartViewForm()
//   4: o.IsDatabaseStartViewList()
//   5: o.IsDatabaseStartViewGallery()
//   6: o.IsShowChannelsToolbar()
//   7: o.IsShowZoomToolbar()
//   8: o.IsShowSliceToolbar()
//   9: o.IsShowOverlayToolbar()
//   10: o.IsRememberPalette()
//   11: o.GetImageBackColor()
//   12: o.GetDiagramBackColor()
//   13: o.IsStatusDisplayInImageWindow()
//   14: o.IsStatusDisplayZoom()
//   15: o.IsStatusDisplayVoxelSize()
//   16: o.IsStatusDisplayScanField()
//   17: o.IsStatusDisplayPinhole()
//   18: o.IsStatusDisplayObjective()
//   19: o.IsStatusDisplayLasers()
//   20: o.IsStatusDisplayScanSpeed()
//   21: o.IsStatusDisplayDetectorGain()
//   22: o.IsStatusDisplayAmplifierGain()
//   23: o.IsStatusDisplayAmplifierOffset()
//   24: o.IsStatusDisplayScanMode()
//   25: o.IsStatusDisplayBeamSplitters()
//   26: o.IsStatusDisplayFilters()
//   27: o.IsStatusDisplayProcessingSummary()
//   28: o.IsStatusDisplayUser()
//   29: o.IsStatusDisplayAverage()
//   30: o.IsStatusDisplayPosition()
//   31: o.IsAutoSwitchToMono()
//   32: o.IsAutoSwitchToColor()
//   33: o.IsPrintStatusDisplay()
//   34: o.IsStatusPrintZoom()
//   35: o.IsStatusPrintVoxelSize()
//   36: o.IsStatusPrintScanField()
//   37: o.IsStatusPrintPinhole()
//   38: o.IsStatusPrintObjective()
//   39: o.IsStatusPrintLasers()
//   40: o.IsStatusPrintScanSpeed()
//   41: o.IsStatusPrintAverage()
//   42: o.IsStatusPrintDetectorGain()
//   43: o.IsStatusPrintAmplifierGain()
//   44: o.IsStatusPrintAmplifierOffset()
//   45: o.IsStatusPrintScanMode()
//   46: o.IsStatusPrintBeamSplitters()
//   47: o.IsStatusPrintFilters()
//   48: o.IsStatusPrintProcessingSummary()
//   49: o.IsStatusPrintUser()
//   50: o.IsStatusPrintPosition()
//   51: o.IsStatusBarImageSize()
//   52: o.IsStatusBarNumberChannels()
//   53: o.IsStatusBarReconstructed()
//   54: o.IsStatusBarBitsPerPixel()
//   55: o.IsStatusBarPixelIntensity()
//   56: o.IsStatusBarZoom()
//   57: o.IsStatusBarPalette()
//   58: o.IsReuseObjective()
//   59: o.IsScanInformationObjective()
//   60: o.IsScanInformationPixelDepth()
//   61: o.IsScanInformationStackSize()
//   62: o.IsScanInformationScaling()
//   63: o.IsScanInformationScanTime()
//   64: o.IsScanInformationLaser()
//   65: o.IsScanInformationWavelength()
//   66: o.IsScanInformationPosition()
//   67: o.IsScanInformationAverage()
//   68: o.IsScanInformationFreeRam()
//   69: o.IsScanInformationFreePageFile()
//   70: o.IsScanInformationFreeHarddisk()
//   71: o.IsScanInformationMemoryType()
//   72: o.IsScanInformationMemoryNextScan()
//   73: o.IsReuseEnabled()
//   74: o.IsCropEnabled()
//   75: Text(a1, [&](std::string& t) { return o.GetTemporaryFilesPath(t); })
//   76: Text(a1, [&](std::string& t) { return o.GetAutoSaveExportPath(t); })
//   77: o.IsUseDiskForImageMemory()
//   78: (o.SetUseDiskForImageMemory(static_cast<long>(a1)), 0)
//   79: Text(a1, [&](std::string& t) { return o.GetAutoSaveExportFormatName(t); })
//   80: o.IsMeanOfRoiScalingAutomatic()
//   81: o.IsMeanOfRoiScalingFixedTime()
//   82: o.IsMeanOfRoiScalingFixedCycles()
//   83: (o.SetMeanOfRoiScalingType(0), 1)
//   84: (o.SetMeanOfRoiScalingType(1), 1)
//   85: (o.SetMeanOfRoiScalingType(2), 1)
//   86: Out<int>(a1, static_cast<int>(o.GetMeanOfRoiCycleRange()))
//   87: (o.SetMeanOfRoiCycleRange(static_cast<long>(a1)), 1)
//   88: Out<double>(a1, o.GetMeanOfRoiSecondsRange())
//   89: (o.SetMeanOfRoiSecondsRange(DoubleOfWords(a1, a2)), 1)
//   90: o.IsMeanOfRoiDiagramOne()
//   91: o.IsMeanOfRoiDiagramChannels()
//   92: o.IsMeanOfRoiDiagramRois()
//   93: o.IsMeanOfRoiMonoDiagram()
//   94: o.IsMeanOfRoiLiveImage()
//   95: o.IsMeanOfRoiWholeImage()
//   96: o.IsMeanOfRoiTimeSlices()
//   97: o.IsPointScanScalingAutomatic()
//   98: o.IsPointScanScalingFixedTime()
//   99: o.IsPointScanScalingFixedCycles()
//   100: (o.SetPointScanScalingType(0), 1)
//   101: (o.SetPointScanScalingType(1), 1)
//   102: (o.SetPointScanScalingType(2), 1)
//   103: Out<int>(a1, static_cast<int>(o.GetPointScanCycleRange()))
//   104: (o.SetPointScanCycleRange(static_cast<long>(a1)), 1)
//   105: Out<double>(a1, o.GetPointScanSecondsRange())
//   106: (o.SetPointScanSecondsRange(DoubleOfWords(a1, a2)), 1)
//   107: o.IsPointScanDiagramOne()
//   108: o.IsPointScanDiagramChannels()
//   109: o.IsPointScanMonoDiagram()
//   110: o.IsInitialRecordFirst()
//   111: o.IsInitialRecordMiddle()
//   112: o.IsInitialRecordLast()
//   113: o.IsMeanOfRoisUnitSeconds()
//   114: o.IsMeanOfRoisUnitMinutes()
//   115: o.IsMeanOfRoisUnitHours()
//   116: o.IsDatabaseListAutoArrange()
//   117: o.IsStatusDatabaseListName()
//   118: o.IsStatusDatabaseListDescription()
//   119: o.IsStatusDatabaseListNotes()
//   120: o.IsStatusDatabaseListDate()
//   121: o.IsStatusDatabaseListType()
//   122: o.IsStatusDatabaseListFormat()
//   123: o.IsStatusDatabaseListStackSize()
//   124: o.IsStatusDatabaseListStackSizeMicrons()
//   125: o.IsStatusDatabaseListPosition()
//   126: o.IsStatusDatabaseListPixelDistance()
//   127: o.IsStatusDatabaseListObjective()
//   128: o.IsStatusDatabaseListBeamSplitters()
//   129: o.IsStatusDatabaseListLaserLines()
//   130: o.IsStatusDatabaseListFilters()
//   131: o.IsStatusDatabaseListPinhole()
//   132: o.IsStatusDatabaseListProcessingSummary()
//   133: o.IsStatusDatabaseListProcessedSize()
//   134: o.IsStatusDatabaseListImagePathname()
//   135: o.IsStatusDatabaseListUser()
//   136: o.IsStatusDatabaseGalleryName()
//   137: o.IsStatusDatabaseGalleryDate()
//   138: o.IsStatusDatabaseGalleryType()
//   139: o.IsStatusDatabaseGalleryFormat()
//   140: o.IsStatusDatabaseGalleryStackSize()
//   141: o.IsStatusDatabaseGalleryProcessedSize()
//   142: o.IsTimeInterval()
//   143: notification, forwarded
//   144: notification, forwarded
//   145: notification, forwarded
//   146: notification, forwarded
//   147: notification, forwarded
//   148: o.IsRememberDialogEntries()
//   154: Out<int>(a1, o.GetDeconvolutionDisplay())
//   285: o.IsCropFrameEdgeSizing()
//
// Owner: the session root. Threads: the main thread.
#include "interfaces/dataserver/links/OptionsLink.h"

class CUserOptions;

struct CSessionOptionsPart final : IOptionsLink {
  explicit CSessionOptionsPart(CUserOptions& options) : m_options(options) {}
  LinkResult Op3() override;
  LinkResult Op4() override;
  LinkResult Op5() override;
  LinkResult Op6() override;
  LinkResult Op7() override;
  LinkResult Op8() override;
  LinkResult Op9() override;
  LinkResult Op10() override;
  LinkResult Op11() override;
  LinkResult Op12() override;
  LinkResult Op13() override;
  LinkResult Op14() override;
  LinkResult Op15() override;
  LinkResult Op16() override;
  LinkResult Op17() override;
  LinkResult Op18() override;
  LinkResult Op19() override;
  LinkResult Op20() override;
  LinkResult Op21() override;
  LinkResult Op22() override;
  LinkResult Op23() override;
  LinkResult Op24() override;
  LinkResult Op25() override;
  LinkResult Op26() override;
  LinkResult Op27() override;
  LinkResult Op28() override;
  LinkResult Op29() override;
  LinkResult Op30() override;
  LinkResult Op31() override;
  LinkResult Op32() override;
  LinkResult Op33() override;
  LinkResult Op34() override;
  LinkResult Op35() override;
  LinkResult Op36() override;
  LinkResult Op37() override;
  LinkResult Op38() override;
  LinkResult Op39() override;
  LinkResult Op40() override;
  LinkResult Op41() override;
  LinkResult Op42() override;
  LinkResult Op43() override;
  LinkResult Op44() override;
  LinkResult Op45() override;
  LinkResult Op46() override;
  LinkResult Op47() override;
  LinkResult Op48() override;
  LinkResult Op49() override;
  LinkResult Op50() override;
  LinkResult Op51() override;
  LinkResult Op52() override;
  LinkResult Op53() override;
  LinkResult Op54() override;
  LinkResult Op55() override;
  LinkResult Op56() override;
  LinkResult Op57() override;
  LinkResult Op58() override;
  LinkResult Op59() override;
  LinkResult Op60() override;
  LinkResult Op61() override;
  LinkResult Op62() override;
  LinkResult Op63() override;
  LinkResult Op64() override;
  LinkResult Op65() override;
  LinkResult Op66() override;
  LinkResult Op67() override;
  LinkResult Op68() override;
  LinkResult Op69() override;
  LinkResult Op70() override;
  LinkResult Op71() override;
  LinkResult Op72() override;
  LinkResult Op73() override;
  LinkResult Op74() override;
  LinkResult Op75(LinkWord a1) override;
  LinkResult Op76(LinkWord a1) override;
  LinkResult Op77() override;
  LinkResult Op78(LinkWord a1) override;
  LinkResult Op79(LinkWord a1) override;
  LinkResult Op80() override;
  LinkResult Op81() override;
  LinkResult Op82() override;
  LinkResult Op83() override;
  LinkResult Op84() override;
  LinkResult Op85() override;
  LinkResult Op86(LinkWord a1) override;
  LinkResult Op87(LinkWord a1) override;
  LinkResult Op88(LinkWord a1) override;
  LinkResult Op89(LinkWord a1, LinkWord a2) override;
  LinkResult Op90() override;
  LinkResult Op91() override;
  LinkResult Op92() override;
  LinkResult Op93() override;
  LinkResult Op94() override;
  LinkResult Op95() override;
  LinkResult Op96() override;
  LinkResult Op97() override;
  LinkResult Op98() override;
  LinkResult Op99() override;
  LinkResult Op100() override;
  LinkResult Op101() override;
  LinkResult Op102() override;
  LinkResult Op103(LinkWord a1) override;
  LinkResult Op104(LinkWord a1) override;
  LinkResult Op105(LinkWord a1) override;
  LinkResult Op106(LinkWord a1, LinkWord a2) override;
  LinkResult Op107() override;
  LinkResult Op108() override;
  LinkResult Op109() override;
  LinkResult Op110() override;
  LinkResult Op111() override;
  LinkResult Op112() override;
  LinkResult Op113() override;
  LinkResult Op114() override;
  LinkResult Op115() override;
  LinkResult Op116() override;
  LinkResult Op117() override;
  LinkResult Op118() override;
  LinkResult Op119() override;
  LinkResult Op120() override;
  LinkResult Op121() override;
  LinkResult Op122() override;
  LinkResult Op123() override;
  LinkResult Op124() override;
  LinkResult Op125() override;
  LinkResult Op126() override;
  LinkResult Op127() override;
  LinkResult Op128() override;
  LinkResult Op129() override;
  LinkResult Op130() override;
  LinkResult Op131() override;
  LinkResult Op132() override;
  LinkResult Op133() override;
  LinkResult Op134() override;
  LinkResult Op135() override;
  LinkResult Op136() override;
  LinkResult Op137() override;
  LinkResult Op138() override;
  LinkResult Op139() override;
  LinkResult Op140() override;
  LinkResult Op141() override;
  LinkResult Op142() override;
  LinkResult Op148() override;
  LinkResult Op154(LinkWord a1) override;
  LinkResult Op285() override;

 private:
  CUserOptions& m_options;
};
