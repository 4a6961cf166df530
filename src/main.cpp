#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Until the main window exists the program has nothing to show.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
