#pragma once
#include <QDialog>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include "card/card_access.h"
#include "card/card_commands.h"
#include "card/garage_commands.h"
#include "core/outcome.h"
#include "ui/card_page.h"
#include "ui/input_binding.h"

class CardListBox;
class CardLists;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct Session;

// "Сведения о гараже": one garage's basic information, its owners, passes and cars, its
// dues and meter tabs and the debt panel. Opened modally by the register; every change is
// written at once, so closing asks nothing.
class TGarMain : public CardFace {
    Q_OBJECT
  public:
    explicit TGarMain(Session& session, QWidget* parent = nullptr);
    ~TGarMain() override;

    // Fill the card for a new garage or for the stored garage kod; false (the message
    // shown) when it cannot be read.
    bool openNew();
    bool openExisting(int kod);
    // Shows tab index, where this user sees it and may go to it; else the card stays where it is.
    void openOnTab(int index);

    // "Сохранить": the basic information and the meter strips.
    void save();

    void ownersChanged(std::optional<int> kod) override;
    std::optional<int> focusedOwner() const override;
    GarageState state() const override { return state_; }
    QTabWidget* tabs() const { return tabs_; }
    CardListBox* owners() const { return owners_; }
    CardListBox* passes() const { return passes_; }
    CardListBox* cars() const { return cars_; }

  signals:
    // The garage row, or something of the garage another tab keeps, was written; kod is the
    // card's garage.
    void garageSaved(int kod);

  private:
    QWidget* buildBasics();
    // The pages other subsystems install (dues, meter grids) go into their tabs.
    void addExtensionPages();
    void showGarageOnPage(int index);
    void onDebtChanged();
    QWidget* buildLists();
    QWidget* buildMeterStrip(size_t resource);
    QWidget* buildDebtPanel();
    void fill(const GarageOpening& opening);
    void applyAccess();
    void refreshDebt();
    void showLists();
    void onTabChanged(int index);
    void report(const Outcome& outcome);

    // The commands of the three lists.
    void addOwner();
    void editOwner();
    void deleteOwner();
    void addPass();
    void editPass();
    void deletePass();
    void addCar();
    void editCar();
    void deleteCar();
    // A dialog the command opened (or its refusal); after "Принять" the list is read again
    // with the cursor on the row written.
    template <class Window, class Data>
    void runDialog(Result<Data> opened, Outcome (CardLists::*reload)(std::optional<int>));
    void afterDelete(const Change& change, Outcome (CardLists::*reload)(std::optional<int>));

    Session& session_;
    GarageState state_ = GarageState::Unsaved;
    std::unique_ptr<CardLists> lists_;
    InputBinding<GarageInput> bound_;

    QTabWidget* tabs_ = nullptr;
    QComboBox* vidStr_ = nullptr;
    std::array<std::array<QLineEdit*, 3>, 4> meters_{};
    CardListBox* owners_ = nullptr;
    CardListBox* passes_ = nullptr;
    CardListBox* cars_ = nullptr;
    QLineEdit* duesDebt_ = nullptr;
    std::array<QLineEdit*, 4> resourceDebt_{};
    QPushButton* save_ = nullptr;
    std::map<int, CardPage*> pages_;
};
