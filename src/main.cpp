#include "app/station_main.h"

#include <QGuiApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OSTREVAN_VERSION));
    QGuiApplication app(argc, argv);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ostrevan-scanner.png")));
    const int status = runStation(app);
    endIfNetworkAbandoned(status);
    return status;
}
