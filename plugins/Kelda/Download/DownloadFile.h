#pragma once
// The writer of one started download: its file, opened by the first block and appended to,
// and the byte counts the refresh pass turns into speed, remaining time and progress. Owned
// by the view's file map and used under that map's lock only.
#include <cstdint>
#include <string>

struct DownloadSample {
    long handle = -1;
    uint64_t speed = 0;      // bytes per second; 0 when less than a second of writing was seen
    uint64_t remaining = 0;  // seconds; 0 when unknown
    double progress = 0.0;   // percent of the recording's size in the file
};

class DownloadFile {
public:
    // `bytesInFile`: what the file holds already (a continued download's length).
    // `sizeBytes`: the recording's size; 0 when the platform gave none.
    DownloadFile(std::string fileName, int64_t bytesInFile, int64_t sizeBytes, uint64_t tick);
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Appends the block; false (the block dropped) when the file cannot be opened or written.
    bool Write(const char* data, int length, uint64_t tick);
    // The figures since the last sample; the sample window restarts when a second or more of
    // writing was seen.
    DownloadSample Sample(long handle);
    void Close();

    const std::string& FileName() const { return file_name_; }
    int64_t BytesInFile() const { return bytes_in_file_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    bool Open();

    const std::string file_name_;  // GBK
    const int64_t size_bytes_;
    int fd_ = -1;
    int64_t bytes_in_file_;
    int64_t bytes_since_sample_ = 0;
    uint64_t sample_tick_;
    uint64_t last_write_tick_;
};
