#include "SessionEnd.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "RefreshCode.h"
#include "TypedEntry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {
// The box each window would give the keyboard back to: where its typing
// stays while another window or the window manager has the keyboard.
void commitTypedBoxes()
{
    std::vector<QPointer<QAbstractSpinBox>> boxes;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        for (QWidget *w = window->focusWidget(); w; w = w->parentWidget()) {
            if (auto *box = qobject_cast<QAbstractSpinBox *>(w)) {
                boxes.emplace_back(box);
                break;
            }
            if (w == window)
                break;
        }
    }
    // A commit may rebuild what another window shows.
    for (const QPointer<QAbstractSpinBox> &box : boxes)
        if (box)
            TypedEntry::commit(box);
}
} // namespace

void SessionEnd::goodbye(IDEVICE &device, const IPROTOCOL *protocol, const SessionGoodbye::Wait &wait)
{
    if (device.isOnline() <= 0)
        return;
    commitTypedBoxes();
    SessionGoodbye::say(device, protocol, wait);
    // The offline window agrees with the unit: what the goodbye dropped
    // never reached it.
    EditedControls::showWhatTheUnitTook(device);
    device.broadcastRefresh(RefreshCode::QueueLetGo, 0, 0);
}
