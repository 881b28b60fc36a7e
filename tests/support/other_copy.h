#pragma once
#include <QProcess>
#include <QString>
#include <memory>
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "tests/support/test_db.h"

// Another program holding a database file with the embedded engine, as a second copy of this
// program would: isql-fb opens the file and keeps it for a while. Let go when destroyed.
class HeldFile {
  public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // False when the other program did not start or did not open the file.
    bool held() const { return held_; }

  private:
    QProcess process_;
    bool held_ = false;
};

// Another copy's uncommitted change of one row (table, KOD): whoever changes the row meanwhile
// meets a lock conflict. The change is rolled back when this is destroyed.
class LockedRow {
  public:
    LockedRow(const TestDb& db, const QString& table, int kod);
    LockedRow(const LockedRow&) = delete;
    LockedRow& operator=(const LockedRow&) = delete;

  private:
    std::unique_ptr<TDM> tdm_;
    std::unique_ptr<UnitOfWork> change_;  // declared after tdm_: ends before it detaches
};
