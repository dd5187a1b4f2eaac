#pragma once
// Drop-down list whose items show a picture from an image strip at their left and their text
// in a bold font, on the system's window or highlight colours. Nothing is drawn for any item,
// nor in the selection field, until the owner has given it its pictures.
#include "core/fontfit.h"
#include "widgets/imagestrip.h"

#include <QComboBox>

class PictureList : public QComboBox
{
    Q_OBJECT
public:
    explicit PictureList(QWidget* parent = nullptr);

    // Gives the list its pictures: item i shows picture i of the strip in picture `name`,
    // 20 pixels wide each, magenta see-through. False, and no pictures, when there is no
    // such strip.
    bool setPictureStrip(const QString& name);
    bool hasPictures() const { return m_hasPictures; }
    const ImageStrip& pictureStrip() const { return m_pictures; }
    // The items' font.
    const QFont& itemFont() const { return m_font; }

    static constexpr int kItemHeight = 22;
    // The items' font: bold, fitted to a 20-pixel cell.
    static QFont fittedItemFont();

    // Paints item `index` into `r` as selected (highlight colours) or not.
    void drawItem(QPainter& p, const QRect& r, int index, bool selected) const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    ImageStrip m_pictures;
    bool m_hasPictures = false;
    QFont m_font;
    bool m_settingFont = false;
};
