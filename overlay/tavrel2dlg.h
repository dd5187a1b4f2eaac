#pragma once
// Placeholder main window until the overlay lands: a plain dialog.
#include <QDialog>

class CTavrel2Dlg : public QDialog {
    Q_OBJECT
public:
    explicit CTavrel2Dlg(QWidget* parent = nullptr);
};
