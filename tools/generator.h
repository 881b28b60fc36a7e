#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <functional>

namespace fb {
class Attachment;
}

// Filling a database with a plausible cooperative, for demonstrations and timing runs.
struct GenOptions {
    int garages = 2000;
    int years = 10;  // months of history before today
    quint32 seed = 1;
    QDate today;  // invalid: the current date
    // Called after each generated year, e.g. "2019: 812345 rows".
    std::function<void(const QString&)> progress;
};

struct GenStats {
    QMap<QString, qint64> rows;  // rows inserted, by table
    qint64 elapsedMs = 0;
    qint64 totalRows() const;
    double rowsPerSecond() const;
};

// Inserts the cooperative into a database that holds no garages yet: garages with owners,
// passes and cars, dues charges and payments, meter readings and resource payments, cash
// operations, the directories, the organisation's details and the prices; SETT.NUMP is
// left at the next free number. The same seed and day give the same rows. Keys are taken
// from each table's largest KOD upwards. Work is committed a year of history at a time;
// after a failure the rows committed so far are removed again. Throws std::runtime_error when the
// database already holds garages, fb::DbError on database failures.
GenStats generate(fb::Attachment& att, const GenOptions& options);

// The digits of a garage number read as one number ("А-7/3" -> 73); 0 when it has none.
int garageNumberDigits(const QString& numgar);
