#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include "data/streamed_read.h"
#include "register/register_columns.h"
#include "register/register_commands.h"
#include "register/register_model.h"
#include "register/tregistertab.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"
#include "ui/tone_grid.h"

using namespace fixture;

namespace {
constexpr int kGarages = 300;
}

// The register read on its worker thread: rows reach the grid in batches while the person
// already works with the first of them.
class TstRegisterStream : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void rowsArriveInBatches();
    void cursorAndSelectionStayWhileRowsArrive();
    void garageFocusedOnceItArrives();
    void newReadCancelsTheOneRunning();
    void sortAskedWhileLoadingWaitsForEveryRow();
    void wholeListCommandsWaitForEveryRow();
    void failurePartWayKeepsTheRowsRead();

  private:
    // Runs look(batch) in the GUI thread after the tab has taken each batch of the next read.
    void onEachBatch(std::function<void(const StreamedBatch&)> look);
    void finish() { QVERIFY(tab_->waitUntilLoaded()); }
    QString count() const { return tab_->findChild<QLabel*>("lblCount")->text(); }
    QList<int> kodsShown() const;

    std::unique_ptr<TestSession> s_;
    std::unique_ptr<TRegisterTab> tab_;
    QMetaObject::Connection look_;
};

void TstRegisterStream::init() {
    s_ = std::make_unique<TestSession>();
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        for (int k = 1; k <= kGarages; ++k) {
            garage(uow, k, QString::number(k), k, "Кирпичный");
            charge(uow, k, k, 100 + k);
        }
    });
    s_->prv().ZK = 2;
    tab_ = std::make_unique<TRegisterTab>(s_->session);
    tab_->resize(1200, 500);
    tab_->show();
}

void TstRegisterStream::cleanup() {
    QObject::disconnect(look_);
    tab_.reset();
    s_.reset();
}

void TstRegisterStream::onEachBatch(std::function<void(const StreamedBatch&)> look) {
    QObject::disconnect(look_);
    // Connected after the tab: runs once the tab has shown the batch.
    look_ = connect(tab_->findChild<StreamedReader*>(), &StreamedReader::batchRead, this,
                    [look = std::move(look)](const StreamedBatch& b) { look(b); });
}

QList<int> TstRegisterStream::kodsShown() const {
    QList<int> kods;
    for (int row = 0; row < tab_->garageCount(); ++row)
        kods << *tab_->model()->kodAt(row);
    return kods;
}

// The first screen comes alone, under the wait cursor only until it is up; the status panel
// counts the rows against the garages the read brings; the row numbers run on across
// batches.
void TstRegisterStream::rowsArriveInBatches() {
    struct Seen {
        int rows;
        QString count;
        bool waitCursor;
    };
    QVector<Seen> seen;
    onEachBatch([&](const StreamedBatch& b) {
        seen.append({tab_->garageCount(), count(), QApplication::overrideCursor() != nullptr});
        QCOMPARE(b.expected, kGarages);
    });
    QSignalSpy ended(tab_.get(), &TRegisterTab::readEnded);
    QVERIFY(tab_->reload());
    QVERIFY(QApplication::overrideCursor());
    QVERIFY(ended.wait(20000));  // not waitUntilLoaded: it shows a wait cursor of its own

    QVERIFY(seen.size() >= 2);
    QCOMPARE(seen.first().rows, StreamedReader::kFirstRows);
    QCOMPARE(seen.first().count, QString("Загружено 50 из 300"));
    QVERIFY(!seen.first().waitCursor);
    QCOMPARE(seen.last().rows, kGarages);
    QCOMPARE(count(), QString("Гаражей в выборке: 300"));
    const int nn = tab_->model()->rows().columnIndex("NN");
    for (int row = 0; row < kGarages; ++row)
        QCOMPARE(tab_->model()->rows().value(row, nn).toInt(), row + 1);
    QCOMPARE(loadingCountText(4000, 20000), QString("Загружено 4\u202F000 из 20\u202F000"));
}

// What the person does with the first rows is not undone by the rows that follow.
void TstRegisterStream::cursorAndSelectionStayWhileRowsArrive() {
    QList<int> picked;
    onEachBatch([&](const StreamedBatch& b) {
        if (!b.first)
            return;
        QTableView* grid = tab_->grid();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        picked = tab_->selectedKods();
    });
    tab_->grid()->setFocus();
    tab_->reload();
    finish();
    QCOMPARE(picked.size(), 3);
    QCOMPARE(tab_->selectedKods(), picked);
    QCOMPARE(tab_->focusedKod(), std::optional<int>(picked.last()));
}

// After a card is saved the register is read again and goes to that garage when it comes,
// even at the far end of the list; a number kept by a mode switch is found the same way.
void TstRegisterStream::garageFocusedOnceItArrives() {
    tab_->reload();
    QVERIFY(tab_->focusGarage(kGarages - 3));
    finish();
    QCOMPARE(tab_->focusedKod(), std::optional<int>(kGarages - 3));

    QVERIFY(tab_->focusRow(kGarages - 1));
    tab_->setSpot(SpotCurrency);
    finish();
    QCOMPARE(tab_->grid()->currentIndex().row(), kGarages - 1);
}

// A search typed while the whole register is still coming replaces it: nothing of the first
// read reaches the grid afterwards, and the status panel counts the second.
void TstRegisterStream::newReadCancelsTheOneRunning() {
    QList<int> reads;
    onEachBatch([&](const StreamedBatch& b) { reads << b.read; });
    tab_->reload();
    tab_->findChild<QLineEdit*>("edNumGar")->setText("77");
    tab_->findChild<QToolButton*>("btnFind")->click();
    finish();
    QCOMPARE(kodsShown(), QList<int>{77});
    QCOMPARE(count(), QString("Гаражей в выборке: 1"));
    QVERIFY(!reads.isEmpty());
    QCOMPARE(reads.count(reads.last()), reads.size());
}

// A header click during the read is kept and applied to every row once they are in; the
// cursor stays on its garage.
void TstRegisterStream::sortAskedWhileLoadingWaitsForEveryRow() {
    const int numgar = registerColumnOf("NUMGAR");
    bool clicked = false;
    onEachBatch([&](const StreamedBatch& b) {
        if (!b.first)
            return;
        QVERIFY(tab_->focusRow(4));
        emit tab_->grid()->horizontalHeader()->sectionClicked(numgar);
        emit tab_->grid()->horizontalHeader()->sectionClicked(numgar);
        QCOMPARE(*tab_->model()->kodAt(0), 1);  // fetch order while rows come
        clicked = true;
    });
    tab_->reload();
    finish();
    QVERIFY(clicked);
    QCOMPARE(*tab_->model()->kodAt(0), kGarages);  // descending by number
    QCOMPARE(tab_->focusedKod(), std::optional<int>(5));
    QCOMPARE(tab_->grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// "Выбрать всех" asked for while rows still come selects every row of the read, not only the
// rows already there.
void TstRegisterStream::wholeListCommandsWaitForEveryRow() {
    int selected = -1;
    onEachBatch([&](const StreamedBatch& b) {
        if (!b.first)
            return;
        QObject::disconnect(look_);
        tab_->selectAll();
        selected = int(tab_->selectedKods().size());
    });
    tab_->reload();
    QTRY_VERIFY(selected >= 0);
    QCOMPARE(selected, kGarages);
    QVERIFY(!tab_->loading());
}

// A read that fails part way (here a garage whose charges overflow the engine's sum) says so
// in Russian and leaves the rows read before it in the grid, counted; the next read after
// the fault is mended brings every row.
void TstRegisterStream::failurePartWayKeepsTheRowsRead() {
    const int bad = 200;
    s_->dm().unitOfWork([&](UnitOfWork& uow) {
        charge(uow, 1000, bad, 1e308);
        charge(uow, 1001, bad, 1e308);
    });
    QVERIFY(tab_->reload());
    QVERIFY(!tab_->waitUntilLoaded());
    QCOMPARE(s_->prompter.shown().size(), 1);
    QCOMPARE(s_->prompter.shown().first().kind, ScriptedPrompter::Kind::Error);
    const int shown = tab_->garageCount();
    QVERIFY2(shown >= StreamedReader::kFirstRows && shown < bad,
             qPrintable(QString::number(shown)));
    QCOMPARE(count(), QString("Гаражей в выборке: %1").arg(shown));
    QVERIFY(!QApplication::overrideCursor());

    s_->dm().unitOfWork([](UnitOfWork& uow) { uow.exec("delete from NACHISL where KOD >= 1000"); });
    tab_->reload();
    finish();
    QCOMPARE(tab_->garageCount(), kGarages);
}

QTEST_MAIN(TstRegisterStream)
#include "tst_register_stream.moc"
