/*
 * Turns a label into a link whose three ways in, the left button, the keyboard and the accessible
 * action, all end in open(). That function settles the target, lets only web addresses through to
 * openExternally(), and answers a failure with a beep and openFailed. The first link constructed
 * also installs the factory through which Qt obtains a LinkAccessible for each link.
 */
#include "info/linklabel.h"

#include "widgets/shell.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>

namespace
{
// A link for assistive technology: named by what it shows, its address said in its
// description, opened by its one action.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* link = static_cast<const LinkLabel*>(widget());
        switch (t) {
        case QAccessible::Name:
            return link->accessibleName().isEmpty() ? link->text() : link->accessibleName();
        case QAccessible::Value:
            return link->target();
        case QAccessible::Description:
            return link->accessibleDescription().isEmpty()
                       ? LinkLabel::tr("Ouvre %1 dans le navigateur").arg(link->target())
                       : link->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction()) static_cast<LinkLabel*>(widget())->open();
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList();
    }
};

// Qt asks with the object's class name and then with those of its base classes, so a subclass of
// LinkLabel is served too. The name match is what makes the cast valid; a null answer lets Qt go
// on looking.
QAccessibleInterface* linkAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("LinkLabel") && object && object->isWidgetType())
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    return nullptr;
}
} // namespace

// QUrl lower-cases the scheme, so capitals in it do no harm. A bare host name without a scheme is
// parsed as a path, has no host and is refused.
bool isWebAddress(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

LinkLabel::LinkLabel(QWidget* parent) : LinkLabel(QString(), parent) {}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    static const bool accessibleLinks = (QAccessible::installFactory(&linkAccessible), true);
    Q_UNUSED(accessibleLinks);
    // Plain text only: a link label never interprets what it shows.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // A link the keyboard cannot reach is no link for a user without a mouse.
    setFocusPolicy(Qt::StrongFocus);
}

// Once the label's text has been taken as target, a later setText() no longer changes what opens;
// setTarget() does. With neither target nor text it returns without beep or signal.
void LinkLabel::open()
{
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

void LinkLabel::mousePressEvent(QMouseEvent* e)
{
    // Acts on the press, not on the release.
    if (e->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(e);
        return;
    }
    e->accept();
    open();
}

void LinkLabel::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Only Ctrl, Alt and Meta rule a key out, because Enter on the keypad arrives with a modifier
    // of its own. Accepting the event keeps Return from travelling on to a dialog and pressing its
    // default button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        e->accept();
        open();
        return;
    }
    QLabel::keyPressEvent(e);
}

void LinkLabel::paintEvent(QPaintEvent* e)
{
    // The label paints first so that the focus frame lies on top of it.
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    QPainter p(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &p, this);
}
