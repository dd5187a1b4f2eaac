#pragma once
// A row of equally wide pictures cut from one bitmap, with a colour that is see-through
// when a picture is drawn.
#include <QColor>
#include <QList>
#include <QPixmap>

class QPainter;

class ImageStrip
{
public:
    // Cuts picture `name` into pictures `cellWidth` pixels wide; pixels of `maskColour`
    // become transparent. False (and an empty list) when the picture is missing or narrower
    // than one cell.
    bool load(const QString& name, int cellWidth, const QColor& maskColour);
    void clear() { m_images.clear(); }
    int count() const { return int(m_images.size()); }
    // Draws picture `index` with its top-left corner at `topLeft`; nothing for a bad index.
    void draw(QPainter& painter, int index, QPoint topLeft) const;
    QPixmap image(int index) const;

private:
    QList<QPixmap> m_images;
};
