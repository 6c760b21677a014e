/*
 * Builds QFonts from LOGFONT descriptions. CreatePointFont and CreateFont fill a LOGFONT and hand
 * it to CreateFontIndirect, the one place where a QFont is made and the description kept for
 * GetLogFont. Substitutes for common Windows faces are installed once per process, before the
 * first font here is built. A CFont without a font of its own lends out a shared default.
 */
#include "Platform/Ui/Font.h"

#include <QFont>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Platform/Ui/GuiText.h"

namespace {

constexpr int kDefaultPixels = 12;

// The faces window code names most are not on Linux machines; any CJK face stands in.
void InstallSubstitutes() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList cjk = {"SimSun",           "NSimSun",      "WenQuanYi Micro Hei",
                                 "Noto Sans CJK SC", "Noto Sans SC", "Droid Sans Fallback"};
        QFont::insertSubstitutions(QString::fromUtf16(u"宋体"), cjk);
        QFont::insertSubstitutions(QString::fromUtf16(u"新宋体"), cjk);
        QFont::insertSubstitutions(QString::fromUtf16(u"微软雅黑"),
                                   QStringList{"Microsoft YaHei", "WenQuanYi Micro Hei"} + cjk);
        QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans"});
        QFont::insertSubstitutions("MS Shell Dlg", {"Tahoma", "DejaVu Sans"});
    });
}

const QFont& DefaultFont() {
    static const QFont font = [] {
        InstallSubstitutes();
        QFont f(QString::fromUtf16(u"宋体"));
        f.setPixelSize(kDefaultPixels);
        return f;
    }();
    return font;
}

}  // namespace

int PointSizeToPixels(int pointSize) {
    // There are 720 tenths of a point to an inch, and adding 360 rounds to the nearest pixel: 110
    // gives 10920 / 720 = 15. The sign is dropped, so the result is never negative for ordinary
    // sizes.
    const int n = std::abs(pointSize) * 96;
    return (n + 360) / 720;
}

CFont::CFont() = default;
// Defined here because the header only declares QFont, and unique_ptr needs the complete type to
// delete it.
CFont::~CFont() = default;

BOOL CFont::CreatePointFont(int pointSize, const char* face, void*) {
    LOGFONT lf;
    lf.lfHeight = -PointSizeToPixels(pointSize);
    lf.lfWeight = FW_NORMAL;
    // The copy stops one byte short of the array, and LOGFONT starts zeroed, so a long name still
    // ends in a zero.
    if (face != nullptr) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face != nullptr) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
    // An existing font is not replaced: DeleteObject has to come first, or the call fails and the
    // old font stays.
    if (logFont == nullptr || font_) return FALSE;
    InstallSubstitutes();
    log_ = *logFont;
    log_.lfFaceName[LF_FACESIZE - 1] = '\0';
    auto font = std::make_unique<QFont>(kvui::ToQString(log_.lfFaceName));
    // Both height forms become the character height; the faces in use have no internal
    // leading worth the difference.
    const long pixels = std::labs(log_.lfHeight);
    // Height 0 falls back to 12 pixels, as setPixelSize needs a positive value.
    font->setPixelSize(pixels > 0 ? static_cast<int>(pixels) : kDefaultPixels);
    // Weights collapse to two: 600 and above is bold, 1 to 599 normal, and 0 leaves Qt's default.
    // Width, escapement, orientation and character set are kept in log_ but do not reach the
    // QFont.
    if (log_.lfWeight > 0) font->setWeight(log_.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    font->setItalic(log_.lfItalic != 0);
    font->setUnderline(log_.lfUnderline != 0);
    font->setStrikeOut(log_.lfStrikeOut != 0);
    font_ = std::move(font);
    return TRUE;
}

BOOL CFont::DeleteObject() {
    if (!font_) return FALSE;
    font_.reset();
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* logFont) const {
    if (!font_ || logFont == nullptr) return 0;
    *logFont = log_;
    return static_cast<int>(sizeof(LOGFONT));
}

// The reference to a created font is good only until DeleteObject or the CFont's end; copy the
// QFont to keep it longer.
const QFont& CFont::GetQFont() const { return font_ ? *font_ : DefaultFont(); }
