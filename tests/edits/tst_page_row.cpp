// A page row as a table declares it: set by name, found in a form, bound to
// its value, and its text shown in either language.
#include "CLocalDevice.h"
#include "EditedValue.h"
#include "PageRow.h"
#include "PageTestKit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Stands for a form's generated class.
struct Form
{
    QSlider *slider;
    QDoubleSpinBox *box;
    QComboBox *list;
    QRadioButton *zero;
    QRadioButton *one;
    QLabel *label;
    QGroupBox *group;
};

constexpr EditScale kHalfDb{0.5, 30.5};
using Layout = ProgramImageLayout::Field;

constexpr PageRow kLevel = PageRow(3)
                               .sends(&IDEVICE::sendMainParam, 33)
                               .range(61)
                               .startsAt(41)
                               .scaled(kHalfDb)
                               .kept(PageRow::SetField::MainMusicVolume)
                               .slider(formPart<&Form::slider>)
                               .box(formPart<&Form::box>)
                               .text(formPart<&Form::label>, "音乐", "Music");
static_assert(kLevel.index() == 3 && kLevel.id() == 33 && kLevel.top() == 61 && kLevel.start() == 41);
static_assert(kLevel.setField() && !kLevel.field(), "one byte per set, no single byte");
static_assert(PageRow().top() == PageRow::ByteTop && PageRow().limit() == PageRow::NoLimit);

// A table in the page's value order: a row out of place or left out fails.
constexpr PageRow kOrdered[] = {PageRow(0), PageRow(1), PageRow(2)};
constexpr std::array<PageRow, 3> kShort{{PageRow(0), PageRow(1)}};
constexpr PageRow kSwapped[] = {PageRow(1), PageRow(0)};
static_assert(PageRow::inIndexOrder(kOrdered));
static_assert(!PageRow::inIndexOrder(kShort) && !PageRow::inIndexOrder(kSwapped));

// A byte per set is found in either set; a single byte serves both.
using Set = ProgramImageLayout::ProgramSet;
static_assert(kLevel.keptIn(Set::Sing) == Layout::MainMusicVolumeSing);
static_assert(kLevel.keptIn(Set::Dance) == Layout::MainMusicVolumeDance);
static_assert(PageRow().kept(Layout::MainLeftDelay).keptIn(Set::Dance) == Layout::MainLeftDelay);
static_assert(!PageRow().keptIn(Set::Sing));

// A table names each of its values once.
constexpr PageRow kPair[] = {PageRow(1), PageRow(0)};
constexpr PageRow kTwice[] = {PageRow(0), PageRow(0)};
constexpr PageRow kBeyond[] = {PageRow(0), PageRow(2)};
static_assert(PageRow::eachIndexOnce(kPair, 2));
static_assert(!PageRow::eachIndexOnce(kPair, 3) && !PageRow::eachIndexOnce(kTwice, 2));
static_assert(!PageRow::eachIndexOnce(kBeyond, 2) && !PageRow::eachIndexOnce(kPair, 1));

struct Page : QWidget
{
    Form form{new QSlider(Qt::Horizontal), new QDoubleSpinBox, new QComboBox, new QRadioButton,
              new QRadioButton, new QLabel, new QGroupBox};
    Page()
    {
        auto *layout = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{form.slider, form.box, form.list, form.zero, form.one,
                                                            form.label, form.group})
            layout->addWidget(w);
        form.slider->setRange(0, 61);
        form.box->setRange(-30.5, 0.0);
        form.box->setSingleStep(0.5);
        form.box->setLocale(QLocale::c());
        form.list->addItems({"a", "b", "c"});
    }
};

} // namespace

class TestPageRow : public QObject
{
    Q_OBJECT

    CLocalDevice device;

private slots:
    void init() { device.setOnline(1); }

    // The value starts where the row says, within its range; the slider and
    // the box show it on the row's scale and follow a typed number.
    void boundControlsShowAndFollowTheValue()
    {
        Page page;
        QList<int> sent;
        EditedValue value = kLevel.editedValue([&sent](int v) {
            sent << v;
            return true;
        });
        EditedControls *controls = kLevel.bind(value, &page.form, device, &page);
        QCOMPARE(value.value(), 41);
        QCOMPARE(page.form.slider->value(), 41);
        QCOMPARE(page.form.box->value(), -10.0);
        QCOMPARE(controls->controls().size(), std::size_t(2));

        QVERIFY(pagetest::showAndActivate(&page));
        QVERIFY(pagetest::typeInto(page.form.box, "-20"));
        QCOMPARE(value.value(), 21);
        QCOMPARE(page.form.slider->value(), 21);
        value.edit(99, device);
        QCOMPARE(value.value(), 61);
        while (value.tick(device)) {
        }
        QCOMPARE(sent.last(), 61);
    }

    // Radio buttons are a group numbered in the row's order; a list's
    // index is the value.
    void buttonsAndListsStandForTheirValues_data()
    {
        QTest::addColumn<bool>("buttons");
        QTest::newRow("radio buttons") << true;
        QTest::newRow("list") << false;
    }
    void buttonsAndListsStandForTheirValues()
    {
        QFETCH(bool, buttons);
        Page page;
        const PageRow row = buttons ? PageRow(0).range(1).buttons(formPart<&Form::zero>, formPart<&Form::one>)
                                    : PageRow(0).range(2).list(formPart<&Form::list>);
        EditedValue value = row.editedValue([](int) { return true; });
        row.bind(value, &page.form, device, &page, EditedControls::Send::AtOnce);
        QVERIFY(pagetest::showAndActivate(&page));
        if (buttons) {
            QCOMPARE(row.buttonIn(&page.form, 1), page.form.one);
            QVERIFY(!row.buttonIn(&page.form, 2));
            page.form.one->click();
        } else {
            QVERIFY(pagetest::focus(page.form.list));
            page.form.list->setCurrentIndex(1);
            emit page.form.list->activated(1);
        }
        QCOMPARE(value.value(), 1);
    }

    // The unit hears every click on a row's buttons, one on the checked
    // button too.
    void checkedButtonClickedAgainGoesOutAgain()
    {
        Page page;
        const PageRow row = PageRow(0).range(1).buttons(formPart<&Form::zero>, formPart<&Form::one>);
        int sends = 0;
        EditedValue value = row.editedValue([&sends](int) { return ++sends > 0; });
        row.bind(value, &page.form, device, &page);
        QVERIFY(pagetest::showAndActivate(&page));
        for (int click = 1; click <= 2; ++click) {
            page.form.one->click();
            value.tick(device);
            QCOMPARE(sends, click);
        }
    }

    // A readout is found only where the row names a label.
    void readoutIsTheRowsLabel()
    {
        Page page;
        QCOMPARE(PageRow(0).readout(formPart<&Form::label>).readoutIn(&page.form), page.form.label);
        QVERIFY(!PageRow(0).readout(formPart<&Form::group>).readoutIn(&page.form));
        QVERIFY(!kLevel.readoutIn(&page.form));
    }

    void textsGoWhereTheRowsSay()
    {
        Page page;
        const PageRow rows[] = {kLevel, PageRow().text(formPart<&Form::group>, "混响", "Reverb"),
                                PageRow().text(formPart<&Form::one>, "开", "ON")};
        PageRow::showTexts(rows, &page.form, true);
        QCOMPARE(page.form.label->text(), QString::fromUtf8("音乐"));
        QCOMPARE(page.form.group->title(), QString::fromUtf8("混响"));
        PageRow::showTexts(rows, &page.form, false);
        QCOMPARE(page.form.label->text(), QStringLiteral("Music"));
        QCOMPARE(page.form.one->text(), QStringLiteral("ON"));
    }
};

QTEST_MAIN(TestPageRow)
#include "tst_page_row.moc"
