#include "FormMikeEffect.h"
#include "FormMikeEffect_p.h"

#include "CMultSpinBox.h"
#include "PageEdits.h"
#include "ShownDevice.h"

#include "ui_FormMikeEffect.h"

#include <QButtonGroup>
#include <QEvent>

#include <algorithm>
#include <iterator>

namespace {
constexpr int ByteTop = 0xFF;

struct TreeDefault {
    int id;
    std::uint8_t value;
};
const TreeDefault TreeDefaults[] = {
    {0, 0}, {1, 60}, {2, 0},
    {40, 1}, {41, 0}, {42, 1}, {43, 1}, {44, 0}, {45, 30}, {46, 30}, {47, 30},
    {48, 90}, {49, 80}, {50, 70}, {51, 60}, {52, 50}, {53, 40}, {54, 60}, {55, 0},
    {80, 1}, {81, 20}, {82, 20}, {83, 20}, {84, 24}, {85, 0}, {86, 0}, {87, 60}, {88, 0},
};
} // namespace

const FormMikeEffect::EffectParam &FormMikeEffect::effectParam(Param p)
{
    using F = FormMikeEffect;
    constexpr EditScale Percent{1.0, 0.0, false};
    constexpr EditScale Volume{0.5, 30.5, false};    // v * 0.5 - 30.5 dB
    constexpr EditScale EchoTime{5.0, -100.0, false}; // v * 5 + 100 ms
    constexpr EditScale PreDelay{10.0, 0.0, false};   // v * 10 ms
    constexpr EditScale ReverbTime{0.1, -0.5, false}; // (v + 5) / 10 s
    static const EffectParam params[ValueCount] = {
        {17, Field::DirectVolume, 100, Shown::Pair, Percent, {"sld_direct_gain", "spinBox_direct_gain"}, false,
         nullptr},
        {18, Field::DirectPhase, 0, Shown::Buttons, {}, {"btn_direct_phase_0", "btn_direct_phase_180"}, false,
         nullptr},
        {8, Field::DirectMicroDelay, 3, Shown::Choice, {}, {"comboBox_Direct_marcodelay"}, false, nullptr},
        {32, Field::EchoVolume, 41, Shown::Pair, Volume, {"sldr_echo_vol", "spinBox_echo_vol"}, false, nullptr},
        {33, Field::EchoPhase, 0, Shown::Buttons, {}, {"btn_echo_phase_0", "btn_echo_phase_180"}, false, nullptr},
        {34, Field::EchoTime, 20, Shown::Pair, EchoTime, {"sld_echo_delay", "spinBox_echo_delay"}, false, nullptr},
        {35, Field::EchoDepth, 60, Shown::Pair, Percent, {"sldr_echo_depth", "spinBox_echo_depth"}, false, nullptr},
        {38, Field::Echo2Time, 20, Shown::Pair, EchoTime, {"sld_echo_delay_2", "spinBox_echo_delay_2"}, false,
         nullptr},
        {39, Field::Echo2Depth, 60, Shown::Pair, Percent, {"sldr_echo_depth_2", "spinBox_echo_depth_2"}, false,
         nullptr},
        {36, Field::EchoToReverb, 0, Shown::Choice, {}, {"comboBox_echo_to_rev"}, true, nullptr},
        {37, Field::EchoMode, 0, Shown::Choice, {}, {"comboBox_echo_type"}, true, &F::deriveSecondTap},
        {64, Field::ReverbVolume, 41, Shown::Pair, Volume, {"sldr_rev_vol", "spinBox_rev_vol"}, false, nullptr},
        {65, Field::ReverbPhase, 0, Shown::Buttons, {}, {"btn_rev_phase_0", "btn_rev_phase_180"}, false, nullptr},
        {66, Field::ReverbPreDelay, 0, Shown::Pair, PreDelay, {"sldr_rev_predelay", "spinBox_rev_predelay"}, false,
         nullptr},
        {67, Field::ReverbTime, 32, Shown::Pair, ReverbTime, {"sldr_rev_delay", "SpinBox_rev_delay"}, false, nullptr},
        {68, Field::ReverbType, 0, Shown::Choice, {}, {"comboBox_rev_type"}, false, &F::resetReverbTimes},
        // Kept in the page.
        {NotSent, {}, 10, Shown::Choice, {}, {"comboBox", "horizontalSlider"}, false, nullptr},
        {NotSent, {}, 30, Shown::Pair, Percent, {"Slider_echoreverbdepth", "spinBox_echoreverbdepth"}, false,
         nullptr},
        {NotSent, {}, 0, Shown::Check, {}, {"checkBox_FBC_SW"}, false, nullptr},
        {NotSent, {}, 0, Shown::Choice, {}, {"comboBox_FBC_PREC"}, false, nullptr},
        {NotSent, {}, 0, Shown::Buttons, {}, {"radioButton", "radioButton_2", "radioButton_3"}, false, nullptr},
    };
    return params[p];
}

FormMikeEffect::FormMikeEffect(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
    , m_ui(std::make_unique<Ui::FormMikeEffect>())
{
    m_ui->setupUi(this);
    PageEdits::typeRuleForAll(this);

    m_ui->spinbox_dis->show();
    m_ui->spinbox_dis_com->hide();
    m_ui->btn_test->hide();

    for (auto &block : treeValue)
        std::fill(std::begin(block), std::end(block), 1);
    for (auto &block : treeCount)
        std::fill(std::begin(block), std::end(block), 0);
    for (const TreeDefault &d : TreeDefaults)
        *treeEntry(d.id) = d.value;
    treeLanguage = 39;

    QTreeWidgetItem *direct = m_ui->treeWidget->topLevelItem(0);
    m_ui->treeWidget->setCurrentItem(direct, 0, QItemSelectionModel::Select);
    m_ui->treeWidget->setCurrentItem(direct, 1, QItemSelectionModel::Select);

    for (int p = 0; p < ValueCount; ++p)
        bind(Param(p));

    m_ui->THR_param->hide();
}

FormMikeEffect::~FormMikeEffect()
{
}

void FormMikeEffect::bind(Param p)
{
    const EffectParam &e = effectParam(p);
    EditedValue &value = m_values[p];
    // Up to a byte: a loaded value beyond a control's range stays as loaded.
    value = EditedValue(0, ByteTop,
                        [this, &e](int v) { return e.id == NotSent || device()->sendEffectParam(e.id, v) != 0; });
    value.load(e.defaultValue);
    std::function<void(int)> edited;
    if (e.edited)
        edited = [this, &e](int v) { (this->*e.edited)(v); };
    auto *controls = new EditedControls(value, *device(), this, e.scale);
    m_controls[p] = controls;
    if (e.shown == Shown::Buttons) {
        auto *buttons = new QButtonGroup(this);
        for (int i = 0; i < int(std::size(e.names)) && e.names[i]; ++i)
            buttons->addButton(findChild<QAbstractButton *>(QLatin1String(e.names[i])), i);
        controls->group(buttons).everyClickCounts();
        if (edited)
            controls->onEdited(edited);
        return;
    }
    const QString first = QLatin1String(e.names[0]);
    const QString second = QLatin1String(e.names[1] ? e.names[1] : "");
    switch (e.shown) {
    case Shown::Pair:
        controls->slider(findChild<QAbstractSlider *>(first));
        if (auto *box = findChild<QDoubleSpinBox *>(second))
            controls->spinBox(box);
        else
            controls->spinBox(findChild<QSpinBox *>(second));
        controls->onEdited(edited);
        break;
    case Shown::Choice:
        if (e.names[1])
            controls->slider(findChild<QAbstractSlider *>(second));
        PageEdits::list(*controls, findChild<QComboBox *>(first), edited);
        break;
    case Shown::Check:
        controls->check(findChild<QAbstractButton *>(first));
        controls->onEdited(edited);
        break;
    case Shown::Buttons:
        break;
    }
}

int FormMikeEffect::parameter(int id) const
{
    for (int p = 0; p < ParamCount; ++p)
        if (effectParam(Param(p)).id == id)
            return m_values[p].value();
    return -1;
}

int FormMikeEffect::treeParameter(int id) const
{
    const auto *entry = const_cast<FormMikeEffect *>(this)->treeEntry(id);
    return entry ? *entry : -1;
}
