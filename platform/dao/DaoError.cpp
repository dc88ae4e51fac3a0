/*
 * Turns an engine error number into its text and into a thrown CDaoException. ThrowDaoError is the
 * usual way in: it has DaoErrorText build the description, which takes the template from
 * DaoErrorTemplate and puts the subject into it. The table is constant, so nothing is shared
 * between calls that could change.
 */
#include "platform/dao/DaoError.h"

#include <cstring>

#include "platform/dao/DaoException.h"

namespace yrel::dao {

namespace {

struct ErrorText {
  long code;
  const char* text;
};

// Searched from the top by code, so the order of the entries is free. Each text holds at most one
// "%s", since DaoErrorText fills just the first. kErrReserved has no entry and gets the fallback
// text.
const ErrorText kTexts[] = {
    {kErrInvalidArgument, "Invalid argument."},
    {kErrFieldNotUpdatable, "Field cannot be updated."},
    {kErrNoCurrentIndex, "Operation invalid without a current index."},
    {kErrLocked, "Couldn't update; currently locked: '%s'."},
    {kErrValidationRule, "One or more values are prohibited by the validation rule set for '%s'."},
    {kErrTableExists, "Table '%s' already exists."},
    {kErrObjectExists, "Object '%s' already exists."},
    {kErrIndexNotFound, "'%s' isn't an index in this table."},
    {kErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
    {kErrNoCurrentRecord, "No current record."},
    {kErrDuplicateValue,
     "The changes you requested to the table were not successful because they would create duplicate values "
     "in the index, primary key, or relationship."},
    {kErrFileNotFound, "Could not find file '%s'."},
    {kErrCannotUpdate, "Cannot update. Database or object is read-only."},
    {kErrNoTransaction, "You tried to commit or rollback a transaction without first beginning a transaction."},
    {kErrInvalidPath, "'%s' is not a valid path."},
    {kErrFileInUse, "Could not use '%s'; file already in use."},
    {kErrCannotOpenFile, "Cannot open the file '%s'. It is already opened exclusively by another user, or you "
                         "need permission to view its data."},
    {kErrTooFewParameters, "Too few parameters. Expected %s."},
    {kErrSelectNotExecutable, "Cannot execute a select query."},
    {kErrSyntax, "Syntax error in query expression '%s'."},
    {kErrInputTableNotFound, "Cannot find the input table or query '%s'. Make sure it exists and that its name is "
                             "spelled correctly."},
    {kErrSyntaxInQueryDef, "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
                           "'UPDATE'."},
    {kErrCharactersAfterEnd, "Characters found after end of SQL statement."},
    {kErrInvalidBookmark, "Not a valid bookmark."},
    {kErrFieldTooSmall, "The field is too small to accept the amount of data you attempted to add."},
    {kErrRecordDeleted, "Record is deleted."},
    {kErrNoUniqueIndex, "No unique index found for the referenced field of the primary table."},
    {kErrFieldDefinedTwice, "Cannot define field more than once."},
    {kErrRelatedRecordsExist, "The record cannot be deleted or changed because table '%s' includes related "
                              "records."},
    {kErrRelatedRecordRequired, "You cannot add or change a record because a related record is required in "
                                "table '%s'."},
    {kErrDatabaseExists, "Database already exists."},
    {kErrInvalidOperation, "Invalid operation."},
    {kErrNotIndexed, "Operation is not supported for this type of object."},
    {kErrItemNotFound, "Item not found in this collection."},
    {kErrNotNull, "The field '%s' cannot contain a Null value because the Required property for this field is "
                  "set to True."},
    {kErrUnrecognisedFormat, "Unrecognized database format '%s'."},
    {kErrNumericOverflow, "Numeric field overflow."},
    {kErrAlreadyExclusive, "You attempted to open a database that is already opened exclusively by another "
                           "user: '%s'."},
    {kErrObjectInCollection, "Cannot append. An object with that name already exists in the collection."},
    {kErrObjectClosed, "Object is invalid or no longer set."},
    {kErrConversion, "Data type conversion error."},
    {kErrTypeMismatch, "Data type mismatch in criteria expression."},
};

}  // namespace

// Does not return null: an unlisted code gives the "Reserved error" template, so callers can use
// the result unchecked.
const char* DaoErrorTemplate(long code) {
  for (const ErrorText& entry : kTexts)
    if (entry.code == code) return entry.text;
  return "Reserved error (%s); there is no message for this error.";
}

// With code 3024 and subject "a.mdb" the result is "Could not find file 'a.mdb'." A template
// without "%s" ignores the subject.
std::string DaoErrorText(long code, const std::string& subject) {
  std::string text = DaoErrorTemplate(code);
  size_t at = text.find("%s");
  if (at != std::string::npos) {
    std::string fill = subject;
    // The fallback text has room for the number itself, which is used when no subject is given:
    // code 3000 with an empty subject gives "Reserved error (3000); ...". A given subject takes
    // that place instead. The test relies on no table text containing the word "Reserved".
    if (fill.empty() && std::strstr(DaoErrorTemplate(code), "Reserved")) fill = std::to_string(code);
    text.replace(at, 2, fill);
  }
  return text;
}

void ThrowDaoError(long code, const std::string& subject) {
  CDaoException* e = new CDaoException;
  e->m_pErrorInfo->m_lErrorCode = code;
  e->m_pErrorInfo->m_strSource = "DAO.Database";
  e->m_pErrorInfo->m_strDescription = DaoErrorText(code, subject);
  // The low 16 bits of the code go under the automation error prefix: 3024 is 0x0BD0, so m_scode
  // becomes 0x800A0BD0. m_nAfxDaoError keeps its NO_AFX_DAO_ERROR, which tells engine errors from
  // those of AfxThrowDaoException.
  e->m_scode = static_cast<SCODE>(0x800A0000u | static_cast<unsigned>(code & 0xFFFF));
  throw e;
}

}  // namespace yrel::dao
