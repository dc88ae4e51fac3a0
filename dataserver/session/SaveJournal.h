#pragma once
// CSaveJournal: a note beside an image database, written before a save
// puts its record in and removed once the save has ended either way (its
// file whole, or its record taken back). A save cut short by the end of
// the program leaves its note: the next opening of that database removes
// the save's temporary files and offers once to remove a record whose
// image file is empty or missing.
//
// Owner: the save's file job (through its record guard). Threads: Begin
// on the main thread, End on the job's thread, Recover on the main thread.
#include <string>

#include "platform/base/WinTypes.h"

class CSaveJournal {
 public:
  CSaveJournal() = default;
  CSaveJournal(const CSaveJournal&) = delete;
  CSaveJournal& operator=(const CSaveJournal&) = delete;
  // Ends the note: only a crash, which runs no destructor, leaves it.
  ~CSaveJournal() { End(); }

  // Writes the note of a save of `imageFile`, whose record in `database`
  // names it as `storedPath`. FALSE when the note cannot be written.
  BOOL Begin(const char* database, const char* imageFile, const char* storedPath);
  // The save ended: the note goes.
  void End();

  // The notes of this database's saves that did not end: each one's
  // temporary files go, and each record still naming its empty or missing
  // file is offered for removal (Yes removes it and the empty file). The
  // notes go with it, so each is reported once. The number of notes found.
  static int Recover(const char* database);
  // The folder of the database's notes.
  static std::string NoteFolder(const char* database);

 private:
  std::string m_note;
};
