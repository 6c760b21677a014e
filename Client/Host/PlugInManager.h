#pragma once
// CPlugInManager: the keeper of the plug-in records, one per identifier, in identifier order.
// The loading thread fills the map before it posts its completion notice; the GUI thread
// reads it only after that notice.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/Host/PlugIn.h"
#include "Client/Host/PlugInProcThread.h"

class CPlugInManager {
public:
    CPlugInManager();
    ~CPlugInManager();
    CPlugInManager(const CPlugInManager&) = delete;
    CPlugInManager& operator=(const CPlugInManager&) = delete;

    // What InitPlugIn hands each module; set before loading starts.
    void SetInitArguments(IBusiness* business, IUIManager* host);
    // The folder scanned for "*.plx"; "plugins" beside the program unless set.
    void SetFolder(const std::string& folder) { folder_ = folder; }
    const std::string& Folder() const { return folder_; }
    PlugInProcThread& Loader() { return loader_; }

    bool StartLoading();
    void SetLoadNotify(UINT message, HWND window) { loader_.SetNotify(message, window); }
    // Stops the loading thread: the scan that has begun runs to its end.
    void StopLoading();
    // The loading thread's scan; also callable directly.
    void LoadFolder();

    CPlugIn* Find(int id) const;
    void GetIds(std::vector<int>& ids) const;
    int CreateWnd(int id, HWND parent, int left, int top, int right, int bottom, bool show);
    bool OpenWnd(int id, int mode);
    bool CloseWnd(int id);
    void ShowWnd(int id, bool show);
    bool IsOpen(int id) const;
    bool IsVisible(int id) const;
    int CurrentId() const { return currentId_; }
    void SetDetachedIds(const std::vector<int>& ids) { detachedIds_ = ids; }
    void ResizeAll(int left, int top, int right, int bottom);
    bool PreTranslateMessage(MSG* msg);
    void NotifyCloseAll();
    int PlayRemoteRecord(const PlayRecordMap& records);
    int PlayVideo(const char* cameraId);
    int NotifyAlarmInfo(std::unique_ptr<AlarmPopupInfo> record);
    int MaximizeAlarm(HWND alarmWindow);
    void ResetAlarm();

    // Shutdown, in this order: every plug-in's DestroyWnd while the windows it lives in still
    // stand, then, before the business layer goes, every initialised module's UnInitPlugIn
    // (also those that lost their identifier to an earlier module). Each runs once.
    void DestroyAllWindows();
    void UnInitAll();

private:
    bool FolderIsTrusted(const std::string& folder) const;

    std::map<int, std::unique_ptr<CPlugIn>> plugIns_;
    std::vector<std::unique_ptr<CPlugIn>> unregistered_;  // loaded, initialised, never called
    PlugInProcThread loader_;
    int currentId_ = 0;
    std::vector<int> detachedIds_;
    std::string folder_;
    IBusiness* business_ = nullptr;
    IUIManager* host_ = nullptr;
};
