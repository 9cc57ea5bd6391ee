/*
 * Fills the About box with the version and build from ProgramVersion and opens the manual on
 * request. The language given to setButtonTexts also decides which language the help opener is
 * told to use.
 */
#include "DialogAbout.h"

#include "HelpOpener.h"
#include "ProgramVersion.h"
#include "WindowContext.h"

#include "ui_DialogAbout.h"

#include <QEvent>

namespace {
const char helpFile[] = "Dunmerel.pdf";
}

DialogAbout::DialogAbout(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::DialogAbout>())
{
    // Besides creating the widgets, this connects the on_... slots by name, so renaming a button
    // or its slot breaks the link without a compile error.
    m_ui->setupUi(this);
    m_ui->label_5->setText(QStringLiteral("Version:") + QLatin1String(ProgramVersion::number));
    m_ui->label_4->setText(QStringLiteral("Build:") + QLatin1String(ProgramVersion::build));
    // The help button stays visible: it opens the manual in print form.
    m_ui->widget_logo->hide();
}

DialogAbout::~DialogAbout() = default;

void DialogAbout::setButtonTexts(bool chinese)
{
    m_chinese = chinese;
    m_ui->btn_help->setText(chinese ? QStringLiteral("帮助") : QStringLiteral("Help"));
    m_ui->btn_about_ok->setText(chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
}

void DialogAbout::on_btn_about_ok_clicked()
{
    close();
}

void DialogAbout::on_btn_help_clicked()
{
    WindowContext::of(this).helpOpener().open(this, helpFile, m_chinese);
}

void DialogAbout::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
