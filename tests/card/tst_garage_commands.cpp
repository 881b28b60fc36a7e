/*
 * Exercises the garage card's commands against a test session's database. openNewGarage reserves a
 * key in session.kodGar without writing a row. saveGarage inserts when the input's state is
 * Unsaved and updates when it is Saved. openGarage reads a row back into a GarageInput, and
 * loadDebtPanel sums one garage's balances. Some tests open a second connection whose open
 * transaction holds or takes a row, to show how a save behaves around another copy's uncommitted
 * work.
 */
#include <QtTest>
#include "card/card_commands.h"
#include "card/garage_commands.h"
#include "core/rights.h"
#include "data/resources.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The card's basic information: opening for a new and an existing garage, saving with its
// number, amounts, decision date and building type, the failed save, the debt panel.
class TstGarageCommands : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void newGarageSavedTwice();
    void savedGarageOpensAsTyped();
    void numbers_data();
    void numbers();
    void decisionDate_data();
    void decisionDate();
    void buildingTypeAddedOnce_data();
    void buildingTypeAddedOnce();
    void failedSaveLeavesTheGarage();
    void reservedKeyTakenMeanwhile();
    void debtPanel_data();
    void debtPanel();
};

namespace {

struct Card : TestSession {
    // ZG 1 is the value under which the card's access rules allow saving.
    Card() { prv().ZG = 1; }

    // A new garage opened and saved with these values; its key.
    int addGarage(GarageInput in) {
        // Opening first reserves the key the save then uses. Any failure returns 0, which callers
        // catch with their kod > 0 checks.
        const Result<GarageOpening> opened = openNewGarage(session);
        if (!opened)
            return 0;
        // Forced to Unsaved so the save inserts a new row, whatever state the caller's input had.
        in.state = GarageState::Unsaved;
        const Result<int> saved = saveGarage(session, in);
        return saved ? *saved : 0;
    }

    QVariant stored(int kod, const char* column) {
        // The column name is spliced into the SQL text because identifiers cannot be bound; the
        // key is bound as a parameter.
        return dm().scalar(QStringLiteral("select %1 from GAR where KOD=:KOD").arg(column),
                           {{"KOD", kod}});
    }
    int count(const QString& sql, const QVariantMap& params = {}) {
        return dm().scalar(sql, params).toInt();
    }
};

GarageInput numbered(const QString& numGar) {
    GarageInput in;
    in.numGar = numGar;
    return in;
}

// Every value of the input in one list, so that a difference shows where it is.
QStringList fields(const GarageInput& in) {
    // A missing decision date becomes "-", so it differs from the text of any real date.
    QStringList out{in.numGar, in.numRd,  in.resh,  in.datResh ? in.datResh->toString() : "-",
                    in.regOrg, in.vidStr, in.dlina, in.shir,
                    in.vys,    in.stoim,  in.inv};
    for (const auto& meter : in.meters)
        for (const QString& text : meter)
            out << text;
    return out;
}

}  // namespace

void TstGarageCommands::newGarageSavedTwice() {
    Card c;
    // SVYS is cleared in the settings, so the new garage below gets no standard height.
    c.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("update SETT set SVYS=null"); });
    const Result<GarageOpening> opened = openNewGarage(c.session);
    QVERIFY(opened);
    QCOMPARE(opened->values.state, GarageState::Unsaved);
    QCOMPARE(opened->values.dlina, QString("6"));
    QCOMPARE(opened->values.shir, QString("3"));
    QCOMPARE(opened->values.vys, QString());  // no standard height
    // kodGar already holds the reserved key 1 while GAR is still empty.
    QCOMPARE(c.session.kodGar, 1);            // reserved, not yet written
    QCOMPARE(c.count("select count(*) from GAR"), 0);

    GarageInput in = opened->values;
    in.numGar = "7Б";
    Result<int> saved = saveGarage(c.session, in);
    QVERIFY(saved);
    QCOMPARE(*saved, 1);
    QCOMPARE(saved.outcome.message, QString(kGarageAddedMessage));
    QCOMPARE(c.stored(1, "NUMGAR").toString(), QString("7Б"));
    // NUMGARN stores the number's sort key: 7Б keeps only its digit, 7.
    QCOMPARE(c.stored(1, "NUMGARN").toInt(), 7);
    // The empty height text is stored as 0.
    QCOMPARE(c.stored(1, "VYS").toDouble(), 0.0);

    // Saving again as Saved updates the same row: the count stays 1 and the message changes.
    in.state = GarageState::Saved;
    in.numRd = "3";
    saved = saveGarage(c.session, in);
    QVERIFY(saved);
    QCOMPARE(saved.outcome.message, QString(kBasicsSavedMessage));
    QCOMPARE(c.count("select count(*) from GAR"), 1);
    QCOMPARE(c.stored(1, "NUMRD").toString(), QString("3"));
}

// Every control reaches its own column and comes back from it.
void TstGarageCommands::savedGarageOpensAsTyped() {
    Card c;
    GarageInput in;
    in.numGar = "12А";
    in.numRd = "4";
    in.resh = "Р-17";
    in.datResh = QDate(2019, 6, 30);
    in.regOrg = "Росреестр";
    in.vidStr = "Кирпичный";
    in.dlina = "6,5";
    in.shir = "3,25";
    in.vys = "2,4";
    in.stoim = "150000,5";
    in.inv = "ИН-1";
    // Every meter cell gets a distinct text built from its resource's prefix and position, so a
    // swapped column shows up in the comparison.
    for (size_t r = 0; r < in.meters.size(); ++r)
        for (size_t i = 0; i < 3; ++i)
            in.meters[r][i] = QString("%1-%2").arg(kResources[r].meterPrefix).arg(i + 1);
    const int kod = c.addGarage(in);
    QVERIFY(kod > 0);
    // Each meter text lands in the column named by its prefix and position: SG2 holds SG-2.
    QCOMPARE(c.stored(kod, "SG2").toString(), QString("SG-2"));

    const Result<GarageOpening> opened = openGarage(c.session, kod);
    QVERIFY(opened);
    QCOMPARE(opened->values.state, GarageState::Saved);
    // fields() flattens both inputs, so on mismatch QCOMPARE shows where they differ.
    QCOMPARE(fields(opened->values), fields(in));
    // Saving put the typed building type into the list the card offers.
    QCOMPARE(opened->buildingTypes, QStringList{"Кирпичный"});
    QCOMPARE(c.session.kodGar, kod);
}

void TstGarageCommands::numbers_data() {
    QTest::addColumn<QString>("numGar");
    QTest::addColumn<QString>("dlina");
    QTest::addColumn<QString>("stoim");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<double>("storedDlina");
    QTest::addColumn<double>("storedStoim");
    QTest::addColumn<QString>("refused");  // the field a refusal names
    QTest::newRow("empty amounts store 0") << "1"
                                           << ""
                                           << "" << true << 0.0 << 0.0 << "";
    QTest::newRow("decimal comma") << "1"
                                   << "3,5"
                                   << "1500,25" << true << 3.5 << 1500.25 << "";
    // The refusal's message and outcome.field both name the label of the rejected field, here the
    // length.
    QTest::newRow("pasted letters") << "1"
                                    << "abc"
                                    << "" << false << 0.0 << 0.0 << "Длина";
    // A lone comma in the cost box is refused even though the length is valid.
    QTest::newRow("a lone separator in the value")
        << "1"
        << "3"
        << "," << false << 0.0 << 0.0 << "Стоимость гаража";
    QTest::newRow("number without digits") << "Б"
                                           << "6"
                                           << "" << false << 0.0 << 0.0 << "№ гаража";
    // A number whose digits overflow int is refused just like one with no digits.
    QTest::newRow("number beyond integer") << "9999999999"
                                           << "6"
                                           << "" << false << 0.0 << 0.0 << "№ гаража";
}

// A refused save writes nothing: no garage, and not even its new building type.
void TstGarageCommands::numbers() {
    QFETCH(QString, numGar);
    QFETCH(QString, dlina);
    QFETCH(QString, stoim);
    QFETCH(bool, saved);
    QFETCH(double, storedDlina);
    QFETCH(double, storedStoim);
    QFETCH(QString, refused);
    Card c;
    // Each row reserves a key first, as the card does before any save.
    QVERIFY(openNewGarage(c.session));
    GarageInput in = numbered(numGar);
    in.dlina = dlina;
    in.stoim = stoim;
    // Every row sets a new building type, so a refused save can be checked to add nothing to
    // SPR_VS.
    in.vidStr = "Металлический";
    const Result<int> r = saveGarage(c.session, in);
    QCOMPARE(r.ok(), saved);
    if (!saved) {
        // The message is kBadInputMessage, a colon and a space, then the label; "abc" in the
        // length gives "…: Длина".
        QCOMPARE(r.outcome.message, QString(kBadInputMessage) + ": " + refused);
        QCOMPARE(r.outcome.field, refused);
        QCOMPARE(c.count("select count(*) from GAR"), 0);
        QCOMPARE(c.count("select count(*) from SPR_VS"), 0);
        return;
    }
    QCOMPARE(c.stored(*r, "DLINA").toDouble(), storedDlina);
    QCOMPARE(c.stored(*r, "STOIM").toDouble(), storedStoim);
}

void TstGarageCommands::decisionDate_data() {
    QTest::addColumn<QDate>("before");  // invalid: the garage is new
    QTest::addColumn<QDate>("shown");   // invalid: the picker untouched or unticked
    QTest::newRow("untouched on a new card") << QDate() << QDate();
    QTest::newRow("ticked") << QDate() << QDate(2023, 5, 4);
    // Unticking the picker on a dated garage stores NULL, not the old date.
    QTest::newRow("unticked on a dated garage") << QDate(2023, 5, 4) << QDate();
    QTest::newRow("another date") << QDate(2023, 5, 4) << QDate(2024, 1, 31);
}

void TstGarageCommands::decisionDate() {
    QFETCH(QDate, before);
    QFETCH(QDate, shown);
    Card c;
    GarageInput in = numbered("5");
    // Only a valid date goes into the new garage's input; otherwise the garage starts undated.
    if (before.isValid())
        in.datResh = before;
    const int kod = c.addGarage(in);
    QVERIFY(kod > 0);
    in.state = GarageState::Saved;
    // An invalid shown date stands for an unticked picker and is passed as no date.
    in.datResh = shown.isValid() ? std::optional<QDate>(shown) : std::nullopt;
    QVERIFY(saveGarage(c.session, in));
    const QVariant stored = c.stored(kod, "DATRESH");
    QCOMPARE(stored.isNull(), !shown.isValid());
    if (shown.isValid())
        QCOMPARE(stored.toDateTime(), QDateTime(shown, QTime(0, 0)));
}

void TstGarageCommands::buildingTypeAddedOnce_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entries");
    QTest::newRow("plain") << "Кирпичный" << 1;
    QTest::newRow("quote") << "Бокс 'Люкс'" << 1;
    // % and _ must be stored and matched as plain characters, not as patterns.
    QTest::newRow("pattern characters") << "50%_бокс" << 1;
    // A blank name adds no entry at all.
    QTest::newRow("blank") << "   " << 0;
}

// Typed names are matched whole and bound as values: two garages and a second save of the
// first add the name once, whatever characters it holds.
void TstGarageCommands::buildingTypeAddedOnce() {
    QFETCH(QString, name);
    QFETCH(int, entries);
    Card c;
    GarageInput in = numbered("1");
    in.vidStr = name;
    // The first garage adds the name. The second garage and the re-save of the first must not add
    // it again.
    const int first = c.addGarage(in);
    in.numGar = "2";
    QVERIFY(first > 0 && c.addGarage(in) > 0);
    QVERIFY(openGarage(c.session, first));
    in.state = GarageState::Saved;
    QVERIFY(saveGarage(c.session, in));
    QCOMPARE(c.count("select count(*) from SPR_VS"), entries);
    // Bound as a parameter, the name matches itself exactly, quotes and wildcard characters
    // included.
    QCOMPARE(c.count("select count(*) from SPR_VS where NAZV=:N", {{"N", name}}), entries);
    QCOMPARE(c.stored(first, "VIDSTR").toString(), name);
    const Result<GarageOpening> next = openNewGarage(c.session);
    QVERIFY(next);
    // A following new card offers the name exactly when an entry was stored.
    QCOMPARE(next->buildingTypes.contains(name), entries == 1);
}

// Another copy holds an uncommitted change of the garage: the save fails and leaves the row
// as it was, while the building type typed for it was committed before and stays.
void TstGarageCommands::failedSaveLeavesTheGarage() {
    Card c;
    const int kod = c.addGarage(numbered("1"));
    QVERIFY(kod > 0);
    // A second connection stands in for another running copy of the program.
    auto other = c.db.connect();
    UnitOfWork holder(other->attachment());
    // The update stays uncommitted, so that copy keeps the row taken until the rollback below.
    holder.exec("update GAR set NUMRD='X' where KOD=:KOD", {{"KOD", kod}});

    GarageInput in = numbered("99");
    in.state = GarageState::Saved;
    in.vidStr = "Новый тип";
    // The session still names the garage just added, so this Saved save targets the held row.
    const Result<int> r = saveGarage(c.session, in);
    // Rolled back only after the save has returned, so the save met the held row.
    holder.transaction().rollback();
    QVERIFY(!r);
    // The failure is reported as an error outcome, not as refused input.
    QCOMPARE(r.outcome.kind, Outcome::Kind::Error);
    QCOMPARE(c.stored(kod, "NUMGAR").toString(), QString("1"));
    // The new type was committed before the garage update failed, so it stays.
    QCOMPARE(c.count("select count(*) from SPR_VS where NAZV='Новый тип'"), 1);
}

// Another copy is adding a garage under the key this card reserved: the save takes the
// next free key, and the card (the session's kodGar) follows it.
void TstGarageCommands::reservedKeyTakenMeanwhile() {
    Card c;
    QVERIFY(openNewGarage(c.session));
    // The key openNewGarage reserved, not yet written to GAR.
    const int reserved = c.session.kodGar;
    auto other = c.db.connect();
    UnitOfWork holder(other->attachment());
    // The other connection inserts under that key and keeps the insert uncommitted while this card
    // saves.
    holder.exec("insert into GAR (KOD, NUMGAR) values (:KOD, 'X')", {{"KOD", reserved}});
    const Result<int> r = saveGarage(c.session, numbered("5"));
    // Committed after the save, so both rows exist when they are checked.
    holder.transaction().commit();
    QVERIFY(r);
    // The save moved to reserved + 1, and the session's kodGar followed it.
    QCOMPARE(*r, reserved + 1);
    QCOMPARE(c.session.kodGar, reserved + 1);
    QCOMPARE(c.stored(reserved + 1, "NUMGAR").toString(), QString("5"));
    QCOMPARE(c.stored(reserved, "NUMGAR").toString(), QString("X"));
}

void TstGarageCommands::debtPanel_data() {
    QTest::addColumn<int>("spot");
    QTest::addColumn<QString>("dues");
    QTest::addColumn<QStringList>("resources");
    // Dues: 1000 + 500 charged minus 1200 paid leaves 300. Electricity: 200 units read minus 150
    // paid leaves 50 units.
    QTest::newRow("in units") << int(SpotUnits) << "300,00" << QStringList{"50", "0", "0", "0"};
    // In money the 50-unit electricity debt at 5,5 a unit gives 275,00.
    QTest::newRow("in money") << int(SpotCurrency) << "300,00"
                              << QStringList{"275,00", "0,00", "0,00", "0,00"};
}

// Dues 1500 charged and 1200 paid; electricity 200 units read and 150 paid at 5,5 a unit;
// cold water paid ahead, which owes nothing. Another garage's debts are not counted.
void TstGarageCommands::debtPanel() {
    QFETCH(int, spot);
    QFETCH(QString, dues);
    QFETCH(QStringList, resources);
    Card c;
    c.dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        garage(uow, 2, "2", 2);
        // Garage 1's dues: two charges make the 1500 that the payment of 1200 is set against.
        charge(uow, 1, 1, 1000);
        charge(uow, 2, 1, 500);
        payment(uow, 1, 1, 1, 1200);
        // Two readings of 120 and 80 make the 200 electricity units, of which 150 are paid.
        reading(uow, 1, 1, 2, 120);
        reading(uow, 2, 1, 2, 80);
        payment(uow, 2, 1, 2, 150);
        // Cold water: 5 read and 10 paid is paid ahead, so it shows as zero.
        reading(uow, 3, 1, 3, 5);
        payment(uow, 3, 1, 3, 10);
        // Garage 2's charge and reading must not enter garage 1's panel.
        charge(uow, 3, 2, 700);
        reading(uow, 4, 2, 4, 9);
    });
    QVERIFY(openGarage(c.session, 1));
    // The display mode is set on the session after opening and before the panel is loaded.
    c.session.spot = Spot(spot);
    const Result<DebtPanel> panel = loadDebtPanel(c.session);
    QVERIFY(panel);
    QCOMPARE(panel->dues, dues);
    QCOMPARE(QStringList(panel->resources.begin(), panel->resources.end()), resources);
}

QTEST_GUILESS_MAIN(TstGarageCommands)
#include "tst_garage_commands.moc"
