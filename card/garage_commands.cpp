/*
 * Loads, creates and saves a garage's basic information and reads its debt panel, keeping the
 * session's kodGar on the garage the card shows. fromRow and toRow convert between a GAR row and
 * GarageInput through the shared field tables, so a column listed there is read and written in one
 * place. openNewGarage reserves a key in advance and openGarage adopts the stored one. saveGarage
 * then adds a row when the input is Unsaved or updates kodGar's row otherwise. loadDebtPanel reads
 * the debts of whatever kodGar holds.
 */
#include "card/garage_commands.h"

#include "card/card_commands.h"
#include "card/field_binding.h"
#include "card/num_to_int.h"
#include "core/guarded.h"
#include "core/session.h"
#include "data/balances.h"
#include "data/datasets.h"
#include "data/directory_names.h"
#include "data/formatting.h"
#include "data/resources.h"
#include "data/tdm.h"
#include "data/typed_values.h"

namespace {

// These columns are copied as typed in both directions; NUMGAR also yields NUMGARN through
// NumToInt in toRow.
const TextField<GarageInput> kTexts[] = {
    {"NUMGAR", &GarageInput::numGar}, {"NUMRD", &GarageInput::numRd},
    {"RESH", &GarageInput::resh},     {"REGORG", &GarageInput::regOrg},
    {"VIDSTR", &GarageInput::vidStr}, {"INV", &GarageInput::inv},
};
// DATRESH passes through shownDate on load and dateValue on save, so a null column leaves the
// picker unticked.
const DateField<GarageInput> kDates[] = {{"DATRESH", &GarageInput::datResh}};

// The sizes and the value: typed as text, stored as numbers.
struct AmountField {
    const char* column;
    QString GarageInput::*member;
    const char* caption;  // what a refused save names
};
// toRow checks the amounts in this order and stops at the first unreadable one: a bad Длина and a
// bad Высота give a refusal naming only Длина.
const AmountField kAmounts[] = {{"DLINA", &GarageInput::dlina, "Длина"},
                                {"SHIR", &GarageInput::shir, "Ширина"},
                                {"VYS", &GarageInput::vys, "Высота"},
                                {"STOIM", &GarageInput::stoim, "Стоимость гаража"}};

// GAR's meter columns: the resource's prefix and 1, 2, 3 ("SE1" ... "SO3").
QString meterColumn(const ResourceDef& r, size_t i) {
    // i is zero-based while the column suffixes start at 1.
    return QLatin1String(r.meterPrefix) + QString::number(i + 1);
}

GarageInput fromRow(const QVariantMap& row) {
    GarageInput in;
    // A row read from the table is stored by definition, so the card opens Saved and a later save
    // updates it rather than adding one.
    in.state = GarageState::Saved;
    loadFields(in, row, kTexts);
    loadFields(in, row, kDates);
    // Amounts become text again through decimalText, so the boxes can be edited as typed; toRow
    // reads them back.
    for (const AmountField& a : kAmounts)
        in.*a.member = decimalText(row.value(QLatin1String(a.column)));
    // in.meters has one entry per kResources position, in that order, each holding the three
    // captions' texts.
    for (size_t r = 0; r < kResources.size(); ++r)
        for (size_t i = 0; i < 3; ++i)
            in.meters[r][i] = row.value(meterColumn(kResources[r], i)).toString();
    return in;
}

// The GAR row of the input, or the refusal naming the first number that cannot be read.
Result<QVariantMap> toRow(const GarageInput& in) {
    // NUMGARN is the garage number's numeric key ("12А" gives 12); a number with no digit, or too
    // many, refuses the save before any amount is read.
    const std::optional<int> numGarN = NumToInt(in.numGar);
    if (!numGarN)
        return Result<QVariantMap>::failed(badInput(QStringLiteral("№ гаража")));
    QVariantMap row{{QStringLiteral("NUMGARN"), *numGarN}};
    for (const AmountField& a : kAmounts) {
        // typedAmount reads the typed text; an empty box counts as 0.
        const std::optional<double> v = typedAmount(in.*a.member);
        if (!v)
            return Result<QVariantMap>::failed(badInput(QString::fromUtf8(a.caption)));
        row.insert(QLatin1String(a.column), *v);
    }
    // Text, date and meter columns cannot fail, so they are added only once every number has been
    // read.
    storeFields(row, in, kTexts);
    storeFields(row, in, kDates);
    for (size_t r = 0; r < kResources.size(); ++r)
        for (size_t i = 0; i < 3; ++i)
            row.insert(meterColumn(kResources[r], i), in.meters[r][i]);
    return Result<QVariantMap>::of(std::move(row));
}

}  // namespace

Result<GarageOpening> openNewGarage(Session& session) {
    return guarded([&] {
        TDM& dm = session.tdm;
        dm.reopenSett();
        GarageOpening opening;
        // reopenSett re-reads the settings row first, so the proposed length, width and height are
        // its current SDLIN, SSHIR and SVYS.
        opening.values.dlina = decimalText(dm.sett().value(QStringLiteral("SDLIN")));
        opening.values.shir = decimalText(dm.sett().value(QStringLiteral("SSHIR")));
        opening.values.vys = decimalText(dm.sett().value(QStringLiteral("SVYS")));
        opening.buildingTypes = directoryNames(dm, ds::Spr_VS());
        // The key is reserved before anything is typed and becomes kodGar; a save that uses a
        // different key moves kodGar to it.
        session.kodGar = dm.newKod(ds::Gar().table);
        return opening;
    });
}

Result<GarageOpening> openGarage(Session& session, int kod) {
    // The row is read first, and kodGar changes only after the building types are read as well, so
    // a failed open leaves the session's garage as it was.
    const Result<QVariantMap> row = readCardRow(session, ds::Gar(), kod);
    if (!row)
        return Result<GarageOpening>::failed(row.outcome);
    Result<QStringList> types = guarded([&] { return directoryNames(session.tdm, ds::Spr_VS()); });
    if (!types)
        return Result<GarageOpening>::failed(types.outcome);
    session.kodGar = kod;
    return Result<GarageOpening>::of({fromRow(*row), std::move(*types)});
}

Result<int> saveGarage(Session& session, const GarageInput& input) {
    // The register right is checked before any of the input is read.
    const Outcome refused = checkCardEdit(session.prv);
    if (refused.hasMessage())
        return Result<int>::failed(refused);
    const Result<QVariantMap> row = toRow(input);
    if (!row)
        return Result<int>::failed(row.outcome);

    // A new building type is kept even when the garage then fails to save.
    const Outcome names = guarded([&] {
        commitDirectoryNames(session.tdm, {{ds::Spr_VS(), input.vidStr}});
    });
    if (names.hasMessage())
        return Result<int>::failed(names);

    // Unsaved means adding, so no key is passed; Saved passes kodGar so the stored row is updated.
    const bool adding = input.state == GarageState::Unsaved;
    Result<int> saved = saveCardRow(
        session, ds::Gar(), adding ? std::nullopt : std::optional(session.kodGar), *row, {});
    if (!saved)
        return saved;
    // Another copy may have taken the reserved key meanwhile: the card follows the key used.
    session.kodGar = *saved;
    // The success message replaces the outcome, so the card reports which of the two actions took
    // place.
    saved.outcome =
        Outcome::information(QString::fromUtf8(adding ? kGarageAddedMessage : kBasicsSavedMessage));
    return saved;
}

Result<DebtPanel> loadDebtPanel(Session& session) {
    return guarded([&] {
        return session.tdm.readOnly([&](UnitOfWork& uow) {
            // units holds four resource debts, filled in kResources order with what Energ_Dolg
            // gives for each resource code.
            std::array<double, 4> units{};
            for (size_t i = 0; i < kResources.size(); ++i)
                units[i] = Energ_Dolg(uow, session.kodGar, kResources[i].code);
            return debtPanelTexts(CHV_Dolg(uow, session.kodGar), units, session.spot,
                                  session.tdm.prices());
        });
    });
}
