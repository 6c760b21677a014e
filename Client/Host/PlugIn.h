#pragma once
// CPlugIn: the program's record of one loaded plug-in module. Every export is looked up by
// name at the moment of its call; a missing one gives the fixed result noted beside it.
#include <memory>
#include <string>

#include "Client/Host/PlugInInterface.h"

class CPlugIn {
public:
    CPlugIn() = default;
    CPlugIn(const CPlugIn&) = delete;
    CPlugIn& operator=(const CPlugIn&) = delete;
    // The module stays loaded for the life of the process: its code may still be referenced
    // by windows and threads it made.
    ~CPlugIn() = default;

    // dlopen of the path; true when it loaded.
    bool Load(const std::string& path);
    bool IsLoaded() const { return module_ != nullptr; }
    const std::string& Path() const { return path_; }
    void* ModuleHandle() const { return module_; }

    int GetPlugInId();                                     // 0 missing; the low 16 bits
    int InitPlugIn(IBusiness* business, IUIManager* host);  // -1 missing, -5 not loaded, -4 refused
    int UnInitPlugIn();                                    // -4 missing
    int Handle() const { return handle_; }
    int Id() const { return id_; }

    void GetPlugInName(std::string& text);        // unchanged when missing
    void GetPlugInComment(std::string& text);
    void GetPlugInSubComment(std::string& text);
    int GetPanelBitMapId();                        // 0 missing
    int GetNavigationBitMapId();
    int GetMenuBitmapId();

    int CreateWnd(HWND parent, int left, int top, int right, int bottom, bool show);  // 0 missing
    int DestroyWnd();                        // -4 missing
    int OpenWnd(int mode);                   // -4 missing; 0 opens and shows
    int CloseWnd();                          // -4 missing; 0 closes and hides
    void ShowWindow(bool show);              // nothing when missing
    HWND GetWndHandle();                     // 0 missing
    void SetWindowPos(int x, int y, int width, int height);
    void SetRect(int left, int top, int right, int bottom);
    bool PreTranslateMessage(MSG* msg);      // false missing; true when the export gave 0
    void NotifyClose();
    int JudegePrivilege();                   // -1200 missing
    int PlayVideo(const char* cameraId);     // 0 missing
    int PlayRemoteRecord(const PlayRecordMap& records);  // 0 missing
    // The record goes to the module when it is called with a valid handle and a record;
    // otherwise it is deleted here. 0 missing.
    int NotiyAlarmInfo(std::unique_ptr<AlarmPopupInfo> record);
    int MaximizeAlarm(HWND alarmWindow);     // 0 missing
    void ResetAlarm();

    bool IsOpen() const { return open_; }
    bool IsVisible() const { return visible_; }
    // DestroyWnd and UnInitPlugIn have been called.
    bool WindowDestroyed() const { return windowDestroyed_; }
    bool Uninitialised() const { return uninitialised_; }

private:
    template <typename F>
    F Find(const char* name) const;

    int handle_ = 0;
    int id_ = 0;
    std::string path_;
    void* module_ = nullptr;
    bool visible_ = false;
    bool open_ = false;
    bool windowDestroyed_ = false;
    bool uninitialised_ = false;
};
