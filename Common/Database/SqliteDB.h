#pragma once
// The local database access: the interface, its SQLite implementation and the result rows.
#include "Common/Database/RelationalDBMS.h"
#include "Common/Database/SqlResultSet.h"
#include "Common/Database/SqlValue.h"
#include "Common/Database/SqliteDBMS.h"
