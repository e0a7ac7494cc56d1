/*
 * Resolves a requested face to an installed family and fits a Qt font of that family to the
 * requested cell height. The face's constructor settles pixel size, baseline and all 256 advances,
 * so measuring text afterwards is a table lookup. The atlas is painted on first use from the same
 * font and baseline, which keeps drawn glyphs in step with measured ones. An empty family name is
 * the signal for "no such face" throughout.
 */
#include "platform/font/QtFontService.h"

#include "foundation/Encoding.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

struct Substitute {
    const char* face;
    const char* family; // null: the desktop's sans face
};

// Searched before the installed families, so a listed face goes to its substitute even where a
// font of its own name is installed.
const Substitute substitutes[] = {
    {"Arial", "Liberation Sans"},     {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},   {"Verdana", "DejaVu Sans"},              {"MS Sans Serif", nullptr},
};

QString toQ(const Text& text) { return QString::fromStdString(cp1252ToUtf8(text.c_str())); }

// A byte that converts to nothing becomes the null QChar, which the callers take as having no
// glyph.
QChar charOf(unsigned char c)
{
    char b = static_cast<char>(c);
    QString s = QString::fromStdString(cp1252ToUtf8(std::string_view(&b, 1)));
    return s.isEmpty() ? QChar() : s.at(0);
}

// The installed family of that name, spelled as installed (fontconfig compares ignoring case).
QString installedFamily(const QString& name)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return QString();
}

// Asks Qt which font it would use for a generic sans-serif, then looks that name up, so the result
// is an installed family or empty.
QString defaultSansFamily()
{
    QFont f;
    f.setFamilies({QStringLiteral("sans-serif")});
    f.setStyleHint(QFont::SansSerif);
    return installedFamily(QFontInfo(f).family());
}

QString resolveFamily(const Text& face)
{
    // A listed face whose substitute is missing yields an empty name; it does not fall through to
    // a lookup under its own name.
    for (const Substitute& s : substitutes)
        if (face.equalsNoCase(s.face))
            return s.family ? installedFamily(QString::fromLatin1(s.family)) : defaultSansFamily();
    if (face.isEmpty())
        return QString();
    return installedFamily(toQ(face));
}

class QtFontFace : public FontFace {
public:
    QtFontFace(const QString& family, const FontRequest& request) : height_(request.height)
    {
        font_ = QFont(family);
        font_.setWeight(request.weight >= 700 ? QFont::Bold : QFont::Normal);
        font_.setItalic(request.italic);
        font_.setKerning(false);
        font_.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
        // The largest pixel size whose ascent and descent fit the cell.
        int size = std::max(1, height_);
        // Size 1 is taken without measuring, so the loop ends even when nothing fits.
        for (; size > 1; --size) {
            font_.setPixelSize(size);
            QFontMetrics m(font_);
            if (m.ascent() + m.descent() <= height_)
                break;
        }
        // Needed when the loop runs out: the font then still holds the last size tried, not 1.
        font_.setPixelSize(size);
        QFontMetricsF mf(font_);
        double total = mf.ascent() + mf.descent();
        // Splits spare cell height in proportion to ascent and descent. A cell of 16 with ascent
        // 11 and descent 4 puts the baseline at 16 * 11 / 15, rounded to 12.
        baseline_ = total > 0 ? int(std::lround(height_ * mf.ascent() / total)) : height_;
        QFontMetrics m(font_);
        for (int c = 0x20; c < 256; ++c) {
            QChar ch = charOf(static_cast<unsigned char>(c));
            // Control characters above 0x20, such as 0x7F, also get 0, and a zero advance keeps a
            // byte out of the atlas.
            advances_[c] = ch.isNull() || ch.category() == QChar::Other_Control ? 0 : m.horizontalAdvance(ch);
        }
        family_ = Text(utf8ToCp1252(QFontInfo(font_).family().toStdString()));
    }

    int height() const override { return height_; }
    int baseline() const override { return baseline_; }
    int advance(unsigned char c) const override { return advances_[c]; }
    Text family() const override { return family_; }
    const GlyphAtlas& atlas() override
    {
        if (atlas_.width == 0)
            rasterise();
        return atlas_;
    }

private:
    // Boxes from the ink bounds (with a pixel to spare on every side, as the bounds are
    // approximate for some glyphs) and the cell, packed in shelves; then all glyphs are painted
    // in white into one image, each clipped to its box.
    void rasterise()
    {
        QFontMetrics m(font_);
        constexpr int AtlasWidth = 512;
        // Starting at 1 and adding 1 after each box and shelf leaves an empty pixel between
        // neighbours and around the edge.
        int x = 1, y = 1, shelf = 0;
        bool any[256] = {};
        for (int c = 0x21; c < 256; ++c) {
            QChar ch = charOf(static_cast<unsigned char>(c));
            if (advances_[c] == 0 || ch.isNull())
                continue;
            QRect ink = m.boundingRect(ch);
            if (ink.isEmpty())
                continue;
            // The ink bounds are relative to the pen on the baseline, and QRect's right and bottom
            // are inclusive, hence the + 1. With advance 8 and ink in columns 1 to 6, left is -1
            // and right is max(8, 7) + 1 = 9, so the box is 10 wide.
            int left = std::min(0, ink.left()) - 1;
            int right = std::max(advances_[c], ink.right() + 1) + 1;
            int top = std::min(0, baseline_ + ink.top()) - 1;
            int bottom = std::max(height_, baseline_ + ink.bottom() + 1) + 1;
            int w = right - left, h = bottom - top;
            // The next shelf starts below the tallest box of the one just filled.
            if (x + w + 1 > AtlasWidth) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            atlas_.glyphs[c] = {x, y, w, h, left, top};
            any[c] = true;
            x += w + 1;
            shelf = std::max(shelf, h);
        }
        atlas_.width = AtlasWidth;
        // The height is known only once all boxes are placed, so packing has to come before the
        // image is made.
        atlas_.height = y + shelf + 1;
        QImage image(atlas_.width, atlas_.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner block destroys the painter before the pixels are read below.
            QPainter p(&image);
            p.setFont(font_);
            p.setPen(Qt::white);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            for (int c = 0x21; c < 256; ++c) {
                if (!any[c])
                    continue;
                const GlyphBox& b = atlas_.glyphs[c];
                // Ink that reaches past its box is cut off here and cannot spill into a
                // neighbouring glyph.
                p.setClipRect(b.x, b.y, b.width, b.height);
                // drawText takes the pen position on the baseline. Subtracting the offsets undoes
                // what a drawer adds: with left -1 the pen stands one pixel right of the box's
                // edge.
                p.drawText(QPoint(b.x - b.left, b.y - b.top + baseline_), QString(charOf(static_cast<unsigned char>(c))));
            }
        }
        atlas_.coverage.resize(size_t(atlas_.width) * size_t(atlas_.height));
        for (int row = 0; row < atlas_.height; ++row) {
            // White on a transparent ground makes the alpha channel the glyph's coverage.
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
            for (int col = 0; col < atlas_.width; ++col)
                atlas_.coverage[size_t(row) * size_t(atlas_.width) + size_t(col)] = uint8_t(qAlpha(line[col]));
        }
    }

    QFont font_;
    int height_;
    int baseline_ = 0;
    int advances_[256] = {};
    Text family_;
    GlyphAtlas atlas_;
};

class QtFontService : public FontService {
public:
    bool faceExists(const Text& face) override { return !resolveFamily(face).isEmpty(); }
    std::unique_ptr<FontFace> createFont(const FontRequest& request) override
    {
        if (request.height <= 0)
            return nullptr;
        QString family = resolveFamily(request.face);
        if (family.isEmpty())
            return nullptr;
        return std::make_unique<QtFontFace>(family, request);
    }
};

} // namespace

Text substituteFace(const Text& face)
{
    return Text(utf8ToCp1252(resolveFamily(face).toStdString()));
}

std::unique_ptr<FontService> createQtFontService() { return std::make_unique<QtFontService>(); }
