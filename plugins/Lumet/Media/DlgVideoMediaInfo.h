#pragma once
// CDlgVideoMediaInfo ("媒体信息"): a small translucent modal window over a live pane with the
// camera's name and, once a second, the resolution, bit rate and frame rate of the pane's
// stream as the business manager reports them for its play handle.
//
// How the pane opens it (its menu command 2014), on the GUI thread:
//   ShowVideoMediaInfo(this, m_hSkinModule, m_pBusiness, m_bVideoRunning, m_lPlayHandle,
//                      m_strCameraId);
// It returns when the operator closes the window by its close button. The same in steps:
//   CDlgVideoMediaInfo dlg(this);
//   dlg.SetSkinModule(skin); dlg.SetBusiness(business); dlg.SetPlayState(shown ? 1 : 0);
//   dlg.SetPlayHandle(handle); dlg.SetCameraId(id); dlg.DoModal();
#include <string>

#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"

class IBusiness;

class CDlgVideoMediaInfo : public CDlgBaseMode {
public:
    static constexpr UINT kTemplate = 188;
    static constexpr UINT_PTR kRefreshTimer = 1;
    static constexpr UINT kRefreshMs = 1000;
    static constexpr BYTE kAlpha = 128;
    // The labels and values, row by row.
    static constexpr UINT kNameLabel = 3006, kNameValue = 3007;
    static constexpr UINT kResolutionLabel = 3000, kResolutionValue = 3001;
    static constexpr UINT kBitRateLabel = 3002, kBitRateValue = 3003;
    static constexpr UINT kFrameRateLabel = 3004, kFrameRateValue = 3005;

    explicit CDlgVideoMediaInfo(CWnd* parent);

    void SetBusiness(IBusiness* business) { business_ = business; }
    // 1 while the pane shows video; taken once, before the window opens.
    void SetPlayState(int state) { play_state_ = state; }
    void SetPlayHandle(long handle) { play_handle_ = handle; }
    void SetCameraId(const std::string& id) { camera_id_ = id; }

    // A label's or a value's text (GBK); empty for another id or before the window is made.
    std::string GetItemText(UINT id) const;

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateRows();
    void ShowCameraName();
    void Refresh();
    CFontStatic* Item(UINT id);
    const CFontStatic* Item(UINT id) const;

    IBusiness* business_ = nullptr;  // not owned
    int play_state_ = -1;
    long play_handle_ = -1;
    std::string camera_id_;
    CFontStatic items_[8];  // ids 3000 to 3007
};

// Runs the window modally over the pane and returns when it is closed.
INT_PTR ShowVideoMediaInfo(CWnd* pane, HMODULE skinModule, IBusiness* business, bool videoShown,
                           long playHandle, const std::string& cameraId);
