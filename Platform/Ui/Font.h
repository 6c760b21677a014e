#pragma once
// CFont: a font in pixels (LOGFONT heights) or in tenths of a point (96 pixels per inch).
#include <memory>

#include "Platform/Ui/WinDef.h"

class QFont;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    long lfHeight = 0;  // < 0: character height in pixels, > 0: cell height
    long lfWidth = 0;
    long lfEscapement = 0;
    long lfOrientation = 0;
    long lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};  // GBK
};

class CFont {
public:
    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Tenths of a point: 110 is 11 points, 15 pixels high.
    BOOL CreatePointFont(int pointSize, const char* face, void* dc = nullptr);
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face);
    BOOL DeleteObject();
    bool IsCreated() const { return font_ != nullptr; }
    int GetLogFont(LOGFONT* logFont) const;

    // The Qt font; a default face when the font is not created.
    const QFont& GetQFont() const;

private:
    LOGFONT log_;
    std::unique_ptr<QFont> font_;
};

// The pixel height CreatePointFont gives: tenths of a point at 96 pixels per inch, rounded.
int PointSizeToPixels(int pointSize);
