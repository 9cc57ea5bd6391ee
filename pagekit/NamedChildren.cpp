/*
 * Takes a snapshot: objects created or named after construction are not found.
 */
#include "NamedChildren.h"

NamedChildren::NamedChildren(const QObject *form)
{
    for (QObject *child : form->findChildren<QObject *>()) {
        if (!child->objectName().isEmpty())
            m_named.insert(child->objectName(), child);
    }
}
