// The microphone effect page's parametric editor: the tree of direct, echo
// and reverb entries with its value box, chooser and slider.
#include "FormMikeEffect.h"
#include "FormMikeEffect_p.h"

#include "CMultSpinBox.h"
#include "TypedEntry.h"

#include "ui_FormMikeEffect.h"

#include <QSignalBlocker>

#include <algorithm>

namespace {
// An item id is 40 * block + entry. Entry 0 is the block's top item and entry c + 1 its child c,
// so 81 is the first child under reverb.
constexpr int DirectId = 0;
constexpr int EchoId = 40;
constexpr int ReverbId = 80;
constexpr int ReverbPresetFirstId = 81;

// The editor's reverb types: chooser text, item text, English text.
struct ReverbName {
    const char *chooser;
    const char *item;
    const char *english;
};
// The index is the stored reverb type, with 0 for off and 1 to 18 for the types. The chooser and
// item texts differ only for types 12 and 13.
const ReverbName ReverbNames[FormMikeEffect::ReverbTypes + 1] = {
    {"关", "关", "off"},
    {"小房间A", "小房间A", "Short room A"},
    {"小房间B", "小房间B", "Short Room B"},
    {"小房间C", "小房间C", "Short Room C"},
    {"房间A", "房间A", "Room A"},
    {"房间B", "房间B", "Room B"},
    {"小厅A", "小厅A", "Small Hall A"},
    {"小厅B", "小厅B", "Small Hall B"},
    {"大厅A", "大厅A", "Large Hall A"},
    {"大厅B", "大厅B", "Large Hall B"},
    {"钢板", "钢板", "Short Plate"},
    {"人声", "人声", "Vocal Plate"},
    {"教堂 A", "小教堂 A", "Church A"},
    {"教堂 B", "小教堂 B", "Church B"},
    {"大教堂", "大教堂", "Cathedral"},
    {"门混响 A", "门混响 A", "Gated Reverb A"},
    {"门混响 B", "门混响 B", "Gated Reverb B"},
    {"门板 A", "门板 A", "Gated Plate A"},
    {"门板 B", "门板 B", "Gated Plate B"},
};

// Row r holds the value of item 81 + r for reverb types 1..18; two spare bytes.
constexpr int PresetRows = 6;
// The column is the type less one. Type 9 reads column 8: 2, 33, 1, 50, 50, 0, which
// REVERB_PRESET() shows as 20ms, 3.3s, 50Hz, 50%, 50% and 0%.
const std::uint8_t ReverbPresetTable[PresetRows][20] = {
    {0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 2, 3, 5, 0, 0, 0, 0},
    {25, 28, 30, 31, 32, 32, 33, 32, 33, 32, 32, 32, 33, 33, 32, 36, 32, 30},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 2, 2},
    {38, 38, 38, 40, 40, 50, 60, 50, 50, 60, 50, 60, 60, 70, 60, 60, 50, 50},
    {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 22, 25, 28, 38},
};

// Top items are switches or type choices and use the chooser; their children are numbers and use
// the value box.
bool isTopLevelId(int id)
{
    return id == DirectId || id == EchoId || id == ReverbId;
}

QString onOffText(bool on, bool chinese)
{
    if (chinese)
        return on ? QStringLiteral("开") : QStringLiteral("关");
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}
} // namespace

// --- the parametric editor

std::uint8_t *FormMikeEffect::treeEntry(int id)
{
    const int block = id / TreeBlockIds;
    const int entry = id % TreeBlockIds;
    // The negative test is needed on its own: -5 / 40 is 0 and -5 % 40 is -5, which would pass the
    // other two. Ids 30 to 39 of a block, such as 75, have no entry and give null as well.
    if (id < 0 || block >= TreeBlocks || entry >= TreeBlockSize)
        return nullptr;
    return &treeValue[block][entry];
}

std::uint8_t *FormMikeEffect::treeCounter(int id)
{
    // The counters have the same shape as the values, so treeEntry()'s range check serves for
    // both.
    return treeEntry(id) ? &treeCount[id / TreeBlockIds][id % TreeBlockIds] : nullptr;
}

int FormMikeEffect::selectedParamId() const
{
    // With nothing selected the answer is 0, the direct item. With several selected the last one
    // in tree order wins. Child 4 of the second top item gives 40 * 1 + 4 + 1 = 45.
    int id = 0;
    for (int t = 0; t < m_ui->treeWidget->topLevelItemCount(); ++t) {
        const QTreeWidgetItem *top = m_ui->treeWidget->topLevelItem(t);
        if (top->isSelected())
            id = TreeBlockIds * t;
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->isSelected())
                id = TreeBlockIds * t + c + 1;
    }
    return id;
}

// The reverse of selectedParamId(). An id without an item in the tree gives null, so a caller has
// to check unless it knows that the item exists.
QTreeWidgetItem *FormMikeEffect::paramItem(int id) const
{
    if (id < 0)
        return nullptr;
    QTreeWidgetItem *top = m_ui->treeWidget->topLevelItem(id / TreeBlockIds);
    const int child = id % TreeBlockIds;
    if (!top || child == 0)
        return top;
    return top->child(child - 1);
}

int FormMikeEffect::paramValue(int id) const
{
    // The direct sound's switch is kept inverted: 0 is on.
    if (id == DirectId)
        return treeValue[0][0] == 0 ? 1 : 0;
    // An id outside the blocks comes back as -1 and is shown as 0.
    return std::max(0, treeParameter(id));
}

void FormMikeEffect::setParamItemText(int id, int value, const QString &text)
{
    QTreeWidgetItem *item = paramItem(id);
    if (!item)
        return;
    item->setText(1, text);
    // Value 0 switches echo or reverb off and greys out its children; any other value, including
    // each reverb type, enables them. For other items the value is ignored, so the direct switch
    // may be passed in either form.
    if (id == EchoId || id == ReverbId)
        for (int c = 0; c < item->childCount(); ++c)
            item->child(c)->setDisabled(value == 0);
}

void FormMikeEffect::rebuildChooser(int id)
{
    const bool chinese = treeLanguage != 0;
    QComboBox *chooser = m_ui->spinbox_dis_com;
    // Clearing and refilling the list changes its current index, which must not be taken for a
    // user's choice.
    const QSignalBlocker blocker(chooser);
    const int remembered = chooser->currentIndex();
    chooser->clear();
    if (id == ReverbId) {
        for (const ReverbName &n : ReverbNames)
            chooser->addItem(QString::fromUtf8(chinese ? n.chooser : n.english));
    } else {
        chooser->addItem(onOffText(false, chinese));
        chooser->addItem(onOffText(true, chinese));
    }
    // The old index may not fit the new list, for example after going from the reverb types to on
    // and off. The selection handler sets the item's own index right afterwards.
    chooser->setCurrentIndex(remembered);

    // All three top items are rewritten, not just the selected one. Values without a name show a
    // blank, and for reverb that limit also keeps the index within ReverbNames.
    const int direct = treeValue[0][0];
    setParamItemText(DirectId, direct, direct <= 1 ? onOffText(direct == 0, chinese) : QStringLiteral(" "));
    const int echo = treeValue[1][0];
    setParamItemText(EchoId, echo, echo <= 1 ? onOffText(echo == 1, chinese) : QStringLiteral(" "));
    const int reverb = treeValue[2][0];
    const QString reverbText = reverb <= ReverbTypes
        ? QString::fromUtf8(chinese ? ReverbNames[reverb].item : ReverbNames[reverb].english)
        : QStringLiteral(" ");
    setParamItemText(ReverbId, reverb, reverbText);
}

void FormMikeEffect::on_treeWidget_itemSelectionChanged()
{
    const int id = selectedParamId();
    const bool top = isTopLevelId(id);
    CMultSpinBox *box = m_ui->spinbox_dis;
    // The editor's controls show the item; that is no edit of it.
    const QSignalBlocker boxBlocker(box);
    const QSignalBlocker sliderBlocker(m_ui->slider_param);
    const QSignalBlocker chooserBlocker(m_ui->spinbox_dis_com);
    // The type comes first because it sets the box's range; the slider then takes its maximum from
    // the box, and only after that its value, which a smaller old maximum would cut off.
    box->setType(id);
    if (top)
        rebuildChooser(id);
    m_ui->slider_param->setMaximum(box->maximum());
    const int value = paramValue(id);
    if (top)
        m_ui->spinbox_dis_com->setCurrentIndex(value);
    else
        TypedEntry::show(box, value);
    m_ui->slider_param->setValue(value);
    setParamItemText(id, value, top ? m_ui->spinbox_dis_com->currentText() : box->text());
}

// Reads the control the user moved, brings the others into line, stores the value and updates the
// tree. The value v is in the shown form, where 1 means on for the direct switch.
void FormMikeEffect::editTreeItem(EditorControl source)
{
    const int id = selectedParamId();
    const bool top = isTopLevelId(id);
    CMultSpinBox *box = m_ui->spinbox_dis;
    QSlider *slider = m_ui->slider_param;
    QComboBox *chooser = m_ui->spinbox_dis_com;
    int v = 0;
    QString text;
    {
        // The other two controls follow the edited one.
        const QSignalBlocker boxBlocker(box);
        const QSignalBlocker sliderBlocker(slider);
        const QSignalBlocker chooserBlocker(chooser);
        switch (source) {
        case EditorControl::ValueBox:
            v = box->value();
            text = box->text();
            slider->setValue(v);
            break;
        case EditorControl::Slider:
            v = slider->value();
            if (top) {
                chooser->setCurrentIndex(v);
                text = chooser->currentText();
            } else {
                TypedEntry::show(box, v);
                text = box->text();
            }
            break;
        case EditorControl::Chooser:
            v = chooser->currentIndex();
            slider->setValue(v);
            text = chooser->currentText();
            break;
        }
    }
    // An item without an entry still gets its text below, but nothing is stored. The direct switch
    // is turned round for storage: choosing on gives v = 1 and stores 0. A new reverb type also
    // overwrites items 81 to 86.
    if (std::uint8_t *entry = treeEntry(id)) {
        ++*treeCounter(id);
        *entry = std::uint8_t(id == DirectId ? (v == 0 ? 1 : 0) : v);
        if (id == ReverbId)
            REVERB_PRESET(std::uint8_t(v));
    }
    setParamItemText(id, v, text);
}


// Copies one column of the table into the store and rewrites the children's texts. It leaves item
// 80, the type itself, to the caller and expects the tree to have its reverb top item.
void FormMikeEffect::REVERB_PRESET(unsigned char type)
{
    // Type 0 uses the first column, as type 1 does, and types above 18 use the last one in use,
    // column 17.
    const int column = type == 0 ? 0 : std::min<int>(type, ReverbTypes) - 1;
    for (int r = 0; r < PresetRows; ++r)
        *treeEntry(ReverbPresetFirstId + r) = ReverbPresetTable[r][column];
    QTreeWidgetItem *reverb = paramItem(ReverbId);
    auto value = [this](int r) { return int(*treeEntry(ReverbPresetFirstId + r)); };
    auto percent = [](int v) { return QString::number(std::min(v, 100)) + QStringLiteral("%"); };
    // The limits affect only the texts: a stored 30 in the first row would show 25 * 10 = 250ms
    // and remain 30.
    const QString texts[PresetRows] = {
        QString::number(std::min(value(0), 25) * 10) + QStringLiteral("ms"),
        QString::number(std::min(value(1), 60) / 10.0, 'f', 1) + QStringLiteral("s"),
        value(2) == 0 ? QStringLiteral("关") : QString::number(value(2) * 50) + QStringLiteral("Hz"),
        percent(value(3)),
        percent(value(4)),
        percent(value(5)),
    };
    // A tree with fewer than six reverb children gets texts for those it has; the store is filled
    // in full either way.
    for (int r = 0; r < PresetRows && r < reverb->childCount(); ++r)
        reverb->child(r)->setText(1, texts[r]);
}
