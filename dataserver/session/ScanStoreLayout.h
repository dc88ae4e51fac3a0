#pragma once
// How a scan lays out the image data stores of its destination window: the
// main store's geometry, kind and folders from the session's scan
// recording, the description values (voxel sizes, origin, orientation,
// stage position, spectral bands) and the channel colours and names.
// Threads: the main thread.
#include "platform/base/WinTypes.h"

class CDarvoSessionRoot;
class CImageDataStore;
class CImageGeometry;
class COleRecording;
class CRecordingDocument;

namespace scanstores {

// The window's store slots a scan fills besides the main store (1).
constexpr int kOverviewStore = 2;
constexpr int kReadBackStore = 3;

// A regions' scan whose window shows the live image in its main store, the
// table in the second store (the session's option; else the table is the
// main store).
BOOL ShowsLiveImage(CDarvoSessionRoot* root, COleRecording* recording);
// The window's regions' table (image kind 7): the main store or the second
// store; null when it has none.
CImageDataStore* TableStore(CRecordingDocument* window);
// The time stamps of one store become those of the other.
void CopyTimeStamps(CImageDataStore* from, CImageDataStore* to);
// Whether a line scan into the window finds a plane image to show its line
// on: a scanned overview in the second store, or a frame of the line's
// spacing in the main store that becomes it.
BOOL HasLineOverview(CRecordingDocument* window, COleRecording* recording);
// The scan modes whose stores are built here: all but the unknown ones.
BOOL IsBuiltMode(COleRecording* recording);
// Whether a window in displayMode may stay in it for a scan that would get
// newMode (the modes that show the same data).
BOOL KeepsDisplayMode(int displayMode, int newMode, COleRecording* recording);
// The window's recording takes the scan parameters, its second store goes
// (a line or read-back scan keeps an XY overview there, a mean-of-regions
// scan a frame as background) and the main store gets the scan's geometry
// (its buffers stay when the geometry is unchanged; for the regions' means
// it is their table). A read-back scan allocates only its read-back store:
// one line of the curve's samples. FALSE when the size cannot be held: the
// main store then falls back to one 128 x 128 channel.
BOOL BuildStores(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording);
// The store's description values; at the start of a stack scan z moves to
// the stack centre; keepZ leaves the z position alone; a free-curve length
// above 1e-20 m sets the X voxel size.
void Describe(CImageDataStore* store, COleRecording* recording, BOOL atStart, BOOL stackCentre,
              double curveLength, BOOL keepZ = FALSE);
// Colour and name of every store channel from the recording's image channels.
void CopyChannelColors(CRecordingDocument* window, COleRecording* recording);
// A new recording in the window: the shapes and measured regions drawn
// over the one before (the store's overlays 1 and 2) are not its own.
void ForgetDrawnOverlays(CImageDataStore* store);
// The session's temporary folder and disk mode for the store.
void UseSessionFolders(CDarvoSessionRoot* root, CImageDataStore* store);
// The geometry's byte size, multiplied in 64 bits without wrapping, fits
// into the address space.
BOOL FitsInMemory(const CImageGeometry& geometry);

}  // namespace scanstores
