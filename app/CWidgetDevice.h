#pragma once

#include "CKeySequence.h"
#include "CDisplayListener.h"

#include <QWidget>

#include <memory>

#include "ui_CWidgetDevice.h"

class QKeyEvent;

// The main window's central panel. Its form builds every panel and page
// once; the panel then decides which pages show: a channel page code
// (refresh 235) lays out the pages of one channel, a device page code
// (refresh 228) toggles the device setup, program or system setup page.
// Those codes come from GUI code only, so they are handled within the
// broadcast. The tick keeps the online picture and LED up to date.
class CWidgetDevice : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit CWidgetDevice(QWidget *parent);
    ~CWidgetDevice() override;

    Ui::WidgetDevice *form() const { return m_ui.get(); }

    // A direct child page by its object name, or null for an unknown name.
    QWidget *page(const char *name) const;

    // The keys that open the logo dialog while online, in order.
    static const std::array<int, 4> logoKeys;

public slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Sees the keys of every widget on the panel before the focused one eats
    // them (a spin box takes letters): an application filter, which whoever
    // builds the panel installs (ApplicationFilters).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutChannelPage(int code);
    void toggleDevicePage(int page);
    void wirePages();
    void openAuxDialog();
    void openLogoDialog();
    // True when the key opened a dialog and is used up.
    bool panelKey(int key);

    CKeySequence m_logoSequence{logoKeys};
    // The key press being passed from the focused widget up to the panel;
    // it counts once. Cleared by the next key release. The next press may
    // come at the same address while a key is held (Shift of an upper-case
    // letter), so its key and time tell it apart.
    struct SeenKey {
        const QEvent *event = nullptr;
        int key = 0;
        quint64 timestamp = 0;
    };
    bool seen(const QKeyEvent *event) const;
    SeenKey m_keySeen;
    int m_lastOnline = -5;
    std::unique_ptr<Ui::WidgetDevice> m_ui;
};
