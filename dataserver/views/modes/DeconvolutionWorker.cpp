/*
 * Cuts one vertical section out of a recording and runs a supplied restoration call on it channel
 * by channel. Work passes through a single slot: SetRequest fills it, ProcessRequest empties it
 * and computes without the lock, and LockResult hands out the outcome only if no newer image was
 * requested meanwhile. Run polls the slot until it is told to stop. A result in use holds back the
 * next computation, since that would release the image being drawn.
 */
#include "dataserver/views/modes/DeconvolutionWorker.h"

#include <algorithm>
#include <vector>

#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/com/Apartment.h"
#include "platform/win/WinUser.h"

namespace {
constexpr UINT kStrCalculatingDcv = 3710;
constexpr DWORD kMsgComponentsMissing = 3261;  // "System configuration problem!\nThe Deconvolution ..."
constexpr DWORD kMsgCalculationFailed = 3280;   // "Internal program error.\nModule: Image Operations"
constexpr DWORD kPollMs = 100;
}  // namespace

void ShareDisplayAttachments(CImageDataStore* from, CImageDataStore* to, BOOL colours) {
  if (!from || !to || from == to) return;
  CChannelLookupTables* tables = nullptr;
  if (from->GetPaletteTables(&tables) && tables) {
    to->SetPaletteTables(tables);
    tables->DropUse();
  }
  tables = nullptr;
  if (from->GetLookupTables(&tables) && tables) {
    to->SetLookupTables(tables);
    tables->DropUse();
  }
  CChannelColorTable* table = nullptr;
  if (colours && from->GetChannelColorTable(&table) && table) {
    to->SetChannelColorTable(table);
    table->DropUse();
  }
}

CDeconvolutionWorker::CDeconvolutionWorker(ChannelCall call) : m_call(std::move(call)) {}

CDeconvolutionWorker::~CDeconvolutionWorker() {
  // The thread must end first: it computes into m_result without holding the lock, so releasing
  // the image earlier would pull it away.
  Stop(kDefaultStopTimeoutMs);
  if (m_result) m_result->Release();
  if (m_request) m_request->Release();
}

BOOL CDeconvolutionWorker::SetRequest(HWND view, CImageDataStore* image, int column, int row, int plane, int time) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_view = view;
  // AddRef comes before the Release of the pending image, so that requesting the same image twice
  // cannot drop its last use in between. With a null image only the view and position change: a
  // pending image and a valid result stay.
  if (image) {
    image->AddRef();
    if (m_request) m_request->Release();
    m_request = image;
    m_resultValid = FALSE;
  }
  m_column = column, m_row = row, m_plane = plane, m_time = time;
  CSafeString text;
  LoadModuleString(kStrCalculatingDcv, text);
  SetText(text);
  SetCancelState(0);
  SetScale(1.0, TRUE);
  return TRUE;
}

CImageDataStore* CDeconvolutionWorker::LockResult() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_resultValid || !m_result) return nullptr;
  m_resultInUse = TRUE;
  return m_result;
}

void CDeconvolutionWorker::UnlockResult() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_resultInUse = FALSE;
}

BOOL CDeconvolutionWorker::HasPendingRequest() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_request && !m_resultInUse;
}

BOOL CDeconvolutionWorker::IsResultValid() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_resultValid;
}

void CDeconvolutionWorker::InvalidateResult() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_resultValid = FALSE;
}

int CDeconvolutionWorker::GetRequestColumn() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_column;
}

int CDeconvolutionWorker::GetRequestRow() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_row;
}

int CDeconvolutionWorker::GetRequestPlane() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_plane;
}

int CDeconvolutionWorker::GetRequestTime() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_time;
}

BOOL CDeconvolutionWorker::ProcessRequest() {
  CImageDataStore* source = nullptr;
  int column, row, time;
  HWND view;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // While the view draws the old result the request stays in its slot for a later pass; TRUE
    // tells Run to keep going.
    if (!m_request || m_resultInUse) return TRUE;
    m_resultValid = FALSE;
    source = m_request;  // the request's use moves here
    m_request = nullptr;
    column = m_column, row = m_row, time = m_time, view = m_view;
    if (m_result) m_result->Release();
    m_result = new (std::nothrow) CImageDataStore;
    if (!m_result) {
      source->Release();
      ReportOutOfMemory();
      return FALSE;
    }
  }
  BOOL done = FALSE;
  try {
    // The lock is free during the computation, so SetRequest need not wait for it. m_result cannot
    // be handed out meanwhile, because m_resultValid is FALSE until the end.
    done = Compute(source, m_result, column, row, time);
  } catch (CDarvoException* e) {
    const bool missing = (e->GetCode() & kMessageTextMask) == kMsgComponentsMissing;
    if (!missing || !m_missingReported) e->ShowMessage();
    if (missing) m_missingReported = true;
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  source->Release();
  std::lock_guard<std::mutex> guard(m_lock);
  // A filled slot means a newer request overtook this one: with row 10 computed and row 20
  // requested meanwhile, row 10 stays invalid, and the progress text, now that of row 20, is not
  // cleared.
  if (!m_request) {
    m_resultValid = done;
    SetText("");
    SetFinished(true);
  }
  // The view hears of every finished request, also of one that failed or
  // was overtaken: it draws the recording again or waits for the next.
  if (view && ::IsWindow(view)) ::PostMessage(view, WM_COMMAND, kResultReady, 0);
  return TRUE;
}

BOOL CDeconvolutionWorker::Compute(CImageDataStore* source, CImageDataStore* result, int column, int row, int time) {
  const CImageGeometry g = source->GetGeometry();
  const int channels = static_cast<int>(g.m_nChannels), planes = static_cast<int>(g.m_nPlanes);
  const int lines = static_cast<int>(g.m_nLines), samples = static_cast<int>(g.m_nSamples);
  const bool yz = column >= 0;
  const int width = yz ? lines : samples;
  // A column of 0 or more selects the y-z section and row is then ignored; column -1 with row -1
  // selects nothing and fails the request.
  if (!channels || !planes || (yz ? column >= samples : row < 0 || row >= lines)) throw new CLowOnMemoryError;
  std::vector<int> types(static_cast<size_t>(channels));
  for (int c = 0; c < channels; ++c) types[static_cast<size_t>(c)] = g.GetChannelDataType(c);
  // The section keeps its planes and has one line in each. A recording of 512 samples, 256 lines
  // and 40 planes gives 40 lines of 512 samples for a row, or 40 of 256 for a column.
  if (!result->Allocate(channels, 1, planes, 1, width, types.data(), 0, nullptr)) throw new CLowOnMemoryError;
  // A y-z section runs along the recording's lines: its x is their y.
  if (yz) result->SetVoxelSize(source->GetVoxelSizeY(), source->GetVoxelSizeX(), source->GetVoxelSizeZ());
  else result->SetVoxelSize(source->GetVoxelSizeX(), source->GetVoxelSizeY(), source->GetVoxelSizeZ());
  const int t = std::max(time, 0);
  std::vector<BYTE> line, section;
  int outcome = 1;
  for (int c = 0; c < channels && outcome == 1; ++c) {
    // Lines are read and written in the channel's own type.
    const int type = types[static_cast<size_t>(c)];
    const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(type));
    line.assign(static_cast<size_t>(samples) * std::max<size_t>(bytes, 1), 0);
    section.assign(static_cast<size_t>(width) * std::max<size_t>(bytes, 1), 0);
    for (int z = 0; z < planes; ++z) {
      if (yz) {
        // Samples of one or two bytes are gathered; other types stay as allocated.
        if (bytes != 1 && bytes != 2) continue;
        // One sample is picked from each line, yet the line is read whole. At column 7 with
        // two-byte samples, bytes 14 and 15 of line k go to bytes 2k and 2k + 1 of the section.
        for (int k = 0; k < lines; ++k) {
          if (!source->ReadLine(c, t, z, k, samples, type, line.data())) throw new CLowOnMemoryError;
          std::copy_n(line.data() + static_cast<size_t>(column) * bytes, bytes, section.data() + k * bytes);
        }
        if (!result->WriteLine(c, 0, z, 0, width, type, section.data())) throw new CLowOnMemoryError;
      } else {
        if (!source->ReadLine(c, t, z, row, samples, type, line.data()) ||
            !result->WriteLine(c, 0, z, 0, width, type, line.data()))
          throw new CLowOnMemoryError;
      }
    }
    if (WaitForStopRequest(0)) return FALSE;
    // A missing call counts as a failure (0). An outcome of -1 throws nothing: the loop ends and
    // FALSE leaves the result invalid without a message.
    outcome = m_call ? m_call(result, c, m_parameters) : 0;
    if (outcome == 0) throw new CInternalError(kMsgCalculationFailed);
    if (outcome == -3) throw new CInternalError(kMsgComponentsMissing);
  }
  return outcome == 1;
}

BOOL CDeconvolutionWorker::RequestStop() {
  if (const DWORD thread = GetThreadId()) AbortDeconvolutionOnThread(thread);
  return CProgressThread::RequestStop();
}

DWORD CDeconvolutionWorker::Run() {
  // The outside server is reached through COM from this thread.
  const HRESULT apartment = CoInitialize(nullptr);
  while (!WaitForStopRequest(0)) {
    if (!ProcessRequest()) break;
    if (WaitForStopRequest(kPollMs)) break;
  }
  // Only a successful CoInitialize may be balanced; S_FALSE, for a thread already initialised,
  // counts as one.
  if (SUCCEEDED(apartment)) CoUninitialize();
  return 0;
}
