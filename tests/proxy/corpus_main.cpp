// Runs the saved inputs of the reply fuzzer once each, as an ordinary test.
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main(int argc, char **argv)
{
    // The first argument wins over the environment variable.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("PROXY_CORPUS_DIR");
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    // A folder without inputs fails the run, or a lost corpus would pass as a success.
    if (files.isEmpty()) {
        std::fprintf(stderr, "no inputs in %s\n", qPrintable(folder));
        return 1;
    }
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(info.filePath()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        // The result is ignored, so an input fails the run only by ending the process. bytes must
        // outlive the call, as only its pointer is passed.
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    }
    std::printf("%lld inputs ran\n", static_cast<long long>(files.size()));
    return 0;
}
