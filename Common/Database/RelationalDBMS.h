#pragma once
// The database interface the business library and the database tool hold.
#include <vector>

#include "Common/Database/SqlResultSet.h"
#include "Common/Database/SqlValue.h"

class RelationalDBMS {
public:
    virtual ~RelationalDBMS() = default;

    virtual bool Open() = 0;
    virtual bool Close() = 0;
    // Statement texts are constant SQL; several statements in one text are allowed.
    virtual int Query(const char* sql, SqlResultSet* result) = 0;
    virtual int Execute(const char* sql) = 0;
    virtual bool SetPath(const char* path) = 0;
    virtual void Reserved() = 0;
    virtual int beginTransaction() = 0;
    virtual int commitTransaction() = 0;
    virtual int rollbackTransation() = 0;
    virtual int getLastInsertRowId() = 0;

    // One statement with '?' placeholders: every value from outside the code travels here,
    // never inside the statement text.
    virtual int Query(const char* sql, const std::vector<SqlValue>& params,
                      SqlResultSet& result) = 0;
    virtual int Execute(const char* sql, const std::vector<SqlValue>& params) = 0;
};
