#pragma once

#include <QObject>

#include <functional>
#include <vector>

class EditedValue;
class QAbstractButton;
class QAbstractSlider;
class QAbstractSpinBox;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;
class IDEVICE;

// How a control shows a stored step: step * unit - offset. A typed number
// takes the step below it, or the nearest one.
struct EditScale
{
    double unit = 1.0;
    double offset = 0.0;
    bool nearest = false;

    double shown(int step) const { return step * unit - offset; }
    int stepOf(double number) const;
};

// The controls that show one edited value: a slider or knob, a spin box, a
// list or a check button, kept in step with each other and with the value.
//
// A control's change counts as the user's when a user action of its own
// makes it (UserEdit), wherever the keyboard focus is; the program's own
// values are put in with the control's signals blocked. Typed boxes follow the typing rule: a number counts once it is
// complete (Return, focus-out, an arrow or wheel step), once and as typed, and
// a reload never rewrites a box being typed in. After an edit every control,
// the one edited included, shows the step that goes out.
class EditedControls : public QObject
{
    Q_OBJECT
public:
    using Scale = EditScale;

    // How an edit goes out: on the tick (sliders, boxes) or at once (lists,
    // buttons). Both keep a refused edit due.
    enum class Send { OnTick, AtOnce };

    EditedControls(EditedValue &value, IDEVICE &device, QObject *parent, Scale scale = {},
                   Send send = Send::OnTick);
    ~EditedControls() override;

    // Once a session ended and what was still on its way was dropped: every
    // value of `device`, in every window, back to what the unit last took,
    // and shown so.
    static void showWhatTheUnitTook(const IDEVICE &device);

    EditedControls &slider(QAbstractSlider *slider);
    EditedControls &spinBox(QSpinBox *box);
    EditedControls &spinBox(QDoubleSpinBox *box);
    // A list whose index is the value (added to by the index's offset).
    EditedControls &list(QComboBox *box, int offset = 0);
    // A check button: checked is 1.
    EditedControls &check(QAbstractButton *button);
    // Radio buttons: the value is the id of the checked one.
    EditedControls &group(QButtonGroup *group);
    // Called after each edit of the user's, with the new value.
    EditedControls &onEdited(std::function<void(int value)> hook);
    // Clicks and list choices count even when they leave the value as it
    // is: the unit hears a click on the button already checked again.
    EditedControls &everyClickCounts();

    EditedValue &value() { return m_value; }
    const Scale &scale() const { return m_scale; }

    // Shows the value in every control (a box being typed in excepted).
    void show();
    // Loads a value of the program's own and shows it.
    void load(int value);
    // A new largest step for the controls and for the user's edits.
    void setMaximum(int top);
    void setEnabled(bool enabled);
    const std::vector<QWidget *> &controls() const { return m_widgets; }

private:
    template <typename Box, typename Number>
    EditedControls &typedBox(Box *box);
    void userChanged(QWidget *source, int step);
    void showIn(QWidget *control);
    bool isGrouped(const QButtonGroup *group) const;

    EditedValue &m_value;
    IDEVICE &m_device;
    Scale m_scale;
    Send m_send;
    std::vector<QWidget *> m_widgets;
    std::vector<QButtonGroup *> m_groups;
    std::function<void(int)> m_onEdited;
    int m_listOffset = 0;
    bool m_everyClickCounts = false;
};
