/*
 * Builds the channel copy dialog from a form resource and keeps a source and a target index in
 * step with two groups of radio buttons. A click recomputes the index of its own side, drops the
 * other side if both are equal, and then updates which buttons show. OK passes both indices to the
 * device and closes the dialog.
 */
#include "CDialogChCopy.h"

#include "IDEVICE.h"
#include "RuntimeForm.h"
#include "WindowContext.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
}

CDialogChCopy::CDialogChCopy(QWidget *parent)
    : QDialog(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
{
    QWidget *form = loadRuntimeForm(QStringLiteral(":/forms/DialogChCopy.ui"), this);
    auto *layout = new QVBoxLayout;
    if (form)
        layout->addWidget(form);
    setLayout(layout);
    if (form) {
        // Button names count from 1 and the arrays from 0, so rBtnSrcOut1 lands in m_source[0]. A
        // name the form lacks gives a null entry, which the later loops skip.
        for (int n = 1; n <= 6; ++n) {
            m_source[std::size_t(n - 1)] = form->findChild<QRadioButton *>(QStringLiteral("rBtnSrcOut%1").arg(n));
            m_target[std::size_t(n - 1)] = form->findChild<QRadioButton *>(QStringLiteral("rBtnTagOut%1").arg(n));
        }
        btnOk = form->findChild<QPushButton *>(QStringLiteral("btnOk"));
        btnCancel = form->findChild<QPushButton *>(QStringLiteral("btnCancel"));
    }
    setWindowTitle(tr("Channel Copy"));
    if (btnOk)
        connect(btnOk, &QPushButton::clicked, this, &CDialogChCopy::onChannelCopy);
    if (btnCancel)
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton *b : m_source) {
        if (b)
            connect(b, &QRadioButton::clicked, this, &CDialogChCopy::onSourceIndexChanged);
    }
    for (QRadioButton *b : m_target) {
        if (b)
            connect(b, &QRadioButton::clicked, this, &CDialogChCopy::onTargetIndexChanged);
    }
}

CDialogChCopy::~CDialogChCopy()
{
}

void CDialogChCopy::onRefresh(int, int, int) {}

int CDialogChCopy::firstChecked(const Buttons &buttons)
{
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] && buttons[i]->isChecked())
            return int(i);
    }
    return -1;
}

void CDialogChCopy::onSourceIndexChanged()
{
    m_sourceIndex = firstChecked(m_source);
    if (m_sourceIndex == m_targetIndex)
        m_targetIndex = -1;
    applyVisibility();
}

void CDialogChCopy::onTargetIndexChanged()
{
    m_targetIndex = firstChecked(m_target);
    if (m_targetIndex == m_sourceIndex)
        m_sourceIndex = -1;
    applyVisibility();
}

// A source index of 2 hides rBtnTagOut3 and shows the other targets; an index of -1 matches no
// button and hides nothing.
void CDialogChCopy::applyVisibility()
{
    for (std::size_t i = 0; i < m_source.size(); ++i) {
        if (m_target[i])
            m_target[i]->setVisible(int(i) != m_sourceIndex);
        if (m_source[i])
            m_source[i]->setVisible(int(i) != m_targetIndex);
    }
}

void CDialogChCopy::onChannelCopy()
{
    // An incomplete choice sends nothing and leaves the dialog open.
    if (m_sourceIndex < 0 || m_targetIndex < 0)
        return;
    device()->copyChannel(m_sourceIndex, m_targetIndex);
    accept();
}
