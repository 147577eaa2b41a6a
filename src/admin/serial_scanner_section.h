#pragma once

#include "scan/serial_scanner_link.h"
#include "scan/serial_scanner_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <utility>

class AppLocalizations;

// The administrator's serial scanner section: the port (none, `auto`, or one the system lists,
// with its USB vendor and whether it makes scanners), the framing, the line ending and the
// reply bytes, and how the scanner is connected now. Edits stay here until the page saves them
// in its one store job; the running scanner then starts again with what was stored.
class SerialScannerSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the administrator's page")
    // Whether this build reaches serial ports at all (Qt SerialPort).
    Q_PROPERTY(bool available READ available CONSTANT)
    // The port choices as the page lists them, and which one is chosen: 0 is none (the keyboard
    // alone), 1 is `auto`, then the ports found, then a stored port that is not there now.
    Q_PROPERTY(QStringList portChoices READ portChoices NOTIFY changed)
    Q_PROPERTY(int portIndex READ portIndex WRITE setPortIndex NOTIFY changed)
    // The usual speeds, and a stored one that is not among them.
    Q_PROPERTY(QStringList baudChoices READ baudChoices NOTIFY changed)
    Q_PROPERTY(int baudIndex READ baudIndex WRITE setBaudIndex NOTIFY changed)
    Q_PROPERTY(QStringList dataBitsChoices READ dataBitsChoices CONSTANT)
    Q_PROPERTY(int dataBitsIndex READ dataBitsIndex WRITE setDataBitsIndex NOTIFY changed)
    Q_PROPERTY(QStringList parityChoices READ parityChoices NOTIFY changed)
    Q_PROPERTY(int parityIndex READ parityIndex WRITE setParityIndex NOTIFY changed)
    Q_PROPERTY(QStringList stopBitsChoices READ stopBitsChoices CONSTANT)
    Q_PROPERTY(int stopBitsIndex READ stopBitsIndex WRITE setStopBitsIndex NOTIFY changed)
    Q_PROPERTY(QStringList lineEndingChoices READ lineEndingChoices NOTIFY changed)
    Q_PROPERTY(int lineEndingIndex READ lineEndingIndex WRITE setLineEndingIndex NOTIFY changed)
    // The reply bytes as hexadecimal pairs ("07", "1B 42 0D"); empty for none.
    Q_PROPERTY(QString replyPass READ replyPass WRITE setReplyPass NOTIFY changed)
    Q_PROPERTY(QString replyFail READ replyFail WRITE setReplyFail NOTIFY changed)
    Q_PROPERTY(QString replyProblem READ replyProblem NOTIFY changed)
    // How the running scanner is connected, in words, and whether it is.
    Q_PROPERTY(QString stateText READ stateText NOTIFY stateChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY stateChanged)

public:
    // The speeds scanners offer, slowest first; 9600 is the usual default.
    static constexpr int bauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

    explicit SerialScannerSection(QObject *parent = nullptr);

    // The running scanner; none in a build without serial ports.
    void setLink(SerialScannerLink *link);
    SerialScannerLink *link() const { return _link; }
    // Texts of the page's language, for the choices and the state.
    void setTexts(const AppLocalizations *texts);

    bool available() const { return _link != nullptr; }
    QStringList portChoices() const;
    int portIndex() const { return _portIndex; }
    void setPortIndex(int index);
    QStringList baudChoices() const;
    int baudIndex() const;
    void setBaudIndex(int index);
    QStringList dataBitsChoices() const;
    int dataBitsIndex() const { return _framing.dataBits - 5; }
    void setDataBitsIndex(int index);
    QStringList parityChoices() const;
    int parityIndex() const { return int(_framing.parity); }
    void setParityIndex(int index);
    QStringList stopBitsChoices() const;
    int stopBitsIndex() const { return int(_framing.stopBits); }
    void setStopBitsIndex(int index);
    QStringList lineEndingChoices() const;
    int lineEndingIndex() const { return int(_lineEnding); }
    void setLineEndingIndex(int index);
    const QString &replyPass() const { return _replyPass; }
    void setReplyPass(const QString &bytes);
    const QString &replyFail() const { return _replyFail; }
    void setReplyFail(const QString &bytes);
    const QString &replyProblem() const { return _replyProblem; }
    QString stateText() const;
    bool connected() const;

    // Lists the system's ports again, keeping the one chosen.
    Q_INVOKABLE void refreshPorts();

    // The fields show what the running scanner uses, and the ports there are now.
    void showRunning();
    // Whether the edits can be stored; says why not.
    bool check(const AppLocalizations &texts);
    // The keys to store, and those to remove (no port, no reply).
    QList<std::pair<QString, QString>> values() const;
    QStringList removedKeys() const;
    // The port the choice names: empty for none.
    QString chosenPort() const;

signals:
    void changed();
    void stateChanged();

private:
    const AppLocalizations &texts() const;
    // Chooses `port` ("" none, "auto", a name), listed as missing when the system lacks it.
    void choosePort(const QString &port);

    QPointer<SerialScannerLink> _link;
    const AppLocalizations *_texts = nullptr;
    QList<SerialPortChoice> _ports;
    // A port chosen that the system does not list now.
    QString _missingPort;
    int _portIndex = 0;
    SerialScannerSettings::Framing _framing;
    LineEnding _lineEnding = LineEnding::Any;
    QString _replyPass;
    QString _replyFail;
    QString _replyProblem;
};
