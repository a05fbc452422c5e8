// The least a Qt program does to show a main window: the peer of the start-up benchmark.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brellin Durud Ridad Player"));
    window.resize(584, 699);
    window.show();
    return app.exec();
}
