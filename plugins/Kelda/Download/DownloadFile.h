#pragma once
// The writer of one started download: its file, made when the download starts and appended
// to, and the byte counts the refresh pass turns into speed, remaining time and progress.
// Owned by the view's file map and used under that map's lock only.
//
// A block that cannot be written whole (a full disk, an error of the device) or a file that is
// no longer linked (removed, or its folder removed) fails the writer: it refuses every later
// block, so the file holds exactly the bytes written before, and a later start that goes on
// from the file's length gives the recording without a gap.
#include <cstdint>
#include <string>

struct DownloadSample {
    intptr_t writer = 0;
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

    // Opens the file for appending, made when missing; false when it cannot be.
    bool Open();
    // Appends the block; false when it was not written whole or the file went. Once failed,
    // every later block is refused (false) and nothing more is written.
    bool Write(const char* data, int length, uint64_t tick);
    bool Failed() const { return failed_; }
    // The download ended: true only when every block is in the file, on the disk, and the
    // file is still where it was made.
    bool Finish();
    // The figures since the last sample; the sample window restarts when a second or more of
    // writing was seen.
    DownloadSample Sample(intptr_t writer);
    void Close();

    const std::string& FileName() const { return file_name_; }
    int64_t BytesInFile() const { return bytes_in_file_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    bool StillLinked() const;

    const std::string file_name_;  // GBK
    const int64_t size_bytes_;
    int fd_ = -1;
    bool failed_ = false;
    int64_t bytes_in_file_;
    int64_t bytes_since_sample_ = 0;
    uint64_t sample_tick_;
    uint64_t last_write_tick_;
};
