// Draws the font list's mark strip ("font-marks"): two 15 x 12 images side by side on the
// magenta mask colour, image 0 a small printer, image 1 the outline-font mark (two
// overlapping letters T). Writes font-marks.png and the doubled font-marks@2x.png into the folder
// given as the first argument (default: res/img).
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace
{
struct Box {
    int x, y, w, h;
    QRgb colour;
};

// Pixel art in 15 x 12 cells; the mask colour is the background and nothing else.
const QRgb kMask = qRgb(255, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kNavy = qRgb(0, 0, 128);

const Box kPrinter[] = {
    {4, 1, 7, 4, kWhite}, // paper sticking out
    {4, 1, 7, 1, kBlack},   {4, 1, 1, 4, kBlack},  {10, 1, 1, 4, kBlack},
    {1, 5, 13, 5, kSilver}, // body
    {1, 5, 13, 1, kBlack},  {1, 9, 13, 1, kBlack}, {1, 5, 1, 5, kBlack},
    {13, 5, 1, 5, kBlack},  {3, 7, 2, 1, kGrey}, // panel light
    {4, 10, 7, 1, kGrey},                        // tray
};

const Box kOutlineMark[] = {
    {1, 1, 8, 2, kGrey}, // back T: bar
    {4, 3, 2, 6, kGrey}, //         stem
    {6, 4, 8, 2, kNavy}, // front T: bar, over the back one
    {9, 6, 2, 6, kNavy}, //          stem
};

QImage draw(int scale)
{
    QImage img(30 * scale, 12 * scale, QImage::Format_RGB32);
    img.fill(kMask);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Box& b : kPrinter)
        p.fillRect(b.x * scale, b.y * scale, b.w * scale, b.h * scale, QColor(b.colour));
    for (const Box& b : kOutlineMark)
        p.fillRect((15 + b.x) * scale, b.y * scale, b.w * scale, b.h * scale, QColor(b.colour));
    return img;
}
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("res/img");
    QDir().mkpath(dir);
    bool ok = draw(1).save(dir + QStringLiteral("/font-marks.png"));
    ok = draw(2).save(dir + QStringLiteral("/font-marks@2x.png")) && ok;
    if (!ok) std::fprintf(stderr, "could not write the pictures into %s\n", qPrintable(dir));
    return ok ? 0 : 1;
}
