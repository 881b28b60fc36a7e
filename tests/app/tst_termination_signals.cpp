#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include "app/termination_signals.h"
#include "data/fb/db_error.h"
#include "data/tdm.h"
#include "tests/support/test_db.h"

// The engine's client library installs a handler of its own for SIGTERM and SIGINT at the
// first attachment of a process; it shuts every attachment down. The program's handler, put
// in place again after that attachment, must be the only one to run: one request for any
// number of signals, and the database still there for the orderly end. One test in this
// executable, so that its attachment is the process's first.
namespace {

// Empty while the attachment still answers, otherwise the engine's message.
QString attachmentFailure(TDM& tdm) {
    try {
        tdm.scalar(QStringLiteral("select count(*) from SETT"));
        return {};
    } catch (const fb::DbError& e) {
        return e.message();
    }
}

}  // namespace

class TstTerminationSignals : public QObject {
    Q_OBJECT
  private slots:
    void onlyTheProgramsHandlerRunsAfterTheEngineAttached();
};

void TstTerminationSignals::onlyTheProgramsHandlerRunsAfterTheEngineAttached() {
    TerminationSignals ending;  // at start-up, before any attachment
    QSignalSpy requested(&ending, &TerminationSignals::requested);
    TestDb db;
    const auto tdm = db.connect();
    ending.install();

    std::raise(SIGTERM);
    QTRY_COMPARE(requested.count(), 1);
    QCOMPARE(attachmentFailure(*tdm), QString());

    // The program is ending already: later signals ask for nothing more.
    std::raise(SIGHUP);
    std::raise(SIGINT);
    std::raise(SIGTERM);
    QTest::qWait(100);
    QCOMPARE(requested.count(), 1);
}

QTEST_GUILESS_MAIN(TstTerminationSignals)
#include "tst_termination_signals.moc"
