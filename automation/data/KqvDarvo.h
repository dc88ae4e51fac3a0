#pragma once
// CKqvDarvo: the host's connection to the data server's document
// ("DARVO.DOCUMENT"): the document with the event handler the host hands
// it, its recording-document collection, the log-in with the hardware boot
// the data server runs, and the log-out.
//
// The log-in starts the boot through the data server, binds the owner's
// hardware-server connection to the data server's hardware-server document
// and waits for the boot to end, dispatching the thread's messages between
// polls (so automation calls and the host's events are served meanwhile)
// and sleeping 100 ms on the platform clock; the boot-progress window's
// Cancel ends the wait. While a log-in waits, the connection is busy: a
// second log-in or a log-out that arrives through the pumped messages
// answers FALSE and touches nothing. Busy is cleared on every way out, and
// a log-in that fails in any way leaves the data server logged out.
//
// The scan starts run here, one procedure for all: logged in, the tool
// functions' track check and scanning beam path, the host's scan-start
// event, the data server's start, the collected scan messages.
//
// Owner: the root object, by value. Threads: the host's main thread.
#include <functional>

#include "automation/core/DarvoProxies.h"
#include "automation/core/KqvBase.h"

class CKqvKetra;

class CKqvDarvo : public CKqvBase {
 public:
  CKqvDarvo();
  ~CKqvDarvo() override;

  // Binds the data server's document (a running one first), hands it a new
  // event handler of the application, switches event delivery on and binds
  // the recording-document collection. FALSE without the application, when
  // already connected, and when the document or its collection cannot be had.
  BOOL Connect();
  // While the document is held: event delivery off, the collection released,
  // the event handler released at the data server, the document released (a
  // raised error ends these steps). Then not logged in.
  void Disconnect();

  // bootDummy 0 boots the hardware, non-zero an offline system; database is
  // the hardware configuration database's path or null. FALSE at once while
  // another log-in runs, and when already logged in with the same mode;
  // else the new log-in state, the data server's confirmation as it
  // answered it (its TRUE is -1).
  BOOL LoginAndBoot(SHORT bootDummy, LPCSTR database, CKqvKetra& hardware);
  // TRUE when not logged in. Otherwise event delivery off, the macro
  // session ended (a recording cancelled, the editor hidden, the tool
  // windows closed), the hardware shut down and IDarvo::Logout, whose
  // refusal keeps the log-in. FALSE while a log-in waits.
  BOOL Logout();

  // A scan start: null unless logged in, the tracks pass the check and the
  // beam path switches; then prepare, when given, must answer TRUE before
  // the scan-start event and the start; eventValue < 0 raises no scan-start
  // event. The returned recording document belongs to the caller.
  IDispatch* StartScanWith(const std::function<IDispatch*(CKqvProxy<IDarvo>&)>& start, SHORT eventValue,
                           const std::function<BOOL()>& prepare = {});
  // The boot-progress window's Cancel: the waiting log-in ends with the next poll.
  void RequestBootCancel() { cancelRequest_ = 1; }

  BOOL IsLoggedIn() const { return loggedIn_ != 0; }
  SHORT GetBootMode() const { return bootMode_; }
  BOOL IsBusy() const { return busy_; }
  // TRUE when logged in and the data server reports a scan.
  BOOL IsScanning();
  // Closes every image window (asking to save modified recordings when ask
  // is TRUE); FALSE when the user cancelled or the server is not attached.
  BOOL CloseAllImageWindows(BOOL ask);

  CKqvProxy<IDarvo>& Document() { return document_; }
  CKqvProxy<IRecordingDocuments>& RecordingDocuments() { return documents_; }

  void Initialize() override;

 private:
  BOOL WaitForBoot(CKqvKetra& hardware);
  BOOL FailLogin(CKqvKetra& hardware, BOOL showMessage);

  CKqvProxy<IDarvo> document_;
  CKqvProxy<IRecordingDocuments> documents_;
  LONG loggedIn_ = 0;  // the data server's boot confirmation as it answered it (TRUE is -1)
  SHORT bootMode_ = 0;
  BOOL busy_ = FALSE;
  volatile LONG cancelRequest_ = 0;
};
