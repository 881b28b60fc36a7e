/*
 * Tests the small name directories, each picked by its menu action from directoryUses(), through
 * both the TSprDir window and the writeDirectoryName and deleteDirectoryName functions. Each
 * directory has its own right field. Names are typed through the grid's line-edit editor, and
 * followDirectories links the window to a register tab so that a saved name reaches the tab's
 * filter combo. Stored names are read back by opening the directory's dataset.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include "core/rights.h"
#include "data/datasets.h"
#include "reference/directory_model.h"
#include "reference/install_reference.h"
#include "reference/simple_directory.h"
#include "reference/tsprdir.h"
#include "register/tregistertab.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The four small directories: who may change them, names typed into the list, and what a
// change does to the register's filters and to rows that hold a name.
class TstSimpleDirectory : public QObject {
    Q_OBJECT

  private slots:
    void viewerSeesReadOnlyList_data();
    void viewerSeesReadOnlyList();
    void newBuildingTypeOfferedAtOnce();
    void duplicatesAllowed();
    void deletedBenefitLeavesOwnersTexts();
    void failedWriteKeepsTypedName();
};

namespace {

// Finds the directory by its menu action; an unknown action stops the test with qFatal instead of
// returning a reference.
const DirectoryUse& use(const char* action) {
    for (const DirectoryUse& u : directoryUses())
        if (QLatin1String(u.action) == QLatin1String(action))
            return u;
    qFatal("no directory %s", action);
}

// Collects NAZV in the order the dataset opens; the tests compare these lists in that order.
QStringList names(TDM& dm, const DatasetDef& d) {
    QStringList out;
    const RowSet rows = dm.open(d);
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, "NAZV").toString();
    return out;
}

// Types a name into the row and leaves it, as the person does.
void typeName(TSprDir& window, int row, const QString& name) {
    QTableView* grid = window.grid();
    const QModelIndex index = grid->model()->index(row, 0);
    grid->setCurrentIndex(index);
    // Opening the editor puts a QLineEdit on the viewport; Return commits it, and the tests expect
    // the name to be stored at that point.
    grid->edit(index);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(name);
    QTest::keyClick(editor, Qt::Key_Return);
}

}  // namespace

void TstSimpleDirectory::viewerSeesReadOnlyList_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("benefits") << "actDirSprL";
    QTest::newRow("building types") << "actDirSprVs";
}

void TstSimpleDirectory::viewerSeesReadOnlyList() {
    QFETCH(QString, action);
    TestSession s;
    const DirectoryUse& u = use(action.toLatin1().constData());
    // setLevel picks the right field belonging to this directory, so the same data rows work for
    // any of them.
    s.prv().setLevel(u.right, kLevelView);
    s.dm().unitOfWork(
        [&](UnitOfWork& uow) { directoryName(uow, u.dataset(), 1, "Ветеран труда"); });
    TSprDir window(s.session);
    QVERIFY(window.load(u));
    QCOMPARE(window.windowTitle(), QString::fromUtf8(u.caption));
    QCOMPARE(window.model()->rowCount(), 1);
    QVERIFY(window.buttonPanel()->isHidden());
    QVERIFY(!(window.model()->flags(window.model()->index(0, 0)) & Qt::ItemIsEditable));
    // The logic refuses too, whatever a window lets through.
    QCOMPARE(writeDirectoryName(s.session, u, 0, "Новое").outcome.message,
             QString::fromUtf8(kNoRightsMessage));
    QCOMPARE(deleteDirectoryName(s.session, u, 1).outcome.message,
             QString::fromUtf8(kNoRightsMessage));
    QCOMPARE(names(s.dm(), u.dataset()), QStringList{"Ветеран труда"});
}

void TstSimpleDirectory::newBuildingTypeOfferedAtOnce() {
    TestSession s;
    s.prv().SVS = kLevelEdit;
    s.dm().unitOfWork([](UnitOfWork& uow) { directoryName(uow, ds::Spr_VS(), 1, "Кирпичный"); });
    TRegisterTab tab(s.session);
    // The filters are filled before the directory changes, so their single entry is the seeded
    // name.
    tab.fillFilters();
    auto* filter = tab.findChild<QComboBox*>("cbVidStr");
    QCOMPARE(filter->count(), 1);

    TSprDir window(s.session);
    // Connects the window's changes to the tab; without this link the filter would keep one item.
    followDirectories(&window, &tab);
    QVERIFY(window.load(use("actDirSprVs")));
    window.show();
    window.addName();
    typeName(window, 1, "Металлический");
    // Only reject is called, so the name must already be in the table from the Return in the
    // editor.
    window.reject();  // closing, with nothing else pressed

    QCOMPARE(names(s.dm(), ds::Spr_VS()), (QStringList{"Кирпичный", "Металлический"}));
    QCOMPARE(filter->count(), 2);
    QCOMPARE(filter->itemText(1), QString("Металлический"));
    // After the refill the filter has no current item rather than jumping to the new name.
    QCOMPARE(filter->currentIndex(), -1);
}

void TstSimpleDirectory::duplicatesAllowed() {
    TestSession s;
    s.prv().SNV = kLevelEdit;
    const DirectoryUse& u = use("actDirSprNv");
    // Kod 0 adds a new row. The second add returns its new kod, which is used to rename just that
    // row.
    QVERIFY(writeDirectoryName(s.session, u, 0, "Членский взнос").ok());
    const Result<int> second = writeDirectoryName(s.session, u, 0, "Членский взнос");
    QVERIFY(second.ok());
    QCOMPARE(names(s.dm(), ds::Spr_NV()), (QStringList{"Членский взнос", "Членский взнос"}));
    // Renaming one of them leaves the other.
    QVERIFY(writeDirectoryName(s.session, u, *second, "Целевой взнос").ok());
    // Ц sorts before Ч, so the renamed second row is now listed first, and the first keeps its
    // name.
    QCOMPARE(names(s.dm(), ds::Spr_NV()), (QStringList{"Целевой взнос", "Членский взнос"}));
}

void TstSimpleDirectory::deletedBenefitLeavesOwnersTexts() {
    TestSession s;
    s.prv().SL = kLevelEdit;
    s.dm().unitOfWork([](UnitOfWork& uow) {
        directoryName(uow, ds::Spr_L(), 1, "Ветеран войны");
        garage(uow, 1, "1", 1);
        owner(uow, 1, 1, "Иванов", 1, "Ветеран войны");
    });
    // A single true answer is queued for the OK/Cancel confirmation that the delete asks.
    s.prompter.answers.clear();
    s.prompter.answers << true;
    const Change change = deleteDirectoryName(s.session, use("actDirSprL"), 1);
    QVERIFY(change.changed);
    QCOMPARE(s.prompter.shown().first().buttons, Prompter::Buttons::OkCancel);
    QVERIFY(names(s.dm(), ds::Spr_L()).isEmpty());
    // VLAD.LGOTA holds the benefit as text, not as a key, so removing the directory row leaves the
    // owner's text as it was.
    QCOMPARE(s.dm().scalar("select LGOTA from VLAD where KOD = 1").toString(),
             QString("Ветеран войны"));
}

// A name the table cannot hold is reported, and stays typed in the list until it is
// corrected and saved.
void TstSimpleDirectory::failedWriteKeepsTypedName() {
    TestSession s;
    s.prv().SVP = kLevelEdit;
    TSprDir window(s.session);
    QVERIFY(window.load(use("actDirSprVp")));
    window.show();
    window.addName();
    // The name holds characters the table cannot store: one message, the typed text kept in the
    // model, and nothing written.
    typeName(window, 0, "Покупка 購入");
    QCOMPARE(s.prompter.shown().size(), 1);
    QCOMPARE(window.model()->nameAt(0), QString("Покупка 購入"));
    QVERIFY(names(s.dm(), ds::Spr_VP()).isEmpty());

    typeName(window, 0, "Покупка");
    QCOMPARE(names(s.dm(), ds::Spr_VP()), QStringList{"Покупка"});
    // Once the corrected name is saved, the row carries a positive kod from the database.
    QVERIFY(window.model()->kodAt(0) > 0);
}

QTEST_MAIN(TstSimpleDirectory)
#include "tst_simple_directory.moc"
