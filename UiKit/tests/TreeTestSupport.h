/*
 * Paints small bitmap strips, saves them in a temporary folder and opens that folder as a resource
 * module, so tree tests need no real skin. TreeImages makes the module and TreeHost::Build hands
 * it to the tree together with the numbers, picture counts and mask colour used for painting.
 * These constants tie the two together, so a change to a strip has to be matched in Build. The
 * TreeImages object must live as long as a tree may still load from its module, since its
 * destructor frees it.
 */
#pragma once
// What the tree tests share: a small package of the tree's bitmaps (icons, check boxes,
// expand buttons) in known colours, and a tree of three levels with check boxes.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <string>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace kvtreetest {

// The numbers also serve as file names, such as bitmap/9001.bmp in the package folder.
constexpr UINT kIconBitmap = 9001;
constexpr UINT kCheckBitmap = 9002;
constexpr UINT kButtonBitmap = 9003;
constexpr int kIconSize = 16;
constexpr int kCheckSize = 13;
constexpr int kButtonSize = 9;
constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr int kItemHeight = 24;
constexpr int kIndent = 16;
constexpr UINT kTreeId = 3000;
// Lines at the root together with buttons also give the top rows an expand button, and
// TVS_SHOWSELALWAYS keeps the selection painted when the tree has no focus.
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;

// The centre colour of each picture, so that a test finds which one was drawn.
constexpr COLORREF kIconColours[2] = {RGB(230, 160, 40), RGB(60, 170, 90)};
// Entry 0 is a placeholder: Checks() starts at 1 and leaves the first picture as bare mask.
// Entries 2 and 4 carry a tick.
constexpr COLORREF kCheckColours[5] = {RGB(0, 0, 0), RGB(250, 250, 250), RGB(40, 120, 230),
                                       RGB(200, 220, 250), RGB(20, 80, 200)};
constexpr COLORREF kButtonColours[2] = {RGB(250, 250, 250), RGB(220, 230, 240)};

// Goes through the single channels because a COLORREF has red in its low byte, while QColor's
// packed form has blue there.
inline QColor Q(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A package folder with the three strips, opened as a resource module.
class TreeImages {
public:
    TreeImages() {
        QDir().mkpath(dir_.path() + "/bitmap");
        Save(Icons(), kIconBitmap);
        Save(Checks(), kCheckBitmap);
        Save(Buttons(), kButtonBitmap);
        module_ = LoadResourceModule(dir_.path().toStdString());
    }
    ~TreeImages() { FreeResourceModule(module_); }
    HMODULE Module() const { return module_; }

private:
    // BMP stores the pixels without loss, so tests can compare colours exactly.
    void Save(const QImage& image, UINT id) {
        image.save(QString("%1/bitmap/%2.bmp").arg(dir_.path()).arg(id));
    }
    // Starts out entirely in the mask colour, so what is not painted over counts as transparent in
    // the tree.
    static QImage Strip(int size, int count) {
        QImage image(size * count, size, QImage::Format_RGB32);
        image.fill(Q(kMask));
        return image;
    }
    static QImage Icons() {
        QImage image = Strip(kIconSize, 2);
        QPainter p(&image);
        // A folder and a camera.
        p.fillRect(QRect(1, 4, 14, 10), Q(kIconColours[0]));
        p.fillRect(QRect(1, 2, 6, 3), Q(kIconColours[0]).darker(120));
        p.fillRect(QRect(16 + 1, 5, 10, 8), Q(kIconColours[1]));
        p.fillRect(QRect(16 + 11, 7, 4, 4), Q(kIconColours[1]).darker(130));
        return image;
    }
    static QImage Checks() {
        QImage image = Strip(kCheckSize, 5);
        QPainter p(&image);
        for (int i = 1; i < 5; ++i) {
            const int x = i * kCheckSize;
            // A full square first and then one smaller by a pixel on each side, which leaves a
            // frame one pixel wide.
            p.fillRect(QRect(x, 0, kCheckSize, kCheckSize), QColor(90, 96, 108));
            p.fillRect(QRect(x + 1, 1, kCheckSize - 2, kCheckSize - 2), Q(kCheckColours[i]));
            if (i == 2 || i == 4) {
                p.setPen(QPen(QColor(255, 255, 255), 2));
                p.drawLine(x + 3, 6, x + 5, 9);
                p.drawLine(x + 5, 9, x + 10, 3);
                // Sets one pixel beside the tick back to the picture's own colour, so a test can
                // still tell the ticked pictures apart there.
                p.fillRect(QRect(x + 6, 4, 1, 1), Q(kCheckColours[i]));
            }
        }
        return image;
    }
    static QImage Buttons() {
        QImage image = Strip(kButtonSize, 2);
        QPainter p(&image);
        for (int i = 0; i < 2; ++i) {
            const int x = i * kButtonSize;
            p.fillRect(QRect(x, 0, 9, 9), QColor(110, 116, 128));
            p.fillRect(QRect(x + 1, 1, 7, 7), Q(kButtonColours[i]));
            p.fillRect(QRect(x + 2, 4, 5, 1), QColor(40, 44, 52));
            // The upright stroke turns the first picture into a plus; the second stays a minus.
            if (i == 0) p.fillRect(QRect(x + 4, 2, 1, 5), QColor(40, 44, 52));
        }
        return image;
    }

    QTemporaryDir dir_;
    HMODULE module_ = 0;
};

// A popup holding the tree, which hears the tree's notifications.
class TreeHost : public uitest::RecordingWnd {
public:
    // Only the right and bottom of the rectangle are used, as width and height, so it should start
    // at (0, 0). The default 260 x 300 gives a popup of 280 x 320 with a margin of 10 around the
    // tree.
    void Build(HMODULE images, DWORD style = kTreeStyle, const RECT& rect = CRect(0, 0, 260, 300)) {
        CreatePopup(CRect(200, 150, 200 + rect.right + 20, 150 + rect.bottom + 20));
        tree.Create(style, CRect(10, 10, 10 + rect.right, 10 + rect.bottom), this, kTreeId);
        tree.SetResourceInstance(images);
        tree.SetItemImages(kIconBitmap, 2, kMask);
        tree.SetCheckImages(kCheckBitmap, 5, kMask);
        tree.SetButtonImages(kButtonBitmap, 2, kMask);
        // Skips picture 0, the empty one, and names the four painted ones in strip order.
        tree.SetCheckImageIndexes(1, 2, 3, 4);
        tree.SetButtonImageIndexes(0, 1);
        tree.SendMessage(TVM_SETITEMHEIGHT, kItemHeight);
        tree.SendMessage(TVM_SETINDENT, kIndent);
        // Shown last, so that the images, row height and indent are set before the first painting.
        ShowWindow(SW_SHOW);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Keeps the code by value, because the NMHDR belongs to the sender and is valid just
        // during the message. The message still goes on to the base class.
        if (message == WM_NOTIFY) last_codes_.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
    bool Heard(UINT code) const {
        for (UINT c : last_codes_) {
            if (c == code) return true;
        }
        return false;
    }
    // Empties both this list and the base class's record, so that a later Heard() tells of new
    // notices only.
    void ForgetNotices() {
        last_codes_.clear();
        received.clear();
    }

    // As a member of the derived class it is destroyed before the popup's base part, the child
    // before its parent.
    CCustomTreeCtrl tree;

private:
    std::vector<UINT> last_codes_;
};

}  // namespace kvtreetest
