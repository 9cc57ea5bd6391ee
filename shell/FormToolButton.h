#pragma once

#include "CDisplayListener.h"
#include "MainLink.h"
#include "ShownLanguage.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class FormToolButton;
}
class CWidgetStatus;
class QMessageBox;
class QPushButton;

// The tool bar across the top of the device panel: the connect button with
// the whole connect and disconnect flow, the device setup, program and system
// setup page buttons, About, Help, the lock-state button and the status line.
class FormToolButton : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    // Reads program n from the unit into the live image; true when every
    // chunk arrived. The program page provides it.
    using ProgramReader = std::function<bool(int program)>;
    // Reads the unit's 45 program entries, telling `progress` how many have
    // arrived; true once every one has. The program page provides it.
    // readsOver ends the progress box before the reader warns of any failure.
    using EntryReader = std::function<bool(const std::function<void(int arrived)> &progress,
                                           const std::function<void()> &readsOver)>;

    explicit FormToolButton(QWidget *parent);
    ~FormToolButton() override;

    // The online look for true (the button then disconnects), else the
    // offline look.
    void setConnectButtonStyle(bool online);
    bool hasOnlineLook() const { return m_onlineLook; }

    void setProgramReader(ProgramReader reader);
    void setEntryReader(EntryReader reader);
    // The link the connect button drives; its search reports on this
    // tool bar's status line.
    void setMainLink(const MainLink &link);
    // The pages the lock button hides; any of them may be null.
    void setDevicePages(QWidget *deviceSetup, QWidget *prog, QWidget *systemSetup);

    Ui::FormToolButton *form() const { return m_ui.get(); }
    CWidgetStatus *statusLine() const;
    std::uint8_t dataErrorMark() const { return m_dataErrorMark; }

public slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;
    void onEveryTick() override;

private slots:
    void on_btnConnect_clicked();
    void on_btnFile_clicked();
    void on_btnDevice_clicked();
    void on_btnsystemsetup_clicked();
    void on_btnlanguage_clicked();
    void on_btnabout_clicked();
    void on_btnlock_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool readProgramEntries();
    // The one message of a session that ended by itself (a LineLossReason);
    // a second loss while it shows adds none.
    void showLineLost(int reason);
    void blankPictureButtons();

    std::unique_ptr<Ui::FormToolButton> m_ui;
    ShownLanguage m_shownLanguage;
    // The lock button's text as last set: locked, and in Chinese.
    int m_lockTextShown = -1;
    bool m_entryReadPending = false;
    // Set by an invalid program image during a connect; 50 or more fails it.
    std::uint8_t m_dataErrorMark = 0;
    bool m_onlineLook = false;
    ProgramReader m_programReader;
    EntryReader m_entryReader;
    MainLink m_link;
    QPointer<QMessageBox> m_lineLostBox;
    QPointer<QWidget> m_devicePages[3];
};
