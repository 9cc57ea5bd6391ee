#pragma once

#include "CDisplayListener.h"
#include "RetriedSends.h"

#include <QWidget>

#include <memory>

#include "ui_FormChTool.h"

class QPushButton;

// The row of channel buttons below the response graph, and the hidden
// theatre mode button.
class FormChTool : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormChTool(QWidget *parent);
    ~FormChTool() override;

    Ui::FormChTool *form() const { return m_ui.get(); }

    // Makes ch the current channel and lays the pages out for its page code.
    void selectChannelPage(int ch);

    // The channel button of a page code (0 to 5), or null.
    QPushButton *buttonForPage(int code) const;

public slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private slots:
    void on_btnmike_clicked();
    void on_btnmusic_clicked();
    void on_btnsub_clicked();
    void on_btncenter_clicked();
    void on_btnsurround_clicked();
    void on_btnmain_clicked();
    void on_btndvd_clicked();
    void on_btnmike_clicked(bool);
    void on_btnmusic_clicked(bool);
    void on_btndvd_clicked(bool);

private:
    void switchTheatreMode();
    void sendTheatreMode(int on);
    std::unique_ptr<Ui::FormChTool> m_ui;
    RetriedSends m_retried;
};
