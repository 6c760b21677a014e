// The drawn skin packages and product pictures as the windows read them: strips that divide
// into their cells, see-through parts in the exact mask colour, labels and progress lines in
// the colour of what they stand on.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <cstdlib>
#include <vector>

namespace skin_packages_test {

const char* const kSkins[] = {"Nocta", "Cyano"};
const QRgb kMask = qRgb(255, 0, 255);

QString SkinFile(const char* skin, const QString& file) {
    return QString("%1/skin/%2/%3").arg(KV_BIN_DIR, skin, file);
}

QImage Load(const QString& path) {
    QImage image(path);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The sheet's attributes are plain ASCII, so its GBK bytes are read as they are. A section is
// found by its path of element names; the attribute is the first of that name after it.
QString Attribute(const char* skin, const QStringList& path, const QString& name) {
    QFile file(SkinFile(skin, "xml/292.xml"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QString sheet = QString::fromLatin1(file.readAll());
    qsizetype at = 0;
    for (const QString& element : path) {
        at = sheet.indexOf(QRegularExpression("<" + element + "[\\s>/]"), at);
        if (at < 0) return QString();
    }
    const QRegularExpressionMatch m = QRegularExpression(name + "=\"([^\"]*)\"").match(sheet, at);
    return m.hasMatch() ? m.captured(1) : QString();
}

QRgb Colour(const QString& text) {
    const QStringList parts = text.split('.');
    if (parts.size() != 3) return 0;
    return qRgb(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}

int Brightness(QRgb c) { return qGray(c); }

// A pixel blended from the mask colour shows as a pink fringe round a see-through shape.
bool Fringe(QRgb p) {
    return (p & 0xffffff) != (kMask & 0xffffff) && qRed(p) > 180 && qBlue(p) > 180 &&
           qGreen(p) < 110;
}

struct Strip {
    const char* file;
    int cells;
    bool masked;
};

TEST(SkinPackages, DeviceTreeStripsDivideIntoCellsAndLeaveOnlyTheMaskSeeThrough) {
    const Strip strips[] = {{"bitmap/281.bmp", 18, true},
                            {"bitmap/280.bmp", 2, true},
                            {"bitmap/282.bmp", 5, true},
                            {"bitmap/380.bmp", 1, true},
                            {"png/691.png", 4, false},
                            {"bitmap/274.bmp", 18, true}};
    for (const char* skin : kSkins) {
        for (const Strip& s : strips) {
            const QImage image = Load(SkinFile(skin, s.file));
            ASSERT_FALSE(image.isNull()) << skin << " " << s.file;
            EXPECT_EQ(image.width() % s.cells, 0) << skin << " " << s.file;
            if (s.cells > 1) {
                EXPECT_EQ(image.width() / s.cells, image.height()) << s.file;
            }
            if (!s.masked) continue;
            int fringe = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) fringe += Fringe(image.pixel(x, y));
            }
            EXPECT_EQ(fringe, 0) << skin << " " << s.file;
            EXPECT_EQ(image.pixel(0, 0) & 0xffffff, kMask & 0xffffff) << skin << " " << s.file;
        }
        // The first check-box image stands for "no check box": all of it see-through.
        const QImage checks = Load(SkinFile(skin, "bitmap/282.bmp"));
        const int cell = checks.height();
        for (int x = 0; x < cell; ++x)
            EXPECT_EQ(checks.pixel(x, cell / 2) & 0xffffff, kMask & 0xffffff) << skin << x;
        EXPECT_NE(checks.pixel(cell + cell / 2, cell / 2) & 0xffffff, kMask & 0xffffff) << skin;
    }
}

TEST(SkinPackages, LabelsOnDialogBodiesTakeTheBodysColour) {
    // The kit paints every modal dialog's body in this grey, whatever the skin.
    const QRgb modalBody = qRgb(226, 226, 226);
    const QStringList labels[] = {{"Base", "Static", "BaseStatic"},
                                  {"Function", "Cavel", "AutoUpdateCheckStatic"}};
    for (const char* skin : kSkins) {
        for (const QStringList& section : labels) {
            const QRgb label = Colour(Attribute(skin, section, "BkColor"));
            const QRgb text = Colour(Attribute(skin, section, "TextColor"));
            EXPECT_EQ(label, modalBody) << skin << " " << section.last().toStdString();
            EXPECT_GT(std::abs(Brightness(label) - Brightness(text)), 100)
                << skin << " " << section.last().toStdString();
        }
        // Plain dialogs and the configuration pages carry base static labels too.
        EXPECT_EQ(Colour(Attribute(skin, {"Base", "Dialog", "BaseDlg"}, "BkColor")), modalBody)
            << skin;
        EXPECT_EQ(Colour(Attribute(skin, {"Function", "Cavel", "Dialog"}, "PageColor")), modalBody)
            << skin;
    }
}

TEST(ProductPictures, ProgressLinesStandOnTheStartPicturesBandAndTheLogoFitsTheCaptionBar) {
    const QImage picture = Load(QString(KV_BIN_DIR) + "/image/init_picture.png");
    ASSERT_FALSE(picture.isNull());
    // Both windows put their line 105 pixels above the bottom, from x 180 to 480.
    for (const char* skin : kSkins) {
        for (const char* window : {"Init", "Quit"}) {
            const QRgb band = Colour(Attribute(skin, {"Function", window, "Static"}, "BkColor"));
            const QRgb text = Colour(Attribute(skin, {"Function", window, "Static"}, "TextColor"));
            for (int x : {180, 330, 479}) {
                for (int y : {picture.height() - 105, picture.height() - 86}) {
                    EXPECT_EQ(picture.pixel(x, y) & 0xffffff, band & 0xffffff)
                        << skin << " " << window << " " << x << "," << y;
                }
            }
            EXPECT_GT(std::abs(Brightness(band) - Brightness(text)), 100) << skin << window;
        }
    }
    const QImage logo = Load(QString(KV_BIN_DIR) + "/image/product_logo.png");
    ASSERT_FALSE(logo.isNull());
    EXPECT_LE(logo.height(), 30);  // the maximised frame's caption bar
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(logo.pixel(logo.width() - 1, logo.height() - 1)), 0);
}

TEST(ProductPictures, HomePagePicturesFitBetweenTheBannerAndThePageArea) {
    struct Place {
        const char* file;
        int maxHeight;
    };
    // The name is centred on the 42-pixel banner; the logo hangs from 52 pixels down and stays
    // above the pages, which start 95 pixels down.
    for (const Place& place : {Place{"plat_name.png", 42}, Place{"logo.png", 95 - 52}}) {
        const QImage image = Load(QString(KV_BIN_DIR) + "/image/" + place.file);
        ASSERT_FALSE(image.isNull()) << place.file;
        EXPECT_LE(image.height(), place.maxHeight) << place.file;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << place.file;
    }
}

// The live-video page's images as the shell and the page cut them: the launcher into the panel
// button's four 120 x 110 frames, the tab into four 124 x 27 frames, menu images into a 16 x 16
// pair, cursors of 32 x 32 and a pin with see-through corners.
TEST(SkinPackages, LiveVideoImagesHaveTheSizesTheirWindowsCutThemInto) {
    struct Size {
        QString file;
        int width;
        int height;
    };
    std::vector<Size> sizes = {{"png/206.png", 4 * 120, 110}, {"png/207.png", 4 * 124, 27},
                               {"cursor/1012.png", 32, 32},     {"png/19200.png", 16, 16}};
    for (int id : {199, 2000, 2001, 2002, 2003, 2006, 2007, 2030, 2031, 182, 2008, 2011, 304,
                   2009, 2010})
        sizes.push_back({QString("bitmap/%1.bmp").arg(id), 32, 16});
    for (int id = 165; id <= 170; ++id) sizes.push_back({QString("cursor/%1.png").arg(id), 32, 32});
    for (const char* skin : kSkins) {
        for (const Size& size : sizes) {
            const QImage image = Load(SkinFile(skin, size.file));
            ASSERT_FALSE(image.isNull()) << skin << " " << size.file.toStdString();
            EXPECT_EQ(image.width(), size.width) << size.file.toStdString();
            EXPECT_EQ(image.height(), size.height) << size.file.toStdString();
        }
        const QImage pin = Load(SkinFile(skin, "png/19200.png"));
        EXPECT_EQ(qAlpha(pin.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(pin.pixel(8, 6)), 255);
    }
}

// The PTZ panel's images as its buttons cut them: four frames of 32 x 33 for the pad, zoom,
// iris, focus, light and wiper buttons, of 25 x 24 for the step buttons, of 48 x 28 for the
// tabs and of 21 x 20 for the windows' buttons; the speed row's band; the slider's two
// channels and its thumb strip of three frames; the point menu's image pair.
TEST(SkinPackages, PtzImagesHaveTheSizesThePanelCutsThemInto) {
    struct Size {
        QString file;
        int width;
        int height;
    };
    std::vector<Size> sizes = {{"png/752.png", 4 * 25, 24}, {"png/753.png", 4 * 25, 24},
                               {"png/717.png", 4 * 48, 28}, {"png/724.png", 199, 31},
                               {"bitmap/104.bmp", 137, 12}, {"bitmap/103.bmp", 137, 12},
                               {"bitmap/102.bmp", 3 * 10, 12}, {"bitmap/2029.bmp", 32, 16}};
    for (int id = 700; id <= 716; ++id) sizes.push_back({QString("png/%1.png").arg(id), 4 * 32, 33});
    for (int id : {174, 175}) sizes.push_back({QString("png/%1.png").arg(id), 4 * 32, 33});
    for (int id : {718, 720, 721, 722, 723})
        sizes.push_back({QString("png/%1.png").arg(id), 4 * 20, 20});
    for (const char* skin : kSkins) {
        for (const Size& size : sizes) {
            const QImage image = Load(SkinFile(skin, size.file));
            ASSERT_FALSE(image.isNull()) << skin << " " << size.file.toStdString();
            EXPECT_EQ(image.width(), size.width) << size.file.toStdString();
            EXPECT_EQ(image.height(), size.height) << size.file.toStdString();
        }
    }
}

// The pane's tool bar buttons as the bars cut them into four frames (24 x 23, the overflow
// button 12 x 23, the title bar's close button 18 x 18), and the gauges' bars, which are
// copied unscaled and so must be wider than the gauges.
TEST(SkinPackages, PaneBarImagesHaveTheSizesTheBarsCutThemInto) {
    struct Size {
        QString file;
        int width;
        int height;
    };
    std::vector<Size> sizes = {{"png/906.png", 4 * 12, 23}, {"png/144.png", 4 * 18, 18},
                               {"png/650.png", -1, -1}};
    for (int id : {655, 687, 688, 653, 690, 689, 179, 178, 147, 146})
        sizes.push_back({QString("png/%1.png").arg(id), 4 * 24, 23});
    for (const char* skin : kSkins) {
        for (const Size& size : sizes) {
            const QImage image = Load(SkinFile(skin, size.file));
            ASSERT_FALSE(image.isNull()) << skin << " " << size.file.toStdString();
            if (size.width < 0) continue;
            EXPECT_EQ(image.width(), size.width) << size.file.toStdString();
            EXPECT_EQ(image.height(), size.height) << size.file.toStdString();
        }
        for (const char* bar : {"bitmap/200.bmp", "bitmap/201.bmp"}) {
            const QImage image = Load(SkinFile(skin, bar));
            ASSERT_FALSE(image.isNull()) << skin << " " << bar;
            EXPECT_GE(image.width(), 109) << bar;
        }
        EXPECT_FALSE(Load(SkinFile(skin, "bitmap/202.bmp")).isNull()) << skin;
        // Empty and full bars must tell apart.
        EXPECT_NE(Load(SkinFile(skin, "bitmap/200.bmp")).pixel(50, 6),
                  Load(SkinFile(skin, "bitmap/201.bmp")).pixel(50, 6));
    }
}

// The cycle settings' mode buttons: four frames of 120 x 20, the chosen (pressed) frame set off
// from the normal one.
TEST(SkinPackages, CycleModeButtonsHaveFourFramesAndAChosenLook) {
    for (const char* skin : kSkins) {
        const QImage image = Load(SkinFile(skin, "png/692.png"));
        ASSERT_FALSE(image.isNull()) << skin;
        EXPECT_EQ(image.width(), 4 * 120);
        EXPECT_EQ(image.height(), 20);
        EXPECT_NE(image.pixel(60, 10), image.pixel(2 * 120 + 60, 10)) << skin;
    }
}

}  // namespace skin_packages_test

namespace skin_packages_test {

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// A chosen tab carries a mark that stands out from the normal tab's face (a line of it at
// least), and the chosen pane's frame from the grid lines, in every skin.
TEST(SkinPackages, ChosenTabsAndPanesStandOutFromTheOthers) {
    struct Tab {
        const char* file;
        int cellWidth;
    };
    const Tab tabs[] = {{"png/717.png", 48}, {"png/134.png", 120}, {"png/535.png", 124},
                        {"png/207.png", 124}};
    constexpr int kStandsOut = 200;
    for (const char* skin : kSkins) {
        for (const Tab& tab : tabs) {
            const QImage image = Load(SkinFile(skin, tab.file));
            ASSERT_EQ(image.width(), 4 * tab.cellWidth) << skin << " " << tab.file;
            int marked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < tab.cellWidth; ++x)
                    if (Distance(image.pixel(x, y), image.pixel(2 * tab.cellWidth + x, y)) > kStandsOut)
                        ++marked;
            EXPECT_GE(marked, tab.cellWidth / 2) << skin << " " << tab.file;
        }
        for (const char* view : {"DlgVideoView", "PtzWnd"}) {
            const QStringList path = {view};
            EXPECT_GT(Distance(Colour(Attribute(skin, path, "FrameColor")),
                               Colour(Attribute(skin, path, "CurrentFrameColor"))),
                      kStandsOut)
                << skin << " " << view;
        }
    }
}

}  // namespace skin_packages_test

namespace skin_packages_test {

// Pixels of a row band that stand out from the tile's face.
int Ink(const QImage& tile, int fromRow, int toRow) {
    const QRgb face = tile.pixel(12, 66);
    int ink = 0;
    for (int y = fromRow; y <= toRow; ++y)
        for (int x = 10; x < 110; ++x)
            if (Distance(tile.pixel(x, y), face) > 150) ++ink;
    return ink;
}

// The home page's buttons have no caption: each tile shows its module's glyph above and its
// name below, with face between them.
TEST(SkinPackages, EveryFunctionTileCarriesItsNameBelowItsGlyph) {
    for (const char* skin : kSkins) {
        for (const char* tile : {"206", "238", "244", "246", "209", "270"}) {
            const QImage strip = Load(SkinFile(skin, QString("png/%1.png").arg(tile)));
            ASSERT_EQ(strip.width(), 4 * 120) << skin << " " << tile;
            ASSERT_EQ(strip.height(), 110);
            const QImage normal = strip.copy(0, 0, 120, 110);
            EXPECT_GT(Ink(normal, 14, 60), 40) << skin << " " << tile << ": the glyph";
            EXPECT_EQ(Ink(normal, 65, 70), 0) << skin << " " << tile << ": the gap";
            EXPECT_GT(Ink(normal, 74, 94), 60) << skin << " " << tile << ": the name";
        }
    }
}

}  // namespace skin_packages_test

namespace skin_packages_test {

// The home page's tab carries its glyph at the left, as every plug-in's tab does.
TEST(SkinPackages, TheHomeTabCarriesItsGlyphAtItsLeft) {
    for (const char* skin : kSkins) {
        const QImage strip = Load(SkinFile(skin, "png/535.png"));
        ASSERT_EQ(strip.width(), 4 * 124) << skin;
        const QRgb face = strip.pixel(60, 14);
        int ink = 0;
        for (int y = 4; y < 23; ++y)
            for (int x = 5; x < 23; ++x)
                if (Distance(strip.pixel(x, y), face) > 150) ++ink;
        EXPECT_GT(ink, 15) << skin;
    }
}

}  // namespace skin_packages_test

namespace skin_packages_test {

// The record manager's buttons write their captions in the base button colour on PNG 162: the
// caption must stand out from the face in the normal, hot and pressed frames of either skin.
TEST(SkinPackages, RecordManagerCaptionsStandOutFromTheirButtons) {
    for (const char* skin : kSkins) {
        const QImage strip = Load(SkinFile(skin, "png/162.png"));
        ASSERT_EQ(strip.width(), 4 * 55) << skin;
        ASSERT_EQ(strip.height(), 28) << skin;
        const QRgb caption = Colour(Attribute(skin, {"Base", "Button", "BaseButton"}, "TextColor"));
        for (int frame = 0; frame < 3; ++frame) {
            for (int y : {8, 14, 20}) {
                const QRgb face = strip.pixel(frame * 55 + 27, y);
                EXPECT_GT(std::abs(Brightness(face) - Brightness(caption)), 100)
                    << skin << " frame " << frame << " row " << y;
            }
        }
    }
}

}  // namespace skin_packages_test
