#pragma once

#include "EditedValue.h"

#include <array>
#include <cstddef>
#include <functional>

class EditedControls;
class IDEVICE;
class PageRow;
class ProgramImage;
class QObject;
class QWidget;

// How the music and microphone pages bind their rows, send them on the tick
// and take a loaded program.
namespace PageEdits {

// Every spin box of the page follows the typing rule, also the boxes that
// only show a value or keep it in the page.
void typeRuleForAll(QWidget *page);

// Binds the row's controls to its value on the tick; the hook runs once
// after each of the user's edits.
EditedControls *bind(const PageRow &row, EditedValue &value, const void *form, QObject *page, IDEVICE &device,
                     std::function<void(int)> hook = {});

// A page's table of rows with the value and controls it keeps for each,
// in the row's place.
struct Table
{
    const PageRow *rows;
    EditedValue *values;
    EditedControls **controls;
    std::size_t count;
};

template <std::size_t N>
Table table(const std::array<PageRow, N> &rows, std::array<EditedValue, N> &values,
            std::array<EditedControls *, N> &controls)
{
    return {rows.data(), values.data(), controls.data(), N};
}

// Each row's value at its start (sent through the row's sender, or kept in
// the page when it names none), bound to its controls; the hook gets the
// row's index and the value after each of the user's edits.
void bindAll(const Table &table, const void *form, QObject *page, IDEVICE &device,
             const std::function<void(int index, int value)> &hook = {});

// The tick: every row with a sender sends its due edit, in the table's order.
void tick(const Table &table, IDEVICE &device);

// A program just loaded: every row the image keeps takes its byte (within
// its list where the row says so, then through `adjust` when given), and
// every control shows its value.
void showProgram(const Table &table, const void *form, const ProgramImage &image,
                 const std::function<int(int index, int value)> &adjust = {});

} // namespace PageEdits
