/*
 * Decodes a cursor picture from the skin's resources and sets it on the widget behind a window; no
 * skin, no resource or undecodable bytes all end in the arrow.
 */
#include "plugins/Common/SkinCursor.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>
#include <string>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/Wnd.h"

namespace plugin {

void SetSkinCursor(CWnd& wnd, HMODULE skin, int cursorId) {
    QWidget* widget = wnd.GetQWidget();
    if (widget == nullptr) return;
    std::string bytes;
    QPixmap picture;
    // The order matters: the picture is decoded only after bytes has been filled.
    if (skin == 0 || !LoadResourceBytes(skin, static_cast<UINT>(cursorId), RT_CURSOR, &bytes) ||
        !picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                              static_cast<uint>(bytes.size()))) {
        widget->setCursor(Qt::ArrowCursor);
        return;
    }
    widget->setCursor(QCursor(picture, picture.width() / 2, picture.height() / 2));
}

}  // namespace plugin
