#include "card/owner_commands.h"

#include "card/card_query.h"
#include "card/field_binding.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/directory_names.h"
#include "data/formatting.h"
#include "data/row_lock.h"
#include "data/tdm.h"
#include "data/typed_values.h"

namespace {

using O = OwnerInput;
const TextField<O> kTexts[] = {
    {"INN", &O::inn},         {"FIO", &O::fio},       {"ADRES", &O::adres},
    {"TELDOM", &O::telDom},   {"TELKON", &O::telKon}, {"TELRAB", &O::telRab},
    {"EMAIL", &O::email},     {"NUMPAS", &O::numPas}, {"PASVYDKEM", &O::pasVydKem},
    {"LNUMPAS", &O::lNumPas}, {"LGOTA", &O::lgota},   {"NUMLGOT", &O::numLgot},
    {"RABOTA", &O::rabota},   {"DOLZN", &O::dolzn},   {"ADRESRAB", &O::adresRab},
    {"SPOSPR", &O::sposPr},   {"SPOSOT", &O::sposOt},
};
const DateField<O> kDates[] = {
    {"PASVYD", &O::pasVyd}, {"BIRTHDAY", &O::birthday}, {"DATPR", &O::datPr}, {"DATOT", &O::datOt}};

// A share box: digits only; an empty one counts as a whole share.
std::optional<int> share(const QString& typed) {
    return typed.isEmpty() ? 1 : typedInteger(typed);
}

void load(OwnerInput& values, const QVariantMap& row) {
    loadFields(values, row, kTexts);
    loadFields(values, row, kDates);
    values.dola1 = decimalText(row.value(QStringLiteral("DOLA1")));
    values.dola2 = decimalText(row.value(QStringLiteral("DOLA2")));
    values.otv = row.value(QStringLiteral("OTV")).toInt() == 1;
}

// At most one responsible owner a garage: refused when another owner of it is one (the
// seller handing it over to this one aside).
Outcome responsibleRule(UnitOfWork& uow, int kodGar, const OwnerInput& input, int sellerKod) {
    if (!hasOtherResponsible(uow, kodGar, input.kod.value_or(0), sellerKod))
        return Outcome::ok();
    return Outcome::information(QString::fromUtf8(kOtherResponsibleMessage));
}

// The owner dialog's lists: the benefits and the ways of acquisition offered.
Result<OwnerDialog> withNames(Session& session, Result<OwnerDialog> dialog) {
    if (!dialog)
        return dialog;
    const Outcome read = guarded([&] {
        dialog->benefits = directoryNames(session.tdm, ds::Spr_L());
        dialog->ways = directoryNames(session.tdm, ds::Spr_VP());
    });
    if (read.hasMessage())
        return Result<OwnerDialog>::failed(read);
    return dialog;
}

}  // namespace

Result<OwnerDialog> newOwner(Session& session, GarageState state) {
    return withNames(session, newCardDialog<OwnerDialog>(session.prv, state));
}

Result<OwnerDialog> openOwner(Session& session, int kod) {
    return withNames(session, openCardDialog<OwnerDialog>(session, ds::VldTab(), kod, load));
}

namespace {

// The owner dialog's save, and the transfer's when sellerKod is given: then, in the same
// unit of work and before the new owner is checked, the seller's ownership is closed, so a
// refused new owner leaves the seller as he was.
Result<int> saveOwner(Session& session, const OwnerInput& input, std::optional<int> sellerKod) {
    const Outcome refused = checkCardEdit(session.prv);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    const std::optional<int> dola1 = share(input.dola1);
    if (!dola1)
        return Result<int>::failed(badInput(QStringLiteral("Числитель")));
    const std::optional<int> dola2 = share(input.dola2);
    if (!dola2)
        return Result<int>::failed(badInput(QStringLiteral("Знаменатель")));
    const int kodGar = session.kodGar;
    const int leaving = sellerKod.value_or(0);

    if (input.otv) {
        const Outcome taken = guarded([&] {
            return session.tdm.readOnly(
                [&](UnitOfWork& uow) { return responsibleRule(uow, kodGar, input, leaving); });
        });
        if (taken.hasMessage())
            return Result<int>::failed(taken);
    }

    // New names are kept even when the owner then fails to save.
    const Outcome names = guarded([&] {
        commitDirectoryNames(session.tdm, {{ds::Spr_L(), input.lgota},
                                           {ds::Spr_VP(), input.sposPr},
                                           {ds::Spr_VP(), input.sposOt}});
    });
    if (names.hasMessage())
        return Result<int>::failed(names);

    QVariantMap row{{QStringLiteral("KOD_GAR"), kodGar},
                    {QStringLiteral("DOLA1"), *dola1},
                    {QStringLiteral("DOLA2"), *dola2},
                    {QStringLiteral("OTV"), input.otv ? 1 : 0}};
    storeFields(row, input, kTexts);
    storeFields(row, input, kDates);
    if (sellerKod) {
        // A new owner by transfer has no birthday, benefit certificate or alienation yet.
        for (const char* column : {"BIRTHDAY", "NUMLGOT", "DATOT", "SPOSOT"})
            row.insert(QLatin1String(column), QVariant());
    }
    // The garage's row (and the seller's) is locked first: of two PCs ticking an owner of
    // one garage at once, the later one checks again here and is refused.
    QList<ParentRow> parents{{QStringLiteral("GAR"), kodGar}};
    if (leaving != 0)
        parents.prepend({QStringLiteral("VLAD"), leaving});
    return saveCardRow(session, ds::VldTab(), input.kod, row, parents, [&](UnitOfWork& uow) {
        if (leaving != 0)
            closeOwnership(uow, leaving, dateValue(input.datPr), input.sposPr);
        return input.otv ? responsibleRule(uow, kodGar, input, leaving) : Outcome::ok();
    });
}

}  // namespace

Result<int> acceptOwner(Session& session, const OwnerInput& input) {
    return saveOwner(session, input, std::nullopt);
}

Result<int> acceptOwnerTakingOver(Session& session, const OwnerInput& buyer, int sellerKod) {
    OwnerInput owner = buyer;
    owner.kod.reset();
    owner.birthday.reset();
    owner.numLgot.clear();
    owner.datOt.reset();
    owner.sposOt.clear();
    return saveOwner(session, owner, sellerKod);
}

Change deleteOwner(Session& session, std::optional<int> focused) {
    return deleteCardRow(session, ds::VldTab(), focused);
}
