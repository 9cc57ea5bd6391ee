#pragma once

#include <QMultiHash>
#include <QObject>
#include <QString>

// A form's descendants by object name, found in one walk over the form:
// a page that looks many of its controls up by name walks once, not once
// per control.
class NamedChildren
{
public:
    NamedChildren() = default;
    explicit NamedChildren(const QObject *form);

    // The descendant of that name and type; null when there is none.
    template <typename T>
    T *find(const QString &name) const
    {
        for (auto it = m_named.constFind(name); it != m_named.cend() && it.key() == name; ++it) {
            if (T *found = qobject_cast<T *>(it.value()))
                return found;
        }
        return nullptr;
    }

private:
    QMultiHash<QString, QObject *> m_named;
};
