/*
 * Turns one-line text descriptions into the pictures of a widget skin. parseSkinLine reads a line
 * into a SkinPicture, and paintSkin draws it on a transparent image by matching its look name to
 * one of the paint helpers. The helpers share that one painter and leave their pen, brush and font
 * behind, so each sets what it needs before drawing. Most of them take the picture's state number,
 * which selects a shade, a ring or an on/off form depending on the look. The finished image passes
 * through compact, which swaps it for a palette image when no pixel changes.
 */
#include "SkinLook.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <algorithm>

#include <cmath>

namespace {
// The skin's palette: deep navy panels, steel controls, amber for "on".
const QColor navyTop(28, 46, 74);
const QColor navyBottom(10, 18, 32);
const QColor steelLight(178, 188, 200);
const QColor steelDark(82, 92, 106);
const QColor amber(230, 115, 0);
const QColor ink(16, 20, 26);
// Step in pixels between hatching lines of the cover. A cover picture tiles only when both its
// sides are whole multiples of this, such as 24 x 36.
constexpr int CoverPeriod = 12;

// Maps a state number to a variant of a colour: 1 is brighter, 2 darker, and 3 and 4 give one flat
// grey that ignores the colour passed in. Any other number, 0 included, leaves the colour as it
// is. Because 3 and 4 look the same here, a caller that must tell them apart has to draw something
// extra, as paintButton does with its ring.
QColor shade(const QColor &c, int state)
{
    switch (state) {
    case 1: return c.lighter(118);
    case 2: return c.darker(135);
    case 3:
    case 4: return QColor(96, 98, 102);
    default: return c;
    }
}

// Draws the common button body: a vertical gradient under a one pixel outline.
void fillRounded(QPainter &p, const QRectF &r, qreal radius, const QColor &top, const QColor &bottom,
                 const QColor &edge)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    // A pen one pixel wide is centred on its path, so the half pixel inset puts the outline on
    // whole pixels and inside the picture. Without it antialiasing would smear the edge over two
    // pixels and cut off the outer half.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// Draws centred text at a size chosen to fit. A sizedFor text takes part in the measuring but is
// not drawn, so several pictures of equal size given the same sizedFor get the same letter size,
// as long as their own text is no wider.
void caption(QPainter &p, const QRectF &r, const QString &text, const QColor &colour, const QString &sizedFor = QString())
{
    if (text.isEmpty())
        return;
    // The largest bold size that fits with a small margin; Chinese in its
    // Simplified forms, as the program draws it, whatever the locale.
    QFont f = p.font();
    // The family actually in use comes first, so the second one only supplies the characters it
    // lacks.
    f.setFamilies({QFontInfo(f).family(), QStringLiteral("Noto Sans CJK SC")});
    f.setBold(true);
    // Tries sizes from half the height downwards. A 40 x 30 box starts at 15 pixels and stops at
    // the first size at which the text is at most 34 wide. If nothing fits, the text is drawn at 7
    // pixels anyway. A box lower than 14 pixels never enters the loop and keeps the painter's own
    // size.
    for (int px = int(r.height() * 0.5); px >= 7; --px) {
        f.setPixelSize(px);
        const QFontMetricsF metrics(f);
        if (std::max(metrics.horizontalAdvance(text), metrics.horizontalAdvance(sizedFor)) <= r.width() - 6)
            break;
    }
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Square corners and a full fill leave no transparent pixels at the edges, unlike the rounded
// button bodies.
void paintPanel(QPainter &p, const QRectF &r, int state)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, shade(navyTop, state));
    g.setColorAt(1, shade(navyBottom, state));
    p.fillRect(r, g);
    p.setPen(QPen(QColor(60, 84, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

// States 2 and 4 carry a ring inside the edge, bright amber for 2 and dimmed for 4. The ring is
// what separates 4 from 3, since both share the grey face and grey caption.
void paintButton(QPainter &p, const QRectF &r, int state, const QString &text, const QString &sizedFor = QString())
{
    const QColor face = shade(steelLight, state);
    // The corner radius follows the shorter side, so a 100 x 30 button gets 5.4 and long buttons
    // don't turn into pills.
    fillRounded(p, r, qMin(r.height(), r.width()) * 0.18, face.lighter(112), face.darker(118), steelDark.darker(130));
    if (state == 2 || state == 4) {
        p.setPen(QPen(state == 2 ? amber : amber.darker(170), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 3, 3);
    }
    caption(p, r, text, state >= 3 ? QColor(150, 150, 150) : ink, sizedFor);
}

// A dark face for buttons that carry white text.
void paintDarkButton(QPainter &p, const QRectF &r, int state)
{
    // State 2 has its own brighter blue, because shade would darken a face that is already dark.
    // State 4 gets no ring here and so looks the same as state 3.
    const QColor face = state == 2 ? QColor(40, 84, 140) : shade(QColor(34, 58, 94), state);
    fillRounded(p, r, qMin(r.height(), r.width()) * 0.18, face.lighter(130), face.darker(125), QColor(120, 140, 170));
    if (state == 2) {
        p.setPen(QPen(amber, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 3, 3);
    }
}

// An output channel button: off is plain steel; on is lit amber with the
// channel's own colour as a band, so each channel reads apart.
void paintChannelButton(QPainter &p, const QRectF &r, int on, const QString &colourName)
{
    // Any value other than 0 counts as on.
    const QColor face = on ? QColor(244, 170, 70) : steelLight;
    fillRounded(p, r, 3, face.lighter(112), face.darker(118), steelDark.darker(130));
    if (!on)
        return;
    const QColor band(colourName);
    // The band is 3 pixels high and ends 3 pixels above the bottom edge: in a picture 30 high it
    // covers 24 to 27.
    const QRectF strip(r.left() + 3, r.bottom() - 6, r.width() - 6, 3);
    p.setPen(QPen(QColor(20, 20, 20), 0.5));
    // A missing or unknown colour name gives an invalid QColor, and the band then falls back to
    // amber.
    p.setBrush(band.isValid() ? band : amber);
    p.drawRoundedRect(strip, 1.5, 1.5);
}

// The message box pictures: a disc or triangle with its sign drawn on it.
void paintSymbol(QPainter &p, const QRectF &r, int kind)
{
    // These values index the colours array below, so the two must stay in the same order.
    enum Sign { Info, Success, Warning, Error };
    const QColor colours[] = {QColor(40, 110, 200), QColor(40, 160, 70), QColor(230, 150, 0), QColor(200, 40, 40)};
    // Kinds outside 0 to 3 are pulled to the nearest end, which keeps the array access in range: 7
    // is drawn as Error.
    const int sign = qBound(0, kind, 3);
    const QColor colour = colours[sign];
    const QRectF body = r.adjusted(1, 1, -1, -1);
    p.setPen(QPen(colour.darker(150), 1.2));
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(1, colour.darker(115));
    p.setBrush(g);
    if (sign == Warning) {
        QPainterPath path;
        path.moveTo(body.center().x(), body.top());
        path.lineTo(body.right(), body.bottom());
        path.lineTo(body.left(), body.bottom());
        path.closeSubpath();
        p.drawPath(path);
    } else {
        p.drawEllipse(body);
    }
    // In units of the picture: a 32 x 32 picture has u == 1.
    const qreal u = body.width() / 30.0;
    // Both axes of the sign are scaled by the width alone, so the sign sits properly only in a
    // square picture.
    const QPointF o = body.topLeft();
    auto at = [&](qreal x, qreal y) { return o + QPointF(x * u, y * u); };
    // The round cap matters for the dots of Info and Warning: a point drawn with this pen becomes
    // a disc as wide as the strokes.
    p.setPen(QPen(Qt::white, 3.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (sign) {
    case Info:
        p.drawLine(at(15, 13), at(15, 23));
        p.drawPoint(at(15, 7.5));
        break;
    case Success: {
        QPainterPath tick;
        tick.moveTo(at(8, 15.5));
        tick.lineTo(at(13, 21));
        tick.lineTo(at(22.5, 9.5));
        p.drawPath(tick);
        break;
    }
    case Warning:
        p.drawLine(at(15, 10), at(15, 19.5));
        p.drawPoint(at(15, 25));
        break;
    case Error:
        p.drawLine(at(9.5, 9.5), at(20.5, 20.5));
        p.drawLine(at(20.5, 9.5), at(9.5, 20.5));
        break;
    }
}

void paintToggle(QPainter &p, const QRectF &r, int on, const QString &text)
{
    const QColor face = on ? amber : steelLight;
    fillRounded(p, r, 3, face.lighter(115), face.darker(120), steelDark.darker(130));
    // The lamp takes a quarter of the width but at most 10 pixels: 10 in a toggle 60 wide, 6 in
    // one 24 wide.
    const QRectF lamp(r.left() + 4, r.center().y() - 2, qMin(10.0, r.width() / 4), 4);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(255, 230, 120) : QColor(70, 74, 80));
    p.drawRoundedRect(lamp, 2, 2);
    // The lamp starts 4 pixels in, so this moves the caption's left edge to exactly where the lamp
    // ends, and the text is centred in what remains.
    caption(p, r.adjusted(lamp.width() + 4, 0, 0, 0), text, ink);
}

void paintGroove(QPainter &p, const QRectF &r, bool horizontal, const QColor &fill)
{
    // End to end, so that a groove longer than the picture tiles seamlessly.
    const qreal thick = 4;
    const QRectF slot = horizontal ? QRectF(r.left(), r.center().y() - thick / 2, r.width(), thick)
                                   : QRectF(r.center().x() - thick / 2, r.top(), thick, r.height());
    p.fillRect(slot, fill);
    // A dark line along the top or left side only makes the slot look sunken.
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    if (horizontal) {
        p.drawLine(QPointF(slot.left(), slot.top()), QPointF(slot.right(), slot.top()));
    } else {
        p.drawLine(QPointF(slot.left(), slot.top()), QPointF(slot.left(), slot.bottom()));
    }
}

void paintHandle(QPainter &p, const QRectF &r, bool horizontal, int state)
{
    const QRectF cap = r.adjusted(1, 1, -1, -1);
    // The shading runs along the direction of travel, light in the middle, so the cap looks
    // rounded.
    QLinearGradient g(horizontal ? cap.topLeft() : cap.topLeft(), horizontal ? cap.topRight() : cap.bottomLeft());
    const QColor face = shade(steelLight, state);
    g.setColorAt(0, face.darker(125));
    g.setColorAt(0.5, face.lighter(125));
    g.setColorAt(1, face.darker(125));
    p.setPen(QPen(QColor(30, 34, 40), 1));
    p.setBrush(g);
    p.drawRoundedRect(cap, 2, 2);
    // The grip line lies across the direction of travel and marks the handle's centre. It turns
    // amber in state 2.
    p.setPen(QPen(state == 2 ? amber : QColor(30, 34, 40), 2));
    if (horizontal)
        p.drawLine(QPointF(cap.center().x(), cap.top() + 3), QPointF(cap.center().x(), cap.bottom() - 3));
    else
        p.drawLine(QPointF(cap.left() + 3, cap.center().y()), QPointF(cap.right() - 3, cap.center().y()));
}

void paintLamp(QPainter &p, const QRectF &r, bool on, const QColor &onColour)
{
    const qreal d = qMin(r.width(), r.height()) - 2;
    const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    // The gradient's centre is moved up and left by a sixth of the diameter to give a highlight: 3
    // pixels for a 20 x 20 picture, whose disc is 18 wide.
    QRadialGradient g(disc.center() - QPointF(d / 6, d / 6), d / 1.5);
    // When off, every lamp is the same dark red, whatever its on colour.
    const QColor c = on ? onColour : QColor(70, 30, 30);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c.darker(140));
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(g);
    p.drawEllipse(disc);
}

void paintArrow(QPainter &p, const QRectF &r, bool up)
{
    if (up) {
        // The same arrow turned over.
        p.translate(0, r.top() + r.bottom());
        // Together with the translation this maps y to top + bottom - y, so in a picture 20 high y
        // = 6 lands on 14. The transform is not undone, so anything drawn later with this painter
        // would be flipped too.
        p.scale(1, -1);
    }
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.15, r.top() + r.height() * 0.3);
    path.lineTo(r.right() - r.width() * 0.15, r.top() + r.height() * 0.3);
    path.lineTo(r.center().x(), r.bottom() - r.height() * 0.25);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(steelLight);
    p.drawPath(path);
}

void paintCover(QPainter &p, const QRectF &r)
{
    // Translucent, so the locked controls stay readable beneath it.
    p.fillRect(r, QColor(20, 24, 30, 90));
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // Hatching with a period of CoverPeriod both ways; each line runs past
    // the edges, so every cell is drawn alike and a picture of whole
    // periods tiles without a seam.
    const qreal h = r.height();
    // Starting at -h - CoverPeriod makes x + y constant along each line at -12, 0, 12, 24 and so
    // on, whatever the height. The pattern is therefore fixed to the top left corner, and moving
    // it by 12 either way gives the same lines.
    for (qreal x = -h - CoverPeriod; x < r.width() + CoverPeriod; x += CoverPeriod)
        p.drawLine(QPointF(x - 2, h + 2), QPointF(x + h + 2, -2));
}

void paintDial(QPainter &p, const QRectF &r)
{
    const qreal d = qMin(r.width(), r.height()) - 2;
    const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    QRadialGradient g(disc.center(), d / 2);
    g.setColorAt(0, QColor(96, 106, 120));
    g.setColorAt(0.85, QColor(40, 46, 56));
    g.setColorAt(1, QColor(16, 18, 22));
    p.setPen(QPen(QColor(10, 10, 10), 1));
    p.setBrush(g);
    p.drawEllipse(disc);
    p.setPen(QPen(steelLight, 1));
    // Eleven ticks cover 270 degrees clockwise in steps of 27: i = 0 is at 225 degrees, lower
    // left, i = 5 at 90, straight up, and i = 10 at -45, lower right. The sine is negated because
    // y grows downwards in the picture.
    for (int i = 0; i <= 10; ++i) {
        const qreal a = (225.0 - i * 27.0) * M_PI / 180.0;
        const QPointF c = disc.center();
        p.drawLine(c + QPointF(std::cos(a), -std::sin(a)) * (d / 2 - 2),
                   c + QPointF(std::cos(a), -std::sin(a)) * (d / 2 - 7));
    }
}

void paintPointer(QPainter &p, const QRectF &r)
{
    // Points straight up; the knob rotates it.
    const QPointF c = r.center();
    const qreal len = qMin(r.width(), r.height()) / 2 - 2;
    p.setPen(QPen(amber, 3, Qt::SolidLine, Qt::RoundCap));
    // The line starts a quarter of the way out, which leaves the centre of the picture free.
    p.drawLine(c + QPointF(0, -len * 0.25), c + QPointF(0, -len));
}

void paintMarker(QPainter &p, const QRectF &r, bool active)
{
    const qreal d = qMin(r.width(), r.height()) - 2;
    const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    p.setPen(QPen(Qt::white, 1.5));
    // Both fills are partly transparent, so what lies under the marker shows through.
    p.setBrush(active ? QColor(230, 115, 0, 220) : QColor(60, 90, 140, 180));
    p.drawEllipse(disc);
}

// A strip's captions on a clear ground: "text@x,width" items, each centred
// in its column of the picture.
void paintStrip(QPainter &p, const QRectF &r, const QString &captions)
{
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor(214, 224, 238));
    // Items are split at spaces, so a caption here cannot contain one. "A@10,30" centres A between
    // x = 10 and x = 40. An item without exactly two numbers' worth of fields after the @ is
    // skipped.
    for (const QString &item : captions.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString text = item.section(QLatin1Char('@'), 0, 0);
        const QStringList place = item.section(QLatin1Char('@'), 1).split(QLatin1Char(','));
        if (place.size() == 2)
            p.drawText(QRectF(place[0].toDouble(), r.top(), place[1].toDouble(), r.height()), Qt::AlignCenter, text);
    }
}

void paintFlag(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.2);
    path.lineTo(r.right() - r.width() * 0.15, r.top() + r.height() * 0.2);
    // The path is an open stroke through three points, a tick, so it is drawn with a pen and no
    // fill.
    p.setPen(QPen(QColor(40, 170, 60), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}
}

// Returns an 8 bit palette image when the picture has at most 256 colours, and otherwise the
// picture as it came. Callers must therefore accept either format.
QImage compact(const QImage &painted)
{
    constexpr int PaletteSize = 256;
    QHash<QRgb, int> index;
    QList<QRgb> palette;
    // Colour table entries are not premultiplied, so the pixels are brought to that form before
    // they are collected.
    const QImage plain = painted.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(plain.size(), QImage::Format_Indexed8);
    for (int y = 0; y < plain.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(plain.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < plain.width(); ++x) {
            auto found = index.constFind(row[x]);
            if (found == index.constEnd()) {
                // A 257th colour has no index that fits a byte, so the attempt ends here.
                if (palette.size() == PaletteSize)
                    return painted;
                // The size before the append is the new colour's position in the palette, so these
                // two lines must keep their order.
                found = index.insert(row[x], int(palette.size()));
                palette.append(row[x]);
            }
            out[x] = uchar(*found);
        }
    }
    indexed.setColorTable(palette);
    // Only when it gives back exactly the painted pixels.
    if (indexed.convertToFormat(painted.format()) != painted)
        return painted;
    return indexed;
}

// Reads "path width height look [state [caption]]". "a.png 80 24 button 2 Save all" gives state 2
// and the caption "Save all". Blank lines, # comments and malformed lines all return false, so the
// caller can't tell them apart from the result, and out is then left untouched.
bool parseSkinLine(const QString &line, SkinPicture &out)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return false;
    const QStringList f = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() < 4)
        return false;
    // okS starts true because the state may be left out. A caption needs a state before it, since
    // the fifth field must be a number.
    bool okW = false, okH = false, okS = true;
    SkinPicture p;
    p.path = f[0];
    p.width = f[1].toInt(&okW);
    p.height = f[2].toInt(&okH);
    p.look = f[3];
    if (f.size() > 4)
        p.state = f[4].toInt(&okS);
    // The caption is rebuilt from the split words, so runs of spaces inside it shrink to one.
    if (f.size() > 5)
        p.caption = f.mid(5).join(QLatin1Char(' '));
    // Sides must lie between 1 and 4096, which also keeps a mistyped size from asking for a huge
    // image.
    if (!okW || !okH || !okS || p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096)
        return false;
    out = p;
    return true;
}

// Returns a null image for an unknown look name, while "clear" gives a valid, fully transparent
// one. A new look needs a branch here.
QImage paintSkin(const SkinPicture &pic)
{
    QImage image(pic.width, pic.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and many looks don't cover the whole picture, so it has
    // to be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(0, 0, pic.width, pic.height);
    const QString &look = pic.look;
    if (look == QLatin1String("panel"))
        paintPanel(p, r, pic.state);
    else if (look == QLatin1String("button"))
        paintButton(p, r, pic.state, pic.caption);
    else if (look == QLatin1String("key"))
        // Sized as for the widest caption of a row of keys, "+7".
        paintButton(p, r, pic.state, pic.caption, QStringLiteral("+7"));
    else if (look == QLatin1String("toggle"))
        paintToggle(p, r, pic.state, pic.caption);
    else if (look == QLatin1String("groove-h") || look == QLatin1String("groove-v"))
        paintGroove(p, r, look.endsWith(QLatin1Char('h')), QColor(12, 16, 22));
    else if (look == QLatin1String("subpage"))
        paintGroove(p, r, true, amber);
    else if (look == QLatin1String("handle-h") || look == QLatin1String("handle-v"))
        paintHandle(p, r, look.endsWith(QLatin1Char('h')), pic.state);
    else if (look == QLatin1String("swatch"))
        paintLamp(p, r, pic.state, QColor(pic.caption));
    else if (look == QLatin1String("led"))
        paintLamp(p, r, pic.state, QColor(40, 220, 60));
    else if (look == QLatin1String("online")) {
        // Text only: the indicator beside it is the lamp.
        caption(p, r.adjusted(r.height() / 2, 0, 0, 0), pic.caption, pic.state ? QColor(120, 255, 140) : steelLight);
    } else if (look == QLatin1String("button-dark"))
        paintDarkButton(p, r, pic.state);
    else if (look == QLatin1String("channel"))
        paintChannelButton(p, r, pic.state, pic.caption);
    else if (look == QLatin1String("symbol"))
        paintSymbol(p, r, pic.state);
    else if (look == QLatin1String("radio"))
        paintLamp(p, r, pic.state, amber);
    else if (look == QLatin1String("arrow"))
        paintArrow(p, r, pic.state == 1);
    else if (look == QLatin1String("cover"))
        paintCover(p, r);
    else if (look == QLatin1String("dial"))
        paintDial(p, r);
    else if (look == QLatin1String("pointer"))
        paintPointer(p, r);
    else if (look == QLatin1String("marker"))
        paintMarker(p, r, pic.state);
    else if (look == QLatin1String("flag"))
        paintFlag(p, r);
    else if (look == QLatin1String("strip"))
        paintStrip(p, r, pic.caption);
    else if (look == QLatin1String("logo")) {
        caption(p, r, pic.caption, steelLight);
    } else if (look == QLatin1String("clear")) {
        // Left transparent: the widget paints on it.
    } else {
        p.end();
        return {};
    }
    // Painting must be finished before compact reads the pixels.
    p.end();
    return compact(image);
}
