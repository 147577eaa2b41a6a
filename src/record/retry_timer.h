#pragma once

#include <QObject>
#include <QTimer>

// The wait before the outbox sender tries again after an error. A QTimer at the station; tests
// put one in its place that fires only when told, so that none of them waits out a backoff.
class RetryTimer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Starts, or starts again, `ms` from now.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

class SystemRetryTimer final : public RetryTimer
{
public:
    explicit SystemRetryTimer(QObject *parent = nullptr) : RetryTimer(parent)
    {
        _timer.setSingleShot(true);
        connect(&_timer, &QTimer::timeout, this, &RetryTimer::timeout);
    }
    void start(int ms) override { _timer.start(ms); }
    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }

private:
    QTimer _timer;
};
