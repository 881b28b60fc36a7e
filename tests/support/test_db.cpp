/*
 * Gives each test its own database file by copying a template. The template is created once per
 * process in a scratch folder, and gets the program user's grants when that mode is on. Each
 * TestDb copies it to a fresh path, removes the copy on destruction, and attaches either directly
 * or as the program user.
 */
#include "tests/support/test_db.h"

#include "data/fb/attachment.h"
#include "data/program_user.h"
#include "tests/support/program_user_server.h"
#include "tools/db_create.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <stdexcept>

namespace {

QTemporaryDir& scratchDir() {
    // Function-local static, created on first call and deleted at process exit together with every
    // copy inside it.
    static QTemporaryDir dir;  // removed with everything in it when the process ends
    if (!dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for test databases");
    return dir;
}

// Creating a database takes about a second; copying the file takes milliseconds.
const QString& templatePath() {
    // The lambda runs only on first use, so later TestDb objects only pay for the file copy.
    static const QString path = [] {
        const QString p = scratchDir().filePath(QStringLiteral("template.fdb"));
        createDatabase(p, DbCredentials{});
        // The grants go into the template, so every copy already carries them.
        if (testsRunAsProgramUser())
            grantProgramUser(*fb::Attachment::connect(DbCredentials{}.connectionParams(p)));
        return p;
    }();
    return path;
}

}  // namespace

QString TestDb::unusedPath(const QString& suffix) {
    // Atomic, so concurrent callers still get distinct names: db1.fdb, db2.fdb and so on.
    static std::atomic<int> counter{0};
    return scratchDir().filePath(QStringLiteral("db%1%2").arg(++counter).arg(suffix));
}

TestDb::TestDb() : path_(unusedPath()) {
    // QFile::copy does not overwrite an existing file, which is why the path comes from
    // unusedPath.
    if (!QFile::copy(templatePath(), path_))
        throw std::runtime_error("cannot copy the template database");
}

TestDb::~TestDb() {
    QFile::remove(path_);
}

std::unique_ptr<TDM> TestDb::connect() const {
    if (testsRunAsProgramUser())
        return connectAsProgramUser(path_);
    auto dm = std::make_unique<TDM>();
    dm->connect(path_);
    return dm;
}
