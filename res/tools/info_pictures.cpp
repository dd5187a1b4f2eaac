// Draws the pictures of the information windows: the maker's logo ("maker-logo"), the
// partner's logo ("partner-logo"), both 48 x 48, and the question mark of the help button
// ("question-mark", 23 x 23).
// Usage: info_pictures <res/img folder>. Writes <id>.png and <id>@2x.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace
{
using Drawing = std::function<void(QPainter&)>;

bool save(const QString& dir, const char* id, int side, const Drawing& draw)
{
    for (int scale : {1, 2}) {
        QImage img(side * scale, side * scale, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        draw(p);
        p.end();
        const QString name = scale == 1 ? QStringLiteral("%1/%2.png").arg(dir).arg(id)
                                        : QStringLiteral("%1/%2@2x.png").arg(dir).arg(id);
        if (!img.save(name)) return false;
    }
    return true;
}

// A dark blue rounded square holding a white "Q" whose tail is an arrow.
void makerLogo(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 99));
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(11, 10, 24, 24));
    p.drawLine(QPointF(28, 28), QPointF(37, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 60));
    p.drawEllipse(QRectF(20, 19, 6, 6));
}

// An open book in green and orange under a small sun: a teaching institute.
void partnerLogo(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 190, 40));
    p.drawEllipse(QRectF(18, 3, 12, 12));
    QPen rays(QColor(255, 190, 40), 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(rays);
    p.drawLine(QPointF(24, 0.5), QPointF(24, 1.5));
    p.drawLine(QPointF(13, 9), QPointF(15, 9));
    p.drawLine(QPointF(33, 9), QPointF(35, 9));

    QPainterPath left;
    left.moveTo(24, 22);
    left.cubicTo(17, 17, 9, 17, 3, 20);
    left.lineTo(3, 43);
    left.cubicTo(9, 40, 17, 40, 24, 45);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(24, 22);
    right.cubicTo(31, 17, 39, 17, 45, 20);
    right.lineTo(45, 43);
    right.cubicTo(39, 40, 31, 40, 24, 45);
    right.closeSubpath();
    p.setPen(QPen(QColor(0, 80, 40), 1.5));
    p.setBrush(QColor(60, 160, 90));
    p.drawPath(left);
    p.setBrush(QColor(230, 120, 40));
    p.drawPath(right);
    p.setPen(QPen(Qt::white, 1.2));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 27 + 5 * i;
        p.drawLine(QPointF(7, y), QPointF(20, y + 2));
        p.drawLine(QPointF(28, y + 2), QPointF(41, y));
    }
}

// A navy question mark on white.
void questionMark(QPainter& p)
{
    const QColor navy(0, 0, 156);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(navy, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(6.5, 8);
    hook.cubicTo(6.5, 2.5, 16.5, 2.5, 16.5, 8);
    hook.cubicTo(16.5, 11.5, 11.5, 11.5, 11.5, 15);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRect(QRectF(10, 17, 3, 3));
}
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: info_pictures <res/img folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    const bool ok = save(dir, "maker-logo", 48, makerLogo) &&
                    save(dir, "partner-logo", 48, partnerLogo) &&
                    save(dir, "question-mark", 23, questionMark);
    return ok ? 0 : 1;
}
