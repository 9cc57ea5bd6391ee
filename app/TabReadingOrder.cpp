#include "TabReadingOrder.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// A control that Tab stops at itself; one that hands its focus on to
// another (a box's own line edit, a tab widget's bar) is passed over for
// the one it hands it to.
bool stopsTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

struct Item {
    QRect rect;
    std::vector<QWidget *> controls; // in reading order
};

// Items whose extents along one axis overlap, each group in order along it.
std::vector<std::vector<Item>> overlapping(std::vector<Item> items, bool rows)
{
    const auto first = [rows](const Item &i) { return rows ? i.rect.top() : i.rect.left(); };
    const auto last = [rows](const Item &i) { return rows ? i.rect.bottom() : i.rect.right(); };
    std::stable_sort(items.begin(), items.end(), [&](const Item &a, const Item &b) { return first(a) < first(b); });
    std::vector<std::vector<Item>> groups;
    int end = 0;
    for (Item &item : items) {
        if (groups.empty() || first(item) > end) {
            groups.emplace_back();
            end = last(item);
        }
        end = std::max(end, last(item));
        groups.back().push_back(std::move(item));
    }
    return groups;
}

// Rows of items one above the other, and within a row its columns left to
// right, each read the same way down to single items. Items that overlap
// both ways are read top to bottom, left to right.
void arrange(std::vector<Item> items, bool rows, std::vector<QWidget *> &order)
{
    std::vector<std::vector<Item>> groups = overlapping(std::move(items), rows);
    if (groups.size() == 1) {
        rows = !rows;
        groups = overlapping(std::move(groups.front()), rows);
    }
    if (groups.size() == 1) {
        std::vector<Item> &all = groups.front();
        std::stable_sort(all.begin(), all.end(), [](const Item &a, const Item &b) {
            return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
        });
        for (const Item &item : all)
            order.insert(order.end(), item.controls.begin(), item.controls.end());
        return;
    }
    for (std::vector<Item> &group : groups)
        arrange(std::move(group), !rows, order);
}

std::vector<QWidget *> readingOrder(const QWidget *parent)
{
    // The control a compound hands its focus to leads it: a tab widget's
    // bar comes before its pages, wherever they were laid out so far.
    std::vector<QWidget *> order;
    std::vector<Item> items;
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        if (stopsTab(w)) {
            if (w == parent->focusProxy())
                order.push_back(w);
            else
                items.push_back({w->geometry(), {w}});
            continue;
        }
        std::vector<QWidget *> inside = readingOrder(w);
        if (!inside.empty())
            items.push_back({w->geometry(), std::move(inside)});
    }
    if (!items.empty())
        arrange(std::move(items), true, order);
    return order;
}

} // namespace

void setReadingTabOrder(QWidget *root)
{
    const std::vector<QWidget *> order = readingOrder(root);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}
