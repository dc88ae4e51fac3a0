#pragma once
// The engine error numbers this layer raises, with the texts it gives them.
// A CDaoException carries the number in m_pErrorInfo->m_lErrorCode and as
// the automation error 0x800A0000 + number in m_scode.
#include <string>

namespace yrel::dao {

enum DaoError : long {
  kErrFieldTooSmall = 3163,
  kErrNoCurrentRecord = 3021,
  kErrUpdateWithoutEdit = 3020,
  kErrDuplicateValue = 3022,
  kErrFileNotFound = 3024,
  kErrCannotUpdate = 3027,
  kErrInvalidPath = 3044,
  kErrFileInUse = 3045,
  kErrCannotOpenFile = 3051,
  kErrIndexNotFound = 3015,
  kErrObjectExists = 3012,
  kErrTableExists = 3010,
  kErrTooFewParameters = 3061,
  kErrSelectNotExecutable = 3065,
  kErrSyntax = 3075,
  kErrInputTableNotFound = 3078,
  kErrCharactersAfterEnd = 3142,
  kErrSyntaxInQueryDef = 3129,
  kErrRecordDeleted = 3167,
  kErrNoUniqueIndex = 3173,
  kErrRelatedRecordsExist = 3200,
  kErrRelatedRecordRequired = 3201,
  kErrDatabaseExists = 3204,
  kErrInvalidOperation = 3219,
  kErrNotIndexed = 3251,
  kErrItemNotFound = 3265,
  kErrUnrecognisedFormat = 3343,
  kErrNumericOverflow = 3349,
  kErrAlreadyExclusive = 3356,
  kErrObjectInCollection = 3367,
  kErrConversion = 3421,
  kErrTypeMismatch = 3464,
  kErrNotNull = 3314,
  kErrInvalidBookmark = 3159,
  kErrNoTransaction = 3034,
  kErrObjectClosed = 3420,
  kErrFieldDefinedTwice = 3191,
  kErrInvalidArgument = 3001,
  kErrReserved = 3000,
  kErrFieldNotUpdatable = 3164,
  kErrNoCurrentIndex = 3019,
  kErrLocked = 3260,
  kErrValidationRule = 3317,
};

// The text of an error; "%s" in it stands for the name or path the error is
// about and is filled in by DaoErrorText(code, subject).
const char* DaoErrorTemplate(long code);
std::string DaoErrorText(long code, const std::string& subject);

// Throws a new CDaoException (the framework's convention: callers catch the
// pointer and Delete it).
[[noreturn]] void ThrowDaoError(long code, const std::string& subject = std::string());

}  // namespace yrel::dao
