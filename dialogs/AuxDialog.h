#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "EditedValue.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QAbstractSlider;
class QLabel;
namespace Ui {
class AuxDialog;
}

// Edits the unit's eight auxiliary values (exciter and reverb settings no page
// shows). Reads them from the unit on request and sends each changed value on
// the model's tick. Starts from fixed values, not from the model.
class AuxDialog : public QDialog, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int ValueCount = 8;

    explicit AuxDialog(QWidget *parent);
    ~AuxDialog() override;
    void onTimeOut() override;

    std::uint8_t value(int index) const { return std::uint8_t(m_values[std::size_t(index)].value()); }
    int pendingCount(int index) const { return m_values[std::size_t(index)].dueCount(); }

    // Shows the model's aux bytes 0..7 without marking them for sending.
    void readAuxParams();

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void onRefresh(int cmd, int arg1, int arg2) override;

private:
    QAbstractSlider *slider(int index) const;
    QLabel *valueLabel(int index) const;
    void showValue(int index);
    void onSliderMoved(int index, int value);

    std::unique_ptr<Ui::AuxDialog> m_ui;
    // The unit's bytes, beyond what a slider shows too.
    std::array<EditedValue, ValueCount> m_values{};
};
