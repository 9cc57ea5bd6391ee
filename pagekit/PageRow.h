#pragma once

#include "EditedControls.h"
#include "LockFlags.h"
#include "ProgramImageLayout.h"

#include <array>
#include <optional>

class EditedValue;
class IDEVICE;
class QAbstractButton;
class QAbstractSlider;
class QAbstractSpinBox;
class QButtonGroup;
class QComboBox;
class QLabel;
class QWidget;

// A widget of a page's form, named by its member in the form's generated
// class: formPart<&Ui::FormX::slider_a>. The form is handed in as it is
// (m_ui.get()); the member's class says how to read it.
using FormPart = QWidget *(*)(const void *form);

namespace PageRowDetail {
template <class>
struct MemberOf;
template <class Form, class Widget>
struct MemberOf<Widget *Form::*> {
    using Class = Form;
};

template <auto Member>
QWidget *partOf(const void *form)
{
    using Form = typename MemberOf<decltype(Member)>::Class;
    return static_cast<const Form *>(form)->*Member;
}
} // namespace PageRowDetail

template <auto Member>
constexpr FormPart formPart = &PageRowDetail::partOf<Member>;

// One row of a page's table: a value the page edits, or only a text it
// shows. Every field is set by name, so a table reads as what each value is:
//
//   PageRow(Music).sends(&IDEVICE::sendMainParam, 33).range(61).startsAt(41)
//       .scaled(kVolume).kept(SetField::MainMusicVolume)
//       .slider(formPart<&U::sldr_music>).box(formPart<&U::spinBox_music>)
//
// Whatever a row leaves unset keeps its plain default: a byte from 0 to 255
// starting at 0, on the step scale, sent by the page itself, in no image.
class PageRow
{
public:
    using Sender = int (IDEVICE::*)(int id, int value);
    using Field = ProgramImageLayout::Field;
    using SetField = ProgramImageLayout::SetField;
    static constexpr int ByteTop = 0xFF;
    static constexpr int NoLimit = -1;

    constexpr PageRow() = default;
    // `index` is the value's place in the page's own list of values.
    constexpr explicit PageRow(int index) : m_index(index) {}

    // --- the value and how it reaches the unit
    constexpr PageRow sends(Sender sender, int id) const { return with([&](PageRow &r) { r.m_sender = sender; r.m_id = id; }); }
    // The page sends it itself (several bytes, a block, a per-set choice).
    constexpr PageRow sendsAs(int id) const { return with([&](PageRow &r) { r.m_id = id; }); }
    constexpr PageRow range(int top) const { return range(0, top); }
    constexpr PageRow range(int bottom, int top) const { return with([&](PageRow &r) { r.m_bottom = bottom; r.m_top = top; }); }
    constexpr PageRow startsAt(int step) const { return with([&](PageRow &r) { r.m_start = step; }); }
    constexpr PageRow scaled(EditScale scale) const { return with([&](PageRow &r) { r.m_scale = scale; }); }
    // Where a loaded program keeps it: one byte, or a byte per set.
    constexpr PageRow kept(Field field) const { return with([&](PageRow &r) { r.m_field = field; }); }
    constexpr PageRow kept(SetField field) const { return with([&](PageRow &r) { r.m_setField = field; }); }
    // A loaded value beyond the list is shown as its last entry.
    constexpr PageRow loadClampedToList() const { return with([&](PageRow &r) { r.m_clampToList = true; }); }

    // --- the controls that show it
    constexpr PageRow slider(FormPart part) const { return with([&](PageRow &r) { r.m_slider = part; }); }
    constexpr PageRow box(FormPart part) const { return with([&](PageRow &r) { r.m_box = part; }); }
    constexpr PageRow list(FormPart part) const { return with([&](PageRow &r) { r.m_list = part; }); }
    constexpr PageRow check(FormPart part) const { return with([&](PageRow &r) { r.m_check = part; }); }
    // Radio buttons for 0, 1 and (when given) 2.
    constexpr PageRow buttons(FormPart zero, FormPart one, FormPart two = nullptr) const
    {
        return with([&](PageRow &r) { r.m_buttons = {zero, one, two}; });
    }
    // The cover shown over the controls while the unit locks them.
    constexpr PageRow coveredBy(FormPart part, LockGroup group) const
    {
        return with([&](PageRow &r) { r.m_cover = part; r.m_lock = group; });
    }
    // A label that shows the value as a number; the page writes it.
    constexpr PageRow readout(FormPart part) const { return with([&](PageRow &r) { r.m_readout = part; }); }
    // The setup maximum that bounds it (the "which" of its change refresh).
    constexpr PageRow limitedBy(int which) const { return with([&](PageRow &r) { r.m_limit = which; }); }
    // Global hot keys that step it down and up.
    constexpr PageRow hotKeys(const char *down, const char *up) const
    {
        return with([&](PageRow &r) { r.m_downKey = down; r.m_upKey = up; });
    }

    // --- a text the page puts on a label, button or group box (UTF-8)
    constexpr PageRow text(FormPart part, const char *chinese, const char *english) const
    {
        return with([&](PageRow &r) { r.m_text = part; r.m_chinese = chinese; r.m_english = english; });
    }

    constexpr int index() const { return m_index; }
    constexpr Sender sender() const { return m_sender; }
    constexpr int id() const { return m_id; }
    constexpr int bottom() const { return m_bottom; }
    constexpr int top() const { return m_top; }
    constexpr int start() const { return m_start; }
    constexpr const EditScale &scale() const { return m_scale; }
    constexpr std::optional<Field> field() const { return m_field; }
    constexpr std::optional<SetField> setField() const { return m_setField; }
    constexpr bool clampsToList() const { return m_clampToList; }
    constexpr std::optional<LockGroup> lock() const { return m_lock; }
    constexpr int limit() const { return m_limit; }
    constexpr const char *downKey() const { return m_downKey; }
    constexpr const char *upKey() const { return m_upKey; }
    constexpr const char *chinese() const { return m_chinese; }
    constexpr const char *english() const { return m_english; }
    // The image byte that keeps it in a set: its byte per set, or its one byte.
    constexpr std::optional<Field> keptIn(ProgramImageLayout::ProgramSet set) const
    {
        if (m_setField)
            return ProgramImageLayout::fieldOf(*m_setField, set);
        return m_field;
    }

    // The row's widgets in a form; null where the row names none.
    QAbstractSlider *sliderIn(const void *form) const;
    QAbstractSpinBox *boxIn(const void *form) const;
    QComboBox *listIn(const void *form) const;
    QAbstractButton *checkIn(const void *form) const;
    QAbstractButton *buttonIn(const void *form, int value) const;
    QWidget *coverIn(const void *form) const;
    QLabel *readoutIn(const void *form) const;
    QWidget *textIn(const void *form) const;

    // The edited value the row describes, at its start. Sent through the
    // row's sender, or through `send` for a row the page sends itself.
    EditedValue editedValue(IDEVICE *device) const;
    EditedValue editedValue(std::function<bool(int value)> send) const;
    // Binds every control the row names to `value`, on the row's scale;
    // radio buttons get a group owned by `owner`, and every click on them
    // counts, the checked one's too.
    EditedControls *bind(EditedValue &value, const void *form, IDEVICE &device, QObject *owner,
                         EditedControls::Send send = EditedControls::Send::OnTick) const;
    // Puts the row's text, if it has one, in the language asked for.
    void showText(const void *form, bool chinese) const;
    template <class Rows>
    static void showTexts(const Rows &rows, const void *form, bool chinese)
    {
        for (const PageRow &row : rows)
            row.showText(form, chinese);
    }
    // Whether every row of a table stands at its own index, as a table in
    // the order of the page's values must (for a static_assert).
    template <class Rows>
    static constexpr bool inIndexOrder(const Rows &rows)
    {
        int place = 0;
        for (const PageRow &row : rows)
            if (row.index() != place++)
                return false;
        return true;
    }

    // For a table's static_assert: each index from 0 to count - 1 once, and no other.
    template <class Rows>
    static constexpr bool eachIndexOnce(const Rows &rows, int count)
    {
        int size = 0;
        for (const PageRow &row : rows) {
            int times = 0;
            for (const PageRow &other : rows)
                times += other.index() == row.index() ? 1 : 0;
            if (row.index() < 0 || row.index() >= count || times != 1)
                return false;
            ++size;
        }
        return size == count;
    }

private:
    template <class Change>
    constexpr PageRow with(Change change) const
    {
        PageRow r = *this;
        change(r);
        return r;
    }

    int m_index = -1;
    Sender m_sender = nullptr;
    int m_id = -1;
    int m_bottom = 0;
    int m_top = ByteTop;
    int m_start = 0;
    EditScale m_scale{};
    std::optional<Field> m_field;
    std::optional<SetField> m_setField;
    bool m_clampToList = false;
    FormPart m_slider = nullptr;
    FormPart m_box = nullptr;
    FormPart m_list = nullptr;
    FormPart m_check = nullptr;
    std::array<FormPart, 3> m_buttons{};
    FormPart m_cover = nullptr;
    std::optional<LockGroup> m_lock;
    FormPart m_readout = nullptr;
    int m_limit = NoLimit;
    const char *m_downKey = nullptr;
    const char *m_upKey = nullptr;
    FormPart m_text = nullptr;
    const char *m_chinese = nullptr;
    const char *m_english = nullptr;
};
