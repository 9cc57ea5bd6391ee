// Prints the HTML user manual to a PDF file: one source, two formats.
// Usage: voxdesk-manual-pdf <manual.html> <output.pdf>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int Dpi = 96;
// QTextDocument::print keeps 2 cm around the text and numbers the pages.
constexpr qreal PrintMarginPx = 2 / 2.54 * Dpi;

// Loads every picture into the document's own resources, since printing
// lays out a copy that cannot resolve relative names, and shrinks the
// screenshots, wider than the printed page, to the text width. False when a
// picture is missing.
bool embedImages(QTextDocument &doc, qreal width)
{
    bool complete = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            const QUrl name(image.name());
            const QImage picture = doc.resource(QTextDocument::ImageResource, name).value<QImage>();
            if (picture.isNull()) {
                std::fprintf(stderr, "voxdesk-manual-pdf: missing picture %s\n", qPrintable(image.name()));
                complete = false;
                continue;
            }
            doc.addResource(QTextDocument::ImageResource, name, picture);
            const qreal shown = image.width() > 0 ? image.width() : picture.width();
            if (shown <= width)
                continue;
            image.setWidth(width);
            image.setHeight(width * picture.height() / picture.width());
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
    return complete;
}

} // namespace

int main(int argc, char *argv[])
{
    // Build machines often have no session: give Qt a private runtime folder
    // rather than a warning in the build log.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: voxdesk-manual-pdf <manual.html> <output.pdf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "voxdesk-manual-pdf: cannot read %s\n", argv[1]);
        return 1;
    }

    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setHtml(QString::fromUtf8(source.readAll()));

    const QString output = QString::fromLocal8Bit(argv[2]);
    QPdfWriter writer(output);
    writer.setResolution(Dpi);
    writer.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("voxdesk"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    if (!embedImages(doc, writer.width() - 2 * PrintMarginPx))
        return 1;
    doc.print(&writer);
    if (QFileInfo(output).size() == 0) {
        std::fprintf(stderr, "voxdesk-manual-pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
