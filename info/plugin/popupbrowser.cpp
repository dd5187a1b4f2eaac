// The announcement pop-up: a fixed-size dialog filled by a web view. Every navigation, the
// first one included, goes through the program's rule: a page ending in "/abort" closes the
// pop-up and only web pages are loaded.
#include "core/dialogunits.h"
#include "info/navigationrule.h"
#include "info/popupplugin.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QOpenGLContext>
#include <QPalette>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

QT_BEGIN_NAMESPACE
// Exported by Qt GUI; the web engine draws through a context shared with the application's.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace
{
// The web engine needs the application-wide shared context that a program carrying it from
// the start would have made before its QApplication. Made here, once, on first use.
void ensureSharedContext()
{
    if (qt_gl_global_share_context()) return;
    auto* context = new QOpenGLContext(qApp); // lives as long as the application
    context->create();
    qt_gl_set_global_share_context(context);
}

class PopUpPage : public QWebEnginePage
{
public:
    PopUpPage(QWebEngineProfile* profile, QDialog* dialog)
        : QWebEnginePage(profile, dialog), m_dialog(dialog)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        switch (beforeNavigate(url)) {
        case NavigationVerdict::Load:
            return true;
        case NavigationVerdict::Close:
            // Closed once the engine is back in its own loop.
            QMetaObject::invokeMethod(m_dialog, &QDialog::accept, Qt::QueuedConnection);
            return false;
        case NavigationVerdict::Refuse:
            return false;
        }
        return false;
    }

private:
    QDialog* m_dialog;
};

// Escape closes the pop-up wherever its focus is. The web view takes every key for the page
// and gives the dialog none, and each page may bring a view of its own, so the key is caught
// on its way to any widget of the dialog.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QDialog* dialog) : m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        if (static_cast<QWidget*>(watched)->window() != m_dialog) return false;
        m_dialog->reject();
        return true;
    }

private:
    QDialog* m_dialog;
};

class PopUpBrowser : public QObject, public IPopUpBrowser
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IPopUpBrowser_iid)
    Q_INTERFACES(IPopUpBrowser)
public:
    int runPopUp(const QUrl& page) override
    {
        // An empty address shows an empty page; any other goes through the rule.
        if (!page.isEmpty() && beforeNavigate(page) != NavigationVerdict::Load) return 0;
        QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                    Qt::MSWindowsFixedSizeDialogHint);
        dialog.setWindowTitle(QCoreApplication::translate("PopUpBrowser", "Informations Quenor"));
        dialog.setObjectName(QStringLiteral("PopUpOnLine"));
        // 316 x 180 dialog units in the dialog's own font; no sizing border.
        const DialogUnits units = DialogUnits::of(dialog.font());
        dialog.setFixedSize(units.x(316), units.y(180));

        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        QWebEngineView* view = nullptr;
        PopUpPage* webPage = nullptr;
        if (page.isEmpty()) {
            // An empty page needs no engine. A view given nothing to load makes its drawing
            // surface only once the dialog shows, and the dialog's window, made again for it,
            // would close the dialog at once.
            auto* blank = new QWidget(&dialog);
            blank->setAutoFillBackground(true);
            QPalette palette = blank->palette();
            palette.setColor(QPalette::Window, Qt::white);
            blank->setPalette(palette);
            layout->addWidget(blank);
        } else {
            ensureSharedContext();
            // Off the record: the pop-up leaves no cache or cookies behind.
            auto* profile = new QWebEngineProfile(&dialog);
            view = new QWebEngineView(&dialog);
            webPage = new PopUpPage(profile, &dialog);
            view->setPage(webPage);
            layout->addWidget(view);
            view->load(page);
        }
        EscapeCloses escape(&dialog);
        qApp->installEventFilter(&escape);
        const int result = dialog.exec();
        qApp->removeEventFilter(&escape);
        // The page goes before its profile.
        delete view;
        delete webPage;
        return result;
    }
};
} // namespace

#include "popupbrowser.moc"
