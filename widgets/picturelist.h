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

    // Filled by the owner; item i shows picture i.
    ImageStrip m_imageList;
    // Set by the owner: the image strip was created.
    bool m_bHasImages = false;
    QFont m_font;

    static constexpr int kItemHeight = 22;
    // The items' font: bold, fitted to a 20-pixel cell.
    static QFont ItemFont();

    // Paints item `index` into `r` as selected (highlight colours) or not.
    void DrawItem(QPainter& p, const QRect& r, int index, bool selected) const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    bool m_settingFont = false;
};
