#pragma once
#include <QString>
#include <memory>
#include "data/tdm.h"

// A fresh database file for one test: a copy of a template made once per test process
// with createDatabase (seed rows and admin / 649). The file is deleted with the object.
class TestDb {
  public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    QString path() const { return path_; }
    // A data module attached to this file with the default database credentials.
    std::unique_ptr<TDM> connect() const;

    // A path in this process's scratch folder where no file exists yet.
    static QString unusedPath(const QString& suffix = QStringLiteral(".fdb"));

  private:
    QString path_;
};
