#pragma once

#include <QIdentityProxyModel>

// The file dialog's list as a Chinese desktop shows it: sizes and dates
// in the Chinese locale's forms, whatever the desktop's locale.
class ChineseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override;
};
