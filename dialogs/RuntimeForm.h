#pragma once

#include <QString>

class QWidget;

// Loads a form kept in the resources with the dialog as the loaded widget's
// parent. Null when the form cannot be read; the caller shows an empty dialog
// rather than crash, since a correct build always carries its forms.
QWidget *loadRuntimeForm(const QString &resource, QWidget *parent);
