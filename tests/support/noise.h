#pragma once
#include <QByteArray>
#include <QRandomGenerator>

// Bytes of noise, the same for the same seed: a damaged file a test can make again.
inline QByteArray noiseBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = char(random.bounded(256));
    return out;
}
