#pragma once
// The about box: the product, its maker and its partner, their two web addresses as links,
// the installed version, and a button that closes the box and opens the help page.
#include "info/linklabel.h"
#include "widgets/helpbutton.h"

#include <QDialog>
#include <QFont>

class DialogCentring;
class QLabel;

class AboutBox : public QDialog
{
    Q_OBJECT
public:
    // Text colour of every text of the box, links included, on white.
    static constexpr QColor kTextColour{0x00, 0x00, 0x63};

    explicit AboutBox(QWidget* parent = nullptr);

    // The version line for a version text, or for none.
    static QString versionLine(const std::optional<QString>& version);

    // The box's parts: the maker's (0) and the partner's (1) links, the help button, the
    // title and version lines, the title's font.
    LinkLabel& link(int i) { return m_links[i]; }
    HelpButton& helpButton() { return m_helpButton; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* versionLabel() const { return m_version; }
    const QFont& titleFont() const { return m_titleFont; }

signals:
    // "Ouvrir l'aide" was chosen; the box has closed.
    void helpRequested();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void helpChosen();

    LinkLabel m_links[2];
    QFont m_titleFont;
    HelpButton m_helpButton;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    DialogCentring* m_centring = nullptr;
    bool m_placed = false;
};
