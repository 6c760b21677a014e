#pragma once
// CLiveVideoManager: the object behind one plug-in handle. It holds the business interface
// the host handed to InitPlugIn; the page's window comes with CreateWnd.
class IBusiness;

class CLiveVideoManager {
public:
    explicit CLiveVideoManager(IBusiness* business) : business_(business) {}
    virtual ~CLiveVideoManager() = default;
    CLiveVideoManager(const CLiveVideoManager&) = delete;
    CLiveVideoManager& operator=(const CLiveVideoManager&) = delete;

    IBusiness* Business() const { return business_; }
    bool HasWindow() const { return false; }

private:
    IBusiness* const business_;  // not owned
};
