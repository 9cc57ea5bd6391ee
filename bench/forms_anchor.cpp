// The start-up benchmark's same-forms anchor: the editor's main window
// built from the same forms, nested the same way (each form class inside
// another form is built from its own form), with the same compiled
// resources and style sheet, and none of the program's code. Custom
// controls without a form of their own are their Qt base classes.
//   bench-forms-anchor <folder with the sources>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QRegularExpression>
#include <QUiLoader>

#include <cstdio>

namespace {

// Builds the forms: a class that has a form of its own is that form.
class FormLoader : public QUiLoader
{
public:
    explicit FormLoader(const QString &sources)
    {
        // A form for class CName or Name is the .ui whose form class is Name.
        const QRegularExpression formClass(QStringLiteral("<class>([A-Za-z0-9_]+)</class>"));
        const QRegularExpression custom(
            QStringLiteral("<customwidget>\\s*<class>([A-Za-z0-9_]+)</class>\\s*<extends>([A-Za-z0-9_]+)</extends>"));
        QDirIterator it(sources, {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/build")))
                continue;
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            const QRegularExpressionMatch m = formClass.match(text);
            if (m.hasMatch() && !m_forms.contains(m.captured(1)))
                m_forms.insert(m.captured(1), path);
            for (auto c = custom.globalMatch(text); c.hasNext();) {
                const QRegularExpressionMatch cm = c.next();
                m_bases.insert(cm.captured(1), cm.captured(2));
            }
        }
    }

    QWidget *build(const QString &formClass, QWidget *parent)
    {
        QFile f(m_forms.value(formClass));
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
        return load(&f, parent);
    }

protected:
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        // The outermost widget of a form being built is made by Qt; its
        // children of form classes are built from their own forms.
        if (parent) {
            const QString stripped = className.startsWith(QLatin1Char('C')) ? className.mid(1) : className;
            for (const QString &form : {className, stripped}) {
                if (m_forms.contains(form) && form != m_building) {
                    const QString outer = m_building;
                    m_building = form;
                    QWidget *w = build(form, parent);
                    m_building = outer;
                    if (w) {
                        w->setObjectName(name);
                        return w;
                    }
                }
            }
        }
        return QUiLoader::createWidget(m_bases.value(className, className), parent, name);
    }

private:
    QHash<QString, QString> m_forms; // form class -> .ui file
    QHash<QString, QString> m_bases; // custom class -> the Qt class it extends
    QString m_building;
};

} // namespace

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(voxdesk);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-forms-anchor <folder with the sources>\n");
        return 2;
    }
    // No form uses a Designer plugin, and the loader loads every one it
    // finds as it is made (Qt Quick's pulls in QML and networking): hide
    // them, or the anchor would carry code the editor never loads.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    FormLoader loader(QString::fromLocal8Bit(argv[1]));
    QCoreApplication::setLibraryPaths(libraryPaths);
    QWidget *window = loader.build(QStringLiteral("MainWindow"), nullptr);
    if (!window) {
        std::fprintf(stderr, "bench-forms-anchor: no MainWindow form under %s\n", argv[1]);
        return 1;
    }
    QFile sheet(QStringLiteral(":/stylesheet/styleSheet.txt"));
    if (sheet.open(QIODevice::ReadOnly))
        window->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    window->setWindowTitle(QStringLiteral("same-forms anchor"));
    window->show();
    const int result = app.exec();
    delete window;
    return result;
}
