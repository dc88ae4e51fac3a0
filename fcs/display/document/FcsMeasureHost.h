#pragma once
// What a measurement asks of the automation root beside the document host:
// a new document, whether a document is one of its own, the option chain,
// the method-development title number and the end notice to its clients.
// The automation root implements it.
//
// Threads: the main thread, except MeasureEnded, which any thread calls.
#include "platform/base/WinTypes.h"

class CFcsDocument;
class IFcsDocumentHost;
class IFcsOptionQuery;

class IFcsMeasureHost {
 public:
  virtual ~IFcsMeasureHost() = default;
  virtual IFcsDocumentHost* GetDocumentHost() = 0;
  // A new document of the root's template, or null after the report.
  virtual CFcsDocument* CreateMeasureDocument() = 0;
  virtual BOOL IsOwnDocument(const CFcsDocument* document) = 0;
  virtual IFcsOptionQuery* GetMeasureOptions() = 0;
  // The next method-development number (1 first).
  virtual LONG TakeMethodDevelopmentNumber() = 0;
  // Posts the end of the measurement to the main thread (notice 8).
  virtual void MeasureEnded() = 0;
};
