#include "settings.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>

#include <cstdlib>

int main(int argc, char *argv[])
{
    // putenv keeps the pointer, so the text must outlive the process.
    static char runtimeDir[] = "XDG_RUNTIME_DIR=/tmp/runtime-pontrel_dev";
    putenv(runtimeDir);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QQuickStyle::setStyle(QStringLiteral("Universal"));

    QGuiApplication app(argc, argv);

    auto *settings = new Settings();

    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("Settings"), settings);
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    // The engine has printed why; without a window nothing could ever end the
    // event loop.
    if (engine.rootObjects().isEmpty())
        return 1;

    return app.exec();
}
