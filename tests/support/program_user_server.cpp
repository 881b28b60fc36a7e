#include "tests/support/program_user_server.h"

#include <QCoreApplication>
#include <stdexcept>
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/program_user.h"
#include "tests/support/fb_server.h"

namespace {

const char kPassword[] = "program-user-pw";

struct ProgramUserServer {
    DbCredentials sysdba = loadDbCredentials(QCoreApplication::applicationDirPath());
    FbServer server{sysdba.password};

    // A server whose own users include the program's: enough for rights on rows, which
    // live in each file. Keeping the user out of other files is server-setup's part.
    explicit ProgramUserServer(const QString& anyFile) {
        QString error;
        if (!server.start(&error))
            throw std::runtime_error(error.toStdString());
        const auto att =
            fb::Attachment::connect(sysdba.connectionParams(server.connectionName(anyFile)));
        att->executeImmediate(QStringLiteral("create user %1 password '%2' using plugin Srp")
                                  .arg(QLatin1String(kProgramDbUser), QLatin1String(kPassword)));
    }
};

}  // namespace

bool testsRunAsProgramUser() {
    return qEnvironmentVariableIntValue("KORVEL_TEST_PROGRAM_USER") == 1;
}

std::unique_ptr<TDM> connectAsProgramUser(const QString& path) {
    static ProgramUserServer s(path);
    DbCredentials c = s.sysdba;
    c.user = QString::fromLatin1(kProgramDbUser);
    c.password = QString::fromLatin1(kPassword);
    auto dm = std::make_unique<TDM>(c);
    dm->connect(s.server.connectionName(path));
    return dm;
}
