#pragma once
// Placeholder settings dialog until it lands: carries the eight values.
#include "platform/colorref.h"

#include <QDialog>

class COptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit COptionsDlg(QWidget* parent = nullptr);

    COLORREF m_cacheColour = 0x00FFFFFF;
    COLORREF m_borderColour = 0;
    int m_borderThickness = 1;
    COLORREF m_axisColour = 0;
    QString m_fontName = QStringLiteral("Calibri");
    int m_textSize = 20;
    COLORREF m_textColour = 0;
    COLORREF m_textBackground = 0x00FFFFFF;
};
