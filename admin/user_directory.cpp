/*
 * Holds the user directory's logic without any widgets: the labels and level lists of each right,
 * the two-column order of rights, and the reads and writes of table USR. Reads run inside guarded,
 * so their failures come back as outcomes. saveUser checks the SP right, every level and the
 * credentials, and hashes a typed password before any database work starts. It then writes in one
 * unit of work, keeping the stored hash when an edit leaves the password empty. Database errors
 * and the empty-password case are returned as outcomes and do not escape to the caller.
 */
#include "admin/user_directory.h"

#include "core/guarded.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/db_messages.h"
#include "data/fb/db_error.h"
#include "data/password_hash.h"
#include "data/tdm.h"

namespace {

// Label and level-list shape of one right; kRightTexts is indexed by int(Right).
struct RightText {
    const char* label;
    bool viewLevelFirst;  // ZG: its lowest level already views
};

// In the order of enum Right.
const RightText kRightTexts[kRightCount] = {
    {"Журнал ГСК", true},
    {"Журнал кассы, начисления и платежи", false},
    {"Отчёт по оплате", false},
    {"Отчёт по счётчикам", false},
    {"Справочник основных сведений", false},
    {"Справочник цен", false},
    {"Справочник видов приобретения", false},
    {"Справочник льгот", false},
    {"Справочник видов строений", false},
    {"Справочник назначений взноса", false},
    {"Справочник пользователей", false},
    {"Настройки программы", false},
};

// Reports have nothing to change: they only view.
bool viewOnlyRight(Right r) {
    return r == Right::OO || r == Right::OS;
}

// The four value kinds mean the input did not fit, so they give the plain information message. Any
// other database error becomes an error carrying the database's own message as well.
Outcome badValues(const fb::DbError& e) {
    switch (e.kind()) {
        case fb::ErrorKind::StringTooLong:
        case fb::ErrorKind::NotRepresentable:
        case fb::ErrorKind::InvalidValue:
        case fb::ErrorKind::ValueOutOfRange:
            return Outcome::information(QString::fromUtf8(kBadUserValuesMessage));
        default:
            // A lock or a lost connection is not the person's typing: say what it was too.
            return Outcome::error(QString::fromUtf8(kBadUserValuesMessage) +
                                  QStringLiteral("\n\n") + userMessage(e));
    }
}

// Leaves the unit of work (rolled back) when an edit would keep an empty password.
struct EmptyPassword {};

// One column per right, named by Prv::columnName. saveUser adds PS and, for an edit, KOD.
QVariantMap userRow(const UserInput& in) {
    QVariantMap row{{QStringLiteral("FIO"), in.fio}, {QStringLiteral("LG"), in.login}};
    for (int r = 0; r < kRightCount; ++r)
        row.insert(Prv::columnName(Right(r)), in.levels[size_t(r)]);
    return row;
}

}  // namespace

QString rightLabel(Right right) {
    return QString::fromUtf8(kRightTexts[int(right)].label);
}

// ZG gives Просмотр/Изменение, so its stored 0 already views. OO and OS give Запрещён/Просмотр,
// and every other right has three levels. The list's length is also the range saveUser accepts for
// that right.
QStringList rightLevelNames(Right right) {
    if (kRightTexts[int(right)].viewLevelFirst)
        return {QStringLiteral("Просмотр"), QStringLiteral("Изменение")};
    if (viewOnlyRight(right))
        return {QStringLiteral("Запрещён"), QStringLiteral("Просмотр")};
    return {QStringLiteral("Запрещён"), QStringLiteral("Просмотр"), QStringLiteral("Изменение")};
}

const std::array<Right, 6>& userWindowLeftRights() {
    static const std::array<Right, 6> r = {Right::ZG, Right::ZK,  Right::SOS,
                                           Right::SC, Right::SVP, Right::SL};
    return r;
}

const std::array<Right, 6>& userWindowRightRights() {
    static const std::array<Right, 6> r = {Right::OO,  Right::OS, Right::SVS,
                                           Right::SNV, Right::SP, Right::NAS};
    return r;
}

// Reads only the key, login and name; the hashes in PS stay in the table.
Result<RowSet> loadUsers(Session& session) {
    return guarded([&] {
        return session.tdm.select(QStringLiteral("select KOD, LG, FIO from USR order by FIO"));
    });
}

Result<UserInput> newUser(Session& session) {
    // A refusal is recognised by the outcome carrying a message.
    const Outcome refused = checkRight(session.prv, Right::SP, kLevelEdit);
    if (refused.hasMessage())
        return Result<UserInput>::failed(refused);
    return Result<UserInput>::of(UserInput{});
}

Result<UserForm> openUser(Session& session, int kod) {
    const Result<QVariantMap> row = guarded([&] { return session.tdm.rowByKod(ds::Usr(), kod); });
    if (!row)
        return Result<UserForm>::failed(row.outcome);
    UserForm form;
    // The row is read even without the edit level on SP, so a viewer still sees the user while the
    // window hides "Принать".
    form.viewOnly = !hasRight(session.prv, Right::SP, kLevelEdit);
    form.input.fio = row->value(QStringLiteral("FIO")).toString();
    form.input.login = row->value(QStringLiteral("LG")).toString();
    const Prv stored = Prv::fromRow(*row);
    for (int r = 0; r < kRightCount; ++r)
        form.input.levels[size_t(r)] = stored.level(Right(r));
    return Result<UserForm>::of(form);
}

Result<int> saveUser(Session& session, std::optional<int> kod, const UserInput& input) {
    const Outcome refused = checkRight(session.prv, Right::SP, kLevelEdit);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    // Example: level 2 passes for a three-level right such as ZK, but is refused for OO, whose
    // list holds only two items.
    for (int r = 0; r < kRightCount; ++r) {
        const int level = input.levels[size_t(r)];
        if (level < 0 || level >= rightLevelNames(Right(r)).size())
            return Result<int>::failed(
                Outcome::information(QString::fromUtf8(kBadUserValuesMessage)));
    }

    const Outcome empty = Outcome::information(QString::fromUtf8(kEmptyCredentialsMessage));
    // The login is trimmed, so spaces alone count as empty; the password is not trimmed. On an
    // edit an empty password passes here and is checked against the stored hash below.
    if (input.login.trimmed().isEmpty() || (!kod && input.password.isEmpty()))
        return Result<int>::failed(empty);

    QVariantMap row = userRow(input);
    // Hashing is slow on purpose: done once, outside the transaction.
    if (!kod || !input.password.isEmpty())
        row.insert(QStringLiteral("PS"), hashPassword(input.password));
    try {
        // The lambda's return is the key written: insertNew's new key for an add, or the existing
        // kod for an edit. A throw inside leaves the unit of work rolled back.
        const int written = session.tdm.unitOfWork([&](UnitOfWork& uow) {
            if (!kod)
                return uow.insertNew(ds::Usr(), row);
            // The stored hash is read inside the same transaction. A missing row becomes a
            // DbError, which badValues turns into the values message followed by kUserGoneMessage.
            if (!row.contains(QStringLiteral("PS"))) {
                const RowSet stored =
                    uow.select(QStringLiteral("select PS from USR where KOD=:KOD"),
                               {{QStringLiteral("KOD"), *kod}});
                if (stored.rowCount() == 0)
                    throw fb::DbError(fb::ErrorKind::Other, QString::fromUtf8(kUserGoneMessage));
                const QString kept = stored.value(0, QStringLiteral("PS")).toString();
                // A user stored earlier without a password gets one now or stays as he was.
                if (kept.isEmpty() || verifyPassword(kept, QString()))
                    throw EmptyPassword();
                // Putting the kept hash back into the row makes the update rewrite PS unchanged.
                row.insert(QStringLiteral("PS"), kept);
            }
            row.insert(QStringLiteral("KOD"), *kod);
            uow.update(ds::Usr(), row);
            return *kod;
        });
        return Result<int>::of(written);
    } catch (const EmptyPassword&) {
        return Result<int>::failed(empty);
    } catch (const fb::DbError& e) {
        return Result<int>::failed(badValues(e));
    }
}

// confirmedDelete is given the SP right, the focused key, the delete itself and OK/Cancel buttons
// for the confirmation.
Change deleteUser(Session& session, std::optional<int> focusedKod) {
    return confirmedDelete(
        session, Right::SP, focusedKod,
        [](UnitOfWork& uow, int kod) { uow.remove(ds::Usr(), kod); }, Prompter::Buttons::OkCancel);
}
