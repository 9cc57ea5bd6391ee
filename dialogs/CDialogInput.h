/*
 * A small name prompt whose result is read back through progName().
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for a program name.
class CDialogInput : public QDialog
{
    Q_OBJECT
public:
    explicit CDialogInput(QWidget *parent);

    QString progName() const;

public slots:
    void onProgNameEdited(const QString &text);

private:
    // Null when the form lacks the widget; the form owns it.
    QLineEdit *edtProgName = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
