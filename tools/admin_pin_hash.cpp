// Makes the line that sets the administrator's PIN, for the plant's settings file:
//   admin_pin_hash < pin.txt        or type the PIN and press Enter
// prints  admin_pin_hash=pbkdf2-sha256$...  to put under [General] in settings.ini while the
// application is closed. Only the salted hash is printed; the PIN itself is stored nowhere.

#include "settings/admin_pin.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 1) {
        std::fprintf(stderr, "usage: admin_pin_hash  (reads the PIN from the first line of its input)\n");
        return 2;
    }
    QTextStream input(stdin);
    // The line's end and spaces around it are no part of a PIN (AdminPin::isAcceptable).
    const QString pin = input.readLine().trimmed();
    if (!AdminPin::isAcceptable(pin)) {
        std::fprintf(stderr, "A PIN has at least %d characters.\n", AdminPin::minimumLength);
        return 1;
    }
    const QString line = AdminPin::hashKey + u'=' + AdminPin::hash(pin);
    std::printf("%s\n", qPrintable(line));
    return 0;
}
