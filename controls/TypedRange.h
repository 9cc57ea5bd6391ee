#pragma once

class QAbstractSpinBox;

// A number typed beyond the range of a plain number box: every key stays as
// typed, and the number is taken as the nearest end of the range when it is
// committed, as the boxes that read their own units do.
namespace TypedRange {

// Puts the rule on a plain integer or decimal box; other boxes read their
// own text and are left alone.
void attach(QAbstractSpinBox *box);

// Before the box takes its typed text: a number beyond its range becomes the
// nearest end of it.
void clampTyped(QAbstractSpinBox *box);

} // namespace TypedRange
