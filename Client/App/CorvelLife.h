/*
 * Declares the stateless adapter that lets start-up code and the main frame reach the business
 * library through IBusinessLife alone. Callers hold it by reference, as CTavrinApp and
 * CMainFrameShell do, so it must outlive them.
 */
#pragma once
// The program's business life: the business library's singleton.
#include "Client/App/BusinessLife.h"

class CorvelLife : public IBusinessLife {
public:
    IBusiness* GetInstance() override;
    void InitDebugLog() override;
    void UnInitDebugLog() override;
    long OpenLocalDB(const char* path) override;
    long OpenLocalLogDB(const char* path) override;
    long OpenVideoComparerDB(const char* path) override;
    long CloseLocalDB() override;
    long CloseLocalLogDB() override;
    long CloseVideoComparerDB() override;
    long Init() override;
    long UnInit() override;
    void UnInstance() override;
    long RequestChangePW(const char* password, bool& changed) override;
    long QueryAssetDir() override;
};
