#include "Platform/Skins/CycleImages.h"

namespace {

// The face tinted toward the accent: the skin's caption colour stays readable on it.
QColor Tint(const QColor& face, const QColor& accent, double share) {
    return QColor::fromRgbF(face.redF() + (accent.redF() - face.redF()) * share,
                            face.greenF() + (accent.greenF() - face.greenF()) * share,
                            face.blueF() + (accent.blueF() - face.blueF()) * share);
}

// A flat mode button, 120 x 20 a frame (normal, hover, pressed or chosen, disabled), with a
// small round mark at its left that fills when the mode is chosen.
QImage ModeButtonStrip(const skinpaint::Palette& c) {
    return skinpaint::Strip(120, 20, 4, [&](QPainter& p, int frame, QRectF r) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = frame == 1   ? c.face.lighter(125)
                            : frame == 2 ? Tint(c.face, c.accent, 0.35)
                            : frame == 3 ? QColor(128, 128, 128)
                                         : c.face;
        const QColor edge = frame == 2 ? c.accent : frame == 3 ? QColor(150, 150, 150) : c.border;
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        const QRectF mark(r.left() + 6, r.top() + 5, 10, 10);
        p.setPen(QPen(frame == 2 ? c.accent : c.faceText, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark);
        if (frame != 2) return;
        p.setPen(Qt::NoPen);
        p.setBrush(c.accent);
        p.drawEllipse(mark.adjusted(2.5, 2.5, -2.5, -2.5));
    });
}

}  // namespace

bool SaveCycleImages(const skinpaint::Palette& c, const QString& out) {
    return skinpaint::Save(ModeButtonStrip(c), out, "png", 692);
}
