#pragma once

class QString;
class QWidget;

// A question in the program page's warning style, with "是" and "否" (Yes
// and No in English); true when the user chose yes.
bool askYesNo(QWidget *parent, bool chinese, const QString &title, const QString &text);
