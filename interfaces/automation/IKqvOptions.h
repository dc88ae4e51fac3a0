#pragma once
// The program options as an automation object (coclass Kqv7Options, handed
// out by IKqv::Options only): the data server's user options under the
// names and DISPIDs macros know. Flags are VARIANT_BOOL. DISPIDs, names
// (their spellings included) and slot order are a contract.
#include "platform/com/DispatchInterface.h"
#include "platform/com/TypeHelp.h"

#define IKQVOPTIONS_MEMBERS(M)                                                                                        \
  YREL_DISP_RW(M, 1, SavePromptOnCloseWindow, VARIANT_BOOL)                                                           \
  YREL_DISP_RW(M, 2, ShowChannelsToolbar, VARIANT_BOOL)                                                               \
  YREL_DISP_RW(M, 3, ShowZoomToolbar, VARIANT_BOOL)                                                                   \
  YREL_DISP_RW(M, 4, ShowSliceToolbar, VARIANT_BOOL)                                                                  \
  YREL_DISP_RW(M, 5, ShowOverlayToolbar, VARIANT_BOOL)                                                                \
  YREL_DISP_RW(M, 6, StatusDisplayInImageWindow, VARIANT_BOOL)                                                        \
  YREL_DISP_RW(M, 7, StatusDisplayZoom, VARIANT_BOOL)                                                                 \
  YREL_DISP_RW(M, 8, StatusDisplayVoxelSize, VARIANT_BOOL)                                                            \
  YREL_DISP_RW(M, 9, StatusDisplayScanField, VARIANT_BOOL)                                                            \
  YREL_DISP_RW(M, 10, StatusDisplayPinhole, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 11, StatusDisplayObjective, VARIANT_BOOL)                                                           \
  YREL_DISP_RW(M, 12, StatusDisplayLasers, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 13, StatusDisplayScanSpeed, VARIANT_BOOL)                                                           \
  YREL_DISP_RW(M, 14, StatusDisplayDetectorGain, VARIANT_BOOL)                                                        \
  YREL_DISP_RW(M, 15, StatusDisplayAmplifierGain, VARIANT_BOOL)                                                       \
  YREL_DISP_RW(M, 16, StatusDisplayAmplifierOffset, VARIANT_BOOL)                                                     \
  YREL_DISP_RW(M, 17, StatusDisplayScanMode, VARIANT_BOOL)                                                            \
  YREL_DISP_RW(M, 18, StatusDisplayBeamSplitters, VARIANT_BOOL)                                                       \
  YREL_DISP_RW(M, 19, StatusDisplayFilters, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 20, StatusDisplayProcessingSummary, VARIANT_BOOL)                                                   \
  YREL_DISP_RW(M, 21, StatusDisplayPosition, VARIANT_BOOL)                                                            \
  YREL_DISP_RW(M, 22, PrintStatusDisplay, VARIANT_BOOL)                                                               \
  YREL_DISP_RW(M, 23, StatusPrintZoom, VARIANT_BOOL)                                                                  \
  YREL_DISP_RW(M, 24, StatusPrintVoxelSize, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 25, StatusPrintScanField, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 26, StatusPrintPinhole, VARIANT_BOOL)                                                               \
  YREL_DISP_RW(M, 27, StatusPrintObjective, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 28, StatusPrintLasers, VARIANT_BOOL)                                                                \
  YREL_DISP_RW(M, 29, StatusPrintScanSpeed, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 30, StatusPrintDetectorGain, VARIANT_BOOL)                                                          \
  YREL_DISP_RW(M, 31, StatusPrintAmplifierGain, VARIANT_BOOL)                                                         \
  YREL_DISP_RW(M, 32, StatusPrintAmplifierOffset, VARIANT_BOOL)                                                       \
  YREL_DISP_RW(M, 33, StatusPrintScanMode, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 34, StatusPrintBeamSplitters, VARIANT_BOOL)                                                         \
  YREL_DISP_RW(M, 35, StatusPrintFilters, VARIANT_BOOL)                                                               \
  YREL_DISP_RW(M, 36, StatusPrintProcessingSummary, VARIANT_BOOL)                                                     \
  YREL_DISP_RW(M, 37, StatusPrintPosition, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 38, StatusBarImageSize, VARIANT_BOOL)                                                               \
  YREL_DISP_RW(M, 39, StatusBarNumberChannels, VARIANT_BOOL)                                                          \
  YREL_DISP_RW(M, 40, StatusBarReconstructed, VARIANT_BOOL)                                                           \
  YREL_DISP_RW(M, 41, StatusBarBitsPerPixel, VARIANT_BOOL)                                                            \
  YREL_DISP_RW(M, 42, StatusBarPixelIntensity, VARIANT_BOOL)                                                          \
  YREL_DISP_RW(M, 43, StatusBarZoom, VARIANT_BOOL)                                                                    \
  YREL_DISP_RW(M, 44, StatusBarPalette, VARIANT_BOOL)                                                                 \
  YREL_DISP_RW(M, 45, DatabaseListAutoArrange, VARIANT_BOOL)                                                          \
  YREL_DISP_RW(M, 46, DatabaseListName, VARIANT_BOOL)                                                                 \
  YREL_DISP_RW(M, 47, DatabaseListDescription, VARIANT_BOOL)                                                          \
  YREL_DISP_RW(M, 48, DatabaseListNotes, VARIANT_BOOL)                                                                \
  YREL_DISP_RW(M, 49, DatabaseListDate, VARIANT_BOOL)                                                                 \
  YREL_DISP_RW(M, 50, DatabaseListType, VARIANT_BOOL)                                                                 \
  YREL_DISP_RW(M, 51, DatabaseListFormat, VARIANT_BOOL)                                                               \
  YREL_DISP_RW(M, 52, DatabaseListStackSize, VARIANT_BOOL)                                                            \
  YREL_DISP_RW(M, 53, DatabaseListStackSizeMycrons, VARIANT_BOOL)                                                     \
  YREL_DISP_RW(M, 54, DatabaseListPosition, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 55, DatabaseListPixelDistance, VARIANT_BOOL)                                                        \
  YREL_DISP_RW(M, 56, DatabaseListObjective, VARIANT_BOOL)                                                            \
  YREL_DISP_RW(M, 57, DatabaseListBeamSplitters, VARIANT_BOOL)                                                        \
  YREL_DISP_RW(M, 58, DatabaseListLaserLines, VARIANT_BOOL)                                                           \
  YREL_DISP_RW(M, 59, DatabaseListFilters, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 60, DatabaseListPinhole, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 61, DatabaseListProcessingSummary, VARIANT_BOOL)                                                    \
  YREL_DISP_RW(M, 62, DatabaseListProcessedSize, VARIANT_BOOL)                                                        \
  YREL_DISP_RW(M, 63, DatabaseListImagePathname, VARIANT_BOOL)                                                        \
  YREL_DISP_RW(M, 64, DatabaseGalleryName, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 65, DatabaseGalleryDate, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 66, DatabaseGalleryType, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 67, DatabaseGalleryFormat, VARIANT_BOOL)                                                            \
  YREL_DISP_RW(M, 68, DatabaseGalleryStackSize, VARIANT_BOOL)                                                         \
  YREL_DISP_RW(M, 69, DatabaseGalleryProcessedSize, VARIANT_BOOL)                                                     \
  YREL_DISP_RW(M, 70, DatabaseSeparatPath, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 71, DatabaseReusePath, VARIANT_BOOL)                                                                \
  YREL_DISP_RW(M, 72, ImportSeparatPath, VARIANT_BOOL)                                                                \
  YREL_DISP_RW(M, 73, ImportReusePath, VARIANT_BOOL)                                                                  \
  YREL_DISP_RW(M, 74, ExportSeparatPath, VARIANT_BOOL)                                                                \
  YREL_DISP_RW(M, 75, ExportReusePath, VARIANT_BOOL)                                                                  \
  YREL_DISP_RW(M, 76, DatabaseStartPath, BSTR)                                                                        \
  YREL_DISP_RW(M, 77, ImportStartPath, BSTR)                                                                          \
  YREL_DISP_RW(M, 78, ExportStartPath, BSTR)                                                                          \
  YREL_DISP_RW(M, 79, AutosaveCount, LONG)                                                                            \
  YREL_DISP_RW(M, 80, UseAutosaveName, VARIANT_BOOL)                                                                  \
  YREL_DISP_RW(M, 81, AutoSaveBaseName, BSTR)                                                                         \
  YREL_DISP_RW(M, 82, AutoSaveDatabaseName, BSTR)                                                                     \
  YREL_DISP_RW(M, 83, WarnOverwriteImageInDatabase, VARIANT_BOOL)                                                     \
  YREL_DISP_RW(M, 84, ScanInformationObjective, VARIANT_BOOL)                                                         \
  YREL_DISP_RW(M, 85, ScanInformationPixelDepth, VARIANT_BOOL)                                                        \
  YREL_DISP_RW(M, 86, ScanInformationStackSize, VARIANT_BOOL)                                                         \
  YREL_DISP_RW(M, 87, ScanInformationScaling, VARIANT_BOOL)                                                           \
  YREL_DISP_RW(M, 88, ScanInformationScanTime, VARIANT_BOOL)                                                          \
  YREL_DISP_RW(M, 89, ScanInformationLaser, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 90, ScanInformationWavelength, VARIANT_BOOL)                                                        \
  YREL_DISP_RW(M, 91, ScanInformationPosition, VARIANT_BOOL)                                                          \
  YREL_DISP_RW(M, 92, BeepBeep, VARIANT_BOOL)                                                                         \
  YREL_DISP_RW(M, 93, ShutdownLaserOffOnExit, VARIANT_BOOL)                                                           \
  YREL_DISP_RW(M, 94, StartupDontShowLogo, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 95, StartupConfiguration, BSTR)                                                                     \
  YREL_DISP_RW(M, 96, ReuseEnabled, VARIANT_BOOL)                                                                     \
  YREL_DISP_RW(M, 97, CropEnabled, VARIANT_BOOL)                                                                      \
  YREL_DISP_RW(M, 98, ConfigLoadObjective, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 99, ConfigLoadFrameSize, VARIANT_BOOL)                                                              \
  YREL_DISP_RW(M, 100, ConfigLoadSpeed, VARIANT_BOOL)                                                                 \
  YREL_DISP_RW(M, 101, ConfigLoadDataDepth, VARIANT_BOOL)                                                             \
  YREL_DISP_RW(M, 102, ConfigLoadScanDirection, VARIANT_BOOL)                                                         \
  YREL_DISP_RW(M, 103, ConfigLoadAverage, VARIANT_BOOL)                                                               \
  YREL_DISP_RW(M, 104, ConfigLoadPinholeDiameter, VARIANT_BOOL)                                                       \
  YREL_DISP_RW(M, 105, ConfigLoadDetectorGainAndOffset, VARIANT_BOOL)                                                 \
  YREL_DISP_RW(M, 106, ConfigLoadZoom, VARIANT_BOOL)                                                                  \
  YREL_DISP_RW(M, 107, ConfigLoadRotationAndOffset, VARIANT_BOOL)                                                     \
  YREL_DISP_RW(M, 108, TimeIntervalInsteadOfCycleDelay, VARIANT_BOOL)                                                 \
  M(METHOD, 109, Apply, ())                                                                                           \
  M(METHOD, 110, IsSaveModelSubdirectory, (RETVAL VARIANT_BOOL * result))                                             \
  M(METHOD, 111, SetSaveModelSubdirectory, ())                                                                        \
  M(METHOD, 112, IsSaveModelSameDirectory, (RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 113, SetSaveModelSameDirectory, ())                                                                       \
  M(METHOD, 114, IsSaveModelCreateSubdirectory, (RETVAL VARIANT_BOOL * result))                                       \
  M(METHOD, 115, SetSaveModelCreateSubdirectory, ())                                                                  \
  M(METHOD, 116, IsDatabaseStartViewForm, (RETVAL VARIANT_BOOL * result))                                             \
  M(METHOD, 117, SetDatabaseStartViewForm, ())                                                                        \
  M(METHOD, 118, IsDatabaseStartViewList, (RETVAL VARIANT_BOOL * result))                                             \
  M(METHOD, 119, SetDatabaseStartViewList, ())                                                                        \
  M(METHOD, 120, IsDatabaseStartViewGallery, (RETVAL VARIANT_BOOL * result))                                          \
  M(METHOD, 121, SetDatabaseStartViewGallery, ())                                                                     \
  M(METHOD, 122, IsInitalRecordsetFirst, (RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 123, SetInitalRecordsetFirst, ())                                                                         \
  M(METHOD, 124, IsInitalRecordsetMiddle, (RETVAL VARIANT_BOOL * result))                                             \
  M(METHOD, 125, SetInitalRecordsetMiddle, ())                                                                        \
  M(METHOD, 126, IsInitalRecordsetLast, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 127, SetInitalRecordsetLast, ())
YREL_DUAL_INTERFACE(IKqvOptions, IDispatch, IKQVOPTIONS_MEMBERS, 0x70B18E74, 0xA668, 0x11D3, 0xA6, 0x54, 0x00, 0x10,
                    0x4B, 0x4C, 0x7E, 0xAF);

// The help string of the interface, which object browsers do not list.
template <>
struct yrel::com::DispatchHelpOf<IKqvOptions> {
  static const InterfaceHelp* Get() {
    static constexpr InterfaceHelp help{"Get / Set Program Options", {}, true};
    return &help;
  }
};
