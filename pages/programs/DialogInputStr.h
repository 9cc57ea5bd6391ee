#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

namespace Ui {
class DialogInputStr;
}

// Asks for the name under which the unit stores its current settings.
class DialogInputStr : public QDialog
{
    Q_OBJECT
public:
    static constexpr std::uint8_t Accepted = 10;

    explicit DialogInputStr(QWidget *parent = nullptr);
    ~DialogInputStr() override;

    void setInitialName(const QString &name);
    // Accepted once OK was clicked, else 0.
    std::uint8_t resultCode() const { return m_resultCode; }
    // The typed text followed by blanks, so that a short name is padded.
    QString enteredName() const { return m_enteredName; }

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    std::unique_ptr<Ui::DialogInputStr> m_ui;
    std::uint8_t m_resultCode = 0;
    QString m_enteredName = QStringLiteral("Memory       ");
};
