/*
 * Paints the band from three skin images: 8 fixed pixels at the left, 7 at the right and the
 * middle image over the rest, columns 8 to 792 of an 800 pixel bar.
 */
#include "Client/Frame/TaskBar.h"

#include "Client/Host/ShellContext.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/PngPainter.h"

void CTaskBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CPngPainter painter(GetShellSkinModule());
    painter.Draw(&dc, kLeftImage, c.left, c.top, c.left + 8, c.bottom, FALSE);
    painter.Draw(&dc, kMiddleImage, c.left + 8, c.top, c.right - 7, c.bottom, TRUE);
    painter.Draw(&dc, kRightImage, c.right - 7, c.top, c.right, c.bottom, FALSE);
}
