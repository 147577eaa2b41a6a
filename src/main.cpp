#include "app/station_main.h"
#include "record/plant_store.h"

#include <QGuiApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Ostrevan"));
    QGuiApplication::setApplicationName(QStringLiteral("Ostrevan Scanner"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OSTREVAN_VERSION));
    QGuiApplication app(argc, argv);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/ostrevan-scanner.png")));
    const int status = runStation(app);
    // A worker left in the network at the close must not meet the toolkit's exit-time
    // clean-up: everything of ours is written by now.
    if (PlantStore::workersAbandoned()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
