#pragma once
// The sample memory of one recording image and the descriptive data that
// travels with it (voxel sizes, origin, time line, lookup tables, colours,
// overlays). Created with one use; documents, views, calculations and bridges
// share it through AddRef/Release, the last Release deletes it.
//
// Threads: every operation on sample memory holds the store's recursive image
// lock for its whole run; an accessor holds it from its first line access to
// its Release, so the scan controller's worker, the views on the main thread
// and calculation threads never see the line table being replaced. The
// descriptive values are plain fields set by the owner thread.
#include <atomic>
#include <utility>
#include <vector>

#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "interfaces/dataserver/links/DatabaseOwnerLink.h"
#include "interfaces/dataserver/links/ImageDataLink.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Variant.h"

class COleRecording;
class CImageDataStore {
 public:
  static constexpr size_t kPieceBytes = 0x1000000;  // in-memory allocations start in pieces of 16 MiB
  static constexpr int kOverlayCount = 5;

  CImageDataStore();
  CImageDataStore(const CImageDataStore&) = delete;
  CImageDataStore& operator=(const CImageDataStore&) = delete;

  LONG AddRef();
  LONG Release();

  // Allocation. A negative mode means the store's default (swap when set).
  int Allocate(int channels, int timePoints, int planes, int lines, int samples, const int* types, int mode,
               const char* swapFolder);
  int AllocateWhole(int channels, int timePoints, int planes, int lines, int samples, const int* types, int mode,
                    const char* swapFolder);
  int AllocateLike(const CImageGeometry& geometry);
  int Reallocate(const CImageGeometry& geometry, int& changed);
  int Extend(int lastChannel, int lastTime, int lastPlane, int lines, int samples, const int* types, int mode,
             const char* swapFolder);
  int ResizeFrame(int lines, int samples, const int* types);
  // Channel count, types and frame size at once; the channels that stay keep
  // their data (centred, as ResizeFrame), new or retyped ones start at zero.
  int Resize(int channels, const int* types, int lines, int samples);
  // Whether memory of that size may be taken (asks the user past half the
  // physical memory).
  int ConfirmMemory(int timePoints, int planes, int lines, int samples, int bytesAllChannels);
  int ConfirmMemoryFor(const CImageGeometry& geometry, int channelLimit);
  void SetSwapFolder(const char* folder) { m_swapFolder.Assign(folder ? folder : ""); }
  const char* GetSwapFolder() const { return m_swapFolder; }
  void SetSwap(BOOL swap) { m_swap = swap; }
  BOOL GetSwap() const { return m_swap; }
  int DefaultMode() const { return m_swap ? kStorageSwap : kStorageMemory; }

  // Enters the image lock and returns the root; null and no lock when empty
  // or when the lock cannot be had in time.
  ImageWord* LockData(const CImageGeometry** geometry);
  // Enters the image lock, waiting on the clock at most the lock time-out;
  // false, with a report, when another thread holds it longer (a locked slot
  // never released), so no thread freezes silently.
  bool Lock();
  // Enters the image lock only when it is free or this thread's already.
  bool TryLock() { return TryEnterCriticalSection(&m_lock) != FALSE; }
  void UnlockData() { LeaveCriticalSection(&m_lock); }
  // True when the calling thread holds the image lock now.
  bool HeldByThisThread() const { return yrel::platform::CriticalSectionOwner(&m_lock) == GetCurrentThreadId(); }
  // Milliseconds a thread waits for the image lock before it gives up.
  static void SetLockTimeout(DWORD ms);
  static DWORD GetLockTimeout();

  // Holds the image lock for a scope when it could be had in time.
  class Hold {
   public:
    explicit Hold(CImageDataStore& store) : m_store(store), m_held(store.Lock()) {}
    ~Hold() {
      if (m_held) m_store.UnlockData();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    explicit operator bool() const { return m_held; }

   private:
    CImageDataStore& m_store;
    bool m_held;
  };
  // 0 when data and all five dimensions are present; else reports and returns 1.
  int ReportIfEmpty(BOOL bShow);
  bool HasData() const { return m_root != nullptr; }
  // A copy of the geometry, taken under the lock.
  CImageGeometry GetGeometry();

  // Samples.
  int ReadLine(int channel, int time, int plane, int line, int count, int targetType, void* dst);
  int WriteLine(int channel, int time, int plane, int line, int count, int sourceType, const void* src);
  int WriteLineStrided(int channel, int time, int plane, int line, int count, int sourceType, int stride,
                       const void* src);
  int ReadSubregion(int channel, int startX, int startY, int startZ, int startT, int strideX, int strideY,
                    int strideZ, int strideT, int sizeX, int sizeY, int sizeZ, int sizeT, int targetType, void* dst);
  int WriteRegion(int channel, int startX, int startY, int startZ, int startT, int sizeX, int sizeY, int sizeZ,
                  int sizeT, int bitsPerPixel, const void* src);
  int ReadTimeVector(int channel, int time, int count, int targetType, void* dst);
  int WriteTimeVector(int channel, int time, int count, int sourceType, const void* src);
  int ClearPlane(int channel, int time, int plane);
  BOOL GetPixelValue(int& value, int channel, int time, int plane, int line, int x);

  // Descriptive data. Voxel sizes are metres; a size below 1e-20 (or not a
  // number) is stored as 1e-20, one above 1 m as 1e-6. Always 1.
  int SetVoxelSize(double x, double y, double z);
  void GetVoxelSize(double& x, double& y, double& z) const { x = m_voxel[0], y = m_voxel[1], z = m_voxel[2]; }
  double GetVoxelSizeX() const { return m_voxel[0]; }
  double GetVoxelSizeY() const { return m_voxel[1]; }
  double GetVoxelSizeZ() const { return m_voxel[2]; }
  void SetOrigin(double x, double y, double z) { m_origin[0] = x, m_origin[1] = y, m_origin[2] = z; }
  void GetOrigin(double& x, double& y, double& z) const { x = m_origin[0], y = m_origin[1], z = m_origin[2]; }
  void SetAspectFactors(double f1, double f2, double f3, double f4);
  void GetAspectFactors(double& f1, double& f2, double& f3, double& f4) const;
  void SetPositionAndRotation(double a, double b, double degrees) { m_position[0] = a, m_position[1] = b, m_rotation = degrees; }
  void GetPositionAndRotation(double& a, double& b, double& degrees) const { a = m_position[0], b = m_position[1], degrees = m_rotation; }
  void SetScanPosition(double x, double y, double z);
  // Returns the valid flag.
  BOOL GetScanPosition(double& x, double& y, double& z) const;
  void SetTimeInterval(double seconds) { m_interval = seconds; }
  double GetTimeInterval() const { return m_interval; }
  int GetLargestDataType();
  void SetMarkedChannel(int slot, int channel);
  BOOL IsMarkedChannel(int index) const;
  void SetDataKind(int dataType) { m_dataType = dataType; }
  int GetDataKind() const { return m_dataType; }
  void SetImageKind(int kind) { m_imageKind = kind; }
  int GetImageKind() const { return m_imageKind; }
  // The channels a camera grab fills: grey, red, green, blue; -1 unused.
  enum CameraChannel { kCameraGrey = 0, kCameraRed = 1, kCameraGreen = 2, kCameraBlue = 3 };
  int GetCameraChannel(CameraChannel which) const { return m_cameraChannels[which]; }
  void SetCameraChannel(CameraChannel which, int channel) { m_cameraChannels[which] = channel; }
  void SetSpectral(BOOL spectral) { m_spectral = spectral; }
  BOOL IsSpectral() const { return m_spectral; }
  // The linear-unmixing parameters the image was made with, as the opaque
  // binary block of their parameter archive (empty: none).
  void SetUnmixingBlock(std::vector<BYTE> block) { m_unmixingBlock = std::move(block); }
  const std::vector<BYTE>& GetUnmixingBlock() const { return m_unmixingBlock; }
  void SetCropEnabled(SHORT on) { m_crop = on; }
  SHORT GetCropEnabled() const { return m_crop; }
  void SetReuseEnabled(SHORT on) { m_reuse = on; }
  SHORT GetReuseEnabled() const { return m_reuse; }
  void SetValue65536(LONG value) { m_value65536 = value; }
  LONG GetValue65536() const { return m_value65536; }
  // A height map's levels per Z plane, 16.16 fixed point (65536: one).
  void SetPlaneStep(LONG step) { m_value65536 = step; }
  LONG GetPlaneStep() const { return m_value65536; }
  // The curvature (1/m) of the last form fit that the topography view hands on.
  void SetCurvature(double curvature) { m_curvature = curvature; }
  double GetCurvature() const { return m_curvature; }
  // The objective's sphere correction the scan controller reported for the
  // scan (0 when unknown); kept with the image so a file carries it.
  void SetObjectiveSphere(double sphere) { m_objectiveSphere = sphere; }
  double GetObjectiveSphere() const { return m_objectiveSphere; }

  // Per-channel values; reading beyond an array gives its default.
  double GetIntensityFactor(int channel) const { return m_intensity.GetAt(channel); }
  int SetIntensityFactor(int channel, double v) { return m_intensity.SetAtGrow(channel, v); }
  double GetChannelDouble(int channel) const { return m_channelDouble.GetAt(channel); }
  int SetChannelDouble(int channel, double v) { return m_channelDouble.SetAtGrow(channel, v); }
  LONG GetChannelLong(int channel) const { return m_channelLong.GetAt(channel); }
  int SetChannelLong(int channel, LONG v) { return m_channelLong.SetAtGrow(channel, v); }
  void GetDetectionRange(int channel, double& start, double& end) const;
  int SetDetectionRange(int channel, double start, double end);
  BYTE GetByteArrayElement(int channel) const { return m_channelByte.GetAt(channel); }
  int SetByteArrayElement(int channel, BYTE v) { return m_channelByte.SetAtGrow(channel, v); }
  int CopyByteArray(CDynArray<BYTE>& target) const { return target.CopyFrom(m_channelByte); }

  // Time.
  CRecordingTimeLine* GetTimeLine();
  int ResetTimeStamps(int count);
  BOOL HasValidTimeStamps();
  int AddMarker(double time, const char* text);
  // A VARIANT holding a byte array of 24-byte records: time, kind, marker
  // index, value. Kind 4 (a trigger arrived) adds an event for each marker of
  // `recording` (none without one) listening to that trigger input.
  int AddScanEvents(const VARIANT* block, int count, COleRecording* recording = nullptr);
  void TruncateTimePoints(int n);
  double GetTimeOfPoint(int i);
  double GetTotalTime();
  // A new[] array of one time per time point (the caller frees it), or null.
  double* CreateTimeStampArray();

  // Attachments: setting drops the old object's use and takes one of the new;
  // getting an absent object creates it. The out pointers carry a use.
  void SetLookupTables(CChannelLookupTables* tables);
  void SetPaletteTables(CChannelLookupTables* tables);
  void SetChannelColorTable(CChannelColorTable* table);
  // The recording parameters the image was scanned with (a reference taken).
  void SetRecording(COleRecording* recording);
  // The recording, made empty when absent; *out carries a reference.
  int GetRecording(COleRecording** out);
  // True when the recording's scan mode is "TV" (ignoring case).
  BOOL IsTvScan();
  // Writes each channel's colour of the colour table into the recording's
  // image channels. Animations keep their recording as it is (1); 0 without
  // colour table or recording, or when a channel has no image channel there.
  int PushChannelColors();
  // Whether the channel colours can be shown: the display reads them from
  // the colour table, the lookup tables keep none. Animations answer TRUE;
  // FALSE without colour table or lookup tables.
  BOOL ApplyChannelColors();
  int GetLookupTables(CChannelLookupTables** out);
  int GetPaletteTables(CChannelLookupTables** out);
  int GetChannelColorTable(CChannelColorTable** out);
  // Overlays 1..5.
  int GetOverlay(int n, CVectorOverlay** out);
  int SetOverlay(int n, CVectorOverlay* overlay);

  // The store's part of the image-data link chain: the attachments and
  // overlays, each out pointer carrying a use.
  class CImageDataPart final : public IImageDataLink {
   public:
    explicit CImageDataPart(CImageDataStore& store) : m_store(store) {}
    LinkResult GetLookupTables(LinkWord out) override;
    LinkResult GetPaletteTables(LinkWord out) override;
    LinkResult GetChannelColorTable(LinkWord out) override;
    LinkResult GetOverlay1(LinkWord out) override { return Overlay(1, out); }
    LinkResult GetOverlay2(LinkWord out) override { return Overlay(2, out); }
    LinkResult GetOverlay3(LinkWord out) override { return Overlay(3, out); }
    LinkResult GetOverlay4(LinkWord out) override { return Overlay(4, out); }
    LinkResult GetOverlay5(LinkWord out) override { return Overlay(5, out); }
    LinkResult ReplaceOverlay1(LinkWord overlay) override { return Replace(1, overlay); }
    LinkResult ReplaceOverlay2(LinkWord overlay) override { return Replace(2, overlay); }
    LinkResult ReplaceOverlay3(LinkWord overlay) override { return Replace(3, overlay); }

   private:
    LinkResult Overlay(int n, LinkWord out);
    LinkResult Replace(int n, LinkWord overlay);
    CImageDataStore& m_store;
  };
  IImageDataLink* GetImageDataLink() { return &m_imageDataPart; }
  // The store's database-owner part: it provides nothing and passes requests
  // on along its links, which the store's owner sets.
  IDatabaseOwnerLink* GetDatabaseOwnerLink() { return &m_databaseOwnerPart; }

 private:
  friend class CImageDataAccessor;
  ~CImageDataStore();
  // Drops the old object's use, takes one of the new; the same object changes nothing.
  template <class T>
  static void Attach(T*& slot, T* object) {
    if (slot == object) return;
    if (slot) slot->DropUse();
    slot = object;
    if (slot) slot->AddUse();
  }
  // The time line when one was made; never makes one.
  CRecordingTimeLine* ExistingTimeLine();
  // The line array of (channel, time, plane) when all are in range; null otherwise.
  ImageWord* LineArrayOf(int channel, int time, int plane);
  void ReleaseAllLocked();
  int WriteLineLocked(int channel, int time, int plane, int line, int count, int sourceType, int stride,
                      const void* src);

  CImageDataPart m_imageDataPart{*this};
  // Drops the recording and the owner link this store gave it.
  void ReleaseRecording();
  struct CDatabaseOwnerPart final : IDatabaseOwnerLink {
  } m_databaseOwnerPart;
  std::atomic<LONG> m_uses{1};
  CChannelLookupTables* m_lookup = nullptr;
  CChannelLookupTables* m_palette = nullptr;
  CChannelColorTable* m_colours = nullptr;
  COleRecording* m_recording = nullptr;
  CVectorOverlay* m_overlays[kOverlayCount] = {};
  CRecordingTimeLine* m_timeLine = nullptr;
  CRITICAL_SECTION m_lock;
  CImageGeometry m_geometry;
  ImageWord* m_root = nullptr;
  CDynArray<double> m_intensity;
  CDynArray<double> m_channelDouble;
  CDynArray<LONG> m_channelLong;
  CDynArray<double> m_detectionStart;
  CDynArray<double> m_detectionEnd;
  CDynArray<BYTE> m_channelByte;
  double m_voxel[3] = {1e-6, 1e-6, 1e-6};
  double m_origin[3] = {0, 0, 0};
  double m_aspect[4] = {1.0, 1.0, 1.0, 1.0};
  double m_position[2] = {0, 0};
  double m_rotation = 0;
  double m_interval = 1.0;  // seconds between time points
  double m_scanPosition[3] = {0, 0, 0};
  BOOL m_scanPositionValid = 0;
  BOOL m_swap = 0;
  CSafeString m_swapFolder;
  int m_marked[4] = {-1, -1, -1, -1};
  LONG m_value65536 = 65536;
  BOOL m_spectral = 0;
  std::vector<BYTE> m_unmixingBlock;
  SHORT m_crop = 1;
  SHORT m_reuse = 1;
  double m_curvature = 0;  // 1/m
  double m_objectiveSphere = 0;
  int m_dataType = 0;   // 0 scan data, 1 calculated, 2 animation, 3 height map, 4 its intensity map
  int m_cameraChannels[4] = {-1, -1, -1, -1};
  int m_imageKind = 0;  // 0 frame scan, 1 z-scan, 2 line scan, ...
};
