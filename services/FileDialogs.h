#pragma once

#include <QString>

class QWidget;

// Asking the user for a file name to open or to save. Filters are one Qt
// list ("Kind (*.a);;Other (*.b *.c)"), patterns separated by spaces. The
// answerer of the parent's window (WindowContext), if it has one, answers in
// place of the dialog.
namespace FileDialogs {

enum class Mode { Open, Save };

struct Answer {
    QString fileName;       // empty: the user chose nothing
    QString selectedFilter; // the filter in force when the name was chosen
};

// The name of an existing file, or empty when cancelled.
QString openFileName(QWidget *parent, const QString &filters, const QString &caption = QString());
// The name to save under, with the selected filter's suffix added when the
// typed name has none (the first filter's when none was reported); empty
// when cancelled.
QString saveFileName(QWidget *parent, const QString &filters, const QString &caption = QString());

// `fileName` unchanged when empty or already with a suffix; otherwise with
// the first "*.ext" of `selectedFilter` appended, if it has one.
QString withFilterSuffix(const QString &fileName, const QString &selectedFilter);

}
