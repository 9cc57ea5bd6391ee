#pragma once

#include "MainLink.h"

#include <QDialog>

#include <memory>

namespace Ui {
class DialogComm;
}
class IDEVICE;

// A manual link test: Search runs the device search, Online opens the main
// port on the port the search found. It never sends the connect request.
class DialogComm : public QDialog
{
    Q_OBJECT
public:
    DialogComm(IDEVICE *device, const MainLink &link, QWidget *parent = nullptr);
    ~DialogComm() override;

public slots:
    void on_BtnSearch_clicked();
    void on_BtnOnline_clicked();
    void on_BtnOffine_clicked();
    void on_BtnGain_clicked();
    void on_horizontalSlider_valueChanged(int value);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::DialogComm> m_ui;
    IDEVICE *m_device;
    MainLink m_link;
};
