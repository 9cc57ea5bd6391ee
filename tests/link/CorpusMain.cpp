// Replays the saved fuzzing corpus through the fuzz target as a plain test.
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main()
{
    // The test's environment names the folder, so that this file compiles alike in every clone.
    const QString folder = qEnvironmentVariable("LINK_CORPUS_DIR");
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no corpus files in '%s'\n", qPrintable(folder));
        return 1;
    }
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
            return 1;
        }
        const QByteArray bytes = f.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    }
    std::printf("%lld corpus inputs replayed\n", static_cast<long long>(files.size()));
    return 0;
}
