#pragma once
// The outside logging library: configured once from a properties file, named loggers,
// numeric levels 1 DEBUG, 2 INFO, 3 WARN, 4 ERROR.
#include <memory>

class KvLogger {
public:
    // Reads the log4cxx configuration; a relative name is taken beside the program.
    // A missing file is no error: nothing is logged until a configuration exists.
    static int Init(const char* configFile);

    explicit KvLogger(const char* name);
    ~KvLogger();
    KvLogger(const KvLogger&) = delete;
    KvLogger& operator=(const KvLogger&) = delete;

    // The text is GBK; it is written as UTF-8. Other levels write nothing.
    void Log(int level, const char* text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
