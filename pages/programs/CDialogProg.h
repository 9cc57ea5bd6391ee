#pragma once

#include "CDisplayListener.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The older program manager: sixteen slots of the model's own program store,
// with store, recall, delete, rename and the record-file buttons, and a tab
// of crossover presets that nothing applies yet.
class CDialogProg : public QDialog, public CDisplayListener
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 16;
    static constexpr int NameBytes = 16;
    using Name = std::array<std::uint8_t, NameBytes>;

    explicit CDialogProg(QWidget *parent);
    ~CDialogProg() override;

    int currentProgram() const { return m_currentProgram; }
    int presetIndex() const { return m_presetIndex; }
    int linkFlag() const { return m_linkFlag; }
    int sourceFlag() const { return m_sourceFlag; }

    // A typed name as the store keeps it: its 8-bit form cut to 16 bytes,
    // blank-padded, every byte outside printable ASCII made a blank.
    static Name storedName(const QString &typed);

public slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onCellClicked(int row, int column);
    void onRefreshProg();
    void onSaveProg();
    void onLoadProg();
    void onDelProg();
    void onRenameProg();
    void onWriteProg();
    void onReadProg();
    void onWriteAllProg();
    void onReadAllProg();
    void onPresetIndexChanged();
    void onOutSourceChanged();
    void onLinkChanged();

private:
    void fillProgramTable();
    void updateProgramButtons();
    QString shownName(int prog) const;
    // Asks for a name, starting from preset; false when cancelled.
    bool askName(const QString &preset, Name &name);
    // The record-file buttons: a file dialog, then the store's file calls.
    void runFileTransfer(bool save, const QString &caption, const QString &filter, bool all);

    QTableWidget *progTable = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnLoad = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnRename = nullptr;
    QPushButton *btnWrite = nullptr;
    QPushButton *btnRead = nullptr;
    QPushButton *btnWriteAll = nullptr;
    QPushButton *btnReadAll = nullptr;
    std::array<QRadioButton *, 5> m_presets{};
    QGroupBox *gbxOutSource = nullptr;
    QRadioButton *rBtnSourceB = nullptr;
    QRadioButton *rBtnSourceAB = nullptr;
    QCheckBox *ckLink = nullptr;
    QPushButton *btnRecallPreset = nullptr;
    QPushButton *btnClose = nullptr;

    int m_currentProgram = 1;
    int m_presetIndex = 0;
    int m_linkFlag = 0;
    int m_sourceFlag = 0;
};
