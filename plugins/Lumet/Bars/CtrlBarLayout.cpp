/*
 * Holds the control bar's button table and works out positions from the client rectangle. Buttons
 * and separators are offsets from one common origin, so the row moves as a whole.
 */
#include "plugins/Lumet/Bars/CtrlBarLayout.h"

namespace lumet {

const std::array<CtrlBarButton, 17> kCtrlBarButtons = {{
    {2000, 656, "全屏", true, true},
    {2013, 751, "退出全屏", false, true},
    {2001, 658, "视图切换", true, true},
    {2002, 659, "播放视频", true, true},
    {2003, 660, "停止播放", false, true},
    {2004, 661, "抓拍", true, true},
    {2005, 662, "启动录像", true, true},
    {2014, 662, "停止录像", true, true},
    {2006, 665, "上一页", true, false},
    {2007, 666, "下一页", true, false},
    {2008, 667, "开始轮巡", true, true},
    {2009, 669, "设置", true, true},
    {2010, 663, "音量", false, true},
    {2011, 664, "音量", true, true},
    {2012, 750, "停止轮巡", false, true},
    {2015, 177, "开始语音通话", true, true},
    {2016, 176, "停止语音通话", false, true},
}};

namespace {

constexpr int kNominalWidth = 587;

// Ids that share an offset are the two faces of one control, of which one is shown at a time.
int OffsetOf(UINT id) {
    switch (id) {
        case 2000: case 2013: return 0;
        case 2001: return 48;
        case 2002: case 2003: return 99;
        case 2004: return 147;
        case 2005: case 2014: return 195;
        case 2006: return 246;
        case 2007: return 294;
        case 2008: case 2012: return 342;
        case 2009: return 381;
        case 2010: case 2011: return 405;
        case 2015: case 2016: return 453;
        default: return -1;
    }
}

}  // namespace

int CtrlBarOrigin(const RECT& client) {
    const int width = client.right - client.left;
    // Rounds the centred left edge to a multiple of 6: a client from 0 to 1000 gives 413 / 2 =
    // 206, then 34 * 6 = 204. A client narrower than 587 gives a negative origin, so the row
    // starts outside it.
    return 6 * (((width - kNominalWidth) / 2 + client.left) / 6);
}

POINT CtrlBarButtonPos(UINT id, const RECT& client) {
    const int offset = OffsetOf(id);
    if (offset < 0) return POINT{0, 0};
    // The 18 pixel button starts 9 pixels lower than the 36 pixel ones, so all centres lie 26
    // pixels above the bottom.
    const int y = client.bottom - (id == kCtrlBarSettingsId ? 35 : 44);
    return POINT{CtrlBarOrigin(client) + offset, y};
}

std::array<int, 3> CtrlBarSeparators(const RECT& client) {
    const int x0 = CtrlBarOrigin(client);
    return {x0 + 92, x0 + 187, x0 + 402};
}

RECT CtrlBarGaugesRect(const RECT& client) {
    return RECT{client.right - 155, client.top + 4, client.right - 3, client.bottom - 4};
}

}  // namespace lumet
