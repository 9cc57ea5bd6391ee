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

bool overlapsRows(const Item &item, int top, int bottom)
{
    return item.rect.top() <= bottom && item.rect.bottom() >= top;
}

// The rows of one group of overlapping items where items standing beside
// several rows (a group box as tall as two rows of slider and value) join
// them: the
// rows are found without the tallest such items, and each of those is read
// in the first row it stands beside. Otherwise the group as it is.
std::vector<std::vector<Item>> splitBesideTallItems(std::vector<Item> items)
{
    if (items.size() < 3)
        return {std::move(items)};
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.rect.height() > b.rect.height(); });
    for (std::size_t tall = 1; tall + 2 <= items.size(); ++tall) {
        std::vector<std::vector<Item>> rows =
            overlapping(std::vector<Item>(items.begin() + std::ptrdiff_t(tall), items.end()), true);
        if (rows.size() < 2)
            continue;
        std::vector<std::pair<int, int>> extents;
        for (const std::vector<Item> &row : rows) {
            int top = row.front().rect.top(), bottom = row.front().rect.bottom();
            for (const Item &item : row) {
                top = std::min(top, item.rect.top());
                bottom = std::max(bottom, item.rect.bottom());
            }
            extents.emplace_back(top, bottom);
        }
        // A tall item stands beside rows only where each is a row of its
        // own, not one item of a column.
        const auto besideRows = [&](const Item &item) {
            int beside = 0;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (!overlapsRows(item, extents[r].first, extents[r].second))
                    continue;
                if (rows[r].size() < 2)
                    return false;
                ++beside;
            }
            return beside >= 2;
        };
        if (!std::all_of(items.begin(), items.begin() + std::ptrdiff_t(tall), besideRows))
            continue;
        for (std::size_t i = 0; i < tall; ++i) {
            std::size_t row = 0;
            while (!overlapsRows(items[i], extents[row].first, extents[row].second))
                ++row;
            rows[row].push_back(std::move(items[i]));
        }
        return rows;
    }
    return {std::move(items)};
}

// Rows as overlapping() finds them, each split where tall items join rows.
std::vector<std::vector<Item>> rowsBesideTallItems(std::vector<Item> items)
{
    std::vector<std::vector<Item>> rows;
    for (std::vector<Item> &group : overlapping(std::move(items), true))
        for (std::vector<Item> &row : splitBesideTallItems(std::move(group)))
            rows.push_back(std::move(row));
    return rows;
}

// Rows of items one above the other, and within a row its columns left to
// right, each read the same way down to single items. Items that overlap
// both ways are read top to bottom, left to right.
void arrange(std::vector<Item> items, bool rows, std::vector<QWidget *> &order)
{
    std::vector<std::vector<Item>> groups = rows ? rowsBesideTallItems(std::move(items))
                                                 : overlapping(std::move(items), rows);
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

QWidget *firstShownStop(QWidget *root)
{
    // Shown, enabled, a Tab stop, and on top where it lies: pages lie over
    // one another, so a shown control may still be covered.
    std::vector<std::pair<QRect, QWidget *>> stops;
    const QWidget *window = root->window();
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || !stopsTab(w))
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        const QWidget *hit = window->childAt(at.center());
        if (hit == w || (hit && w->isAncestorOf(hit)))
            stops.emplace_back(at, w);
    }
    if (stops.empty())
        return nullptr;
    const auto top = std::min_element(stops.begin(), stops.end(),
                                      [](const auto &a, const auto &b) { return a.first.top() < b.first.top(); });
    const QRect row = top->first;
    QWidget *first = top->second;
    int left = row.left();
    for (const auto &[at, w] : stops) {
        if (at.top() <= row.bottom() && at.left() < left) {
            left = at.left();
            first = w;
        }
    }
    return first;
}
