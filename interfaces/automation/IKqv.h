#pragma once
// The root automation object of the host (coclass Kqv7, interface IKqv and
// its dispatch form DKqv, which adds no members). All 128 members in slot
// order: DISPID order, a property's get before its put, except that
// DyeDatabase (116) stands before DyeDatabaseDialog (115). DISPIDs 110, 111,
// 112 and 114 are not used. BOOL results are VARIANT_BOOL (-1 or 0).
// Objects whose interfaces are declared elsewhere are handed out as
// IDispatch (recordings, databases, tools, options, calibration).
#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "interfaces/automation/IKqvConstants.h"
#include "interfaces/automation/IKqvHardware.h"
#include "interfaces/automation/IKqvInfo.h"
#include "platform/com/DispatchInterface.h"

#define IKQV_MEMBERS(M)                                                                                             \
  YREL_DISP_RW(M, 1, SelectedUpperPosition, DOUBLE)                                                                 \
  YREL_DISP_RW(M, 2, SelectedLowerPosition, DOUBLE)                                                                 \
  YREL_DISP_RW(M, 3, SelectedCurrentPosition, DOUBLE)                                                               \
  M(PROPGET, 4, DarvoRecordingActiveDocObject, (RETVAL IDarvoRecordingDoc * *document))                             \
  M(PROPGET, 5, MruDatabases, (RETVAL IDispatch * *list))                                                           \
  M(PROPGET, 6, GuidedModeDatabase, (RETVAL IDispatch * *database))                                                 \
  M(METHOD, 7, Constants, (RETVAL IKqvConstants * *constants))                                                      \
  M(METHOD, 8, Tools, (RETVAL IDispatch * *tools))                                                                  \
  M(METHOD, 9, Login, (SHORT BootDummy, RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 10, IsLoggedIn, (RETVAL VARIANT_BOOL * result))                                                         \
  M(METHOD, 11, ExternalDarvoObject, (RETVAL IDispatch * *darvo))                                                   \
  M(METHOD, 12, Hardware, (RETVAL IKqvHardware * *hardware))                                                        \
  M(METHOD, 13, ExternalKetraObject, (RETVAL IDispatch * *ketra))                                                   \
  M(METHOD, 14, DarvoRecording, (RETVAL IDispatch * *recording))                                                    \
  M(METHOD, 15, Info, (RETVAL IKqvInfo * *info))                                                                    \
  M(METHOD, 16, StartScan, (RETVAL IDarvoRecordingDoc * *document))                                                 \
  M(METHOD, 17, StartContinuousScan, (RETVAL IDarvoRecordingDoc * *document))                                       \
  M(METHOD, 18, StartAutoBC, (LONG MultiplexOrder, RETVAL IDarvoRecordingDoc * *document))                          \
  M(METHOD, 19, NewScanWindow, (RETVAL IDarvoRecordingDoc * *document))                                             \
  M(METHOD, 20, OpenRecording, (BSTR DataBase, LONG Index, RETVAL IDarvoRecordingDoc * *document))                  \
  M(METHOD, 21, SaveRecording, (RETVAL VARIANT_BOOL * result))                                                      \
  M(METHOD, 22, SaveRecordingAs, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 23, OpenDatabase, (BSTR Name, RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 24, NewDatabase, (BSTR Path, RETVAL VARIANT_BOOL * result))                                             \
  M(METHOD, 25, Logout, (RETVAL VARIANT_BOOL * result))                                                             \
  M(METHOD, 26, OptionsDialog, ())                                                                                  \
  M(METHOD, 27, FullScreen, ())                                                                                     \
  M(METHOD, 28, StopScan, ())                                                                                       \
  M(METHOD, 29, Options, (RETVAL IDispatch * *options))                                                             \
  M(METHOD, 30, RecordingDocCount, (RETVAL LONG * count))                                                           \
  M(METHOD, 31, Reboot, (RETVAL VARIANT_BOOL * result))                                                             \
  M(METHOD, 32, ExportRecording, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 33, ImportRecording, (BSTR Path, RETVAL IDarvoRecordingDoc * *document))                                \
  M(METHOD, 34, ExportToGuidedMode, (RETVAL VARIANT_BOOL * result))                                                 \
  M(METHOD, 35, CloseAllImageWindows, (SHORT AskForSaveModified, RETVAL VARIANT_BOOL * result))                     \
  M(METHOD, 36, ScanFrameAndSelectHorizontal,                                                                       \
    (DOUBLE InitialLinePositionX, DOUBLE InitialLinePositionY, RETVAL IDarvoRecordingDoc * *document))              \
  M(METHOD, 37, ScanVerticalFrameAndSelectRange,                                                                    \
    (DOUBLE InitialUpperPosition, DOUBLE InitialLowerPosition, DOUBLE InitialActualPosition,                        \
     RETVAL IDarvoRecordingDoc * *document))                                                                        \
  M(METHOD, 38, CalculateProjection, (RETVAL VARIANT_BOOL * result))                                                \
  M(METHOD, 39, CalculateDepthCoding, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 40, CalculateStereoImage, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 41, CalculateRatio, (RETVAL VARIANT_BOOL * result))                                                     \
  M(METHOD, 42, CalculateAdd, (RETVAL VARIANT_BOOL * result))                                                       \
  M(METHOD, 43, CalculateSubtract, (RETVAL VARIANT_BOOL * result))                                                  \
  M(METHOD, 44, CalculateMultiply, (RETVAL VARIANT_BOOL * result))                                                  \
  M(METHOD, 45, CalculateDivide, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 46, CalculateFilter, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 47, InterpolateContrast, (RETVAL VARIANT_BOOL * result))                                                \
  M(METHOD, 48, DisplayChannelCopy, (RETVAL VARIANT_BOOL * result))                                                 \
  M(METHOD, 49, TestGrid, (RETVAL VARIANT_BOOL * result))                                                           \
  M(METHOD, 50, DuplicateDarvoRecordingDocObject, (RETVAL IDarvoRecordingDoc * *document))                          \
  M(METHOD, 51, HorizontalSelectLine,                                                                               \
    (DOUBLE InitialLinePositionX, DOUBLE InitialLinePositionY, RETVAL IDarvoRecordingDoc * *document))              \
  M(METHOD, 52, CreateBackupRecording, (RETVAL IDispatch * *recording))                                             \
  M(METHOD, 53, StartInvisibleScan, (RETVAL IDarvoRecordingDoc * *document))                                        \
  M(METHOD, 54, StartInvisibleContinuousScan, (RETVAL IDarvoRecordingDoc * *document))                              \
  M(METHOD, 55, ReuseFromGuidedMode, (LONG IDRecording, RETVAL VARIANT_BOOL * result))                              \
  M(METHOD, 56, OpenFluorescenceDatabase, (BSTR DatabasePath, BSTR SqlString, RETVAL IDispatch * *database))        \
  M(METHOD, 57, ChannelColors, (RETVAL IDispatch * *colors))                                                        \
  M(METHOD, 58, DefineRoisModlessDialog, (RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 59, GetIsDummyBooted, (RETVAL VARIANT_BOOL * result))                                                   \
  M(METHOD, 60, ShowStatusDialog, (SHORT Visible, RETVAL VARIANT_BOOL * result))                                    \
  M(METHOD, 61, IsStatusDialogVisible, (RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 62, SetMarker, (LONG MarkerNumber, RETVAL VARIANT_BOOL * result))                                       \
  M(METHOD, 63, Bleach, (LONG MultiplexOrder, RETVAL VARIANT_BOOL * result))                                        \
  M(METHOD, 64, DefineBleachRoisModlessDialog, (RETVAL VARIANT_BOOL * result))                                      \
  M(METHOD, 65, ShowLaserDialog, (VARIANT_BOOL Show, RETVAL VARIANT_BOOL * result))                                 \
  M(METHOD, 66, StartScanMeanOfRois, (RETVAL IDarvoRecordingDoc * *document))                                       \
  M(METHOD, 67, NewRecordingWithCurrentBandC, (RETVAL IDarvoRecordingDoc * *document))                              \
  M(METHOD, 68, GetIsTimeSeriesPause, (RETVAL VARIANT_BOOL * result))                                               \
  M(METHOD, 69, PauseTimeSeries, ())                                                                                \
  M(METHOD, 70, ResumeTimeSeries, (DOUBLE NewIntervalTime))                                                         \
  M(METHOD, 71, CalculatePixelShiftDialog, (RETVAL VARIANT_BOOL * result))                                          \
  M(METHOD, 72, IsValidRoi, (RETVAL VARIANT_BOOL * result))                                                         \
  M(METHOD, 73, IsValidBleachRoi, (RETVAL VARIANT_BOOL * result))                                                   \
  M(METHOD, 74, StartFastScan, (RETVAL IDarvoRecordingDoc * *document))                                             \
  M(METHOD, 75, CalculateProjectionDlg, (RETVAL IDarvoRecordingDoc * *document))                                    \
  M(METHOD, 76, CalculateDepthCodingDlg, (RETVAL IDarvoRecordingDoc * *document))                                   \
  M(METHOD, 77, CalculateStereoImageDlg, (RETVAL IDarvoRecordingDoc * *document))                                   \
  M(METHOD, 78, CalculateRatioDlg, (RETVAL IDarvoRecordingDoc * *document))                                         \
  M(METHOD, 79, CalculateAddDlg, (RETVAL IDarvoRecordingDoc * *document))                                           \
  M(METHOD, 80, CalculateSubtractDlg, (RETVAL IDarvoRecordingDoc * *document))                                      \
  M(METHOD, 81, CalculateMultiplyDlg, (RETVAL IDarvoRecordingDoc * *document))                                      \
  M(METHOD, 82, CalculateDivideDlg, (RETVAL IDarvoRecordingDoc * *document))                                        \
  M(METHOD, 83, CalculateFilterDlg, (RETVAL IDarvoRecordingDoc * *document))                                        \
  M(METHOD, 84, DisplayChannelCopyDlg, (RETVAL IDarvoRecordingDoc * *document))                                     \
  M(METHOD, 85, SelectedHorizontalLineX, (RETVAL DOUBLE * position))                                                \
  M(METHOD, 86, SelectedHorizontalLineY, (RETVAL DOUBLE * position))                                                \
  M(METHOD, 87, InitDone, (RETVAL VARIANT_BOOL * result))                                                           \
  M(METHOD, 88, Initialize, (BSTR DataBase, RETVAL VARIANT_BOOL * result))                                          \
  M(METHOD, 89, UnInitialize, (RETVAL VARIANT_BOOL * result))                                                       \
  M(METHOD, 90, MultiImagePrintWindow, (RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 91, ShowStageControlDialog, (VARIANT_BOOL Show, RETVAL VARIANT_BOOL * result))                          \
  M(METHOD, 92, ImageDatabaseForReadAccess, (BSTR FileName, RETVAL IDispatch * *database))                          \
  M(METHOD, 93, RoiList, (RETVAL IDispatch * *overlay))                                                             \
  M(METHOD, 94, UpdateRoiDialog, ())                                                                                \
  M(METHOD, 95, MakeNewImageDocument,                                                                               \
    (LONG DimensionX, LONG DimensionY, LONG DimensionZ, LONG DimensionT, LONG Channels, LONG DataType,              \
     SHORT Visible, RETVAL IDarvoRecordingDoc * *document))                                                         \
  M(METHOD, 96, MakeNewLinescanImageDocument,                                                                       \
    (LONG DimensionX, LONG DimensionZ, LONG DimensionT, LONG Channels, LONG DataType, SHORT Visible,                \
     RETVAL IDarvoRecordingDoc * *document))                                                                        \
  M(METHOD, 97, CloseAllDatabaseWindows, (RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 98, CloseAllDialogs, ())                                                                                \
  M(METHOD, 99, GetLastScanDestination, (RETVAL IDarvoRecordingDoc * *document))                                    \
  M(METHOD, 100, OpenGuidedModeDatabase, (RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 101, ShowScannerCalibDialog, (RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 102, CameraDlg, (RETVAL VARIANT_BOOL * result))                                                         \
  M(METHOD, 103, DoPasswordCheckDialog, (RETVAL VARIANT_BOOL * result))                                             \
  M(PROPGET, 104, DarvoRecordingDocObject, (LONG Index, SHORT * Success, RETVAL IDarvoRecordingDoc * *document))    \
  M(METHOD, 105, AutoDdsCorrection, (LONG MultiplexOrder, RETVAL VARIANT_BOOL * result))                            \
  M(METHOD, 106, ShowSpectraDialog, (VARIANT_BOOL Show, RETVAL VARIANT_BOOL * result))                              \
  M(METHOD, 107, SetSpectraDialogDisplayTrack, (LONG tracknr))                                                      \
  M(METHOD, 108, ShowAOTFSelectDialog, (VARIANT_BOOL Show, RETVAL VARIANT_BOOL * result))                           \
  M(METHOD, 109, CanShowAOTFSelectDialog, (RETVAL VARIANT_BOOL * result))                                           \
  M(METHOD, 113, CalculateDeconvolution, (RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 116, DyeDatabase, (RETVAL IDispatch * *database))                                                       \
  M(METHOD, 115, DyeDatabaseDialog, (RETVAL VARIANT_BOOL * result))                                                 \
  M(METHOD, 117, ShowSplashScreen, (VARIANT_BOOL wait, RETVAL VARIANT_BOOL * result))                               \
  M(METHOD, 118, IsSplashScreen, (RETVAL VARIANT_BOOL * result))                                                    \
  M(METHOD, 119, Calibration, (RETVAL IDispatch * *calibration))                                                    \
  M(METHOD, 120, ImageScalingDialog, (RETVAL VARIANT_BOOL * result))                                                \
  M(METHOD, 121, LinearUnmixingDialog, (RETVAL VARIANT_BOOL * result))                                              \
  M(METHOD, 122, IonConcentrationDialog, (RETVAL VARIANT_BOOL * result))                                            \
  M(METHOD, 123, ScanFrameAndSelectPoint, (RETVAL IDarvoRecordingDoc * *document))                                  \
  M(METHOD, 124, SaveAllDialogsVisible, (RETVAL VARIANT_BOOL * result))                                             \
  M(METHOD, 125, RestoreAllDialogsVisible, (RETVAL VARIANT_BOOL * result))                                          \
  M(METHOD, 126, GetIMicroscopeController, (RETVAL IUnknown * *controller))                                         \
  YREL_DISP_RW(M, 127, AutoBCForAllTracks, VARIANT_BOOL)                                                            \
  M(METHOD, 128, LoginEx, (SHORT BootDummy, BSTR DataBase, RETVAL VARIANT_BOOL * result))
YREL_DUAL_INTERFACE(IKqv, IDispatch, IKQV_MEMBERS, 0x12DBFF53, 0x8DE7, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B, 0x4C, 0x7E,
                    0xAF);
DEFINE_GUID(IID_DKqv, 0x12DBFF54, 0x8DE7, 0x11D3, 0xA6, 0x3C, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
