#pragma once
// What a pane asks of its grid and tells it: the pane holds a pointer to the grid's part of
// this kind and calls it on the GUI thread.

class ILiveVideoWndProc {
public:
    virtual ~ILiveVideoWndProc() = default;
    virtual void ShowPtzPanel(int paneNumber) = 0;
    virtual bool IsFullScreen() = 0;
    virtual void SetFullScreen(bool full) = 0;
    virtual void OnVideoOpened(const char* cameraId, long playHandle) = 0;
    virtual void OnVideoClosed(const char* cameraId, long playHandle) = 0;
    virtual void OnRecordState(const char* cameraId, long playHandle, bool on) = 0;
    virtual void OnSoundState(const char* cameraId, long playHandle, bool on) = 0;
    virtual void OnTalkState(const char* cameraId, bool on) = 0;
    virtual void StopTalkback() = 0;
    virtual bool IsCameraShown(const char* cameraId) = 0;
    // CaptureFilePath and VideoFilePath: copied with the zero into buffer (size + 1 bytes)
    // when readable and at most size characters; false with buffer unchanged otherwise.
    virtual bool GetSnapshotFolder(char* buffer, int size) = 0;
    virtual bool GetRecordFolder(char* buffer, int size) = 0;
    virtual bool HasBusiness(int, int, int) = 0;
    virtual void SelectCameraInTree(const char* cameraId) = 0;
};
