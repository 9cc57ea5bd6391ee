/*
 * Prompts for a name: the caller seeds the field, runs the dialog, then reads resultCode() and
 * enteredName(), which keep their defaults unless pushButton is clicked.
 */
#include "DialogInputStr.h"

#include "ProgramNameValidator.h"
#include "ui_DialogInputStr.h"

namespace {
constexpr int NamePadding = 21;
}

DialogInputStr::DialogInputStr(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::DialogInputStr>())
{
    m_ui->setupUi(this);
    m_ui->lineEdit->setValidator(new ProgramNameValidator(m_ui->lineEdit));
}

DialogInputStr::~DialogInputStr() = default;

void DialogInputStr::setInitialName(const QString &name)
{
    m_ui->lineEdit->setText(name);
}

void DialogInputStr::on_pushButton_clicked()
{
    // This is the class's own 10, not the QDialog::Accepted that exec() returns.
    m_resultCode = Accepted;
    // The 21 blanks are added whatever the length: "Hall" comes back as 25 characters.
    m_enteredName = m_ui->lineEdit->text() + QString(NamePadding, QLatin1Char(' '));
    accept();
}

void DialogInputStr::on_pushButton_2_clicked()
{
    reject();
}
