/*
 * Keeps three LiveDatasets chained by DetailLinks: owners by the garage's KOD_GAR, passes by the
 * focused owner's KOD through KOD_VLAD, and cars by the focused pass's KOD through KOD_PROP. The
 * class drives the links itself. Focusing or reloading a list calls follow on the links below it,
 * owner to pass and then pass to car, each inside guarded so that database failures become
 * outcomes. The row getters add the calculated text columns the grids show.
 */
#include "card/card_lists.h"

#include "card/card_texts.h"
#include "core/guarded.h"
#include "data/datasets.h"
#include "data/live_dataset.h"

namespace {

const QString kKod = QStringLiteral("KOD");

std::optional<int> focusedKey(const LiveDataset& list) {
    const QVariant kod = list.field(kKod);
    // A null KOD means no focused row, as in an empty list.
    return kod.isNull() ? std::nullopt : std::optional<int>(kod.toInt());
}

}  // namespace

CardLists::CardLists(TDM& dm)
    : owners_(std::make_unique<LiveDataset>(dm, ds::VldTab())),
      passes_(std::make_unique<LiveDataset>(dm, ds::PropTab())),
      cars_(std::make_unique<LiveDataset>(dm, ds::AvtoTab())),
      ownerPasses_(new DetailLink(*owners_, *passes_, kKod, QStringLiteral("KOD_VLAD"))),
      passCars_(new DetailLink(*passes_, *cars_, kKod, QStringLiteral("KOD_PROP"))) {
    ownerPasses_->setEnabled(false);
    passCars_->setEnabled(false);
}

CardLists::~CardLists() = default;

Outcome CardLists::showGarage(int kodGar) {
    owners_->setParam(QStringLiteral("KOD_GAR"), kodGar);
    // Reopening the owners and following both links shows the first owner's passes and that pass's
    // cars.
    return reload(nullptr, *owners_, std::nullopt, ownerPasses_);
}

void CardLists::clear() {
    owners_->close();
    passes_->close();
    cars_->close();
}

// The lists below link's master follow its focused row, down to the cars.
Outcome CardLists::followFrom(DetailLink* link) {
    return guarded([&] {
        // Starting from ownerPasses_ re-reads the passes and then the cars; starting from
        // passCars_ re-reads only the cars. The cars come last because they follow the pass focus
        // that the passes reload has just set.
        if (link == ownerPasses_)
            ownerPasses_->follow();
        passCars_->follow();
    });
}

Outcome CardLists::focusOwner(int row) {
    owners_->setCurrentRow(row);
    return followFrom(ownerPasses_);
}

Outcome CardLists::focusPass(int row) {
    passes_->setCurrentRow(row);
    return followFrom(passCars_);
}

void CardLists::focusCar(int row) {
    cars_->setCurrentRow(row);
}

Outcome CardLists::reload(DetailLink* above, LiveDataset& list, std::optional<int> kod,
                          DetailLink* below) {
    // A detail is read through its link: the master's focused row, or nothing without one.
    const Outcome read = guarded([&] { above ? above->follow() : list.reopen(); });
    if (read.hasMessage())
        return read;
    // The focus moves before the lists below follow, so they are read for the row just saved.
    if (kod)
        list.setCurrentRow(list.rows().findRow(kKod, *kod));
    // The cars list has nothing below it, so it passes a null link and stops here.
    return below ? followFrom(below) : Outcome::ok();
}

Outcome CardLists::reloadOwners(std::optional<int> kod) {
    return reload(nullptr, *owners_, kod, ownerPasses_);
}

Outcome CardLists::reloadPasses(std::optional<int> kod) {
    return reload(ownerPasses_, *passes_, kod, passCars_);
}

Outcome CardLists::reloadCars(std::optional<int> kod) {
    return reload(passCars_, *cars_, kod, nullptr);
}

std::optional<int> CardLists::focusedOwner() const {
    return focusedKey(*owners_);
}
std::optional<int> CardLists::focusedPass() const {
    return focusedKey(*passes_);
}
std::optional<int> CardLists::focusedCar() const {
    return focusedKey(*cars_);
}

int CardLists::ownerRow() const {
    return owners_->currentRow();
}
int CardLists::passRow() const {
    return passes_->currentRow();
}
int CardLists::carRow() const {
    return cars_->currentRow();
}

RowSet CardLists::ownerRows() const {
    RowSet rows = owners_->rows();
    addOwnerTexts(rows);
    return rows;
}

RowSet CardLists::passRows() const {
    RowSet rows = passes_->rows();
    addPassTexts(rows);
    return rows;
}

RowSet CardLists::carRows() const {
    // Cars have no calculated columns, so their rows are returned as read.
    return cars_->rows();
}
