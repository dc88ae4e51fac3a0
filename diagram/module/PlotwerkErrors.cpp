/*
 * Supplies the diagram library's message texts and registers them at start. One table feeds both
 * the error registry and the string table, so a code has the same text in either. The codes are
 * the link to the rest of the library: a failure is recorded by number, and its text is found
 * through the row with that number.
 */
#include "diagram/module/PlotwerkErrors.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/StringTable.h"
#include "platform/base/ThreadObject.h"

// The codes are above the range of a signed 32-bit LONG, and a braced initialiser refuses such a
// narrowing, so each one is cast. 0x80100005 becomes -2146435067, the same value that
// kPlotwerkErrEndOfFile holds.
#define PLOTWERK_ERROR(code, text) {static_cast<LONG>(code), text}

// The table is passed on without a count, so the closing row with code 0 and a null text marks its
// end; new rows belong before it. Codes that also have a constant in the header must change in
// both places, or a recorded failure no longer matches its text. The numbers of the inserts carry
// meaning: in 0x80100019, %1 is the file and %2 the byte count.
const ErrorMessageEntry kPlotwerkErrorMessages[] = {
    PLOTWERK_ERROR(0x8000FFFF, "Internal program error\nCatastrophic failure"),
    PLOTWERK_ERROR(0x80004001, "Internal program error\nNot implemented"),
    PLOTWERK_ERROR(0x8007000E, "Ran out of memory"),
    PLOTWERK_ERROR(0x80070057, "Internal program error\nOne or more arguments are invalid"),
    PLOTWERK_ERROR(0x80004002, "Internal program error\nNo such interface supported"),
    PLOTWERK_ERROR(0x80004003, "Internal program error\nInvalid pointer"),
    PLOTWERK_ERROR(0x80070006, "Invalid handle"),
    PLOTWERK_ERROR(0x80004004, "Operation aborted"),
    PLOTWERK_ERROR(0x80004005, "Unspecified error"),
    PLOTWERK_ERROR(0x80070005, "General access denied error"),
    PLOTWERK_ERROR(0x80100001, ""),
    PLOTWERK_ERROR(0x80100002, "Internal program error\nThe requested operation is not supported"),
    PLOTWERK_ERROR(0x80100003, "Internal program error\nThe string resource for identifier %1 could not been found"),
    PLOTWERK_ERROR(0x80100004, "Can not construct temporary file name"),
    PLOTWERK_ERROR(0x80100005, "Unexpected end of file found"),
    PLOTWERK_ERROR(0x80100006, "Invalid format"),
    PLOTWERK_ERROR(0x80100007, "Format of newer version"),
    PLOTWERK_ERROR(0x80100008, "Syntax error in line %1"),
    PLOTWERK_ERROR(0x80100009, "Overflow in data/time method"),
    PLOTWERK_ERROR(0x8010000A, "Internal program error.\nTry to open a file without a file name."),
    PLOTWERK_ERROR(0x8010000B, "The full path name of\n\"%1\"\ncan not be determined."),
    PLOTWERK_ERROR(0x8010000C, "The directory fo the file\n\"%1\"\ncan not be created."),
    PLOTWERK_ERROR(0x8010000D, "Unable to determine the current directory."),
    PLOTWERK_ERROR(0x8010000E, "%1\nCan not open file"),
    PLOTWERK_ERROR(0x8010000F, "\"%1\"\nCan not open the file."),
    PLOTWERK_ERROR(0x80100010, "\"%1\"\nCan not open the file."),
    PLOTWERK_ERROR(0x80100011, "Internal program error.\nTry to set the file pointer while no file is open."),
    PLOTWERK_ERROR(0x80100012, "Internal program error.\nTry to change the file size while no file is open."),
    PLOTWERK_ERROR(0x80100013, "Internal program error.\nTry to read from file while no file is open."),
    PLOTWERK_ERROR(0x80100014, "Internal program error.\nTry to write to file while no file is open."),
    PLOTWERK_ERROR(0x80100015, "Unable to set file pointer for file\n\"%1\"to position %2."),
    PLOTWERK_ERROR(0x80100016, "Unable to set file pointer for file\n\"%1\"to the end of the file."),
    PLOTWERK_ERROR(0x80100017, "Unable to write to file\n\"%1\""),
    PLOTWERK_ERROR(0x80100018, "Unable to read from file\n\"%1\""),
    PLOTWERK_ERROR(0x80100019, "Unable to set the size of the file\n\"%1\"\nto %2 bytes."),
    PLOTWERK_ERROR(0x8010001A, "Unable to delete the file\n\"%1\""),
    PLOTWERK_ERROR(0x8010001B, "Not enough drawing resources"),
    PLOTWERK_ERROR(0x8010001C, "Internal program error\nThe speified drawing device is not valid"),
    PLOTWERK_ERROR(0x8010001D,
                   "Unable to initialize OLE libraries.\n\nThe operating system is not properly configred\nor ran out of memory\n"),
    PLOTWERK_ERROR(0x8010001E,
                   "The creatation of an object of the\n\"%1\"\nlibrary failed\nThe system is probably not set up correctly"),
    {0, nullptr},
};

HRESULT StartPlotwerkErrors() {
  SetErrorRegistryFlavour(ErrorRegistryFlavour::Diagram);
  // The id is that of whichever thread runs this function, so calling it from a worker thread
  // would make that worker the registry's main thread.
  SetErrorMainThread(GetCurrentThreadId());
  // A table the registry cannot take only leaves it marked out of memory;
  // without the texts found by code the library cannot start.
  RegisterErrorMessageTable(kPlotwerkErrorMessages);
  // This result alone decides whether the start succeeds.
  return CStringTable::Instance().AddStringTable(kPlotwerkErrorMessages);
}
