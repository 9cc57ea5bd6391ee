#include "LockPanel.h"

#include "CLongFlowGuard.h"
#include "IDEVICE.h"
#include "LockPassword.h"
#include "LockRecord.h"
#include "WarningBox.h"
#include "delayMs.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Both pages' preset radios.
constexpr LockRadio radios[] = {
    {"radioButton", true, true},
    {"radioButton_2", true, false},
    {"radioButton_3", false, true},
};

// How long a request the full queue refused is tried again, and how often.
constexpr qint64 RefusedRetryMs = 8000;
constexpr unsigned RefusedPauseMs = 50;
}

LockPanel::LockPanel(QWidget *page, IDEVICE *device, const LockBox *boxes, int count)
    : m_page(page)
    , m_device(device)
    , m_password(page->findChild<QLineEdit *>(QStringLiteral("lineEdit")))
    , m_options(page->findChild<QGroupBox *>(QStringLiteral("groupBox_2")))
    , m_lock(page->findChild<QPushButton *>(QStringLiteral("btn_lock")))
    , m_unlock(page->findChild<QPushButton *>(QStringLiteral("btn_unlock")))
{
    Q_ASSERT(m_password && m_options && m_lock && m_unlock);
    LockPassword::prepareEdit(m_password, LockPassword::Purpose::Lock);
    for (int i = 0; i < count; ++i) {
        QCheckBox *w = page->findChild<QCheckBox *>(QLatin1String(boxes[i].name));
        Q_ASSERT(w);
        if (w)
            m_boxes.push_back({&boxes[i], w});
    }
    for (const LockRadio &r : radios) {
        QRadioButton *w = page->findChild<QRadioButton *>(QLatin1String(r.name));
        Q_ASSERT(w);
        if (w)
            m_radios.emplace_back(&r, w);
    }
}

QCheckBox *LockPanel::box(const char *name) const
{
    for (const Entry &e : m_boxes)
        if (qstrcmp(e.box->name, name) == 0)
            return e.widget;
    return nullptr;
}

bool LockPanel::chinese() const
{
    return m_device->language() != 0;
}

void LockPanel::preset(bool parameters, bool program)
{
    for (const Entry &e : m_boxes) {
        if (e.box->preset == LockPreset::Parameters)
            e.widget->setChecked(parameters);
        if (e.box->preset == LockPreset::Program)
            e.widget->setChecked(program);
    }
}

void LockPanel::presetOfCheckedRadio()
{
    for (const auto &[radio, widget] : m_radios)
        if (widget->isChecked())
            preset(radio->parameters, radio->program);
}

LockFlags LockPanel::checkedFlags() const
{
    LockFlags flags;
    for (const Entry &e : m_boxes)
        if (e.box->hasGroup && e.widget->isChecked())
            flags.setLocked(e.box->group, true);
    return flags;
}

void LockPanel::showStatus(LockFlags flags)
{
    m_password->clear();
    for (const Entry &e : m_boxes)
        if (e.box->followsStatus)
            e.widget->setChecked(e.box->hasGroup && flags.isLocked(e.box->group));
    const bool locked = flags.anyLocked();
    if (!locked)
        presetOfCheckedRadio();
    LockPassword::prepareEdit(m_password, locked ? LockPassword::Purpose::Unlock : LockPassword::Purpose::Lock);
    // Hidden and disabled: what the unit has locked cannot be re-chosen, and
    // no key reaches the button of the other state.
    m_lock->setVisible(!locked);
    m_lock->setEnabled(!locked);
    m_options->setVisible(!locked);
    m_options->setEnabled(!locked);
    m_unlock->setVisible(locked);
    m_unlock->setEnabled(locked);
}

void LockPanel::lock(const LockSteps &steps)
{
    if (steps.needsOnline && !m_device->isOnline())
        return;
    const LockFlags flags = checkedFlags();
    if (!flags.anyLocked()) {
        const bool zh = chinese();
        showWarning(m_page, zh ? QStringLiteral("加锁") : QStringLiteral("lock"),
                    zh ? QStringLiteral("请选择加锁选项.") : QStringLiteral("Please select the lock option."));
        return;
    }
    send(flags, steps);
}

void LockPanel::unlock(const LockSteps &steps)
{
    if (steps.needsOnline && !m_device->isOnline())
        return;
    send(LockFlags(), steps);
}

bool LockPanel::post(const std::function<bool()> &send)
{
    // A full queue refuses the request; it drains while the flow waits.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (send())
            return true;
        if (!m_device->isOnline())
            return true; // offline the link drops it, as it drops every send
        if (waited.elapsed() > RefusedRetryMs)
            return false;
        delayMs(RefusedPauseMs);
    }
}

void LockPanel::send(LockFlags flags, const LockSteps &steps)
{
    const std::optional<LockRecord> record = LockRecord::fromPassword(m_password->text(), flags);
    if (!record) {
        LockPassword::showRefusal(m_page, LockRecord::purposeOf(flags), chinese());
        return;
    }
    // A request in the middle of a connect or transfer would be overwritten
    // by it; it is ignored until that flow ends.
    CLongFlowGuard guard(m_device);
    if (!guard.acquired())
        return;
    m_device->setBusyLevel(100);
    if (!post([&] { return m_device->sendSystemPassword(record->data()) != 0; }))
        return; // never queued: the password stays in the edit for another try
    m_password->clear();
    delayMs(unsigned(steps.waitMs));
    for (int i = 0; i < steps.statusReads; ++i)
        post([this] { return m_device->sendConnect() != 0; });
    delayMs(unsigned(steps.waitMs));
}
