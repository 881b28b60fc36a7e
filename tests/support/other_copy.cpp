#include "tests/support/other_copy.h"

HeldFile::HeldFile(const QString& path) {
    process_.start(QStringLiteral("isql-fb"), {"-q", "-user", "SYSDBA", "-password", "x", path});
    if (!process_.waitForStarted())
        return;
    // The query's answer shows the file is open; the sleep keeps it so.
    process_.write("select count(*) from GAR;\nshell sleep 20;\n");
    held_ = process_.waitForReadyRead(10000);
}

HeldFile::~HeldFile() {
    process_.kill();
    process_.waitForFinished();
}

LockedRow::LockedRow(const TestDb& db, const QString& table, int kod)
    : tdm_(db.connect()), change_(std::make_unique<UnitOfWork>(tdm_->attachment())) {
    // Firebird writes a new version of the row even when no value changes.
    change_->exec(QStringLiteral("update %1 set KOD=KOD where KOD=:KOD").arg(table),
                  {{"KOD", kod}});
}
