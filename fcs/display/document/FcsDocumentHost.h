#pragma once
// What an FCS document asks of its automation root: the options its option
// queries end at, the save prompt option, the root's own job list (which
// takes the jobs that outlive a document), making the document the current
// one, the routed commands of the result views (saving, exporting, fits,
// writing to the method) and taking its parameters over for reuse. The
// automation root implements it.
//
// Threads: the main thread.
#include "platform/base/WinTypes.h"

class CFcsDocument;
class CWnd;
class CFcsJobList;
class CFcsMeasureParameters;
class IFcsOptionQuery;

// The commands a document routes to its root.
enum FcsRoutedCommand : UINT {
  kFcsCommandSave = 1374,
  kFcsCommandExport = 1375,
  kFcsCommandFit = 1427,
  kFcsCommandWriteToMethod = 1428,
  kFcsCommandApplyToAll = 1468,
  kFcsCommandAverageFit = 1569,
  kFcsCommandReloadRawData = 1799,
};

class IFcsDocumentHost {
 public:
  virtual ~IFcsDocumentHost() = default;
  virtual IFcsOptionQuery* GetOptionQuery() = 0;
  // The window that owns the documents' display frames (none: top level).
  virtual CWnd* GetFrameOwner() = 0;
  virtual BOOL IsSaveModifiedBoxOnClose() = 0;
  virtual CFcsJobList* GetHostJobList() = 0;
  virtual void MakeCurrentDocument(CFcsDocument* document) = 0;
  // A routed command on the document with the correlation indices it needs.
  virtual BOOL RouteDocumentCommand(FcsRoutedCommand command, CFcsDocument* document, int first, int second) = 0;
  virtual BOOL IsWriteToMethodAllowed() = 0;
  // Reports while a measurement runs; otherwise copies the parameters into
  // the current ones and fires eCorvistoReuse.
  virtual BOOL ReuseParameters(CFcsMeasureParameters& parameters) = 0;
};
