#pragma once
#include <memory>
#include <optional>
#include "core/outcome.h"
#include "data/row_set.h"

class DetailLink;
class LiveDataset;
class TDM;

// The three linked lists of the card: the owners of its garage, the passes of the focused
// owner, the cars on the focused pass. Every list is read by the key of its master
// (KOD_GAR, KOD_VLAD, KOD_PROP), so it shows the card's own garage whatever the register
// shows. A database failure comes back as an outcome; the windows never catch.
class CardLists {
  public:
    explicit CardLists(TDM& dm);
    ~CardLists();
    CardLists(const CardLists&) = delete;
    CardLists& operator=(const CardLists&) = delete;

    // The owners of the garage, the passes of the first one and the cars of its first pass.
    Outcome showGarage(int kodGar);
    // Nothing in any list: a new garage before its first save.
    void clear();

    // Moving the focus; the lists below follow.
    Outcome focusOwner(int row);
    Outcome focusPass(int row);
    void focusCar(int row);

    // After an accepted dialog or a deletion: the list is read again and the focus goes to
    // the row kod when given and still there, otherwise to the first row.
    Outcome reloadOwners(std::optional<int> kod = std::nullopt);
    Outcome reloadPasses(std::optional<int> kod = std::nullopt);
    Outcome reloadCars(std::optional<int> kod = std::nullopt);

    // Keys of the focused rows: what "Редактировать", "Удалить" and the add commands of
    // the lists below take.
    std::optional<int> focusedOwner() const;
    std::optional<int> focusedPass() const;
    std::optional<int> focusedCar() const;
    // Positions of the focused rows, -1 for none.
    int ownerRow() const;
    int passRow() const;
    int carRow() const;

    // The rows as the grids show them, calculated texts included.
    RowSet ownerRows() const;
    RowSet passRows() const;
    RowSet carRows() const;

  private:
    Outcome reload(DetailLink* above, LiveDataset& list, std::optional<int> kod, DetailLink* below);
    Outcome followFrom(DetailLink* link);

    std::unique_ptr<LiveDataset> owners_, passes_, cars_;
    // Switched off: they follow only when told to, inside a guarded call, so a failure of
    // the database never unwinds through a signal.
    DetailLink* ownerPasses_;
    DetailLink* passCars_;
};
