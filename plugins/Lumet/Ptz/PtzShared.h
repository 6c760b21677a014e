#pragma once
// What the PTZ panel and its preset, tour, track and scan windows share: the right and
// emergency check run before each command, the list set-up, the band they paint, the message
// boxes and the numbered default names.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Ui/Geometry.h"
#include "Platform/Ui/WinDef.h"

class CDlgOperateTip;
class CPngButton;
class CDlgBaseMode;
class CListCtrlCl;
class CWnd;
class CDC;
class IBusiness;

namespace lumet {
namespace ptz {

constexpr int kRightPtz = 2;
constexpr long kRightUnknown = -1200;
constexpr long kRightRefused = -1201;
constexpr long kEmergencySeconds = 3600;
// A name record holds 32 bytes and the zero.
constexpr size_t kMaxNameBytes = 32;
constexpr size_t kCameraIdChars = 20;
// What the business library's PTZ record calls return.
constexpr int kDbOk = 0;
constexpr int kDbNoRow = -211;
// A preset's name while it has none of its own.
constexpr const char* kPresetDefaultName = "预置点%d";
// The skin's image and text buttons.
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

// Which emergency request results reach the debug log: the tours window logs only failures
// below 0, the others every non-zero result.
enum class EmergencyLog { kNonZero, kNegative };

struct CheckContext {
    IBusiness* business = nullptr;
    const char* cameraId = "";
    CDlgOperateTip* tip = nullptr;  // shows the refusals; may be null
    HMODULE skin = 0;
    CWnd* parent = nullptr;  // of the emergency question
    EmergencyLog log = EmergencyLog::kNonZero;
};

// True lets a command go on. Only a held right (0) passes: an unknown or refused right shows
// its tip text, any other answer fails silently. A camera that needs an emergency not yet
// granted asks the operator, requests it on "是" and fails either way. No lock is held while
// the question runs its own event loop.
bool CheckPtzRight(const CheckContext& context);

// The report list of the four windows: styled from the skin's check-box list, the columns
// given as (heading, width) pairs ended by a null heading.
struct Column {
    const char* heading;
    int width;
};
bool CreatePtzList(CListCtrlCl& list, CWnd* parent, UINT id, const Column* columns);
// Rows 1..count: the number, then the stored name (null when none) or the default name of
// format; row 0 selected.
void FillNumberedRows(CListCtrlCl& list, int count, const char* format,
                      const std::function<const char*(int)>& storedName);
// A record's name field from an entered name (at most 32 bytes, checked by the dialog).
inline void CopyName(char (&target)[kMaxNameBytes + 1], const std::string& name) {
    std::strncpy(target, name.c_str(), kMaxNameBytes);
    target[kMaxNameBytes] = '\0';
}
// The first record whose number field equals the number, or null.
template <typename Record, typename Field>
Record* FindNumbered(std::vector<Record>& records, Field Record::*field, int number) {
    for (Record& record : records)
        if (record.*field == number) return &record;
    return nullptr;
}
// The first selected row, or -1.
int FirstSelectedRow(const CListCtrlCl& list);
void SelectOnlyRow(CListCtrlCl& list, int row);

// Background and colour band of the windows, read from Function/FuncBaseLib/PtzWnd.
struct BandColours {
    COLORREF background = RGB(64, 66, 72);
    COLORREF band = RGB(90, 92, 100);
};
BandColours ReadBandColours();
void PaintBand(CWnd& wnd, const BandColours& colours);

// A modal question (type 1) without a title; true on "是".
bool Ask(CWnd* parent, HMODULE skin, const char* text);

// An image button of a skin strip at (x, y) with its size and tooltip, shown.
void MakeImageButton(CPngButton& button, CWnd* parent, UINT id, int x, int y, int cx, int cy,
                     HMODULE skin, UINT png, const char* tip);
// The OK or Cancel button of a name dialog: the skin's button strip 542 with a caption in the
// base button font.
void MakeTextButton(CPngButton& button, CWnd* parent, UINT id, const CRect& rect, HMODULE skin,
                    const char* text);
// Caption text and font of a skinned dialog from the base modal style.
void SetDialogCaption(CDlgBaseMode& dialog, const char* text);

// The pattern with its %s replaced by the text and its %d by the number: the log and name
// patterns of these windows, filled without a run-time printf format.
std::string Fill(const char* pattern, const char* text, long number);
// "预置点7" and the like; the pattern holds one %d.
inline std::string NumberedName(const char* pattern, int number) {
    return Fill(pattern, "", number);
}

// One operator-log row of a PTZ operation after the device answered: the text with the
// camera's identifier for its %s, "成功" or "失败".
void WritePtzLog(IBusiness* business, const char* cameraId, const char* text, bool ok);

// The camera identifier copied into a char[21] when it has at most 20 characters; false and
// nothing copied otherwise.
bool CopyCameraId(char (&target)[kCameraIdChars + 1], const char* source);

}  // namespace ptz
}  // namespace lumet
