#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QRotarySlider;
namespace Ui {
class FormMike;
}

// A small test form: three knobs, a table and a button that writes a fixed
// 100-byte test file. It takes no part in the device link.
class FormMike : public QWidget
{
    Q_OBJECT
public:
    explicit FormMike(QWidget *parent = nullptr);
    ~FormMike() override;

    // The knob whose picture kind start-up chooses; repainted on change.
    QRotarySlider *knob() const;
    void setKnobSkin(int skinIndex);

    // Where the test file goes: "aaff.txt" in the application's data folder.
    static QString testFilePath();
    // Writes the test file whole or not at all; a failure shows a warning.
    bool writeTestFile();

private slots:
    void on_pushButton_clicked();
    void on_btnclose_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::FormMike> m_ui;
};
