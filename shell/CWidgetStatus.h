#pragma once

#include "ICommStatus.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class WidgetStatus;
}

// The status line. Link texts arrive from the protocol threads as well as
// from the GUI thread; they travel through notifyTextChanged so that only the
// GUI thread ever touches the label.
class CWidgetStatus : public QWidget, public ICommStatus
{
    Q_OBJECT
public:
    explicit CWidgetStatus(QWidget *parent);
    ~CWidgetStatus() override;

    Ui::WidgetStatus *form() const { return m_ui.get(); }

    void showStatusText(const QString &text) override;
    QString statusText() const;

signals:
    void notifyTextChanged(QString text);

public slots:
    void onTextChanged(QString text);

private slots:
    void on_lblStatus_linkHovered(QString link);

private:
    std::unique_ptr<Ui::WidgetStatus> m_ui;
};
