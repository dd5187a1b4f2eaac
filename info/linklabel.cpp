#include "info/linklabel.h"

#include "widgets/shell.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QUrl>

bool isWebAddress(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

LinkLabel::LinkLabel(QWidget* parent) : LinkLabel(QString(), parent) {}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    // Plain text only: a link label never interprets what it shows.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent* e)
{
    // Acts on the press, not on the release.
    if (e->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(e);
        return;
    }
    e->accept();
    if (m_target.isEmpty()) m_target = text();
    if (m_target.isEmpty()) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = isWebAddress(m_target) && openExternally(m_target);
    QGuiApplication::restoreOverrideCursor();
    if (!opened) {
        beep();
        emit openFailed();
        return;
    }
    update();
}
