#pragma once
#include <QDate>
#include <QDateTime>

// Today and now, replaceable so that date-dependent behaviour can be tested on any day.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
  public:
    QDate today() const override;
    QDateTime now() const override;
};
