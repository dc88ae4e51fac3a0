#pragma once
// The constants of the DAO object interface: record-set types and options,
// field types and attributes, edit modes, relation attributes and the
// information levels of the Get...Info calls, with their DAO values.
#include "platform/base/WinTypes.h"

// Record-set types.
#define dbOpenTable 1
#define dbOpenDynaset 2
#define dbOpenSnapshot 4
#define AFX_DAO_USE_DEFAULT_TYPE (-1)

// Record-set and Execute options.
#define dbDenyWrite 0x1
#define dbDenyRead 0x2
#define dbReadOnly 0x4
#define dbAppendOnly 0x8
#define dbInconsistent 0x10
#define dbConsistent 0x20
#define dbSQLPassThrough 0x40
#define dbFailOnError 0x80
#define dbForwardOnly 0x100
#define dbSeeChanges 0x200

// Field types.
#define dbBoolean 1
#define dbByte 2
#define dbInteger 3
#define dbLong 4
#define dbCurrency 5
#define dbSingle 6
#define dbDouble 7
#define dbDate 8
#define dbBinary 9
#define dbText 10
#define dbLongBinary 11
#define dbMemo 12

// Field attributes.
#define dbFixedField 0x1
#define dbVariableField 0x2
#define dbAutoIncrField 0x10
#define dbUpdatableField 0x20

// Edit modes.
#define dbEditNone 0
#define dbEditInProgress 1
#define dbEditAdd 2

// Relation attributes.
#define dbRelationUnique 0x1
#define dbRelationDontEnforce 0x2
#define dbRelationInherited 0x4
#define dbRelationUpdateCascade 0x100
#define dbRelationDeleteCascade 0x1000
#define dbRelationLeft 0x1000000
#define dbRelationRight 0x2000000

// Query definition types.
#define dbQSelect 0
#define dbQAction 0xF0
#define dbQCrosstab 0x10
#define dbQDelete 0x20
#define dbQUpdate 0x30
#define dbQAppend 0x40
#define dbQMakeTable 0x50
#define dbQDDL 0x60

// Find types of CDaoRecordset::Find.
#define AFX_DAO_NEXT 1
#define AFX_DAO_PREV 2
#define AFX_DAO_FIRST 3
#define AFX_DAO_LAST 4

// Information levels of the Get...Info calls.
#define AFX_DAO_PRIMARY_INFO 0x1
#define AFX_DAO_SECONDARY_INFO 0x2
#define AFX_DAO_ALL_INFO 0x3

// The collating order text of a new database; any value is accepted.
#define dbLangGeneral ";LANGID=0x0409;CP=1252;COUNTRY=0"
#define dbVersion30 0x20
#define dbEncrypt 0x2
