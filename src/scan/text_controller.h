#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The text of an input box and its caret, owned by the screen that shows the
// box. The box reports the user's edits through userEdit(); everything else that
// writes here is a program write, which the box's text-change handling never sees.
class TextController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition NOTIFY cursorPositionChanged)

public:
    using QObject::QObject;

    const QString &text() const { return _text; }
    int cursorPosition() const { return _cursorPosition; }

    // A program write: replaces the text and puts the caret (an empty selection) at `cursor`.
    void setText(const QString &text, int cursor)
    {
        const bool textChanged = text != _text;
        _text = text;
        if (textChanged)
            emit this->textChanged();
        setCursorPosition(cursor);
    }
    // A program write with the caret at the end of the text.
    void setText(const QString &text) { setText(text, int(text.size())); }
    void clear() { setText(QString(), 0); }

    void setCursorPosition(int cursor)
    {
        if (cursor == _cursorPosition)
            return;
        _cursorPosition = cursor;
        emit cursorPositionChanged();
    }

signals:
    void textChanged();
    void cursorPositionChanged();

private:
    QString _text;
    int _cursorPosition = 0;
};
