// Makes a page as the program's browser previews do and serves it from the preview server, for
// the browser tests: prints the address the program would open, then serves until stdin closes.
//
//   preview_page_server preview-in-browser WORK_DIR EXE_DIR WIDTH HEIGHT
//   preview_page_server publish WORK_DIR EXE_DIR PUBLISH_DIR WIDTH HEIGHT
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include "platform/PreviewServer.h"
#include "publishing/PublishPipeline.h"

namespace {

int fail(const QString& message) {
    QTextStream(stderr) << message << Qt::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString page;
    if (args.value(0) == QLatin1String("preview-in-browser") && args.size() == 5) {
        const ResultOf<QString> made =
            MakePreviewPage(args.at(1) + QLatin1Char('/'), args.at(2) + QLatin1Char('/'),
                            QSize(args.at(3).toInt(), args.at(4).toInt()));
        if (!made) {
            return fail(made.message());
        }
        page = made.value();
    } else if (args.value(0) == QLatin1String("publish") && args.size() == 6) {
        const QString folder = WithTrailingSeparator(args.at(3));
        const Result published =
            PublishFiles(args.at(1) + QLatin1Char('/'), args.at(2) + QLatin1Char('/'), folder,
                         QSize(args.at(4).toInt(), args.at(5).toInt()));
        if (!published) {
            return fail(published.message());
        }
        page = folder + PublishNames::kPage;
    } else {
        return fail(QStringLiteral("usage: see the head of preview_page_server.cpp"));
    }
    const QUrl url = PreviewServer::shared().addressOf(page);
    if (!url.isValid()) {
        return fail(PreviewServer::shared().errorString());
    }
    QTextStream(stdout) << url.toString(QUrl::FullyEncoded) << Qt::endl;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
            app.quit();
        }
    });
    return app.exec();
}
