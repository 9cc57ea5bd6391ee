#pragma once

#include "CDisplayListener.h"
#include "ShownLanguage.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class LockPanel;
namespace Ui {
class FormSystemLockA;
}

// The older stand-alone lock page. The device panel keeps it hidden; it
// follows the unit's lock state and the language like any page.
class FormSystemLockA : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit FormSystemLockA(QWidget *parent);
    ~FormSystemLockA() override;

    std::uint8_t lockFlagsA() const { return m_lockA; }
    std::uint8_t lockFlagsB() const { return m_lockB; }

protected slots:
    void on_radioButton_3_clicked();
    void on_radioButton_2_clicked();
    void on_radioButton_clicked();
    void on_btnclose_clicked();
    void on_btn_unlock_clicked();
    void on_btn_lock_clicked();
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    void updateTexts(bool chinese);

    std::unique_ptr<Ui::FormSystemLockA> m_ui;
    std::unique_ptr<LockPanel> m_lockPanel;
    std::uint8_t m_lockA = 0;
    std::uint8_t m_lockB = 0;
    // A value the model never reports, so that the first tick sets the texts.
    ShownLanguage m_shownLanguage;
};
