#pragma once
#include <QString>
#include <QVariant>

class TDM;

// Cash journal: "Назначение" of one row, by operation type.
QString journalPurposeText(int tipoper, const QVariant& nazn, const QVariant& numgar,
                           const QVariant& sumEd, const QVariant& naz);
// Cash journal: "Оплатил" — KTOOPL for cash operations, otherwise the responsible owner of
// the garage, or its newest owner when none is responsible, or empty.
QString journalPayerText(TDM& dm, int tipoper, int kodGar, const QVariant& ktoopl);
