#pragma once
// The plug-in handles this module hands out: ids from 1 up, each naming one plug-in object,
// so that a stale or forged handle finds nothing. InitPlugIn adds on the host's loading
// thread, every other export looks up on the GUI thread.
#include <map>
#include <memory>
#include <mutex>

#include "plugins/Panox/DecodeWall.h"

class DecodeWallHandles {
public:
    static DecodeWallHandles& Instance();

    int Add(std::unique_ptr<CDecodeWall> wall);
    // Null for a handle of 0 or less and for one this module did not hand out or took back.
    CDecodeWall* Find(int handle) const;
    std::unique_ptr<CDecodeWall> Take(int handle);

private:
    mutable std::mutex lock_;
    std::map<int, std::unique_ptr<CDecodeWall>> walls_;  // guarded by lock_
    int last_ = 0;                                       // guarded by lock_
};
