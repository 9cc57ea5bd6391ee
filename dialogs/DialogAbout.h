#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DialogAbout;
}

// The About box: model word, version, build and revision on the brand picture.
class DialogAbout : public QDialog
{
    Q_OBJECT
public:
    explicit DialogAbout(QWidget *parent = nullptr);
    ~DialogAbout() override;

    void setButtonTexts(bool chinese);

private slots:
    void on_btn_about_ok_clicked();
    void on_btn_help_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::DialogAbout> m_ui;
    // The language the buttons were given; the help warning speaks it too.
    bool m_chinese = true;
};
