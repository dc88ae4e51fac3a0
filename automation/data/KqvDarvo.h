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
// answers FALSE and touches nothing.
//
// Owner: the root object, by value. Threads: the host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KqvBase.h"

class CKqvKetra;

class CKqvDarvo : public CKqvBase {
 public:
  CKqvDarvo();
  ~CKqvDarvo() override;

  // Binds the data server's document (a running one first), hands it a new
  // event handler of the application, switches event delivery on and binds
  // the recording-document collection. FALSE when the document cannot be had.
  BOOL Connect();
  // Event delivery off, the collection released, the event handler released
  // at the data server, the document released.
  void Disconnect();

  // bootDummy 0 boots the hardware, 1 a dummy system; database is the
  // hardware configuration database's path or null. FALSE at once while
  // another log-in runs, and when already logged in with the same mode.
  BOOL Login(SHORT bootDummy, LPCSTR database, CKqvKetra& hardware);
  // Event delivery off and IDarvo::Logout; FALSE while a log-in waits.
  BOOL Logout();
  // The boot-progress window's Cancel: the waiting log-in ends with the next poll.
  void RequestBootCancel() { cancelRequest_ = 1; }

  BOOL IsLoggedIn() const { return loggedIn_ != 0; }
  SHORT GetBootMode() const { return bootMode_; }
  BOOL IsBusy() const { return busy_; }
  // TRUE when attached and the data server reports a scan.
  BOOL IsScanning();
  // Closes every image window (asking to save modified recordings when ask
  // is TRUE); FALSE when the user cancelled or the server is not attached.
  BOOL CloseAllImageWindows(BOOL ask);

  CKqvProxy<IDarvo>& Document() { return document_; }
  CKqvProxy<IRecordingDocuments>& RecordingDocuments() { return documents_; }

  void Initialize() override;

 private:
  BOOL WaitForBoot(CKqvKetra& hardware);

  CKqvProxy<IDarvo> document_;
  CKqvProxy<IRecordingDocuments> documents_;
  BOOL handlerGiven_ = FALSE;
  SHORT loggedIn_ = 0;
  SHORT bootMode_ = 0;
  BOOL busy_ = FALSE;
  volatile LONG cancelRequest_ = 0;
};
