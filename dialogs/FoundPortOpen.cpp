/*
 * Points the main port at the search result and opens it, or alerts the user when there is none.
 */
#include "FoundPortOpen.h"

#include "IPortSearch.h"
#include "CDialogMessage.h"
#include "IPROTOCOL.h"
#include "ISerialPort.h"

#include <QLabel>
#include <QMutexLocker>

bool openMainPortOnFoundPort(const MainLink &link, QWidget *parent, const std::function<void()> &beforeAlert)
{
    const int port = link.searcher->currentPortNumber();
    if (port == 0) {
        // Runs first because exec() blocks until the box is closed.
        if (beforeAlert)
            beforeAlert();
        CDialogMessage box(parent);
        box.kind = CDialogMessage::Alert;
        if (box.lblText)
            box.lblText->setText(QStringLiteral("NO device had been find.\nPlease Search device first."));
        box.exec();
        return false;
    }
    // Held until return, so number and opening change as one step.
    QMutexLocker lock(&link.protocol->exchangeLock());
    link.port->setPortNumber(port);
    link.port->openPort();
    return true;
}
