// Packs or unpacks one project folder with the program's own code, for bench/run.sh.
//   zipbench pack <folder> <target.ppl>          PackProject, as saving does
//   zipbench pack-full <folder> <target.ppl>     every chunk searched for matches (no sampling)
//   zipbench unpack <archive> <folder>           UnpackProject, as opening does
// Prints the peak resident memory in KiB; the exit code tells success.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include <sys/resource.h>

#include "platform/ZipEngine.h"
#include "shell/ProjectContainer.h"

namespace {

Result run(const QString& mode, const QString& from, const QString& to) {
    if (mode == QStringLiteral("pack")) {
        return PackProject(from, to);
    }
    if (mode == QStringLiteral("pack-full")) {
        ZipEngine::PackOptions options;
        options.skipIncompressible = false;
        return ZipEngine::writeArchive(ZipEngine::listFiles(from), to, options);
    }
    if (mode == QStringLiteral("unpack")) {
        return UnpackProject(from, to);
    }
    return Result::failure(QStringLiteral("unknown mode ") + mode);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: zipbench pack|pack-full|unpack <from> <to>\n";
        return 2;
    }
    const Result result = run(args[1], args[2], args[3]);
    if (!result) {
        err << "zipbench: " << result.message() << "\n";
        return 1;
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    QTextStream(stdout) << "peak_rss_kib " << usage.ru_maxrss << "\n";
    return 0;
}
