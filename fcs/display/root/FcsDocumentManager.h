#pragma once
// CFcsDocumentManager: where the automation root and the documents'
// commands start the long work on documents: opening (evaluating) files,
// saving and exporting a document, a measurement into a new or existing
// document, and the fits of the result views. It chooses the names (file
// dialogs when none is given), makes the job that does the work, hands it
// the document and the session's current measure parameters, and drops its
// own reference once the job runs.
//
// It asks its options through the chain, whose next node is the automation
// root's options.
//
// Owner: the automation root, made on first use. Threads: the main thread;
// the jobs run on their own.
#include "fcs/display/app/FcsDocumentWindowTable.h"
#include "fcs/display/data/FcsOptionQuery.h"
#include "platform/base/WinTypes.h"

class CDocTemplate;
class CFcsDocument;
class CFcsMeasureParameters;
class CFcsSessionRoot;

class CFcsDocumentManager : public IFcsOptionQuery {
 public:
  explicit CFcsDocumentManager(CFcsSessionRoot* root);

  // Whether the manager has its automation root (none: "Internal program
  // error.\nModule: Image Operations").
  BOOL HasRoot() const;

  // The first document of the files opened (name: one path or quoted
  // paths; none or empty: the open dialog), or null.
  CFcsDocument* EvaluateFiles(const char* name);
  // A given name is saved in binary form; none runs the save dialog.
  BOOL SaveDocument(const char* name, CFcsDocument* document);
  // The export dialog, then a JCAMP-DX export job.
  BOOL ExportDocument(CFcsDocument* document);
  // The same with the dialog's answers given.
  BOOL ExportDocumentTo(const char* path, CFcsDocument* document, BOOL selectedOnly, BOOL currentOnly);
  CFcsDocument* StartMeasure(CFcsMeasureParameters* parameters, CFcsDocument* document);
  CFcsDocument* StartMeasureOnePosition(LONG position, LONG chamber, CFcsDocument* document,
                                        CFcsMeasureParameters* parameters);
  BOOL StartFit(CFcsDocument* document, int g, int repeat);
  BOOL StartApplyToAllFit(CFcsDocument* document, int g, int repeat);
  BOOL StartAverageFit(CFcsDocument* document, int g, int repeat);
  BOOL WriteFitToMethod(CFcsMeasureParameters* parameters, CFcsDocument* document, int g, int repeat);
  // A document made from a raw photon file: the file correlated again with
  // the options it was opened with, under the wait cursor, in place of the
  // document's data. A failure is reported and keeps the data.
  BOOL ReloadRawData(CFcsDocument* document);

  // The documents and the frame windows that show them (the range-picking
  // dialog finds a clicked window's document here).
  BOOL RebuildWindowTable(CDocTemplate* documents) { return m_windows.Rebuild(documents); }
  int FindEntryByWindow(HWND window) const { return m_windows.FindEntryByWindow(window); }
  CDocument* GetEntryDocument(int index) const { return m_windows.GetEntryDocument(index); }

 private:
  CFcsSessionRoot* const m_root;
  CFcsDocumentWindowTable m_windows;
};
