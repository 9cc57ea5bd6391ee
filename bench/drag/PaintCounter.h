#pragma once

#include <QHash>
#include <QObject>

class QWidget;

// Counts the paints of every widget of the application: the plot, the spin
// boxes (and their line edits) and everything else, and each widget's own.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(const QWidget *plot);
    int plot = 0;
    int spinBoxes = 0;
    int others = 0;
    QHash<QObject *, int> perWidget;

    // "count  path (Class)" of the most painted widgets besides the plot.
    QStringList mostPainted(int rows) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QWidget *m_plot;
};
