#pragma once
// The DAO classes in one include.
#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoEngine.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoInfo.h"
#include "platform/dao/DaoQueryDef.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoTableDef.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/DatabaseScript.h"
#include "platform/dao/OleVariant.h"
