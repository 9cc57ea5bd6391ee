#pragma once

#include "CDisplayListener.h"
#include "LogoBitmap.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui_Dialogsec.h"

class QImage;
class QMessageBox;

// Puts a picture of the user's choice on the unit's display: converts it to
// the unit's 132 x 32 one-bit logo, previews it and sends it in nine blocks,
// reporting success once the unit has acknowledged all nine.
class Dialogsec : public QDialog, public CDisplayListener
{
    Q_OBJECT
public:
    // Shows the success box; the program's own runs it modally.
    using SuccessNotice = std::function<void(QMessageBox &box)>;
    static void runBox(QMessageBox &box);

    explicit Dialogsec(QWidget *parent, SuccessNotice notice = runBox);
    ~Dialogsec() override;

    Ui::Dialogsec *form() const { return m_ui.get(); }

    // Converts the picture into the logo and shows it as the preview.
    void setPicture(const QImage &picture);
    // Reads, converts and previews a picture file; false, with a warning box,
    // when it cannot be read or holds no picture (the logo is then unchanged).
    bool loadPicture(const QString &path);

    const std::uint8_t *logo() const { return logoBuffer.data(); }
    bool sending() const { return sendingMark != 0; }

private slots:
    void on_btnfileopen_clicked();
    void on_btnOkk_clicked();
    void on_btnCancell_clicked();
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() {}

private:
    void showSuccess();

    static constexpr std::uint8_t Acknowledged = 0x0A;
    static constexpr std::uint8_t Waiting = 16;

    std::array<std::uint8_t, 10> blockAck{};
    // Bytes 0..527 hold the logo; 528..575 stay zero and travel in the last block.
    std::array<std::uint8_t, LogoBitmap::WireBytes> logoBuffer{};
    std::uint8_t sendingMark = 0;
    std::unique_ptr<Ui::Dialogsec> m_ui;
    SuccessNotice m_notice;
};
