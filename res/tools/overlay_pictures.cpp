// Draws the main window's pictures: the strip buttons and the axes panel's buttons (21 x 21),
// the two selector strips (cells of 20 x 14 on magenta) and the program icon.
// Usage: overlay_pictures <output folder>   (the folder is res/img of the source tree)
// Writes <id>.png and <id>@2x.png for every picture, and icon128_<size>.png for the icon.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdio>
#include <functional>

namespace
{
// Set once in main() before the first picture is drawn; save() puts it in front of every file
// name.
QString g_out;

bool save(const QImage& img, const QString& name)
{
    const QString path = g_out + u'/' + name;
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A picture drawn in logical pixels, saved at scale 1 and 2.
bool picture(const QString& id, QSize size, const std::function<void(QPainter&)>& draw,
             bool smooth = true)
{
    // Both scales are tried even when the first cannot be written, so each failure gets its own
    // message.
    bool ok = true;
    for (int scale : {1, 2}) {
        QImage img(size * scale, QImage::Format_RGB32);
        // The format has no alpha channel, so what a drawing leaves uncovered, such as the corners
        // outside a rounded square, stays white.
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, smooth);
        // The drawings keep to logical coordinates: a 21 x 21 button at scale 2 fills a 42 x 42
        // image without knowing it.
        p.scale(scale, scale);
        draw(p);
        // Painting has to be finished before the image is saved.
        p.end();
        ok &= save(img, scale == 1 ? QStringLiteral("%1.png").arg(id)
                                   : QStringLiteral("%1@2x.png").arg(id));
    }
    return ok;
}

// ---- The window buttons: coloured rounded squares with a white symbol -------------------

enum class Look { Normal, Pressed, Hot };

// darker(140) divides the brightness by 1.4, so the 200 of the red and the blue drops to about
// 143; lighter(135) multiplies it by 1.35.
QColor shade(QColor base, Look look)
{
    switch (look) {
    case Look::Pressed:
        return base.darker(140);
    case Look::Hot:
        return base.lighter(135);
    default:
        return base;
    }
}

void roundedSquare(QPainter& p, QColor fill, qreal radius)
{
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(fill);
    // The half-pixel offset centres the one-pixel outline on the outermost pixels: it covers 0 to
    // 1 and 20 to 21, exactly inside the 21 x 21 picture.
    p.drawRoundedRect(QRectF(0.5, 0.5, 20, 20), radius, radius);
}

QPen whitePen(qreal width, Look look, bool fadeWhenPressed = false)
{
    QColor c = Qt::white;
    // Only the quit button asks for this: its cross turns pink while pressed, where the other
    // symbols stay white.
    if (fadeWhenPressed && look == Look::Pressed) c = QColor(235, 170, 170);
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

const QColor kRed(200, 30, 30);
const QColor kBlue(30, 90, 200);

void drawQuit(QPainter& p, Look look)
{
    roundedSquare(p, shade(kRed, look), 4);
    p.setPen(whitePen(2.4, look, true));
    p.drawLine(QPointF(6.5, 6.5), QPointF(14.5, 14.5));
    p.drawLine(QPointF(14.5, 6.5), QPointF(6.5, 14.5));
}

void drawHelp(QPainter& p, Look look)
{
    roundedSquare(p, shade(kBlue, look), 4);
    p.setPen(whitePen(2.2, look));
    // roundedSquare() leaves its fill brush set. Without this reset the open curve of the question
    // mark would be closed and filled.
    p.setBrush(Qt::NoBrush);
    QPainterPath q;
    q.moveTo(7.2, 7.8);
    q.cubicTo(7.2, 4.2, 14.2, 4.2, 14.0, 7.8);
    q.cubicTo(13.9, 10.0, 10.5, 10.4, 10.5, 13.0);
    p.drawPath(q);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10.5, 16.2), 1.4, 1.4);
}

// Draws with no brush, so the button's colour shows through the window below its title bar.
void windowOutline(QPainter& p, QRectF r)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.2));
    p.drawRect(r);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 2.2), Qt::white); // title bar
}

void drawMaximise(QPainter& p, Look look)
{
    roundedSquare(p, shade(kBlue, look), 2);
    windowOutline(p, QRectF(5, 5, 11, 11));
}

void drawMinimise(QPainter& p, Look look)
{
    roundedSquare(p, shade(kBlue, look), 2);
    p.fillRect(QRectF(6, 13.5, 9, 2.5), Qt::white);
}

void drawRestore(QPainter& p, Look look)
{
    // Kept in a variable because the same shade is needed twice: for the button itself and to
    // blank the part of the back window that the front one covers. The two overlap from 7.5 to
    // 13.5 across and 8.5 to 12.5 down, so the order back outline, fill, front outline matters.
    const QColor fill = shade(kBlue, look);
    roundedSquare(p, fill, 2);
    windowOutline(p, QRectF(7.5, 4.5, 9, 8));
    // The front window hides what lies behind it.
    p.fillRect(QRectF(4.5, 8.5, 9, 8), fill);
    windowOutline(p, QRectF(4.5, 8.5, 9, 8));
}

// ---- The framed tool buttons: navy frame, symbol on white / pale yellow / light orange ---

const QColor kNavy(0, 0, 128);
const QColor kPaleYellow(255, 255, 189);
const QColor kLightOrange(255, 231, 156);

QColor toolBack(Look look)
{
    return look == Look::Pressed ? kPaleYellow : look == Look::Hot ? kLightOrange : Qt::white;
}

// Covers the whole 21 x 21 area first, so it must come before the symbol. It leaves the navy pen
// set when a frame is drawn, and callers choose their own pen or use fillRect().
void toolFrame(QPainter& p, QColor back, bool frame)
{
    p.fillRect(QRectF(0, 0, 21, 21), back);
    if (frame) {
        p.setPen(QPen(kNavy, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 20, 20));
    }
}

void drawWrench(QPainter& p, Look look)
{
    // The wrench has a frame only when pressed or hot; the minus, plus and padlock are given one
    // in every state by main().
    toolFrame(p, toolBack(look), look != Look::Normal);
    p.save();
    // The wrench is drawn upright around the origin, handle down and head up, then moved to the
    // button's centre and turned 45 degrees anticlockwise, so the head points to the upper left.
    p.translate(10.5, 10.5);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(-1.6, -2, 3.2, 10.5), 1.2, 1.2); // handle
    QPainterPath head;
    head.addEllipse(QPointF(0, -4.5), 4.2, 4.2);
    QPainterPath jaw;
    jaw.addRect(QRectF(-1.5, -9.5, 3, 5.5)); // the opening of the jaw
    // The head is a circle from -8.7 to -0.3 in height. The rectangle starts above it at -9.5 and
    // ends at -4, just past its centre, which leaves an open slot 3 wide.
    p.drawPath(head.subtracted(jaw));
    p.restore();
}

void drawMinus(QPainter& p, QColor back, bool frame)
{
    toolFrame(p, back, frame);
    p.fillRect(QRectF(5, 9.5, 11, 2), kNavy);
}

void drawPlus(QPainter& p, QColor back, bool frame)
{
    toolFrame(p, back, frame);
    p.fillRect(QRectF(5, 9.5, 11, 2), kNavy);
    p.fillRect(QRectF(9.5, 5, 2, 11), kNavy);
}

void drawPadlock(QPainter& p, QColor back, bool frame)
{
    toolFrame(p, back, frame);
    const QColor gold(212, 160, 23);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold.darker(120), 2.0));
    // drawArc() counts in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half of the ellipse. It ends at mid-height, 3.5 + 4.5 = 8, where the two straight legs
    // take over.
    p.drawArc(QRectF(6.5, 3.5, 8, 9), 0, 180 * 16); // shackle
    p.drawLine(QPointF(6.5, 8), QPointF(6.5, 10));
    p.drawLine(QPointF(14.5, 8), QPointF(14.5, 10));
    p.setPen(QPen(gold.darker(150), 1));
    p.setBrush(gold);
    // Drawn after the shackle so that it hides the ends of the legs, which run down to 10 while
    // the body starts at 9.5.
    p.drawRoundedRect(QRectF(4.5, 9.5, 12, 8), 1.5, 1.5); // body
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 10));
    p.drawEllipse(QPointF(10.5, 12.8), 1.2, 1.2); // keyhole
    p.drawRect(QRectF(10, 13, 1, 2.8));
}

// ---- Selector strips: 20 x 14 cells on magenta, drawn without smoothing so that every pixel
// is either exactly magenta (see-through) or a real colour.

const QColor kMagenta(255, 0, 255);

// Calls drawCell once per cell with the origin moved to that cell's corner, and lowers ok when
// either file cannot be written; it never raises it again.
void strip(const QString& id, int cells, const std::function<void(QPainter&, int)>& drawCell,
           bool& ok)
{
    QImage img(20 * cells, 14, QImage::Format_RGB32);
    img.fill(kMagenta);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < cells; ++i) {
        p.save();
        p.translate(20 * i, 0);
        // Set after the translation, so it limits painting to the current cell: cell 2 may touch
        // only columns 40 to 59. restore() then drops the clip together with the pen and brush the
        // cell left behind.
        p.setClipRect(0, 0, 20, 14);
        drawCell(p, i);
        p.restore();
    }
    p.end();
    ok &= save(img, QStringLiteral("%1.png").arg(id));
    // Pixel art: the high-density variant repeats every pixel, keeping the edges exact.
    ok &= save(img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
               QStringLiteral("%1@2x.png").arg(id));
}

// Each row ends at its terminating zero, so rows may differ in length, but n must not exceed the
// number of rows. Characters other than '#' leave the background as it is.
void pixels(QPainter& p, int x0, int y0, const char* const* rows, int n, QColor c)
{
    for (int y = 0; y < n; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] == '#') p.fillRect(x0 + x, y0 + y, 1, 1, c);
}

void modeCell(QPainter& p, int cell)
{
    p.setPen(Qt::black);
    switch (cell) {
    case 0: // a small window with its title bar
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 13, 11);
        // One wider than the outline above it: a one-pixel pen makes drawRect() cover width + 1
        // pixels, so 13 there spans the same 14 columns as this fill.
        p.fillRect(3, 1, 14, 3, Qt::black);
        break;
    case 1: { // a four-headed arrow
        p.fillRect(9, 2, 2, 10, Qt::black);
        p.fillRect(4, 6, 12, 2, Qt::black);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(10, 0), QPoint(7, 3), QPoint(12, 3)}));
        p.drawPolygon(QPolygon({QPoint(10, 13), QPoint(7, 10), QPoint(12, 10)}));
        p.drawPolygon(QPolygon({QPoint(2, 7), QPoint(5, 4), QPoint(5, 9)}));
        p.drawPolygon(QPolygon({QPoint(17, 7), QPoint(14, 4), QPoint(14, 9)}));
        break;
    }
    default: { // an hourglass
        static const char* const rows[] = {
            "#########", ".#.....#.", ".#.###.#.", "..#.#.#..", "...#.#...", "....#....",
            "....#....", "...#.#...", "..#...#..", ".#..#..#.", ".#.###.#.", "#########",
        };
        // Nine columns by twelve rows placed at (6, 1) reach column 14 and row 12, inside the 20 x
        // 14 cell.
        pixels(p, 6, 1, rows, 12, QColor(120, 70, 20));
        break;
    }
    }
}

void axesCell(QPainter& p, int cell)
{
    switch (cell) {
    case 0: { // a blue globe
        p.setPen(QColor(0, 40, 140));
        p.setBrush(QColor(40, 110, 220));
        // With the pen, a size of 12 covers 13 pixels, 4 to 16 across and 1 to 13 down. The middle
        // is therefore (10, 7), where the two pale lines cross.
        p.drawEllipse(4, 1, 12, 12);
        p.setPen(QColor(200, 225, 255));
        p.drawLine(5, 7, 15, 7);
        p.drawLine(10, 2, 10, 12);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(7, 2, 6, 10);
        break;
    }
    case 1: // a clock: black rim, white face, two hands
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawEllipse(4, 0, 13, 13);
        p.drawLine(10, 6, 10, 2);
        p.drawLine(10, 6, 13, 8);
        break;
    case 2: { // the four letters around the cell
        static const char* const N[] = {"#..#", "##.#", "#.##", "#..#"};
        static const char* const S[] = {".###", "##..", "..##", "###."};
        static const char* const E[] = {"###", "##.", "#..", "###"};
        static const char* const W[] = {"#...#", "#.#.#", "#.#.#", ".#.#."};
        // Every letter is four rows high: the upper one takes rows 0 to 3, the side ones 5 to 8
        // and the lower one 10 to 13, the last row of the cell.
        pixels(p, 8, 0, N, 4, Qt::black);
        pixels(p, 8, 10, S, 4, Qt::black);
        pixels(p, 3, 5, E, 4, Qt::black);
        pixels(p, 13, 5, W, 4, Qt::black);
        break;
    }
    default: // no picture
        break;
    }
}

// ---- Icon: a four-way arrow, blue up, red right, dark red down, green left, white centre --

QImage icon(int size)
{
    // Unlike the button pictures, the icon has an alpha channel, so the area around the arrows
    // stays see-through.
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // All coordinates below lie on a 32 x 32 grid; size 16 halves them and size 256 multiplies
    // them by 8.
    p.scale(size / 32.0, size / 32.0);
    const QPolygonF up({QPointF(16, 0.5), QPointF(23, 7.5), QPointF(18.5, 7.5), QPointF(18.5, 13),
                        QPointF(13.5, 13), QPointF(13.5, 7.5), QPointF(9, 7.5)});
    const struct {
        qreal angle;
        QColor colour;
    } arms[] = {
        {0, QColor(30, 80, 220)},   // up: blue
        {90, QColor(225, 30, 30)},  // right: red
        {180, QColor(130, 0, 0)},   // down: dark red
        {270, QColor(30, 160, 50)}, // left: green
    };
    for (const auto& arm : arms) {
        p.save();
        // Turns the one arrow shape about the grid's centre instead of its corner. At 90 degrees
        // the tip (16, 0.5) lands on (31.5, 16), the right edge.
        p.translate(16, 16);
        p.rotate(arm.angle);
        p.translate(-16, -16);
        p.setPen(QPen(arm.colour.darker(150), 0.8));
        p.setBrush(arm.colour);
        p.drawPolygon(up);
        p.restore();
    }
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    p.setBrush(Qt::white);
    // Painted last, so it covers the inner ends of the arms: they stop at 13 and the square begins
    // at 12.5.
    p.drawRect(QRectF(12.5, 12.5, 7, 7));
    return img;
}
} // namespace

int main(int argc, char* argv[])
{
    // Must be set before the QGuiApplication is built, which is when Qt picks its platform plugin;
    // the tool then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("res/img");
    QDir().mkpath(g_out);
    const QSize b(21, 21);
    // Gathers the result of every save. A failure does not stop the run: the remaining pictures
    // are still drawn and the exit status is 1.
    bool ok = true;
    const struct {
        const char* name;
        void (*draw)(QPainter&, Look);
    } windowButtons[] = {
        {"quit", drawQuit},         {"help", drawHelp},       {"maximise", drawMaximise},
        {"minimise", drawMinimise}, {"restore", drawRestore}, {"settings", drawWrench},
    };
    for (const auto& w : windowButtons) {
        const QString name = QLatin1String(w.name);
        ok &= picture(name, b, [&](QPainter& p) { w.draw(p, Look::Normal); });
        ok &= picture(name + "-pressed", b, [&](QPainter& p) { w.draw(p, Look::Pressed); });
        ok &= picture(name + "-hot", b, [&](QPainter& p) { w.draw(p, Look::Hot); });
    }

    const struct {
        const char* name;
        // These take a background colour instead of a Look, which lets the padlock also be drawn
        // on red for its latched picture.
        void (*draw)(QPainter&, QColor, bool);
    } tools[] = {{"minus", drawMinus}, {"plus", drawPlus}, {"padlock", drawPadlock}};
    for (const auto& t : tools) {
        const QString name = QLatin1String(t.name);
        ok &= picture(name, b, [&](QPainter& p) { t.draw(p, Qt::white, true); });
        ok &= picture(name + "-pressed", b, [&](QPainter& p) { t.draw(p, kPaleYellow, true); });
        ok &= picture(name + "-hot", b, [&](QPainter& p) { t.draw(p, kLightOrange, true); });
    }
    ok &= picture(QStringLiteral("padlock-latched"), b,
                  [&](QPainter& p) { drawPadlock(p, QColor(220, 20, 20), true); });

    strip(QStringLiteral("mode-strip"), 3, modeCell, ok);
    // The fourth cell reaches the default case of axesCell() and stays wholly magenta, so it is an
    // entry without a picture.
    strip(QStringLiteral("axes-strip"), 4, axesCell, ok);

    // Each size is drawn from the shapes anew, not scaled from another image.
    for (int size : {16, 24, 32, 48, 256})
        ok &= save(icon(size), QStringLiteral("icon128_%1.png").arg(size));
    return ok ? 0 : 1;
}
