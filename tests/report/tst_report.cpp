/*
 * Checks the parameter report at three levels: the text lines made from a program image, the bytes
 * written to disk, and the export flow that asks for a file and reads the program. The data-driven
 * tests put a few bytes into an otherwise default image, pick one line out of the report by its
 * label and compare it whole, tabs included. The flow test answers for the dialog, the unit and
 * the message boxes with callbacks. The temporary folder, the window and the warning list are
 * shared by the test functions.
 */
#include "CLocalDevice.h"
#include "CParameterReportExport.h"
#include "FileAnswerer.h"
#include "FileDialogs.h"
#include "ParameterReport.h"
#include "ProgramImage.h"
#include "TextCodec.h"
#include "WarningObserver.h"
#include "WindowContext.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {
using Field = ProgramImageLayout::Field;
using Bytes = QList<QPair<int, int>>; // offset, value

int at(Field f)
{
    return ProgramImageLayout::offsetOf(f);
}

// Bytes not listed keep what a default ProgramImage holds, so a row's result rests on that default
// too. A value is cut to its low eight bits, so a wider one has to be split by the caller, as band
// does. Offsets are used as given and must lie inside the image.
ProgramImage imageWith(const Bytes &bytes)
{
    ProgramImage image;
    for (const auto &[offset, value] : bytes)
        image.data()[offset] = std::uint8_t(value);
    return image;
}

// A PEQ band: frequency step, gain step, Q step, type byte.
Bytes band(Field bands, int index, int step, int gain, int q, int typeByte)
{
    // Six bytes a band, with frequency and gain low byte first: gain 270 is 0x010E and goes in as
    // 0x0E, then 0x01. The index counts from 0 while the report numbers from 1, so index 9 is
    // 话筒滤波器10.
    const int o = at(bands) + 6 * index;
    return {{o, step & 0xFF}, {o + 1, step >> 8}, {o + 2, gain & 0xFF}, {o + 3, gain >> 8}, {o + 4, q},
            {o + 5, typeByte}};
}

// Returns the first match, so the label should include its colon to fit one line alone. When
// nothing matches, the placeholder ends up in the caller's QCOMPARE and the failure names the
// missing label.
QString lineStartingWith(const QStringList &lines, const QString &label)
{
    for (const QString &l : lines) {
        if (l.startsWith(label))
            return l;
    }
    return QStringLiteral("<no line %1>").arg(label);
}

// Latin-1 maps each byte to one character, so comparing two such strings compares the bytes,
// whatever encoding the file has. A file that can't be opened gives a null string, which matches
// neither text exportFlow expects.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// QVERIFY leaves its function with a plain return, so this one has to be void. On a failure the
// calling test is marked failed but runs on. The file is closed on return, so the caller can read
// it at once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TextCodec::isAvailable());
        QVERIFY(m_dir.isValid());
        // The flows under test run over a window that shows no page: their
        // boxes go to its observer.
        new WarningObserver(
            [this](QMessageBox *box) {
                // Title and text are joined so that a single comparison in exportFlow covers both.
                m_warnings << box->windowTitle() + QLatin1Char('|') + box->text();
                // Accepting is put off to the event loop, so the box is not closed while it is
                // still being reported. With the box as context, the call is dropped if the box is
                // destroyed first.
                QTimer::singleShot(0, box, &QMessageBox::accept);
            },
            m_window.get());
    }
    // Runs before every data row, so a warning from one row can't be counted in the next.
    void init() { m_warnings.clear(); }

    void valueLines_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("line");
        const auto row = [](const char *name, Bytes b, const char *line) {
            QTest::newRow(name) << b << QString::fromUtf8(line);
        };
        row("mic volume muted", {{at(Field::MicVolume), 0}}, "话筒音量：\t静音\t");
        row("mic volume lowest", {{at(Field::MicVolume), 1}}, "话筒音量：\t-25.0dB\t");
        row("mic volume capped", {{at(Field::MicVolume), 61}}, "话筒音量：\t4.5dB\t");
        row("effect volume", {{at(Field::EffectVolume), 1}}, "话筒效果音量：\t-30.0dB\t");
        row("reverb muted", {{at(Field::ReverbVolume), 0}}, "混响音量：\t静音\t");
        row("mic high-pass", {{at(Field::MicHighPass), 4}}, "话筒低切：\t40Hz\t");
        row("mic low-pass", {{at(Field::MicLowPass), 16}}, "话筒高切：\t20.0KHz\t");
        // A step without a name is expected as its number in brackets. In the SurroundLowPass row
        // further down the same step 17 means off, so the two fields can't share one list of
        // names.
        row("mic low-pass unnamed", {{at(Field::MicLowPass), 17}}, "话筒高切：\t[17]\t");
        row("feedback level", {{at(Field::MicFeedbackSuppression), 3}}, "话筒反馈抑制：\t3级");
        row("optimisation", {{at(Field::MicOptimisation), 2}}, "话筒优化：\t专业");
        row("exciter off", {{at(Field::MicExciter), 0}}, "话筒激励：\t-50%(关)");
        row("exciter middle", {{at(Field::MicExciter), 50}}, "话筒激励：\t0%");
        // The exciter shows the value minus 50: 0 gives -50% and 50 gives 0%. By that rule 120
        // would be +70%, so this row pins the upper limit of +50%.
        row("exciter capped", {{at(Field::MicExciter), 120}}, "话筒激励：\t+50%");
        row("graphic EQ type", {{at(Field::MicFilterFlags), 0x80}}, "话筒滤波器类型：\t图示均衡");
        row("bypassed EQ", {{at(Field::MicFilterFlags), 0x01}}, "话筒滤波器：\t全直通");
        row("direct phase", {{at(Field::DirectPhase), 1}}, "话筒直达声相位：\t180度\t");
        row("effect low cut off", {{at(Field::SurroundHighPass), 0}}, "效果低切：\t关\t");
        row("effect low cut", {{at(Field::SurroundHighPass), 1}}, "效果低切：\t50Hz\t");
        row("effect high cut off", {{at(Field::SurroundLowPass), 17}}, "效果高切：\t关闭\t");
        row("echo time", {{at(Field::EchoTime), 0}}, "回声时间：\t100ms\t");
        row("reverb type", {{at(Field::ReverbType), 5}}, "混响类型：\t大教堂\t");
        row("reverb type other", {{at(Field::ReverbType), 9}}, "混响类型：\t关\t");
        row("reverb pre-delay", {{at(Field::ReverbPreDelay), 12}}, "混响预延时：\t120ms\t");
        row("reverb time", {{at(Field::ReverbTime), 15}}, "混响时间：\t2.0s\t");
        row("music low cut off", {{at(Field::MusicHighPass), 0}}, "音乐低切：\t关\t");
        row("music low cut", {{at(Field::MusicHighPass), 37}}, "音乐低切：\t200\t");
        // Off is expected at both ends: at 0, and again at 38, just after the 200 of step 37.
        row("music low cut last", {{at(Field::MusicHighPass), 38}}, "音乐低切：\t关\t");
        row("pitch centre", {{at(Field::MusicPitch), 7}}, "音乐变调：\t#");
        row("pitch unnamed", {{at(Field::MusicPitch), 200}}, "音乐变调：\tb7");
        row("balance right", {{at(Field::MainBalanceSing), 0}}, "主输出音乐平衡：\t右 0%");
        row("balance both", {{at(Field::MainBalanceSing), 20}}, "主输出音乐平衡：\t左右100%");
        // The three balance rows fit steps of 5% around a centre of 20: 39 leaves (40 - 39) * 5 =
        // 5% on the left, and 0 leaves 0% on the right.
        row("balance left", {{at(Field::MainBalanceSing), 39}}, "主输出音乐平衡：\t左 5%");
        row("left delay", {{at(Field::MainLeftDelay), 25}}, "主左输出延时：\t2.5毫秒\t");
        row("threshold", {{at(Field::MainCompressorThreshold), 10}}, "主输出音乐压缩阀值：\t-15.0dBu");
        row("ratio", {{at(Field::MainCompressorRatio), 6}}, "主输出音乐压缩比例：\t128:1");
        row("ratio other", {{at(Field::MainCompressorRatio), 9}}, "主输出音乐压缩比例：\t2:1");
        row("sub volume", {{at(Field::SubVolumeSing), 1}}, "超低音音量：\t-20.0dB\t");
        row("sub phase", {{at(Field::SubPhaseSing), 1}}, "超低音相位：\t180\t");
        row("sub low cut slope",
            {{at(Field::SubHighPassSlopeSing), 3}, {at(Field::SubHighPassFreqSing), 238}},
            "超低音低切 斜率：-12dB巴特沃斯\t频率:1000Hz");
        // The frequency step takes two bytes, low byte first: 0xFF and 0x01 make 0x01FF = 511.
        // That is expected to end at 20200Hz, as step 500 does in bandLines_data.
        row("sub high cut slope",
            {{at(Field::SubLowPassSlopeSing), 0}, {at(Field::SubLowPassFreqSing), 0xFF},
             {at(Field::SubLowPassFreqSing) + 1, 0x01}},
            "超低音高切 斜率：-6dB巴特沃斯\t频率:20200Hz");
        row("centre low cut off", {{at(Field::CentreHighPassSing), 0}}, "中置低切：\t关\t");
        row("centre low cut 65", {{at(Field::CentreHighPassSing), 10}}, "中置低切：\t65HZ\t");
        row("centre high cut off", {{at(Field::CentreLowPassSing), 36}}, "中置高切：\t关\t");
        row("centre high cut", {{at(Field::CentreLowPassSing), 0}}, "中置高切：\t2.5KHz\t");
    }

    void valueLines()
    {
        QFETCH(Bytes, bytes);
        QFETCH(QString, line);
        // The label runs up to and including the first tab or full-width colon. Keeping the colon
        // stops 话筒滤波器： from matching the line of 话筒滤波器类型：. A line with neither character would
        // give an empty label, which matches the report's first line.
        const QString label = line.left(line.indexOf(QRegularExpression(QStringLiteral("[\t：]"))) + 1);
        QCOMPARE(lineStartingWith(ParameterReport::lines(imageWith(bytes)), label), line);
    }

    void bandLines_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("line");
        // Gain is stored in tenths of a dB with 150 as zero: (270 - 150) / 10 = 12.0dB, and 0 in
        // the next row gives -15.0dB.
        QTest::newRow("parametric") << band(Field::MicPeqBands, 0, 238, 270, 20, 0)
                                    << QStringLiteral("话筒滤波器1:\t频率=1000Hz\t增益=12.0dB\tQ=0.312\t参量均衡\t     \t");
        QTest::newRow("lowest step, lowest gain")
            << band(Field::MicPeqBands, 9, 0, 0, 39, 0)
            << QStringLiteral("话筒滤波器10:\t频率=10Hz\t增益=-15.0dB\tQ=3.595\t参量均衡\t     \t");
        QTest::newRow("step past the table")
            << band(Field::SurroundPeqBands, 2, 500, 150, 0, 0)
            << QStringLiteral("效果滤波器3:\t频率=20200Hz\t增益=0.0dB\tQ=0.011\t参量均衡\t     \t");
        // The type byte holds two things: 0x10 marks the band as bypassed and the low digit picks
        // the type, here 1 for the low shelf. A shelf has no Q, so its column shows dashes.
        QTest::newRow("low shelf bypassed")
            << band(Field::CentrePeqBandsSing, 0, 100, 150, 5, 0x11)
            << QStringLiteral("中置滤波器1:\t频率=68.8Hz\t增益=0.0dB\t--\t低音音调\t直通\t");
        // A high cut has no gain either. Its column is filled with blanks rather than left out, so
        // the columns after it keep their place.
        QTest::newRow("music high cut")
            << band(Field::MusicPeqBands, 6, 300, 150, 5, 3)
            << QStringLiteral("音乐滤波器7:\t频率=3300Hz\t      \t--\t高切    \t     \t");
        // With 0x80 in the filter flags the band's own frequency and gain must be ignored. Step
        // 238 would read 1000Hz and gain 100 would read -5.0dB; the line shows the fixed 330 and
        // the graphic gain (160 - 150) / 10 = 1.0dB. That gain lies at +2 because each takes two
        // bytes and this is index 1. The bypass still comes from the band's type byte.
        Bytes graphic = band(Field::MainPeqBandsSing, 1, 238, 100, 5, 0x10);
        graphic << qMakePair(at(Field::MainFilterFlagsSing), 0x80) << qMakePair(at(Field::MainGeqGainsSing) + 2, 160);
        QTest::newRow("main graphic EQ")
            << graphic << QStringLiteral("主输出滤波器2:\t频率=330\t增益=1.0dB\t--\t  \t直通\t");
    }

    void bandLines()
    {
        QFETCH(Bytes, bytes);
        QFETCH(QString, line);
        // The text before the first tab includes the colon, so 话筒滤波器1: can't pick up the line of
        // band 10.
        QCOMPARE(lineStartingWith(ParameterReport::lines(imageWith(bytes)), line.section(QLatin1Char('\t'), 0, 0)),
                 line);
    }

    // The layout of the whole report: header, sections and band counts.
    void reportShape()
    {
        const QStringList lines = ParameterReport::lines(ProgramImage());
        QCOMPARE(lines.first(), QStringLiteral("参数项\t参数值\t"));
        // A null QString equals an empty one, so this counts the blank lines, the closing one
        // included.
        QCOMPARE(lines.count(QString()), 7);
        QVERIFY(lines.last().isEmpty());
        const auto count = [&](const char *prefix) {
            // Digits and a colon must follow the prefix, which keeps lines such as 话筒滤波器类型： out of
            // the band count.
            const QRegularExpression re(QStringLiteral("^%1\\d+:\t").arg(QString::fromUtf8(prefix)));
            return int(lines.filter(re).size());
        };
        QCOMPARE(count("话筒滤波器"), 10);
        QCOMPARE(count("效果滤波器"), 3);
        QCOMPARE(count("音乐滤波器"), 7);
        QCOMPARE(count("主输出滤波器"), 5);
        QCOMPARE(count("超低音滤波器"), 3);
        QCOMPARE(count("中置滤波器"), 3);
        QVERIFY(lines.filter(QStringLiteral("主输出滤波器类型")).isEmpty());
        // The line before the microphone's blank line is its direct phase.
        QCOMPARE(lines.at(lines.indexOf(QString()) - 1), QStringLiteral("话筒直达声相位：\t0度\t"));
    }

    void echoModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("labels");
        const QStringList single{QStringLiteral("回声时间："), QStringLiteral("回声深度："),
                                 QStringLiteral("回声混响厚度：")};
        const QStringList twin{QStringLiteral("回声1时间："), QStringLiteral("回声1深度："),
                               QStringLiteral("回声2时间："), QStringLiteral("回声2深度："),
                               QStringLiteral("回声混响厚度：")};
        QTest::newRow("mono") << 0 << single;
        QTest::newRow("stereo") << 1 << single;
        QTest::newRow("double") << 2 << twin;
        // A mode above 2 must be reported like the double echo, in its labels as well as its name.
        QTest::newRow("beyond double") << 5 << twin;
    }

    void echoModes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, labels);
        const QStringList lines = ParameterReport::lines(imageWith({{at(Field::EchoMode), mode}}));
        const int first = int(lines.indexOf(lineStartingWith(lines, QStringLiteral("回声相位：")))) + 1;
        QStringList shown;
        for (int i = first; i < first + labels.size(); ++i)
            shown << lines.at(i).section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(shown, labels);
        QCOMPARE(lineStartingWith(lines, QStringLiteral("回声模式：")).section(QLatin1Char('\t'), 1, 1),
                 mode == 0 ? QStringLiteral("单声道") : mode == 1 ? QStringLiteral("立体声") : QStringLiteral("双回声"));
    }

    // GB18030 bytes, no byte order mark, CR LF after every line.
    void fileEncoding()
    {
        const ProgramImage image = imageWith({{at(Field::MicVolume), 0}});
        const QByteArray bytes = ParameterReport::fileBytes(image);
        QVERIFY(bytes.startsWith(QByteArray("\xB2\xCE\xCA\xFD\xCF\xEE\t")));
        // The report's last line is itself empty, so its line end directly follows the one before.
        QVERIFY(bytes.endsWith("\r\n\r\n"));
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        QCOMPARE(TextCodec::decode(bytes), ParameterReport::lines(image).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    void saveReplacesWholeFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("whole.txt"));
        // Long old content makes a missing truncation visible: any x left behind the new report
        // would break the comparison.
        writeFile(path, QByteArray(20000, 'x'));
        const ProgramImage image = imageWith({{at(Field::MusicPitch), 7}});
        QString error;
        QVERIFY(ParameterReport::save(path, image, &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), ParameterReport::fileBytes(image));
    }

    void saveFailureCreatesNothing()
    {
        // The folders in this path don't exist, so the file can't be created and save has to
        // report the error.
        const QString path = m_dir.filePath(QStringLiteral("missing/folder/report.txt"));
        QString error;
        QVERIFY(!ParameterReport::save(path, ProgramImage(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // The online state is given twice, for the start and for after the dialog, so that a row can
    // lose the unit while the user is choosing a file.
    void exportFlow_data()
    {
        QTest::addColumn<bool>("onlineAtStart");
        QTest::addColumn<bool>("onlineAfterDialog");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("readOk");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("warning");
        using O = CParameterReportExport::Outcome;
        QTest::newRow("offline") << false << false << false << true << int(O::Offline)
                                 << QStringLiteral("保存|在连机状态下，才能使用此功能.");
        QTest::newRow("cancelled") << true << true << true << true << int(O::Cancelled) << QString();
        QTest::newRow("unit gone during the dialog") << true << false << false << true << int(O::Offline)
                                                     << QStringLiteral("保存|在连机状态下，才能使用此功能.");
        QTest::newRow("read failed") << true << true << false << false << int(O::ReadFailed)
                                     << QStringLiteral("读参数|读参数出错");
        QTest::newRow("written") << true << true << false << true << int(O::Written) << QString();
    }

    // Only a complete export touches the file; every other end leaves the
    // old file exactly as it was.
    void exportFlow()
    {
        QFETCH(bool, onlineAtStart);
        QFETCH(bool, onlineAfterDialog);
        QFETCH(bool, cancel);
        QFETCH(bool, readOk);
        QFETCH(int, outcome);
        QFETCH(QString, warning);

        const QString path = m_dir.filePath(QStringLiteral("flow.xls"));
        writeFile(path, "old report");
        const ProgramImage image = imageWith({{at(Field::ReverbType), 3}});
        bool online = onlineAtStart;
        // Stays -1 unless the flow asks for a read, which tells no read apart from a read of the
        // wrong program.
        int readProgram = -1;

        CParameterReportExport::Host host;
        host.parent = m_window.get();
        host.program = 31;
        host.online = [&] { return online; };
        // The window's answerer answers.
        const FileAnswerer answerer(
            [&](QWidget *, FileDialogs::Mode mode, const QString &filters) {
                // QCOMPARE returns without a value on failure, which the outer lambda can't do as
                // it has to return an Answer. The inner void lambda takes that return.
                [&] {
                    QCOMPARE(int(mode), int(FileDialogs::Mode::Save));
                    QCOMPARE(filters, QStringLiteral("效果文本文件 (*.txt);;效果Excel文件(*.xls)"));
                }();
                online = onlineAfterDialog;
                return FileDialogs::Answer{cancel ? QString() : path, QString()};
            },
            m_window.get());
        host.readProgram = [&](int program) -> std::optional<ProgramImage> {
            readProgram = program;
            return readOk ? std::optional<ProgramImage>(image) : std::nullopt;
        };
        const int ran = int(CParameterReportExport(host).run());
        QCOMPARE(ran, outcome);

        QCOMPARE(m_warnings, warning.isEmpty() ? QStringList() : QStringList{warning});
        // The program may be read only once the unit was online before and after the dialog and a
        // file was chosen. A failed read still counts as asked for.
        const bool read = onlineAtStart && onlineAfterDialog && !cancel;
        QCOMPARE(readProgram, read ? 31 : -1);
        if (outcome == int(CParameterReportExport::Outcome::Written))
            QCOMPARE(fileText(path), QString::fromLatin1(ParameterReport::fileBytes(image)));
        else
            QCOMPARE(fileText(path), QStringLiteral("old report"));
    }

private:
    // Order matters from here on: m_window is built with a pointer to m_device, so the device has
    // to be declared first. Members are destroyed in reverse, so the window also goes before the
    // device.
    QTemporaryDir m_dir;
    QStringList m_warnings;
    CLocalDevice m_device;
    const std::unique_ptr<QWidget> m_window = WindowContext::host(&m_device);
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
