#pragma once

#include "LockFlags.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class IDEVICE;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The choices the preset radios make; a box belongs to one at most.
enum class LockPreset : std::uint8_t { None, Parameters, Program };

// The groups each preset locks, on both lock pages.
constexpr LockGroup ParameterPresetGroups[] = {
    LockGroup::MicParameters, LockGroup::EffectParameters, LockGroup::FeedbackSuppression,
    LockGroup::MusicParameters, LockGroup::MusicPitch, LockGroup::SubVolume,
    LockGroup::SubParameters, LockGroup::CentreVolume, LockGroup::CentreParameters,
};
constexpr LockGroup ProgramPresetGroups[] = {LockGroup::Programs};

constexpr LockPreset presetOf(LockGroup group)
{
    for (LockGroup g : ParameterPresetGroups)
        if (g == group)
            return LockPreset::Parameters;
    for (LockGroup g : ProgramPresetGroups)
        if (g == group)
            return LockPreset::Program;
    return LockPreset::None;
}

// One flag box of a lock page: the group it stands for (none: a box with no
// flag bit), whether the status refresh shows the group's bit in it, and
// the preset that checks it. Made by the functions below.
struct LockBox
{
    const char *name;
    bool hasGroup;
    LockGroup group;
    bool followsStatus;
    LockPreset preset;

    // A group's box: it shows the unit's bit, its group's preset checks it.
    static constexpr LockBox flag(const char *name, LockGroup group)
    {
        return {name, true, group, true, presetOf(group)};
    }
    // A group's box the status refresh leaves alone.
    static constexpr LockBox unshownFlag(const char *name, LockGroup group)
    {
        return {name, true, group, false, presetOf(group)};
    }
    // A box with no flag bit, which only its preset checks.
    static constexpr LockBox presetOnly(const char *name, LockPreset preset)
    {
        return {name, false, LockGroup::Count, false, preset};
    }
};

// A preset radio and the preset it chooses.
struct LockRadio
{
    const char *name;
    bool parameters;
    bool program;
};

// How one lock or unlock request runs: whether it needs the unit online,
// the wait after the request and after the status reads, and how many
// status reads follow it.
struct LockSteps
{
    bool needsOnline;
    int waitMs;
    int statusReads;
};

// The lock controls both lock pages share, found in the page by object
// name: the password edit `lineEdit`, the options group `groupBox_2`,
// `btn_lock`, `btn_unlock`, the preset radios and the flag boxes.
class LockPanel
{
public:
    LockPanel(QWidget *page, IDEVICE *device, const LockBox *boxes, int count);

    // Checks the boxes of the parameter and/or program preset, unchecks the
    // other boxes that belong to a preset, leaves the rest alone.
    void preset(bool parameters, bool program);
    // The preset of the radio that is checked, if one is.
    void presetOfCheckedRadio();
    LockFlags checkedFlags() const;
    // Shows what the unit reports: clears the edit, shows the bits in the
    // boxes that follow the status, and switches between the locked state
    // (only unlock usable) and the unlocked one (options and lock usable).
    // Unlocked, the checked radio's preset stays chosen: the boxes are the
    // user's choice as the radio shows it.
    void showStatus(LockFlags flags);

    // The requests. Each refuses a missing choice or an invalid password
    // with a warning and then sends nothing; the edit is cleared once sent.
    void lock(const LockSteps &steps);
    void unlock(const LockSteps &steps);

    QCheckBox *box(const char *name) const;

private:
    void send(LockFlags flags, const LockSteps &steps);
    // Posts a request, trying again while the full queue refuses it. False
    // when it was never queued.
    bool post(const std::function<bool()> &send);
    bool chinese() const;

    QWidget *m_page;
    IDEVICE *m_device;
    QLineEdit *m_password = nullptr;
    QGroupBox *m_options = nullptr;
    QPushButton *m_lock = nullptr;
    QPushButton *m_unlock = nullptr;
    struct Entry
    {
        const LockBox *box;
        QCheckBox *widget;
    };
    std::vector<Entry> m_boxes;
    std::vector<std::pair<const LockRadio *, QRadioButton *>> m_radios;
};
