/*
 * Polls every 10 ms for an active modal message box and clicks the button that setAnswer() chose.
 * Polling works because a modal box runs its own event loop, in which the timer still fires while
 * the asking code is blocked.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Answers the program page's yes/no questions (the boxes with a "是"
// button) while it lives, and keeps their texts.
class QuestionAnswerer
{
public:
    QuestionAnswerer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answer(); });
        m_timer.start();
    }
    void setAnswer(bool yes) { m_yes = yes; }
    QStringList asked() const { return m_asked; }
    void clear() { m_asked.clear(); }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || m_answered.contains(box))
            return;
        QAbstractButton *yes = nullptr;
        QAbstractButton *no = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == QStringLiteral("是"))
                yes = b;
            else if (b->text() == QStringLiteral("否"))
                no = b;
        }
        if (!yes || !no)
            return;
        // Noted before the click, which may close the box. A destroyed box turns its QPointer
        // null, so a later box at the same address still counts as new.
        m_answered.append(box);
        m_asked.append(box->windowTitle() + QLatin1Char('|') + box->text());
        (m_yes ? yes : no)->click();
    }

    QTimer m_timer;
    bool m_yes = true;
    QStringList m_asked;
    QList<QPointer<QMessageBox>> m_answered;
};
