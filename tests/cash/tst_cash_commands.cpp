/*
 * Checks the commands behind the cash operation form against a small desk. It covers what saving a
 * new or an edited operation stores, how the running number is taken from SETT.NUMP, that a failed
 * save leaves the operations, the purpose directory and the counter unchanged, how purposes join
 * the directory, which edits and deletions are refused before any prompt, and that deletion waits
 * for a yes. Each test's Desk starts with three PLATEZ rows and NUMP at 57, and the counts below
 * rely on that.
 */
#include <QtTest>
#include "cash/cash_commands.h"
#include "core/rights.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The cash operation's commands: what a save stores, the running number, refusals, delete.
class TstCashCommands : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void saved_data();
    void saved();
    void twoSavesRaiseTheNumberByTwo();
    void failedSaveStoresNothing_data();
    void failedSaveStoresNothing();
    void purposeJoinsTheDirectoryOnce();
    void refused_data();
    void refused();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
};

namespace {

// Garage 1 with a dues payment (100); cash-desk expense 200 of 30 at 10:00 and income 201
// of 100. SETT.NUMP is 57; the cashier may change the cash journal.
struct Desk : TestSession {
    Desk() {
        // ZK 2 lets the cashier change the journal; the refusal test lowers it to 1 for viewing
        // only.
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1);
            charge(uow, 10, 1, 1000);
            // Key 100 is a dues payment, the row the cash commands must refuse to edit or delete.
            duesPayment(uow, 100, 1, 10, 500);
            cashOperation(uow, 200, -30, "Канцтовары");
            // Operation 200 has its own running number 12, which an edit must keep.
            amend(uow, "PLATEZ", 200, {{"NUMPP", 12}, {"NUMKV", "Р-7"}});
            cashOperation(uow, 201, 100, "Продажа ключей", "Иванов");
            amend(uow, "SETT", 1, {{"NUMP", 57}});
        });
    }
    // Reads the counter that every successful save advances.
    int nump() { return dm().scalar("select NUMP from SETT where KOD=1").toInt(); }
    int count(const QString& table) { return dm().scalar("select count(*) from " + table).toInt(); }
    QVariantMap row(int kod) { return dm().rowByKod(ds::Platez(), kod); }
};

// The amount stays text, parsed by the command under the Russian locale, and its sign comes from
// expense rather than from the text; a given kod makes the input an edit of that row.
KassaInput typed(const QString& summa, bool expense, std::optional<int> kod = std::nullopt) {
    KassaInput in;
    in.kod = kod;
    in.nonCash = false;
    in.expense = expense;
    in.date = QDate(2024, 3, 5);
    in.numKv = QStringLiteral("П-1");
    in.summa = summa;
    in.ktoopl = QStringLiteral("Петров");
    in.naz = QStringLiteral("Продажа ключей");
    in.prim = QStringLiteral("примечание");
    return in;
}

}  // namespace

// Registering KassaInput as a metatype lets it serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(KassaInput)

void TstCashCommands::saved_data() {
    QTest::addColumn<KassaInput>("input");
    QTest::addColumn<double>("summa");
    QTest::addColumn<QDateTime>("datpl");
    QTest::addColumn<int>("numpp");
    // "150,5" parses with the comma as decimal point, and a new row takes NUMP 57 and midnight of
    // the chosen date.
    QTest::newRow("new income") << typed("150,5", false) << 150.5
                                << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << 57;
    QTest::newRow("new expense stored negative")
        << typed("40", true) << -40.0 << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << 57;
    // Editing 200 turns it into +30 but keeps NUMPP 12 and its 10 o'clock time; only the date is
    // taken from the form.
    QTest::newRow("expense edited into income keeps number and time")
        << typed("30", false, 200) << 30.0 << QDateTime(QDate(2024, 3, 5), QTime(10, 0)) << 12;
}

void TstCashCommands::saved() {
    QFETCH(KassaInput, input);
    QFETCH(double, summa);
    QFETCH(QDateTime, datpl);
    QFETCH(int, numpp);
    Desk d;
    const Result<KassaSaved> saved = saveCashOperation(d.session, input);
    QVERIFY2(saved.ok(), qPrintable(saved.outcome.message));
    QCOMPARE(saved->numpp, numpp);
    const QVariantMap r = d.row(saved->kod);
    QCOMPARE(r.value("SUMMA").toDouble(), summa);
    QCOMPARE(r.value("DATPL").toDateTime(), datpl);
    QCOMPARE(r.value("NUMPP").toInt(), numpp);
    // Every cash-desk operation here is stored with TIPOPER 6, no garage (-1), as cash, and with
    // SUM_ED 0.
    QCOMPARE(r.value("TIPOPER").toInt(), 6);
    QCOMPARE(r.value("KOD_GAR").toInt(), -1);
    QCOMPARE(r.value("BEZNAL").toInt(), 0);
    QCOMPARE(r.value("SUM_ED").toDouble(), 0.0);
    QCOMPARE(r.value("KTOOPL").toString(), QString("Петров"));
    QCOMPARE(r.value("NUMKV").toString(), QString("П-1"));
    QCOMPARE(r.value("PRIM").toString(), QString("примечание"));
    // Every row, the edit included, advances NUMP by one to 58.
    QCOMPARE(d.nump(), 58);

    // Opened again, it shows what was typed, unsigned, with the payer for income.
    const Result<KassaForm> form = editCashOperation(d.session, saved->kod);
    QVERIFY(form.ok());
    // The reopened form derives expense from the stored sign and returns the amount text as typed.
    // It leaves the payer empty for an expense even though KTOOPL holds one.
    QCOMPARE(form->input.expense, summa < 0);
    QCOMPARE(form->input.summa, input.summa);
    QCOMPARE(form->input.ktoopl, summa < 0 ? QString() : QString("Петров"));
    QCOMPARE(form->input.date, QDate(2024, 3, 5));
}

void TstCashCommands::twoSavesRaiseTheNumberByTwo() {
    Desk d;
    const Result<KassaSaved> first = saveCashOperation(d.session, typed("10", false));
    QVERIFY(first.ok());
    KassaInput edit = typed("11", false, first->kod);
    QVERIFY(saveCashOperation(d.session, edit).ok());
    // The new save takes 57 and moves NUMP to 58; the edit keeps 57 on the row yet still moves
    // NUMP to 59.
    QCOMPARE(d.nump(), 59);
    QCOMPARE(d.row(first->kod).value("NUMPP").toInt(), 57);
    QCOMPARE(d.row(first->kod).value("SUMMA").toDouble(), 11.0);
}

void TstCashCommands::failedSaveStoresNothing_data() {
    QTest::addColumn<KassaInput>("input");
    QTest::addColumn<QString>("message");  // its first line
    const QString failed = QStringLiteral("Ошибка при сохранении данных");
    // Each failing input names a new purpose, so the directory count shows whether a failed save
    // added it.
    KassaInput newPurpose = typed("", false);
    newPurpose.naz = QStringLiteral("Новое назначение");
    QTest::newRow("empty amount") << newPurpose << failed;
    newPurpose.summa = QStringLiteral("1,2,3");
    QTest::newRow("malformed amount") << newPurpose << failed;
    newPurpose.summa = QStringLiteral("-5");
    QTest::newRow("signed amount") << newPurpose << failed;
    newPurpose.summa = QStringLiteral("0");
    QTest::newRow("nothing") << newPurpose << failed;
    KassaInput refused = typed("10", false);
    refused.naz = QStringLiteral("Новое назначение");
    refused.prim = QStringLiteral("漢字");  // the column's character set cannot hold it
    QTest::newRow("database refuses") << refused << failed;
    // No PLATEZ row has key 999, so the edit finds nothing to change.
    KassaInput gone = typed("10", false, 999);
    gone.naz = QStringLiteral("Новое назначение");
    QTest::newRow("operation deleted meanwhile")
        << gone
        << QStringLiteral("Запись удалена другим пользователем. Закройте окно и обновите список.");
}

void TstCashCommands::failedSaveStoresNothing() {
    QFETCH(KassaInput, input);
    QFETCH(QString, message);
    Desk d;
    const int directory = d.count("SPR_NV");
    const Result<KassaSaved> saved = saveCashOperation(d.session, input);
    QVERIFY(!saved.ok());
    // Anything after the message's first line is not compared.
    QCOMPARE(saved.outcome.message.section('\n', 0, 0), message);
    // Three rows, an unchanged directory and NUMP 57 show that neither the row, the purpose nor
    // the number bump outlived the failure.
    QCOMPARE(d.count("PLATEZ"), 3);
    QCOMPARE(d.count("SPR_NV"), directory);
    QCOMPARE(d.nump(), 57);
}

void TstCashCommands::purposeJoinsTheDirectoryOnce() {
    Desk d;
    const auto named = [](const QString& naz) {
        KassaInput in = typed("1", false);
        in.naz = naz;
        return in;
    };
    // The purpose box takes 100 characters; the directory holds such a name whole.
    const QString longest = QString(99, QChar(u'я')) + u'!';
    // Saves an exact repeat, a name differing only in case, a blank name, one with an apostrophe,
    // and the longest name.
    for (const QString& naz : {QString("Вывоз мусора"), QString("Вывоз мусора"),
                               QString("вывоз мусора"), QString("   "), QString("O'Neil"), longest})
        QVERIFY2(saveCashOperation(d.session, named(naz)).ok(), qPrintable(naz));
    const Result<QStringList> names = cashPurposeFilterNames(d.session);
    QVERIFY(names.ok());
    // Exact duplicates join once, case variants stay separate names, the apostrophe survives, and
    // a blank purpose never joins.
    QCOMPARE(names->count(longest), 1);
    QCOMPARE(names->count("Вывоз мусора"), 1);
    QCOMPARE(names->count("вывоз мусора"), 1);
    QCOMPARE(names->count("O'Neil"), 1);
    QCOMPARE(names->mid(0, 4),
             QStringList({"Электроэнергия", "Холодная вода", "Горячая вода", "Отопление"}));
    QVERIFY(!names->contains("   "));
}

void TstCashCommands::refused_data() {
    QTest::addColumn<int>("zk");
    QTest::addColumn<QVariant>("kod");  // null: an empty journal
    QTest::addColumn<QString>("onEdit");
    QTest::addColumn<QString>("onDelete");
    const QString rights = QString::fromUtf8(kNoRightsMessage);
    // ZK 2 may edit, but only cash-desk operations: a focused dues payment and no focus at all
    // both get the cash-only refusal.
    QTest::newRow("dues payment") << 2 << QVariant(100) << QString::fromUtf8(kOnlyCashEdit)
                                  << QString::fromUtf8(kOnlyCashDelete);
    QTest::newRow("empty journal") << 2 << QVariant() << QString::fromUtf8(kOnlyCashEdit)
                                   << QString::fromUtf8(kOnlyCashDelete);
    // ZK 1 may only view, so the rights message comes first even for a cash operation.
    QTest::newRow("viewing only") << 1 << QVariant(200) << rights << rights;
}

void TstCashCommands::refused() {
    QFETCH(int, zk);
    QFETCH(QVariant, kod);
    QFETCH(QString, onEdit);
    QFETCH(QString, onDelete);
    Desk d;
    d.prv().ZK = zk;
    const std::optional<int> focused = kod.isNull() ? std::nullopt : std::optional(kod.toInt());
    const Result<KassaForm> edit = editCashOperation(d.session, focused);
    QVERIFY(!edit.ok());
    QCOMPARE(edit.outcome.message, onEdit);
    const Change removed = deleteCashOperation(d.session, focused);
    QVERIFY(!removed.changed);
    QCOMPARE(removed.outcome.message, onDelete);
    QCOMPARE(d.prompter.shown().size(), 0);  // never asked
    QCOMPARE(d.count("PLATEZ"), 3);
    // Below ZK 2, creating and saving are refused with the rights message as well.
    if (zk < 2) {
        const QString rights = QString::fromUtf8(kNoRightsMessage);
        QCOMPARE(newCashOperation(d.session).outcome.message, rights);
        QCOMPARE(saveCashOperation(d.session, typed("1", false)).outcome.message, rights);
    }
}

void TstCashCommands::deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes deletes") << true;
    QTest::newRow("no keeps") << false;
}

void TstCashCommands::deleteAsksFirst() {
    QFETCH(bool, yes);
    Desk d;
    // The answer is queued before the call because the command asks the prompter before it
    // deletes.
    d.prompter.answers.enqueue(yes);
    const Change removed = deleteCashOperation(d.session, 200);
    QCOMPARE(removed.changed, yes);
    QCOMPARE(d.prompter.lastText(), QString::fromUtf8(kConfirmDelete));
    QCOMPARE(d.row(200).isEmpty(), yes);
    QCOMPARE(d.count("PLATEZ"), yes ? 2 : 3);
}

// QTEST_GUILESS_MAIN runs without a widget application, since only commands are tested.
QTEST_GUILESS_MAIN(TstCashCommands)
#include "tst_cash_commands.moc"
