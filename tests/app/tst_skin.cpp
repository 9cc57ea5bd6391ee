#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Every picture the style sheet names is compiled in and readable, so no
// control silently loses its look.
class TestSkin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(voxdesk); }

    void styleSheetPicturesExist()
    {
        QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(sheet.readAll());
        QSet<QString> pictures;
        const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
        for (auto it = url.globalMatch(text); it.hasNext();)
            pictures.insert(it.next().captured(1).trimmed());
        QVERIFY(pictures.size() > 100);
        for (const QString &path : pictures)
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }

    void rulesAreBalanced()
    {
        QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        const QByteArray text = sheet.readAll();
        QCOMPARE(text.count('{'), text.count('}'));
        QCOMPARE(text.count('('), text.count(')'));
    }
};

QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
