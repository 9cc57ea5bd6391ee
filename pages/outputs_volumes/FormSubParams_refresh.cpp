// The sub parameter page's refreshes: lock covers, the setup read, a loaded
// program, announced setup values, and the change between sing and dance.
#include "FormSubParams.h"
#include "FormSubParams_p.h"

#include "LockFlags.h"
#include "ProgramImage.h"
#include "RefreshCode.h"

#include <QSignalBlocker>

#include <algorithm>

// --- refreshes ----------------------------------------------------------------

void FormSubParams::applyCovers(bool withParam2)
{
    // Read into a local buffer, so working out the covers leaves m_setup as the last refresh
    // filled it.
    unsigned char setup[SetupIndex::PageCount] = {};
    device()->setupRecord(setup);
    const LockFlags flags = LockFlags::current(*device());
    const int mode = setup[SetupIndex::OperationMode];
    // The cover over the output, direct, music and phase controls depends on the operation mode as
    // well as the lock; the one over delay and compressor depends on the lock alone.
    const bool levels = flags.coverShown(LockGroup::SubParameters, true, mode);
    PageValueSteps::setCovered(m_ui->THR_vol, {m_ui->sldr_outputgain, m_ui->spinBox_outputgain}, levels);
    PageValueSteps::setCovered(m_ui->THR_param, {m_ui->sldr_directgain, m_ui->spinBox_direct_gain, m_ui->sldr_musicgain,
                                               m_ui->spinBox_music_gain, m_ui->groupBox_sub_phase12}, levels);
    // The Connected refresh leaves this second cover as it is; showState() passes true and brings
    // it up to date.
    if (withParam2)
        PageValueSteps::setCovered(m_ui->THR_param_2, {m_ui->sldr_delay, m_ui->spinBox_delay, m_ui->groupBox_comp},
                                   flags.isLocked(LockGroup::SubParameters));
}

// Both callers pass setInUse(), and it has to stay so: the values come from the given set, while
// m_madeIn records the set in use, which is where send() later mirrors an edit.
void FormSubParams::loadSetLevels(ProgramSet set)
{
    for (const PageRow &row : rows()) {
        if (!row.setField())
            continue;
        m_values[row.index()].load(device()->liveImage().value(*row.setField(), set));
        m_madeIn[row.index()] = setInUse();
    }
}

void FormSubParams::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyCovers(false);
        break;
    case RefreshCode::SetupBlockRead: {
        device()->setupRecord(m_setup.data());
        // With a SubMax of 40 a stored volume of 50 is shown as 40; with a SubMax of 70 the top is
        // still 61.
        const int top = std::min(61, m_setup.at(SetupIndex::SubMax));
        for (int index : {int(SetupIndex::SingVolume), int(SetupIndex::DanceVolume)})
            m_setup.set(index, std::min(m_setup.at(index), top));
        m_setup.set(SetupIndex::OperationMode, std::min(m_setup.at(SetupIndex::OperationMode), 1));
        m_controls[SingVolume]->load(m_setup.at(SetupIndex::SingVolume));
        m_controls[DanceVolume]->load(m_setup.at(SetupIndex::DanceVolume));
        // The list shows the unit's mode; the page's own stays until the
        // user picks one, which then goes out whatever it is.
        const QSignalBlocker blocker(m_ui->comboBox_sub_mode);
        // With its signals blocked the list does not run applySingDanceButtons() either;
        // showState() redraws the buttons.
        m_ui->comboBox_sub_mode->setCurrentIndex(m_setup.at(SetupIndex::OperationMode));
        break;
    }
    case RefreshCode::ProgramImageLoaded: {
        device()->setupRecord(m_setup.data());
        for (const PageRow &row : rows()) {
            if (row.field()) {
                m_values[row.index()].load(device()->liveImage().value(*row.field()));
                m_madeIn[row.index()] = setInUse();
            }
        }
        // The rows bound to a set come from the set in use, and only then are all controls redrawn
        // from the values.
        loadSetLevels(setInUse());
        showValues();
        break;
    }
    case RefreshCode::SetupValueChanged: {
        // arg2 names the setup value and arg1 is its new amount. The new maximum is set before the
        // switch loads anything.
        for (const PageRow &row : rows())
            if (row.limit() != PageRow::NoLimit && row.limit() == arg2)
                m_controls[row.index()]->setMaximum(arg1);
        switch (arg2) {
        case SetupLimit::FileSingVolume:
            m_controls[SingVolume]->load(arg1);
            break;
        case SetupLimit::FileDanceVolume:
            m_controls[DanceVolume]->load(arg1);
            break;
        case SetupLimit::FileOperationMode:
            m_controls[SubMode]->load(std::clamp(arg1, 0, 1));
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void FormSubParams::flushSetLevels()
{
    // Edits not yet sent belong to the set they were made in: they go out
    // and into that set's image bytes before the other set is loaded.
    for (const PageRow &row : rows())
        if (row.setField())
            m_values[row.index()].flush(*device());
}

void FormSubParams::changedance()
{
    // This has to come first: loading replaces both the pending values and m_madeIn, which send()
    // needs to find the image set an edit belongs to.
    flushSetLevels();
    device()->setupRecord(m_setup.data());
    loadSetLevels(setInUse());
    // loadSetLevels() changes the values behind the controls, so these are redrawn here.
    for (Value v : {Phase, Output, Direct, Music})
        m_controls[v]->show();
}
