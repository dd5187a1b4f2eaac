/*
 * Builds the about box in one pass of its constructor: title, pictures, credits, links, help
 * button and version line are created and placed there, and nothing is laid out again later.
 * Places are written in dialog units and turned into pixels with units measured from the dialog's
 * font, so the font is set before anything is placed. The help button leads to OnHelp(), which
 * ends the box and signals its owner.
 */
#include "info/apropos.h"

#include "info/dialogunits.h"
#include "info/quenorinfo.h"
#include "platform/fontfit.h"
#include "platform/resources.h"

#include <QFrame>
#include <QLabel>

namespace
{
QLabel* addText(QWidget* parent, const QString& text, const QRect& where, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setGeometry(where);
    return label;
}

// A picture control takes its picture's size, whatever its template size.
QLabel* addPicture(QWidget* parent, int bitmap, QPoint at)
{
    auto* label = new QLabel(parent);
    const QPixmap pm = LoadBitmap(bitmap);
    label->setPixmap(pm);
    label->setGeometry(QRect(at, QSize(48, 48)));
    return label;
}
} // namespace

// Without a value the line reads "Version : inconnue"; a value that is present but empty leaves
// nothing after the colon.
QString CAPropos::VersionLine(const std::optional<QString>& version)
{
    return QStringLiteral("Version : %1").arg(version ? *version : QStringLiteral("inconnue"));
}

CAPropos::CAPropos(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("A Propos du Tavrel Quenor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont face(
        {QStringLiteral("Calibri"), QStringLiteral("Carlito"), QStringLiteral("DejaVu Sans")});
    face.setPointSize(9);
    setFont(face);

    // White face, every text dark blue, the links included.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, toQColor(kTextColour));
    pal.setColor(QPalette::Text, toQColor(kTextColour));
    setPalette(pal);
    setAutoFillBackground(true);

    m_titleFont.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"),
                             QStringLiteral("DejaVu Sans")});
    m_titleFont.setStyleHint(QFont::SansSerif);
    m_titleFont.setWeight(QFont::Bold);
    // A title line 20 pixels tall, whatever face stands in.
    m_titleFont = FitFontToCell(m_titleFont, 20);

    // Measured from font(), so setFont() must have run before this. With units of 6 and 13 the box
    // is 290 * 6 / 4 = 435 by 152 * 13 / 8 = 247 pixels.
    const DialogBaseUnits u = BaseUnitsOf(font());
    setFixedSize(DuToPixelsX(290, u), DuToPixelsY(152, u));

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    // A plain frame is drawn in the WindowText colour, which it would otherwise inherit from the
    // dialog as dark blue.
    QPalette black = frame->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(black);
    frame->setGeometry(DuRect(2, 2, 286, 21, u));

    m_title = addText(this, TavrelTitleText(), DuRect(1, 2, 287, 20, u));
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(m_titleFont);

    addPicture(this, 132, DuRect(48, 30, 32, 27, u).topLeft());
    addPicture(this, 133, DuRect(219, 30, 32, 27, u).topLeft());
    addText(this, MakerName(), DuRect(43, 61, 42, 8, u));
    addText(this, PartnerCredit(), DuRect(189, 61, 92, 8, u));

    const QString addresses[2] = {MakerWebAddress(), PartnerWebAddress()};
    const QRect places[2] = {DuRect(13, 72, 102, 8, u), DuRect(196, 72, 77, 8, u)};
    for (int i = 0; i < 2; ++i) {
        CStaticLink& link = m_links[i];
        link.setParent(this);
        link.setObjectName(QStringLiteral("link%1").arg(i + 1));
        link.setText(addresses[i]);
        link.m_target = addresses[i];
        // An address longer than its place is not cut off.
        QRect r = places[i];
        // Never narrower than its place, never past the dialog's right edge. With a horizontal
        // unit of 6 the first link starts at 19 and is 153 wide: a 200-pixel address gets 200, and
        // the limit is 435 - 19 = 416.
        r.setWidth(qBound(r.width(), link.sizeHint().width(), width() - r.left()));
        link.setGeometry(r);
    }

    // Eight vertical units are one font height, so 18 leave room for two wrapped lines.
    addText(this, CollaborationText(), DuRect(2, 91, 287, 18, u), true);

    m_helpButton.setParent(this);
    m_helpButton.setObjectName(QStringLiteral("help"));
    m_helpButton.setText(QStringLiteral("Ouvrir l'aide"));
    m_helpButton.setGeometry(DuRect(82, 117, 126, 19, u));
    connect(&m_helpButton, &QAbstractButton::clicked, this, &CAPropos::OnHelp);

    m_version = addText(this, VersionLine(InstalledVersionText()), DuRect(2, 142, 177, 8, u));
    m_version->setObjectName(QStringLiteral("version"));
    addText(this, RightsNotice(), DuRect(208, 142, 80, 8, u));

    m_helpButton.m_pictureColumn = 70;
    m_helpButton.m_pictureSize = 30;
    m_helpButton.PreparePictures();
}

// accept() hides the box and ends its modal loop, but returns here first, so a slot connected
// directly to helpRequested runs before exec() returns to its caller.
void CAPropos::OnHelp()
{
    // The box closes first, then the help page opens.
    accept();
    emit helpRequested();
}
