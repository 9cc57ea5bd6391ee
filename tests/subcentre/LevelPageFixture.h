#pragma once

// The sub and the centre page have one shape: output, direct and music levels
// with a sing and a dance byte in the program image, a delay, lock covers, and
// edits sent on the tick. What differs between them, seen from a test, is told
// once per page here; the fixture puts one page on the emulated unit.
#include "OnlineUnit.h"
#include "PageTestKit.h"
#include "ProtocolCommandTable.h"
#include "ProgramImage.h"
#include "UnitEmulator.h"

#include <QDoubleSpinBox>
#include <QMetaType>
#include <QSlider>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

class IDEVICE;

enum class LevelPageKind { Sub, Centre };

// The requests the two pages send, by command byte, as ints for the data
// tables; the compressor's carry the sub's channel as id.
namespace LevelCommand {
constexpr int SubParam = ProtocolCommand::SubParam;
constexpr int CenterParam = ProtocolCommand::CenterParam;
constexpr int CompOn = ProtocolCommand::CompressorOn;
constexpr int CompThreshold = ProtocolCommand::CompressorThreshold;
constexpr int CompRatio = ProtocolCommand::CompressorRatio;
constexpr int SetupByte = ProtocolCommand::SetupByte;
constexpr int SubChannel = 2;
} // namespace LevelCommand
Q_DECLARE_METATYPE(LevelPageKind)

struct LevelPage
{
    // A control a user can change, the pending value it edits (-1: it only
    // follows the cover) and the cover that shuts it.
    struct Poke
    {
        const char *control;
        int value;
        const char *cover;
    };

    const char *name;          // the prefix of the page's table rows
    int command;               // the parameter command of its levels and delay
    const char *outputSlider;
    int output;                // the pending value of the output row
    std::unique_ptr<QWidget> (*make)(const ListenerHost &host);
    void (*changedance)(QWidget *page);
    int (*value)(const QWidget *page, int value);
    // Puts the page where each of its controls takes an edit, sending nothing.
    void (*readyForEdits)(QWidget *page);
    std::vector<Poke> pokes;

    static const LevelPage &of(LevelPageKind kind);
};

// The first column of a table over both pages, and a row of it named after its page.
void addPageColumn();
QTestData &pageRow(LevelPageKind kind, const char *what);

// A program whose sing and dance levels differ everywhere, on both pages.
ProgramImage loadedLevelImage();
// Changes the loaded program's bytes that belong to no set: delay and compressor.
void changeSetFreeBytes(ProgramImage &image);

class LevelPageFixture
{
public:
    // Once per test executable: the unit online, and a user's locale that
    // writes "," (the pages show and read numbers with a "." whatever it is).
    bool start();
    void stop();

    // A fresh page on a quiet unit (no locks, manual mode, the sing set, an
    // empty image), shown and active, after its first tick.
    bool open(LevelPageKind kind);
    void close();

    const LevelPage &info() const { return LevelPage::of(m_kind); }
    QWidget *page() const { return m_page.get(); }
    template <class T>
    T *pageAs() const
    {
        return static_cast<T *>(m_page.get());
    }
    QSlider *slider(const QString &name) const { return pagetest::child<QSlider>(page(), name); }
    QDoubleSpinBox *box(const QString &name) const { return pagetest::child<QDoubleSpinBox>(page(), name); }

    OnlineUnit &online() { return m_online; }
    IDEVICE *device() const { return m_online.device(); }
    void setSetup(int index, int value);
    void broadcast(int cmd, int arg1 = 0, int arg2 = 0);
    void changedance() { info().changedance(page()); }
    int value(int v) const { return info().value(page(), v); }
    // What the first tick after construction sent.
    const std::vector<unitemu::LoggedFrame> &sentOnOpen() const { return m_sentOnOpen; }
    // The value the unit keeps for a two-byte request, or a setup byte; -1 when never written.
    int unitHolds(int command, int id);

    // Starts keeping every refresh that reaches the listener list.
    void record();
    const QList<std::array<int, 3>> &recorded() const { return m_recorder->seen; }

    // For entries "control=expected", the same entries with what the page shows:
    // a box's text, a slider's position, a combo's item, a button's "checked" or
    // "unchecked", a label's or group's text, a cover's "shown" or "hidden".
    QStringList states(const QStringList &expected) const;
    // The same for a slider's or a box's maximum.
    QStringList maxima(const QStringList &expected) const;

private:
    OnlineUnit m_online;
    LevelPageKind m_kind = LevelPageKind::Sub;
    std::unique_ptr<QWidget> m_page;
    std::unique_ptr<pagetest::RefreshRecorder> m_recorder;
    std::vector<unitemu::LoggedFrame> m_sentOnOpen;
};
