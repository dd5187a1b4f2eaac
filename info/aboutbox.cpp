/*
 * Builds the about dialog once, in the constructor, with every part placed by hand in dialog
 * units. The units come from the dialog's font, so the font is set before the first measurement.
 * The first showing centres the box. A click on the help button closes the box and then emits
 * helpRequested(), which leaves the opening of the page to whoever is connected.
 */
#include "info/aboutbox.h"

#include "core/dialogunits.h"
#include "core/fontfit.h"
#include "core/resources.h"
#include "info/quenorinfo.h"
#include "widgets/fixeddialog.h"

#include <QFrame>
#include <QLabel>
#include <utility>

namespace
{
QLabel* addText(QWidget* parent, const QString& text, const QRect& where, bool wrap = false)
{
    // The parent owns the label. Plain text is forced because QLabel otherwise guesses the format
    // and would render a text that looks like markup.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setGeometry(where);
    return label;
}

// A picture control takes its picture's size, whatever size the layout gives it.
QLabel* addPicture(QWidget* parent, const QString& name, QPoint at)
{
    auto* label = new QLabel(parent);
    const QPixmap pm = loadPicture(name);
    label->setPixmap(pm);
    // The size is the constant 48 by 48, not read from the pixmap: a picture of another size needs
    // a change here.
    label->setGeometry(QRect(at, QSize(48, 48)));
    return label;
}
} // namespace

QString AboutBox::versionLine(const std::optional<QString>& version)
{
    // Only a missing version reads "inconnue"; an empty string leaves nothing after the colon.
    return tr("Version : %1").arg(version ? *version : tr("inconnue"));
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("A Propos du Tavrel Quenor"));
    makeFixedDialog(*this);
    m_centring = new DialogCentring(*this);
    QFont face(
        {QStringLiteral("Calibri"), QStringLiteral("Carlito"), QStringLiteral("DejaVu Sans")});
    face.setPointSize(9);
    setFont(face);

    // White face, every text dark blue, the links included.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, kTextColour);
    pal.setColor(QPalette::Text, kTextColour);
    setPalette(pal);
    setAutoFillBackground(true);

    m_titleFont.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"),
                             QStringLiteral("DejaVu Sans")});
    m_titleFont.setStyleHint(QFont::SansSerif);
    m_titleFont.setWeight(QFont::Bold);
    // A title line 20 pixels tall, whatever face stands in.
    m_titleFont = fitFontToCell(m_titleFont, 20);

    const DialogUnits u = DialogUnits::of(font());
    setFixedSize(u.x(290), u.y(152));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette black = frame->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(black);
    frame->setGeometry(u.rect(2, 2, 286, 21));

    // Created after the frame, so it stacks above it where the two rectangles overlap.
    m_title = addText(this, tavrelTitleText(), u.rect(1, 2, 287, 20));
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(m_titleFont);

    addPicture(this, QStringLiteral("maker-logo"), u.rect(48, 30, 32, 27).topLeft());
    addPicture(this, QStringLiteral("partner-logo"), u.rect(219, 30, 32, 27).topLeft());
    addText(this, makerName(), u.rect(43, 61, 42, 8));
    addText(this, partnerCredit(), u.rect(189, 61, 92, 8));

    const QString addresses[2] = {makerWebAddress(), partnerWebAddress()};
    const QRect places[2] = {u.rect(13, 72, 102, 8), u.rect(196, 72, 77, 8)};
    for (int i = 0; i < 2; ++i) {
        LinkLabel& link = m_links[i];
        // The links are members, not heap objects: they are destroyed before the QDialog base and
        // leave its child list then, so Qt does not delete them again. The help button works the
        // same way.
        link.setParent(this);
        link.setObjectName(QStringLiteral("link%1").arg(i + 1));
        link.setText(addresses[i]);
        link.setTarget(addresses[i]);
        // An address longer than its place is not cut off.
        QRect r = places[i];
        // Grows to the text's width but never past the box's right edge. The second link starts at
        // unit 196 of 290, so its 77 units can become about 94.
        r.setWidth(qBound(r.width(), link.sizeHint().width(), width() - r.left()));
        link.setGeometry(r);
    }

    addText(this, collaborationText(), u.rect(2, 91, 287, 18), true);

    m_helpButton.setParent(this);
    m_helpButton.setObjectName(QStringLiteral("help"));
    m_helpButton.setText(tr("Ouvrir l'aide"));
    m_helpButton.setAccessibleDescription(
        tr("Ferme cette fenêtre et ouvre la page d'aide de Tavrel"));
    m_helpButton.setGeometry(u.rect(82, 117, 126, 19));
    connect(&m_helpButton, &QAbstractButton::clicked, this, &AboutBox::helpChosen);

    m_version = addText(this, versionLine(installedVersionText()), u.rect(2, 142, 177, 8));
    m_version->setObjectName(QStringLiteral("version"));
    addText(this, rightsNotice(), u.rect(208, 142, 80, 8));

    // Tab goes from the first link to the second, then to the help button.
    setTabOrder(&m_links[0], &m_links[1]);
    // setTabOrder() needs both widgets in the same window, so it comes after the setParent()
    // calls.
    setTabOrder(&m_links[1], &m_helpButton);

    m_helpButton.setPictureColumn(70);
    m_helpButton.setPictureSize(30);
    m_helpButton.preparePictures();
}

void AboutBox::showEvent(QShowEvent* e)
{
    // On the monitor of the window it belongs to, where the user looks.
    if (!std::exchange(m_placed, true)) m_centring->centre();
    QDialog::showEvent(e);
}

void AboutBox::helpChosen()
{
    // The box closes first, then the help page opens.
    accept();
    emit helpRequested();
}
