#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// The printed manual beside the program, read back with poppler's tools:
// its text is the HTML manual's text character for character, its links
// jump to pages inside it, its outline lists the manual's headings, and its
// pages break where a reader can follow.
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
        // With the pictures, which are written beside the XML.
        QTemporaryDir xmlDir;
        QVERIFY(xmlDir.isValid());
        QString ignored;
        QVERIFY(run(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-q"), m_pdf, xmlDir.filePath(QStringLiteral("print"))}, ignored));
        QFile xml(xmlDir.filePath(QStringLiteral("print.xml")));
        QVERIFY2(xml.open(QIODevice::ReadOnly), qPrintable(xml.fileName()));
        m_xml = QString::fromUtf8(xml.readAll());
        QVERIFY(run(QStringLiteral("pdfinfo"), {QStringLiteral("-dests"), m_pdf}, m_dests));

        const QRegularExpression table(QStringLiteral("<table[^>]*>(.*?)</table>"), QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression row(QStringLiteral("<tr[^>]*>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
        for (auto t = table.globalMatch(m_body); t.hasNext();) {
            QStringList rows;
            for (auto r = row.globalMatch(t.next().captured(1)); r.hasNext();)
                rows << squeezed(textOf(r.next().captured(1)));
            QVERIFY(rows.size() >= 2);
            m_tables.append({rows.takeFirst(), rows});
        }
        QVERIFY(!m_tables.isEmpty());
        m_pages = printedPages();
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
        const QString pdf = printedText();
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
        const QStringList headings = this->headings();
        QStringList outline;
        const QRegularExpression item(QStringLiteral("<item[^>]*>(.*?)</item>"));
        for (auto it = item.globalMatch(m_xml); it.hasNext();)
            outline << squeezed(textOf(it.next().captured(1)));
        QVERIFY(!headings.isEmpty());
        QCOMPARE(outline, headings);
    }

    // A table that runs onto a new page goes on under its header row, and
    // no header is left at a page's foot without a row under it.
    void tablesGoOnUnderTheirHeader()
    {
        QStringList faults;
        for (int p = 0; p < m_pages.size(); ++p) {
            const Start start = startOf(m_pages[p]);
            if (start.table && !start.header)
                faults << QStringLiteral("page %1 goes on with \"%2\" without its header").arg(p + 1).arg(start.table->header);
            for (const Table &t : std::as_const(m_tables))
                if (m_pages[p].endsWith(t.header))
                    faults << QStringLiteral("page %1 ends with the header \"%2\"").arg(p + 1).arg(t.header);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A heading or a lead-in ("…：") is never the last thing on its page:
    // what it introduces follows it there.
    void leadInsStayWithWhatTheyIntroduce()
    {
        const QStringList headings = this->headings();
        QStringList faults;
        const QRegularExpression page(QStringLiteral("<page number=\"(\\d+)\"[^>]*>(.*?)</page>"),
                                      QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression item(QStringLiteral(
            "<(?:text|image) top=\"(\\d+)\" left=\"(\\d+)\" width=\"\\d+\" height=\"(\\d+)\"[^>]*?(?:/>|>(.*?)</text>)"));
        int pages = 0;
        for (auto pm = page.globalMatch(m_xml); pm.hasNext(); ++pages) {
            const auto pageMatch = pm.next();
            const QString number = pageMatch.captured(1);
            // The page's lines by their bottom, each line's pieces from the
            // left; a picture is a line without text.
            QMap<int, QMap<int, QString>> lines;
            for (auto im = item.globalMatch(pageMatch.captured(2)); im.hasNext();) {
                const auto m = im.next();
                lines[m.captured(1).toInt() + m.captured(3).toInt()][m.captured(2).toInt()] += textOf(m.captured(4));
            }
            const auto textOfLine = [](const QMap<int, QString> &line) { return QStringList(line.values()).join(QString()).trimmed(); };
            // The page number lies below everything else.
            if (!lines.isEmpty() && textOfLine(lines.last()) == number)
                lines.remove(lines.lastKey());
            if (lines.isEmpty())
                continue;
            const QString last = textOfLine(lines.last());
            if (last.endsWith(QStringLiteral("：")) || headings.contains(squeezed(last)))
                faults << QStringLiteral("page %1 ends with \"%2\"").arg(number, last);
        }
        QCOMPARE(pages, m_pages.size());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The last page holds more than the manual's last paragraph.
    void lastPageIsNotTheClosingNoteAlone()
    {
        const QRegularExpression paragraph(QStringLiteral("<p[ >].*?</p>"), QRegularExpression::DotMatchesEverythingOption);
        QString last;
        for (auto it = paragraph.globalMatch(m_body); it.hasNext();)
            last = squeezed(textOf(it.next().captured(0)));
        QVERIFY(!last.isEmpty());
        QVERIFY(!m_pages.isEmpty());
        QVERIFY2(m_pages.last().size() > last.size(), qPrintable(m_pages.last()));
    }

private:
    // A table's header row and body rows, each as its text without spaces.
    struct Table {
        QString header;
        QStringList rows;
    };
    // Where a page starts inside a table: past that table's first row,
    // under its repeated header or not.
    struct Start {
        const Table *table = nullptr;
        bool header = false;
    };

    Start startOf(const QString &page) const
    {
        for (const Table &t : m_tables) {
            const bool header = page.startsWith(t.header);
            const QStringView rest = QStringView(page).mid(header ? t.header.size() : 0);
            for (int r = 1; r < t.rows.size(); ++r)
                if (!t.rows[r].isEmpty() && rest.startsWith(t.rows[r]))
                    return {&t, header};
        }
        return {};
    }

    QStringList headings() const
    {
        QStringList found;
        const QRegularExpression heading(QStringLiteral("<h[1-3][^>]*>(.*?)</h[1-3]>"),
                                         QRegularExpression::DotMatchesEverythingOption);
        for (auto it = heading.globalMatch(m_body); it.hasNext();)
            found << squeezed(textOf(it.next().captured(1)));
        return found;
    }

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

    // Each page's text without spaces and without what the printer adds:
    // the page number at its foot and the numbers and bullets of the lists.
    QStringList printedPages() const
    {
        const QRegularExpression marker(QStringLiteral("^\\s*(\\d+\\.|•)\\s*$"));
        QStringList pages = m_text.split(QLatin1Char('\f'));
        // The text ends with a page break.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        for (int p = 0; p < pages.size(); ++p) {
            QStringList lines = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            const QString number = QString::number(p + 1);
            if (!lines.isEmpty() && lines.last().trimmed() == number)
                lines.removeLast();
            else if (!lines.isEmpty() && lines.first().trimmed() == number)
                lines.removeFirst();
            lines.removeIf([&](const QString &line) { return marker.match(line).hasMatch(); });
            pages[p] = squeezed(lines.join(QString()));
        }
        return pages;
    }

    // The pages' text as the HTML has it: a header row a table repeats on
    // its next page is the printer's, as the page numbers are.
    QString printedText() const
    {
        QString text;
        for (const QString &page : m_pages) {
            const Start start = startOf(page);
            text += start.header ? page.mid(start.table->header.size()) : page;
        }
        return text;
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
    QList<Table> m_tables;
    QStringList m_pages;
};

QTEST_GUILESS_MAIN(TestManualPdf)
#include "tst_manual_pdf.moc"
