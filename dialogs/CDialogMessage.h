#pragma once

#include <QDialog>
#include <QImage>

#include <array>

class QLabel;
class QPushButton;

// A message box with one of four pictures. The caller sets the text of
// lblText and the kind before exec().
class CDialogMessage : public QDialog
{
public:
    enum Kind { Information = 0, Ok = 1, Alert = 2, Error = 3 };

    explicit CDialogMessage(QWidget *parent);

    QLabel *lblText = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnClose = nullptr;
    int kind = Information;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<QImage, 4> m_pictures;
};
