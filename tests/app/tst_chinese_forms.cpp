/*
 * Runs its own executable again as a child process for each picture, since locale and fonts are
 * taken up at process start. The child draws a label under the locale in its environment and saves
 * it to a file; the parent reads the files back and compares them pixel by pixel. The locales are
 * built into a temporary directory first, so they need not be installed.
 */
#include "ApplicationLook.h"
#include "StartUp.h"
#include "TextLocale.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {
// Characters whose Japanese, Korean and Traditional forms differ from the
// Simplified ones.
const char *const Sample = "直骨误 画面设置 输入";
const char *const DrawOption = "--draw";
const char *const DrawPlainOption = "--draw-plain";

// The child: starts as the editor does (or plainly, without its font and
// shaping set-up) and saves a label of the sample text.
int draw(int argc, char **argv, bool asEditor)
{
    if (asEditor)
        preferSimplifiedChineseFonts();
    QApplication app(argc, argv);
    if (asEditor) {
        matchTextLocaleToQt();
        dressApplication(programStyleSheet());
    }
    QLabel label(QString::fromUtf8(Sample));
    label.setStyleSheet(QStringLiteral("background: white; color: black; font-size: 24px;"));
    label.adjustSize();
    // Grabbing renders the label without showing it. The exit code is how the parent learns
    // whether the picture was saved.
    return label.grab().toImage().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
} // namespace

// The editor's Chinese texts take Simplified Chinese forms under any locale.
class TestChineseForms : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_self;

    // Gives a null image when the child does not finish in time, reports failure or leaves no
    // readable picture, so callers check for null first.
    QImage drawn(const QString &locale, const char *option)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These would take precedence over LANG, so one inherited from the tester's session could
        // hide the locale under test.
        for (const char *name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE", "FC_LANG"})
            env.remove(QString::fromLatin1(name));
        // Makes the C library look for locales in the directory that initTestCase filled.
        env.insert(QStringLiteral("LOCPATH"), m_dir.path());
        env.insert(QStringLiteral("LANG"), locale);
        // Locale and option are both in the name, as in "ja_JP.UTF-8--draw.png", so the editor's
        // picture and the plain one do not overwrite each other.
        const QString file = m_dir.filePath(locale + QLatin1String(option) + QStringLiteral(".png"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(m_self, {QString::fromLatin1(option), file});
        if (!child.waitForFinished(30000) || child.exitCode() != 0)
            return {};
        // One common format without alpha, so that == compares colours alone.
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_self = QCoreApplication::applicationFilePath();
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        // A skip here, in initTestCase, skips the whole class.
        if (localedef.isEmpty())
            QSKIP("localedef is needed to build the locales");
        for (const char *name : {"zh_CN", "ja_JP", "zh_TW", "ko_KR"}) {
            const QString source = QString::fromLatin1(name);
            // The output directory's name must equal the LANG value used later, such as
            // "ja_JP.UTF-8". A localedef that cannot start also gives a nonzero status.
            const int status = QProcess::execute(
                localedef, {QStringLiteral("-i"), source, QStringLiteral("-f"), QStringLiteral("UTF-8"),
                            m_dir.filePath(source + QStringLiteral(".UTF-8"))});
            if (status != 0)
                QSKIP(qPrintable(QStringLiteral("localedef could not build %1").arg(source)));
        }
    }

    // Drawn as the editor draws them, the texts are the same pixels as
    // under a Simplified Chinese locale; drawn plainly they are not, which
    // shows the locale was in force.
    void sameFormsAsSimplifiedChinese_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Japanese") << "ja_JP.UTF-8";
        QTest::newRow("Traditional Chinese") << "zh_TW.UTF-8";
        QTest::newRow("Korean") << "ko_KR.UTF-8";
    }

    void sameFormsAsSimplifiedChinese()
    {
        QFETCH(QString, locale);
        const QImage simplified = drawn(QStringLiteral("zh_CN.UTF-8"), DrawOption);
        QVERIFY(!simplified.isNull());
        const QImage plain = drawn(locale, DrawPlainOption);
        QVERIFY(!plain.isNull());
        QVERIFY2(plain != drawn(QStringLiteral("zh_CN.UTF-8"), DrawPlainOption),
                 "the locale changes nothing here: the check would prove nothing");
        const QImage editor = drawn(locale, DrawOption);
        QCOMPARE(editor.size(), simplified.size());
        QVERIFY2(editor == simplified, "other glyph forms than under zh_CN");
    }
};

int main(int argc, char **argv)
{
    // Handled before the QApplication below, because draw makes its own and a process may hold
    // only one. Other arguments go to the test runner.
    if (argc == 3 && std::strcmp(argv[1], DrawOption) == 0)
        return draw(argc, argv, true);
    if (argc == 3 && std::strcmp(argv[1], DrawPlainOption) == 0)
        return draw(argc, argv, false);
    QApplication app(argc, argv);
    TestChineseForms test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chinese_forms.moc"
