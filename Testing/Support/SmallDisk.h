#pragma once
// A small file system of its own (tmpfs) on a fresh folder, for tests of a full disk: writes
// past its size fail with ENOSPC as on a full disk. Unmounted and removed with the object.
// Mounting needs the right to (root); Mounted() tells whether it worked.
#include <sys/mount.h>

#include <cstddef>
#include <string>

#include "Testing/Support/TempFolder.h"

namespace kvtest {

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        mounted_ = ::mount("tmpfs", folder_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }

private:
    TempFolder folder_;
    bool mounted_ = false;
};

}  // namespace kvtest
