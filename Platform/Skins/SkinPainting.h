#pragma once
// What the skin drawings share: a skin's colours, see-through canvases, strips of button
// frames and saving an image under its type and identifier.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>

namespace skinpaint {

struct Palette {
    QColor bandTop, bandBottom;  // caption band gradient
    QColor bandLine;             // the highlight under the band's top edge
    QColor border;               // the frame around the body
    QColor outline;              // the outermost pixel line
    QColor accent;               // buttons and marks
    QColor accentDark;
    QColor glyph;  // close crosses on the band
    QColor face;   // neutral control face
    QColor faceText;
    // The mark of the chosen tab (and the chosen pane's frame): it must stand out from the band.
    QColor chosen;
};

Palette NoctaPalette();
Palette CyanoPalette();

// The colour that bitmaps with a mask leave out.
inline QColor MaskColour() { return QColor(255, 0, 255); }

QImage Blank(int w, int h);
// A strip of frames side by side, each drawn by the callback (frame index, its rectangle).
QImage Strip(int frameWidth, int height, int frames,
             const std::function<void(QPainter&, int, QRectF)>& draw);
void Cross(QPainter& p, const QRectF& r, double inset, const QColor& colour, double width);
// The face of a glyph button's frame (normal, hover, pressed, disabled): under the mouse and
// pressed a rounded accent face over `face`. Gives the glyph's colour for the frame: `normal`,
// white on the face, `disabled` grey.
QColor GlyphFace(QPainter& p, const Palette& c, int frame, const QRectF& face, double radius,
                 const QColor& normal, const QColor& disabled);
// A page or navigation tab's frame (normal, hover, selected, disabled): the band's face,
// lighter under the mouse, the accent line along the top when selected.
void TabFace(QPainter& p, const Palette& c, int frame, const QRectF& r);
// The home page's launcher tile in strip frame `frame` (normal, hover, pressed, disabled):
// a rounded face, the accent edge under the mouse, dark while pressed; the module's picture
// goes over it.
void LauncherFace(QPainter& p, const Palette& c, int frame, const QRectF& r);
// A function-panel tile (120 x 110): the face, the module's glyph drawn by glyph as for the
// whole tile but shrunk into its upper part, and the module's name below it. The picture
// carries the label: the button has no caption.
void LauncherTile(QPainter& p, const Palette& c, int frame, const QRectF& r, const QString& name,
                  const std::function<void()>& glyph);
// Writes <folder>/<kind>/<id>.bmp for bitmaps, .png for the other kinds.
bool Save(const QImage& image, const QString& folder, const char* kind, int id);

}  // namespace skinpaint
