/*
 * Turns the serial scanner's settings into indexes and text for the page, and the edits back into
 * keys to store. showRunning() fills the fields from the link, the setters change only these
 * copies, and check() has to accept the reply bytes before values() and removedKeys() divide the
 * keys into those to write and those to delete. The port is held as a position in a list that can
 * change, so code that replaces the list must choose the port again by name. Without a link
 * nothing is stored or removed.
 */
#include "admin/serial_scanner_section.h"

#include "l10n/app_localizations.h"
#include "l10n/app_localizations_en.h"

#include <algorithm>
#include <iterator>

namespace {

// The two fixed choices before the ports found.
constexpr int noPortIndex = 0;
constexpr int autoPortIndex = 1;
// These positions must match the order in which portChoices() builds its list. With two ports
// found, 2 and 3 are those ports and 4 is the missing one, if there is one.
constexpr int firstFoundPortIndex = 2;

// No bytes give an empty string, which values() relies on to leave a reply out.
QString hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// These words are stored under lineEndingKey, so they are not translated like the labels of
// lineEndingChoices().
QString lineEndingName(LineEnding ending)
{
    switch (ending) {
    case LineEnding::Cr:
        return QStringLiteral("cr");
    case LineEnding::Lf:
        return QStringLiteral("lf");
    case LineEnding::CrLf:
        return QStringLiteral("crlf");
    case LineEnding::Any:
        break;
    }
    return QStringLiteral("any");
}

} // namespace

SerialScannerSection::SerialScannerSection(QObject *parent) : QObject(parent) {}

void SerialScannerSection::setLink(SerialScannerLink *link)
{
    // Without this, a replaced link that lives on would keep triggering this section's signals.
    if (_link)
        disconnect(_link, nullptr, this, nullptr);
    _link = link;
    if (_link) {
        connect(_link, &SerialScannerLink::stateChanged, this, &SerialScannerSection::stateChanged);
        // The choice of a port not listed says whether it is there.
        connect(_link, &SerialScannerLink::stateChanged, this, &SerialScannerSection::changed);
    }
    // Sent for a null link too, so that the state text falls back to off. The fields are not
    // reloaded here; showRunning() does that.
    emit stateChanged();
}

void SerialScannerSection::setTexts(const AppLocalizations *texts)
{
    // Only the pointer is kept, so the texts must outlive their use here or be replaced first.
    // Both signals follow because the choices and the state text notify separately.
    _texts = texts;
    emit changed();
    emit stateChanged();
}

const AppLocalizations &SerialScannerSection::texts() const
{
    static const AppLocalizationsEn fallback;
    return _texts ? *_texts : fallback;
}

QStringList SerialScannerSection::portChoices() const
{
    QStringList choices{texts().serialPortOff(), texts().serialPortAuto()};
    for (const SerialPortChoice &port : _ports) {
        // Both values go into one arg() call, so a percent sign in a port name is not taken for a
        // placeholder.
        const QString name =
            port.description.isEmpty() ? port.name : QStringLiteral("%1 – %2").arg(port.name, port.description);
        if (!port.vendorId) {
            choices.append(name);
            continue;
        }
        // Four hexadecimal digits, padded with zeros: 1504 becomes "05E0".
        const QString vendor = QStringLiteral("%1").arg(*port.vendorId, 4, 16, QLatin1Char('0')).toUpper();
        choices.append(port.scannerMaker ? texts().serialPortScannerMaker(name, vendor)
                                         : texts().serialPortVendor(name, vendor));
    }
    // A port the system does not list, which the scanner is open on all the same (a link, or
    // a device the system names otherwise), is there.
    if (!_missingPort.isEmpty())
        choices.append(_link && _link->state() == SerialScannerLink::State::Connected && _link->portName() == _missingPort
                           ? _missingPort
                           : texts().serialPortMissing(_missingPort));
    return choices;
}

void SerialScannerSection::setPortIndex(int index)
{
    // Counting the built list includes the missing port, when there is one. Choosing another entry
    // leaves _missingPort in place, so the user can still go back to it.
    const int count = int(portChoices().size());
    if (index < 0 || index >= count || index == _portIndex)
        return;
    _portIndex = index;
    emit changed();
}

QString SerialScannerSection::chosenPort() const
{
    if (_portIndex == noPortIndex)
        return QString();
    if (_portIndex == autoPortIndex)
        return SerialScannerSettings::autoPort;
    // A position past the ports found is the missing one: with two ports, index 4 gives 2, which
    // is outside the list.
    const int found = _portIndex - firstFoundPortIndex;
    if (found < _ports.size())
        return _ports.at(found).name;
    return _missingPort;
}

void SerialScannerSection::choosePort(const QString &port)
{
    // Cleared first, so a missing port is set only when the name is neither empty, `auto` nor
    // listed. No signal is sent here; the callers send it once their other fields are set.
    _missingPort.clear();
    if (port.isEmpty()) {
        _portIndex = noPortIndex;
        return;
    }
    // Any casing of `auto` is accepted; chosenPort() then returns the one fixed spelling.
    if (port.compare(SerialScannerSettings::autoPort, Qt::CaseInsensitive) == 0) {
        _portIndex = autoPortIndex;
        return;
    }
    const auto listed = std::find_if(_ports.cbegin(), _ports.cend(),
                                     [&port](const SerialPortChoice &choice) { return choice.name == port; });
    if (listed != _ports.cend()) {
        _portIndex = firstFoundPortIndex + int(std::distance(_ports.cbegin(), listed));
        return;
    }
    // Named, but not there now (unplugged): kept, and said so.
    _missingPort = port;
    _portIndex = firstFoundPortIndex + int(_ports.size());
}

void SerialScannerSection::refreshPorts()
{
    // The name must be read before the list is replaced, as the same index may then mean another
    // port. If COM3 was at index 2 and COM1 now comes before it, choosePort() moves the choice to
    // 3.
    const QString chosen = chosenPort();
    _ports = _link ? _link->availablePorts() : QList<SerialPortChoice>();
    choosePort(chosen);
    emit changed();
}

QStringList SerialScannerSection::baudChoices() const
{
    QStringList choices;
    for (const int baud : bauds)
        choices.append(QString::number(baud));
    // Keeps an unusual stored speed selectable, and means baudIndex() finds the current speed. The
    // extra entry goes away once a usual speed is chosen, because the list is built from
    // _framing.baud each time.
    if (std::find(std::begin(bauds), std::end(bauds), _framing.baud) == std::end(bauds))
        choices.append(QString::number(_framing.baud));
    return choices;
}

int SerialScannerSection::baudIndex() const
{
    return int(baudChoices().indexOf(QString::number(_framing.baud)));
}

void SerialScannerSection::setBaudIndex(int index)
{
    const QStringList choices = baudChoices();
    if (index < 0 || index >= choices.size() || choices.at(index).toInt() == _framing.baud)
        return;
    _framing.baud = choices.at(index).toInt();
    emit changed();
}

QStringList SerialScannerSection::dataBitsChoices() const
{
    return {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
}

void SerialScannerSection::setDataBitsIndex(int index)
{
    // Indexes 0 to 3 stand for 5 to 8 data bits, the reverse of dataBitsIndex().
    if (index < 0 || index > 3 || index + 5 == _framing.dataBits)
        return;
    _framing.dataBits = index + 5;
    emit changed();
}

QStringList SerialScannerSection::parityChoices() const
{
    // In the order of SerialScannerSettings::Parity.
    return {texts().parityNone(), texts().parityEven(), texts().parityOdd(), texts().parityMark(),
            texts().paritySpace()};
}

void SerialScannerSection::setParityIndex(int index)
{
    // The index is cast straight to the enum, so Space must stay its last value and the labels
    // must keep the enum's order.
    if (index < 0 || index > int(SerialScannerSettings::Parity::Space) || index == int(_framing.parity))
        return;
    _framing.parity = SerialScannerSettings::Parity(index);
    emit changed();
}

QStringList SerialScannerSection::stopBitsChoices() const
{
    // In the order of SerialScannerSettings::StopBits.
    return {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
}

void SerialScannerSection::setStopBitsIndex(int index)
{
    // The index is a position, not a number of bits: 1 means 1.5 stop bits and 2 means two.
    if (index < 0 || index > int(SerialScannerSettings::StopBits::Two) || index == int(_framing.stopBits))
        return;
    _framing.stopBits = SerialScannerSettings::StopBits(index);
    emit changed();
}

QStringList SerialScannerSection::lineEndingChoices() const
{
    // In the order of LineEnding.
    return {texts().lineEndingAny(), QStringLiteral("CR"), QStringLiteral("LF"), QStringLiteral("CRLF")};
}

void SerialScannerSection::setLineEndingIndex(int index)
{
    // CrLf is the upper bound here, so a line ending added after it would be refused until this
    // test is changed.
    if (index < 0 || index > int(LineEnding::CrLf) || index == int(_lineEnding))
        return;
    _lineEnding = LineEnding(index);
    emit changed();
}

void SerialScannerSection::setReplyPass(const QString &bytes)
{
    if (bytes == _replyPass)
        return;
    _replyPass = bytes;
    // One problem text serves both replies, so editing either clears it until the next check().
    _replyProblem.clear();
    emit changed();
}

void SerialScannerSection::setReplyFail(const QString &bytes)
{
    if (bytes == _replyFail)
        return;
    _replyFail = bytes;
    _replyProblem.clear();
    emit changed();
}

QString SerialScannerSection::stateText() const
{
    if (!_link)
        return texts().serialStateOff();
    switch (_link->state()) {
    case SerialScannerLink::State::Connected:
        return texts().serialScannerConnected(_link->portName());
    case SerialScannerLink::State::Disconnected:
        return texts().scannerDisconnected(_link->portName());
    case SerialScannerLink::State::NotFound:
        return texts().serialScannerNotFound();
    case SerialScannerLink::State::Off:
        break;
    }
    return texts().serialStateOff();
}

bool SerialScannerSection::connected() const
{
    return _link && _link->state() == SerialScannerLink::State::Connected;
}

void SerialScannerSection::showRunning()
{
    // Without a link the fields show the defaults of SerialScannerSettings. With one, unsaved
    // edits are replaced by the running values.
    const SerialScannerSettings running = _link ? _link->settings() : SerialScannerSettings();
    // The ports must be listed before choosePort(), which looks the name up in _ports and would
    // otherwise take a present port for a missing one.
    _ports = _link ? _link->availablePorts() : QList<SerialPortChoice>();
    choosePort(running.port);
    _framing = running.framing;
    _lineEnding = running.lineEnding;
    _replyPass = hexText(running.replyPass);
    _replyFail = hexText(running.replyFail);
    _replyProblem.clear();
    emit changed();
}

bool SerialScannerSection::check(const AppLocalizations &texts)
{
    // What counts is whether the text could be read, not whether it holds bytes: a result with no
    // bytes is usable and means no reply.
    const bool usable = SerialScannerSettings::bytesFromHex(_replyPass) && SerialScannerSettings::bytesFromHex(_replyFail);
    const QString problem = usable ? QString() : texts.serialReplyInvalid();
    if (problem != _replyProblem) {
        _replyProblem = problem;
        emit changed();
    }
    return usable;
}

QList<std::pair<QString, QString>> SerialScannerSection::values() const
{
    // A station without serial ports leaves the keys as they are.
    if (!_link)
        return {};
    // The framing and the line ending have no "none" choice, so they are stored each time and do
    // not appear in removedKeys().
    QList<std::pair<QString, QString>> stored{
        {SerialScannerSettings::serialKey, SerialScannerSettings::textOf(_framing)},
        {SerialScannerSettings::lineEndingKey, lineEndingName(_lineEnding)},
    };
    if (!chosenPort().isEmpty())
        stored.append({SerialScannerSettings::portKey, chosenPort()});
    // Stored as the station writes hex: pairs, upper case, one space apart.
    const auto bytes = [](const QString &text) { return hexText(SerialScannerSettings::bytesFromHex(text).value_or(QByteArray())); };
    if (!bytes(_replyPass).isEmpty())
        stored.append({SerialScannerSettings::replyPassKey, bytes(_replyPass)});
    if (!bytes(_replyFail).isEmpty())
        stored.append({SerialScannerSettings::replyFailKey, bytes(_replyFail)});
    return stored;
}

// Mirrors values(): with a link, the port key and the two reply keys are each in exactly one of
// the two lists, so turning one off deletes its old stored value.
QStringList SerialScannerSection::removedKeys() const
{
    if (!_link)
        return {};
    QStringList removed;
    if (chosenPort().isEmpty())
        removed.append(SerialScannerSettings::portKey);
    // Unreadable text counts as empty here and would remove the stored reply, which is why check()
    // has to pass first.
    const auto empty = [](const QString &text) { return SerialScannerSettings::bytesFromHex(text).value_or(QByteArray()).isEmpty(); };
    if (empty(_replyPass))
        removed.append(SerialScannerSettings::replyPassKey);
    if (empty(_replyFail))
        removed.append(SerialScannerSettings::replyFailKey);
    return removed;
}
