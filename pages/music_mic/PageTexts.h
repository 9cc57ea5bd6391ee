#pragma once

#include <QString>

class QWidget;

// One relabelled text of a page: the object it belongs to and its two languages.
struct PageText {
    const char *object;
    const char *chinese;
    const char *english;
};

// Puts a text on a label, a button or a group box (its title).
void setPageText(QWidget *widget, const QString &text);
// Relabels the named children of page for the language code (non-zero: Chinese).
void applyPageTexts(QWidget *page, const PageText *texts, int count, int language);
