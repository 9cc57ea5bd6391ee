#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// The printed manual beside the program, read back with poppler's tools:
// its text is the HTML manual's text character for character, its links
// jump to pages inside it, and its outline lists the manual's headings.
class TestManualPdf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString dir = QCoreApplication::applicationDirPath();
        m_pdf = dir + QStringLiteral("/Dunmerel.pdf");
        QFile html(dir + QStringLiteral("/Orvanel.html"));
        QVERIFY2(html.open(QIODevice::ReadOnly), qPrintable(html.fileName()));
        m_html = QString::fromUtf8(html.readAll());
        const int body = m_html.indexOf(QStringLiteral("<body"));
        QVERIFY(body >= 0);
        m_body = m_html.mid(body);
        m_body.remove(QRegularExpression(QStringLiteral("<!--.*?-->"),
                                         QRegularExpression::DotMatchesEverythingOption));
        // The print's own order of drawing, which is the document's.
        QVERIFY(run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_pdf, QStringLiteral("-")}, m_text));
        QVERIFY(run(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"), QStringLiteral("-q"), m_pdf}, m_xml));
        QVERIFY(run(QStringLiteral("pdfinfo"), {QStringLiteral("-dests"), m_pdf}, m_dests));
    }

    // A search finds in the PDF what the HTML says: every character comes
    // back as itself (no look-alike code points, nothing dropped), and each
    // stretch of text between two tags is found whole.
    void textReadsBackAsTheManual()
    {
        QStringList runs;
        for (const QString &piece : m_body.split(QRegularExpression(QStringLiteral("<[^>]*>")))) {
            const QString text = squeezed(unescaped(piece));
            if (!text.isEmpty())
                runs << text;
        }
        const QString html = runs.join(QString());
        const QString pdf = squeezed(printedText());
        QVERIFY(!html.isEmpty());

        const QMap<char32_t, int> want = counts(html);
        const QMap<char32_t, int> got = counts(pdf);
        QStringList differences;
        QList<char32_t> all = want.keys() + got.keys();
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        for (char32_t c : all)
            if (want.value(c) != got.value(c))
                differences << QStringLiteral("%1 U+%2: HTML %3, PDF %4")
                                   .arg(QString::fromUcs4(&c, 1))
                                   .arg(uint(c), 4, 16, QLatin1Char('0'))
                                   .arg(want.value(c))
                                   .arg(got.value(c));
        QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 20).join(QStringLiteral("; "))));

        QStringList missing;
        for (const QString &run : std::as_const(runs))
            if (!pdf.contains(run))
                missing << run;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.mid(0, 5).join(QStringLiteral(" | "))));
    }

    // Every link of the HTML is a link of the PDF that goes to the page its
    // anchor lies on; none is left as an address for a browser to open.
    void linksJumpInsideTheDocument()
    {
        QHash<QString, int> destPage;
        const QRegularExpression dest(QStringLiteral("^\\s*(\\d+)\\s+\\[.*\\]\\s+\"([^\"]+)\"\\s*$"),
                                      QRegularExpression::MultilineOption);
        for (auto it = dest.globalMatch(m_dests); it.hasNext();) {
            const auto m = it.next();
            destPage.insert(m.captured(2), m.captured(1).toInt());
        }

        // pdftohtml names a jump inside the document "<file>.html#<page>".
        const QRegularExpression inside(QStringLiteral("^[^#]*\\.html#(\\d+)$"));
        QMultiHash<QString, int> pdfLinks;
        const QRegularExpression pdfLink(QStringLiteral("<a href=\"([^\"]*)\">(.*?)</a>"));
        for (auto it = pdfLink.globalMatch(m_xml); it.hasNext();) {
            const auto m = it.next();
            const QString href = unescaped(m.captured(1));
            const auto page = inside.match(href);
            QVERIFY2(page.hasMatch() || href.startsWith(QLatin1String("http")), qPrintable(href));
            if (page.hasMatch())
                pdfLinks.insert(squeezed(textOf(m.captured(2))), page.captured(1).toInt());
        }

        const QRegularExpression htmlLink(QStringLiteral("<a href=\"#([^\"]+)\">(.*?)</a>"),
                                          QRegularExpression::DotMatchesEverythingOption);
        int links = 0;
        for (auto it = htmlLink.globalMatch(m_body); it.hasNext(); ++links) {
            const auto m = it.next();
            const QString anchor = m.captured(1);
            const QString text = squeezed(textOf(m.captured(2)));
            QVERIFY2(destPage.contains(anchor), qPrintable(QStringLiteral("no destination %1").arg(anchor)));
            QVERIFY2(pdfLinks.values(text).contains(destPage.value(anchor)),
                     qPrintable(QStringLiteral("\"%1\" does not jump to page %2 (#%3)")
                                    .arg(text).arg(destPage.value(anchor)).arg(anchor)));
        }
        QVERIFY(links > 0);
    }

    // The reader's bookmarks: the manual's headings, in order.
    void outlineListsTheSections()
    {
        QStringList headings;
        const QRegularExpression heading(QStringLiteral("<h[1-3][^>]*>(.*?)</h[1-3]>"),
                                         QRegularExpression::DotMatchesEverythingOption);
        for (auto it = heading.globalMatch(m_body); it.hasNext();)
            headings << squeezed(textOf(it.next().captured(1)));
        QStringList outline;
        const QRegularExpression item(QStringLiteral("<item[^>]*>(.*?)</item>"));
        for (auto it = item.globalMatch(m_xml); it.hasNext();)
            outline << squeezed(textOf(it.next().captured(1)));
        QVERIFY(!headings.isEmpty());
        QCOMPARE(outline, headings);
    }

private:
    static bool run(const QString &program, const QStringList &arguments, QString &output)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
            return false;
        }
        output = QString::fromUtf8(process.readAllStandardOutput());
        return true;
    }

    // The PDF's text without what the printer adds: the page number at the
    // foot of each page and the numbers and bullets of the lists.
    QString printedText() const
    {
        const QRegularExpression marker(QStringLiteral("^\\s*(\\d+\\.|•)\\s*$"));
        QStringList kept;
        const QStringList pages = m_text.split(QLatin1Char('\f'));
        for (int p = 0; p < pages.size(); ++p) {
            QStringList lines = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const QString number = QString::number(p + 1);
            if (!lines.isEmpty() && lines.last().trimmed() == number)
                lines.removeLast();
            else if (!lines.isEmpty() && lines.first().trimmed() == number)
                lines.removeFirst();
            for (const QString &line : std::as_const(lines))
                if (!marker.match(line).hasMatch())
                    kept << line;
        }
        return kept.join(QLatin1Char('\n'));
    }

    static QString textOf(const QString &markup)
    {
        QString text = markup;
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return unescaped(text);
    }

    static QString unescaped(QString text)
    {
        static const QRegularExpression entity(QStringLiteral("&(#\\d+|#x[0-9a-fA-F]+|[a-z]+);"));
        static const QHash<QString, QString> named = {
            {QStringLiteral("lt"), QStringLiteral("<")}, {QStringLiteral("gt"), QStringLiteral(">")},
            {QStringLiteral("amp"), QStringLiteral("&")}, {QStringLiteral("quot"), QStringLiteral("\"")},
            {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QStringLiteral(" ")},
        };
        QString out;
        int from = 0;
        for (auto it = entity.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += text.mid(from, m.capturedStart() - from);
            const QString name = m.captured(1);
            if (name.startsWith(QLatin1String("#x"))) {
                const char32_t c = name.mid(2).toUInt(nullptr, 16);
                out += QString::fromUcs4(&c, 1);
            } else if (name.startsWith(QLatin1Char('#'))) {
                const char32_t c = name.mid(1).toUInt();
                out += QString::fromUcs4(&c, 1);
            } else {
                // An entity this list does not know would be compared as
                // its name: say so rather than pass or fail on it.
                if (!named.contains(name))
                    qWarning("unknown entity &%s;", qPrintable(name));
                out += named.value(name, m.captured(0));
            }
            from = m.capturedEnd();
        }
        return out + text.mid(from);
    }

    static QString squeezed(QString text)
    {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        return text.remove(space);
    }

    static QMap<char32_t, int> counts(const QString &text)
    {
        QMap<char32_t, int> n;
        for (char32_t c : text.toUcs4())
            ++n[c];
        return n;
    }

    QString m_pdf;
    QString m_html;
    QString m_body;
    QString m_text;
    QString m_xml;
    QString m_dests;
};

QTEST_GUILESS_MAIN(TestManualPdf)
#include "tst_manual_pdf.moc"
