#pragma once
// Placeholder about box until it lands.
#include <QDialog>

class CAPropos : public QDialog {
    Q_OBJECT
public:
    explicit CAPropos(QWidget* parent = nullptr);
};
