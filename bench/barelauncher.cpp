// Starts a QML document the way the installer starts its own: the same
// environment, attribute, style and engine, but no back end and a document
// from disk.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    static char runtimeDir[] = "XDG_RUNTIME_DIR=/tmp/runtime-pontrel_dev";
    putenv(runtimeDir);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QQuickStyle::setStyle(QStringLiteral("Universal"));

    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: barelauncher document.qml\n");
        return 2;
    }

    QQmlApplicationEngine engine;
    engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    if (engine.rootObjects().isEmpty())
        return 1;

    return app.exec();
}
