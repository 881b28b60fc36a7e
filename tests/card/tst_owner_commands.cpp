/*
 * Runs the owner, pass and car commands of the garage card against a seeded fixture database and
 * checks what they write, what they refuse and what their dialogs show. Each test builds a fresh
 * Card, then calls free functions such as newOwner, acceptOwner or deletePass with the card's
 * session. Results are read back through the Card helpers count, rows, stored and allRows, so a
 * refusal is proven by unchanged row counts and stored values. The commands() table reduces every
 * list command to its Outcome, so one data-driven test can run each of them with ZG set to 0.
 */
#include <QtTest>
#include <functional>
#include "card/car_commands.h"
#include "card/card_lists.h"
#include "card/garage_commands.h"
#include "card/owner_commands.h"
#include "card/pass_commands.h"
#include "core/rights.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The commands of the owners, passes and cars lists and of their dialogs.
class TstOwnerCommands : public QObject {
    Q_OBJECT

  private slots:
    void responsibleOwner_data();
    void responsibleOwner();
    void shares_data();
    void shares();
    void typedNamesJoinTheirDirectories_data();
    void typedNamesJoinTheirDirectories();
    void dialogsOpenAsAccepted();
    void proposedPassNumber();
    void passNumbers_data();
    void passNumbers();
    void addChecks_data();
    void addChecks();
    void viewingUserRefused_data();
    void viewingUserRefused();
    void deletionTakesOneRow_data();
    void deletionTakesOneRow();
    void failedAcceptLeavesTheRow_data();
    void failedAcceptLeavesTheRow();
};

namespace {

// Garage 1: owners 1 (responsible) and 2, pass 10 of owner 1 with car 20 on it.
// Garage 2: owner 3 (responsible) with pass 17. Garage 3: nobody.
// The card is open on garage 1.
struct Card : TestSession {
    // prv().ZG is set to 1 before seeding, and viewingUserRefused lowers it on its own copy. All
    // rows go in one unitOfWork. openGarage then makes garage 1 the card's garage, so commands
    // that take no garage act on it.
    Card() {
        prv().ZG = 1;
        dm().unitOfWork([](UnitOfWork& uow) {
            garage(uow, 1, "1", 1);
            garage(uow, 2, "2", 2);
            garage(uow, 3, "3", 3);
            owner(uow, 1, 1, "Первый", 1);
            owner(uow, 2, 1, "Второй", 0);
            owner(uow, 3, 2, "Третий", 1);
            pass(uow, 10, 1, "C-10", 1);
            pass(uow, 17, 2, "C-17", 3);
            car(uow, 20, 1, "А020АА", 10);
        });
        openGarage(session, 1);
    }

    // Runs a scalar query with optional named parameters and reads its result as an int.
    int count(const QString& sql, const QVariantMap& params = {}) {
        return dm().scalar(sql, params).toInt();
    }
    // The table name is spliced into the SQL text, so only the fixed literals of these tests are
    // passed here.
    int rows(const char* table) {
        return count(QStringLiteral("select count(*) from %1").arg(table));
    }
    // Table and column are spliced into the text, while the key is bound as :KOD.
    QVariant stored(const char* table, int kod, const char* column) {
        return dm().scalar(QStringLiteral("select %1 from %2 where KOD=:KOD").arg(column, table),
                           {{"KOD", kod}});
    }
    // Everything the commands may write, to see that a refused one wrote nothing.
    QList<int> allRows() {
        // The counts come in the fixed table order below. Two lists compare equal only when each
        // of the seven tables kept its row count. An in-place update keeps every count, so tests
        // that edit a row also read stored values.
        QList<int> out;
        for (const char* t : {"GAR", "VLAD", "PROP", "AVTO", "SPR_VS", "SPR_L", "SPR_VP"})
            out << rows(t);
        return out;
    }
};

// Only the name is set. Every other member keeps OwnerInput's default and kod stays unset, which
// the accept treats as a new owner (kod 0 in responsibleOwner_data).
OwnerInput named(const QString& fio) {
    OwnerInput in;
    in.fio = fio;
    return in;
}

// A pass input for owner kodVlad with a fixed datOt and no kod, so accepting it adds a pass.
PassInput passOf(int kodVlad, const QString& num) {
    PassInput in;
    in.kodVlad = kodVlad;
    in.num = num;
    in.datOt = QDate(2024, 3, 1);
    return in;
}

// An unset date becomes "-", so a date that was given but comes back unset makes the compared
// lists differ.
QString optionalDate(const std::optional<QDate>& d) {
    return d ? d->toString(Qt::ISODate) : QStringLiteral("-");
}

// Flattens the compared members into strings in a fixed order, so QCOMPARE of two lists shows the
// first member that differs. kod is left out because the input sent has none; it is checked apart.
QStringList fields(const OwnerInput& in) {
    return {in.inn,
            in.fio,
            in.adres,
            in.telDom,
            in.telKon,
            in.telRab,
            in.email,
            in.numPas,
            optionalDate(in.pasVyd),
            in.pasVydKem,
            in.lNumPas,
            in.lgota,
            in.numLgot,
            in.rabota,
            in.dolzn,
            in.adresRab,
            optionalDate(in.birthday),
            in.dola1,
            in.dola2,
            in.otv ? "1" : "0",
            optionalDate(in.datPr),
            in.sposPr,
            optionalDate(in.datOt),
            in.sposOt};
}

// kod is left out for the same reason: the sent input has none and the reopened dialog has one.
QStringList fields(const PassInput& in) {
    return {QString::number(in.kodVlad), in.num, in.datOt.toString(Qt::ISODate),
            optionalDate(in.datDo), in.numCard};
}

// kod is left out here as well. kodProp is compared as its number.
QStringList fields(const CarInput& in) {
    return {QString::number(in.kodProp), in.gosNom, in.marka, in.cvet, in.prim};
}

// A command of the lists, reduced to the outcome it ends with.
using Command = std::function<Outcome(Session&)>;

// Keeps only the outcome of a command that returns Result<T>. T must be named at the call, since a
// lambda cannot deduce to a std::function parameter.
template <class T>
Command of(std::function<Result<T>(Session&)> f) {
    return [f](Session& s) { return f(s).outcome; };
}

// Built once on first call. Each entry acts on a Card fixture row: "delete owner" removes owner 2
// and "accept owner" renames owner 2, so viewingUserRefused can read owner 2's FIO afterwards. The
// keys become the row names of viewingUserRefused_data.
const QMap<QString, Command>& commands() {
    static const QMap<QString, Command> all = {
        {"add owner", of<OwnerDialog>([](Session& s) { return newOwner(s, GarageState::Saved); })},
        {"add pass", of<PassDialog>([](Session& s) { return newPass(s, GarageState::Saved, 1); })},
        {"add car", of<CarDialog>([](Session& s) { return newCar(s, GarageState::Saved, 10); })},
        {"delete owner", [](Session& s) { return deleteOwner(s, 2).outcome; }},
        {"delete pass", [](Session& s) { return deletePass(s, 10).outcome; }},
        {"delete car", [](Session& s) { return deleteCar(s, 20).outcome; }},
        {"accept new owner", of<int>([](Session& s) {
             // The typed benefit would add an SPR_L row, which allRows would count if a refused
             // accept wrote it.
             OwnerInput in = named("Новый");
             in.lgota = "Ветеран";
             return acceptOwner(s, in);
         })},
        {"accept owner", of<int>([](Session& s) {
             OwnerInput in = named("Другое имя");
             // kod 2 turns this into an edit of the existing second owner instead of an insert.
             in.kod = 2;
             return acceptOwner(s, in);
         })},
        {"accept pass", of<int>([](Session& s) { return acceptPass(s, passOf(1, "55")); })},
        {"accept car", of<int>([](Session& s) {
             CarInput in;
             in.kodProp = 10;
             in.gosNom = "В001ВВ";
             return acceptCar(s, in);
         })},
        {"save garage", of<int>([](Session& s) {
             GarageInput in;
             in.state = GarageState::Saved;
             in.numGar = "100";
             in.vidStr = "Новый тип";
             return saveGarage(s, in);
         })},
    };
    return all;
}

}  // namespace

// saved is false only when the owner is ticked responsible while the garage already has a
// different responsible owner. Example: row 4 ticks owner 2 in garage 1, where owner 1 is
// responsible, so it is refused. Row 3 ticks owner 1 itself and is saved. In garage 3 nobody is
// responsible, so a ticked new owner is saved.
void TstOwnerCommands::responsibleOwner_data() {
    QTest::addColumn<int>("kodGar");
    QTest::addColumn<int>("kod");  // 0: a new owner
    QTest::addColumn<bool>("otv");
    QTest::addColumn<bool>("saved");
    QTest::newRow("new owner ticked") << 1 << 0 << true << false;
    QTest::newRow("new owner unticked") << 1 << 0 << false << true;
    QTest::newRow("the responsible one edited") << 1 << 1 << true << true;
    QTest::newRow("another owner ticked") << 1 << 2 << true << false;
    QTest::newRow("garage without one") << 3 << 0 << true << true;
}

// A refusal writes nothing, not even the new benefit typed in the dialog.
void TstOwnerCommands::responsibleOwner() {
    QFETCH(int, kodGar);
    QFETCH(int, kod);
    QFETCH(bool, otv);
    QFETCH(bool, saved);
    Card c;
    // Card opened garage 1; reopening on kodGar lets the garage 3 row run against the empty
    // garage.
    QVERIFY(openGarage(c.session, kodGar));
    OwnerInput in = named("Владелец");
    if (kod)
        in.kod = kod;
    in.otv = otv;
    in.lgota = "Ветеран";
    // Snapshot taken before the call, so the refused branch can prove that no table changed size.
    const QList<int> before = c.allRows();
    const Result<int> r = acceptOwner(c.session, in);
    QCOMPARE(r.ok(), saved);
    if (!saved) {
        QCOMPARE(r.outcome.message, QString(kOtherResponsibleMessage));
        QCOMPARE(c.allRows(), before);
        // Row counts cannot show an edit, so a name is read too. For kod 2 it is owner 2's name;
        // otherwise it is owner 1's, which must also stay as seeded.
        QCOMPARE(c.stored("VLAD", kod ? kod : 1, "FIO").toString(),
                 QString(kod == 2 ? "Второй" : "Первый"));
        return;
    }
    QVERIFY(!r.outcome.hasMessage());
    // *r is the key of the saved row, whether it was inserted or edited.
    QCOMPARE(c.stored("VLAD", *r, "OTV").toInt(), otv ? 1 : 0);
    QCOMPARE(c.stored("VLAD", *r, "KOD_GAR").toInt(), kodGar);
    // After any save the garage has exactly one responsible owner. In garage 1 with the box
    // unticked, owner 1 stays that one.
    QCOMPARE(c.count("select count(*) from VLAD where KOD_GAR=:G and OTV=1", {{"G", kodGar}}), 1);
}

// shown is the Dola text the owners list gives the saved owner, and empty marks a refusal. An
// empty dola1 or dola2 reads as 1: "" and "" show 1/1, "" and "2" show 1/2. 99999999999 does not
// fit a 32-bit int, so it is refused.
void TstOwnerCommands::shares_data() {
    QTest::addColumn<QString>("dola1");
    QTest::addColumn<QString>("dola2");
    QTest::addColumn<QString>("shown");  // empty: refused
    QTest::newRow("empty is a whole share") << ""
                                            << ""
                                            << "1/1";
    QTest::newRow("a third") << "1"
                             << "3"
                             << "1/3";
    QTest::newRow("empty numerator") << ""
                                     << "2"
                                     << "1/2";
    QTest::newRow("pasted letters") << "a"
                                    << ""
                                    << "";
    QTest::newRow("beyond integer") << "1"
                                    << "99999999999"
                                    << "";
}

void TstOwnerCommands::shares() {
    QFETCH(QString, dola1);
    QFETCH(QString, dola2);
    QFETCH(QString, shown);
    Card c;
    OwnerInput in = named("Дольщик");
    in.dola1 = dola1;
    in.dola2 = dola2;
    const Result<int> r = acceptOwner(c.session, in);
    if (shown.isEmpty()) {
        QVERIFY(!r);
        // The first share that cannot be read is named.
        const QString field = dola1 == "a" ? "Числитель" : "Знаменатель";
        QCOMPARE(r.outcome.message, QString(kBadInputMessage) + ": " + field);
        // Card seeded three owners, so 3 proves that nothing was inserted.
        QCOMPARE(c.rows("VLAD"), 3);
        return;
    }
    QVERIFY(r);
    // The share is checked as the list shows it: a fresh CardLists shows garage 1, and the row
    // whose KOD is the new owner is found.
    CardLists lists(c.dm());
    QVERIFY(!lists.showGarage(1).hasMessage());
    const RowSet owners = lists.ownerRows();
    const int row = owners.findRow("KOD", *r);
    QCOMPARE(owners.value(row, "Dola").toString(), shown);
}

// A quote and the characters % and _ check that the text reaches the database as typed and that
// the directory lookup finds only the exact name.
void TstOwnerCommands::typedNamesJoinTheirDirectories_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Ветеран";
    QTest::newRow("quote") << "Д'Артаньян";
    QTest::newRow("pattern characters") << "50%_скидка";
}

// The same benefit and way typed for two owners (the way as both acquisition and
// alienation) join SPR_L and SPR_VP once, and the next dialog offers them.
void TstOwnerCommands::typedNamesJoinTheirDirectories() {
    QFETCH(QString, name);
    Card c;
    // Two owners with the same typed name: the second must find the directory rows the first
    // added, not add them again.
    for (const char* fio : {"Первый новый", "Второй новый"}) {
        OwnerInput in = named(fio);
        in.lgota = name;
        in.sposPr = name;
        in.sposOt = name;
        const Result<int> r = acceptOwner(c.session, in);
        QVERIFY(r);
        QCOMPARE(c.stored("VLAD", *r, "LGOTA").toString(), name);
    }
    // sposPr and sposOt both go to SPR_VP, so this single row covers two of the three uses of the
    // name.
    QCOMPARE(c.count("select count(*) from SPR_L where NAZV=:N", {{"N", name}}), 1);
    QCOMPARE(c.count("select count(*) from SPR_VP where NAZV=:N", {{"N", name}}), 1);
    const Result<OwnerDialog> next = newOwner(c.session, GarageState::Saved);
    QVERIFY(next);
    // The offered lists hold exactly the typed name, so the fixture offered no benefits or ways
    // before.
    QCOMPARE(next->benefits, QStringList{name});
    QCOMPARE(next->ways, QStringList{name});
}

// Every control of the three dialogs reaches its own column and comes back from it.
void TstOwnerCommands::dialogsOpenAsAccepted() {
    Card c;
    OwnerInput owner;
    QStringList texts;
    // Seventeen distinct texts, one for each QString member below, so a control wired to the wrong
    // column shows up as a swapped value.
    for (int i = 0; i < 17; ++i)
        texts << QString("т%1").arg(i);
    // The array lists the free-text members in the same order as texts. Dates and the two share
    // fields are set apart below.
    QString* const members[] = {&owner.inn,       &owner.fio,     &owner.adres,    &owner.telDom,
                                &owner.telKon,    &owner.telRab,  &owner.email,    &owner.numPas,
                                &owner.pasVydKem, &owner.lNumPas, &owner.lgota,    &owner.numLgot,
                                &owner.rabota,    &owner.dolzn,   &owner.adresRab, &owner.sposPr,
                                &owner.sposOt};
    for (int i = 0; i < 17; ++i)
        *members[i] = texts[i];
    owner.pasVyd = QDate(2001, 2, 3);
    owner.birthday = QDate(1970, 4, 5);
    owner.datPr = QDate(2010, 6, 7);
    owner.datOt = QDate(2020, 8, 9);
    // Both shares are non-empty, so each of them has its own value to carry through the save and
    // back.
    owner.dola1 = "2";
    owner.dola2 = "5";
    const Result<int> ownerKod = acceptOwner(c.session, owner);
    QVERIFY(ownerKod);
    const Result<OwnerDialog> ownerBack = openOwner(c.session, *ownerKod);
    QVERIFY(ownerBack);
    QCOMPARE(fields(ownerBack->values), fields(owner));
    QCOMPARE(ownerBack->values.kod, std::optional<int>(*ownerKod));
    // Card keeps ZG at 1, so the reopened dialog allows accepting.
    QVERIFY(ownerBack->canAccept);

    // The pass hangs on the owner just created, so the owner, pass and car chain is built on this
    // test's own rows.
    PassInput pass = passOf(*ownerKod, "321");
    pass.datDo = QDate(2025, 12, 31);
    pass.numCard = "0123-ШК";
    const Result<int> passKod = acceptPass(c.session, pass);
    QVERIFY(passKod);
    // KOD_GAR is not part of PassInput, so the accept fills it; the owner's garage and the card's
    // garage are both 1 here.
    QCOMPARE(c.stored("PROP", *passKod, "KOD_GAR").toInt(), 1);
    const Result<PassDialog> passBack = openPass(c.session, *passKod);
    QVERIFY(passBack);
    QCOMPARE(fields(passBack->values), fields(pass));

    CarInput car;
    car.kodProp = *passKod;
    car.gosNom = "А123ВС";
    car.marka = "Нива";
    car.cvet = "белый";
    car.prim = "прим.";
    const Result<int> carKod = acceptCar(c.session, car);
    QVERIFY(carKod);
    // As with the pass, KOD_GAR is filled by the accept and not taken from CarInput.
    QCOMPARE(c.stored("AVTO", *carKod, "KOD_GAR").toInt(), 1);
    const Result<CarDialog> carBack = openCar(c.session, *carKod);
    QVERIFY(carBack);
    QCOMPARE(fields(carBack->values), fields(car));
}

// The next pass number is counted over the whole cooperative; a number another pass has
// is accepted as it is.
void TstOwnerCommands::proposedPassNumber() {
    // The first proposal is the highest NUM plus one: passes 10 and 17 exist, so it is 18, even
    // though the card shows garage 1. The owner, a datOt of the fixture clock's today and no datDo
    // are preset.
    Card c;
    Result<PassDialog> proposed = newPass(c.session, GarageState::Saved, 2);
    QVERIFY(proposed);
    QCOMPARE(proposed->values.num, QString("18"));  // pass 17 belongs to garage 2
    QCOMPARE(proposed->values.kodVlad, 2);
    QCOMPARE(proposed->values.datOt, c.clock.today());
    QVERIFY(!proposed->values.datDo);
    // A duplicate NUM is accepted, which leaves two rows with NUM 17.
    QVERIFY(acceptPass(c.session, passOf(2, "17")));
    QCOMPARE(c.count("select count(*) from PROP where NUM=17"), 2);
    // With 40 added, the highest NUM is 40, so the next proposal is 41.
    QVERIFY(acceptPass(c.session, passOf(2, "40")));
    proposed = newPass(c.session, GarageState::Saved, 2);
    QVERIFY(proposed);
    QCOMPARE(proposed->values.num, QString("41"));
}

// stored is the integer saved as NUM, and "0042" keeps only its value 42. Empty text, letters and
// numbers past the int range are refused.
void TstOwnerCommands::passNumbers_data() {
    QTest::addColumn<QString>("num");
    QTest::addColumn<int>("stored");  // 0: refused
    QTest::newRow("digits") << "0042" << 42;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("pasted letters") << "12a" << 0;
    QTest::newRow("beyond integer") << "99999999999" << 0;
}

void TstOwnerCommands::passNumbers() {
    QFETCH(QString, num);
    QFETCH(int, stored);
    Card c;
    const Result<int> r = acceptPass(c.session, passOf(1, num));
    QCOMPARE(r.ok(), stored != 0);
    if (!r) {
        QCOMPARE(r.outcome.message, QString(kBadInputMessage) + ": № пропуска");
        QCOMPARE(r.outcome.field, QString("№ пропуска"));
        // Card seeded passes 10 and 17, so 2 rows means that nothing was added.
        QCOMPARE(c.rows("PROP"), 2);
        return;
    }
    QCOMPARE(c.stored("PROP", *r, "NUM").toInt(), stored);
}

// parent gives newPass owner 1 and newCar pass 10. An unsaved garage is refused with
// kSaveGarageFirstMessage even when the parent is also missing, so that check comes first. A
// missing parent alone gives no message.
void TstOwnerCommands::addChecks_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("parent");  // the focused owner for a pass, pass for a car
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    const QString first = kSaveGarageFirstMessage;
    QTest::newRow("owner") << "owner" << true << true << true << QString();
    QTest::newRow("owner, unsaved garage") << "owner" << false << true << false << first;
    QTest::newRow("pass, unsaved garage") << "pass" << false << false << false << first;
    QTest::newRow("pass without owner") << "pass" << true << false << false << QString();
    QTest::newRow("car, unsaved garage") << "car" << false << false << false << first;
    QTest::newRow("car without pass") << "car" << true << false << false << QString();
    QTest::newRow("car") << "car" << true << true << true << QString();
}

// Without the row above, adding does nothing and says nothing.
void TstOwnerCommands::addChecks() {
    QFETCH(QString, command);
    QFETCH(bool, saved);
    QFETCH(bool, parent);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    Card c;
    const GarageState state = saved ? GarageState::Saved : GarageState::Unsaved;
    Outcome outcome;
    bool opened = false;
    if (command == "owner") {
        const auto r = newOwner(c.session, state);
        opened = r.ok();
        outcome = r.outcome;
    } else if (command == "pass") {
        // std::optional(1) deduces optional<int>, and nullopt means that no owner is focused.
        const auto r = newPass(c.session, state, parent ? std::optional(1) : std::nullopt);
        opened = r.ok();
        outcome = r.outcome;
    } else {
        const auto r = newCar(c.session, state, parent ? std::optional(10) : std::nullopt);
        opened = r.ok();
        outcome = r.outcome;
        // An opened car dialog starts on the pass it was opened under.
        if (opened)
            QCOMPARE(r->values.kodProp, 10);
    }
    QCOMPARE(opened, opens);
    QCOMPARE(outcome.message, message);
}

// One row for each entry of commands(), named by its key.
void TstOwnerCommands::viewingUserRefused_data() {
    QTest::addColumn<QString>("command");
    for (const QString& name : commands().keys())
        QTest::newRow(qPrintable(name)) << name;
}

// ZG 0: every add, delete, accept and save is refused with the one message, before any
// question, and nothing is written; the dialogs open without "Принять".
void TstOwnerCommands::viewingUserRefused() {
    QFETCH(QString, command);
    Card c;
    // ZG is lowered only after Card's constructor, so the seeding and openGarage ran with ZG 1.
    c.prv().ZG = 0;
    // A yes is queued, so a delete that asked would go through; the empty prompter log then proves
    // that nothing asked.
    c.prompter.answers.enqueue(true);
    const QList<int> before = c.allRows();
    const Outcome outcome = commands().value(command)(c.session);
    QCOMPARE(outcome.message, QString(kNoRightsMessage));
    QVERIFY(c.prompter.shown().isEmpty());
    QCOMPARE(c.allRows(), before);
    // Row counts miss the rename of "accept owner", so owner 2's name is read as well.
    QCOMPARE(c.stored("VLAD", 2, "FIO").toString(), QString("Второй"));
    // Opening is not refused: each dialog comes back, only with canAccept false.
    QVERIFY(!openOwner(c.session, 1)->canAccept);
    QVERIFY(!openPass(c.session, 10)->canAccept);
    QVERIFY(!openCar(c.session, 20)->canAccept);
}

// left counts rows after the call; Card starts with 3 owners, 2 passes and 1 car. Deleting owner 1
// leaves {2, 2, 1}, so pass 10 and car 20 stay. Deleting pass 10 leaves {3, 1, 1}, so car 20
// stays. A no leaves everything.
void TstOwnerCommands::deletionTakesOneRow_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QList<int>>("left");  // rows of VLAD, PROP, AVTO
    QTest::newRow("owner") << "delete owner" << true << QList<int>{2, 2, 1};
    QTest::newRow("pass") << "delete pass" << true << QList<int>{3, 1, 1};
    QTest::newRow("car") << "delete car" << true << QList<int>{3, 2, 0};
    QTest::newRow("answered no") << "delete pass" << false << QList<int>{3, 2, 1};
}

// An owner goes without his passes and cars, a pass without its cars.
void TstOwnerCommands::deletionTakesOneRow() {
    QFETCH(QString, command);
    QFETCH(bool, answer);
    QFETCH(QList<int>, left);
    Card c;
    // One answer is queued, for the single confirmation each delete asks.
    c.prompter.answers.enqueue(answer);
    const Change r = command == "delete owner"  ? deleteOwner(c.session, 1)
                     : command == "delete pass" ? deletePass(c.session, 10)
                                                : deleteCar(c.session, 20);
    // changed follows the answer, and neither a yes nor a no produces a message.
    QCOMPARE(r.changed, answer);
    QVERIFY(!r.outcome.hasMessage());
    QCOMPARE(c.prompter.texts(), QStringList{kConfirmDelete});
    QCOMPARE((QList<int>{c.rows("VLAD"), c.rows("PROP"), c.rows("AVTO")}), left);
}

void TstOwnerCommands::failedAcceptLeavesTheRow_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("owner") << "VLAD";
    QTest::newRow("pass") << "PROP";
    QTest::newRow("car") << "AVTO";
}

// Another copy holds an uncommitted change of the row: accepting the dialog fails with the
// database's message and the row keeps its values; a benefit typed for the owner was
// committed before and stays.
void TstOwnerCommands::failedAcceptLeavesTheRow() {
    QFETCH(QString, table);
    Card c;
    // Owner 2, pass 10 and car 20 are existing Card rows. The column chosen is one the accept
    // would change.
    const int kod = table == "VLAD" ? 2 : table == "PROP" ? 10 : 20;
    const char* column = table == "VLAD" ? "FIO" : table == "PROP" ? "NUM" : "GOSNOM";
    const QVariant before = c.stored(qPrintable(table), kod, column);
    // A second connection updates the row to its own values inside an open UnitOfWork. This leaves
    // an uncommitted change without altering any value the test later compares.
    auto other = c.db.connect();
    UnitOfWork holder(other->attachment());
    holder.exec(QStringLiteral("update %1 set KOD_GAR=KOD_GAR where KOD=:KOD").arg(table),
                {{"KOD", kod}});

    // Starts as a failure with an empty outcome and is replaced by whichever branch runs.
    Result<int> r = Result<int>::failed({});
    if (table == "VLAD") {
        OwnerInput in = named("Другое имя");
        in.kod = kod;
        in.lgota = "Ветеран";
        r = acceptOwner(c.session, in);
    } else if (table == "PROP") {
        PassInput in = passOf(1, "999");
        in.kod = kod;
        r = acceptPass(c.session, in);
    } else {
        CarInput in;
        in.kod = kod;
        in.kodProp = 10;
        in.gosNom = "Х999ХХ";
        r = acceptCar(c.session, in);
    }
    // The holder is rolled back only after the accept has returned, so its change is pending
    // during the whole call.
    holder.transaction().rollback();
    QVERIFY(!r);
    QCOMPARE(r.outcome.kind, Outcome::Kind::Error);
    QCOMPARE(c.stored(qPrintable(table), kod, column), before);
    // Only the owner case types a benefit, so SPR_L holds 1 row there and stays empty otherwise.
    QCOMPARE(c.rows("SPR_L"), table == "VLAD" ? 1 : 0);
}

// A GUI-less application is enough, because these tests call commands and never build widgets.
QTEST_GUILESS_MAIN(TstOwnerCommands)
#include "tst_owner_commands.moc"
