#pragma once
// The business manager's life as the program drives it: creation, the local databases, the
// debug log and the net interface, and the two operations the main frame needs that the
// business interface lacks (the password change and the asset query). The program's own is the business library's singleton;
// tests drive the start-up against the business double.
class IBusiness;

class IBusinessLife {
public:
    virtual ~IBusinessLife() = default;
    // The business manager, created on first use; null when it cannot be had.
    virtual IBusiness* GetInstance() = 0;
    virtual void InitDebugLog() = 0;
    virtual void UnInitDebugLog() = 0;
    virtual long OpenLocalDB(const char* path) = 0;
    virtual long OpenLocalLogDB(const char* path) = 0;
    virtual long OpenVideoComparerDB(const char* path) = 0;
    virtual long CloseLocalDB() = 0;
    virtual long CloseLocalLogDB() = 0;
    virtual long CloseVideoComparerDB() = 0;
    virtual long Init() = 0;
    virtual long UnInit() = 0;
    virtual void UnInstance() = 0;
    virtual long RequestChangePW(const char* password, bool& changed) = 0;
    virtual long QueryAssetDir() = 0;
};
