#pragma once

#include "ICommStatus.h"

#include <QString>
#include <QWidget>

#include "ui_CWidgetStatus.h"

// The status line. Link texts arrive from the protocol threads as well as
// from the GUI thread; they travel through notifyTextChanged so that only the
// GUI thread ever touches the label.
class CWidgetStatus : public QWidget, public Ui::WidgetStatus, public ICommStatus
{
    Q_OBJECT
public:
    explicit CWidgetStatus(QWidget *parent = nullptr);

    void showStatusText(const QString &text) override;
    QString statusText() const;

signals:
    void notifyTextChanged(QString text);

public slots:
    void onTextChanged(QString text);

private slots:
    void on_lblStatus_linkHovered(QString link);
};
