/*
 * Builds and runs the garage card: the basics strip and the owners, passes and cars lists on the
 * first tab, a dues tab, one meter tab per resource, pages added by other subsystems, a debt
 * panel, and the save and transfer buttons. Opening goes through openNewGarage or openGarage and
 * then fill, which loads the controls, lists, access and debts; save gathers the controls into
 * GarageInput for saveGarage. state_ decides whether a save adds or updates and whether tabs other
 * than the basics may be entered. CardLists drives the three lists; each child dialog or delete
 * reloads its list and redraws all three.
 */
#include "card/tgarmain.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include "card/car_commands.h"
#include "card/card_commands.h"
#include "card/card_list_box.h"
#include "card/card_lists.h"
#include "card/owner_commands.h"
#include "card/pass_commands.h"
#include "card/tavto.h"
#include "card/tprop.h"
#include "card/tvlad.h"
#include "core/clock.h"
#include "core/session.h"
#include "data/resources.h"
#include "data/row_set_model.h"
#include "data/tdm.h"
#include "ui/captioned.h"
#include "ui/card_page.h"
#include "ui/dialog_buttons.h"
#include "ui/focus_input.h"
#include "ui/numeric_edit.h"
#include "ui/screen_fit.h"
#include "ui/typed_length.h"
#include "ui/wait.h"

namespace {

// The order follows the inner index of GarageInput::meters.
const char* const kMeterCaptions[] = {"№ счётчика", "№ пломбы", "Поверка (установка)"};

// Debt boxes start at "0"; only refreshDebt writes them afterwards.
QLineEdit* readOnlyBox() {
    auto* e = new QLineEdit(QStringLiteral("0"));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(80);
    return e;
}

}  // namespace

TGarMain::TGarMain(Session& session, QWidget* parent)
    : CardFace(parent), session_(session), lists_(std::make_unique<CardLists>(session.tdm)) {
    setObjectName(QStringLiteral("TGarMain"));
    setWindowTitle(QStringLiteral("Сведения о гараже"));

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabs"));
    auto* basics = new QWidget;
    auto* basicsLayout = new QVBoxLayout(basics);
    basicsLayout->addWidget(buildBasics());
    // The lists get stretch 1, so extra height goes to them rather than to the basics strip.
    basicsLayout->addWidget(buildLists(), 1);
    tabs_->addTab(basics, QStringLiteral("Сведения о гараже"));
    auto* dues = new QWidget;
    new QVBoxLayout(dues);
    tabs_->addTab(dues, QStringLiteral("Членские взносы"));
    for (size_t r = 0; r < kResources.size(); ++r) {
        auto* page = new QWidget;
        auto* l = new QVBoxLayout(page);
        l->addWidget(buildMeterStrip(r));
        const int index = tabs_->addTab(page, QString::fromUtf8(kResources[r].tabCaption));
        // Resource tabs follow basics and dues, so their positions must agree with resourceTab;
        // the assertion catches a reorder of kResources or of the tabs above.
        Q_ASSERT(index == resourceTab(kResources[r].code));
    }
    // Pages are placed into tabs by index, so every fixed tab must exist first.
    addExtensionPages();
    connect(tabs_, &QTabWidget::currentChanged, this, &TGarMain::onTabChanged);

    DialogButtons buttons = makeDialogButtons(this, QStringLiteral("Сохранить"),
                                              QStringLiteral("Закрыть"), [this] { save(); });
    save_ = buttons.accept;
    save_->setObjectName(QStringLiteral("btnSave"));
    auto* transfer = new QPushButton(QStringLiteral("Переоформление"));
    transfer->setObjectName(QStringLiteral("btnTransfer"));
    // Without a transfer command from a subsystem, the button stays visible but disabled.
    if (const CardCommand& command = cardExtensions().transfer)
        connect(transfer, &QPushButton::clicked, this, [this, command] { command(*this); });
    else
        transfer->setEnabled(false);
    // Inserting at 0 puts the transfer button left of Сохранить and Закрыть.
    static_cast<QHBoxLayout*>(buttons.row->layout())->insertWidget(0, transfer);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrollable(tabs_), 1);
    layout->addWidget(buildDebtPanel());
    layout->addWidget(buttons.row);
    fitToScreen(this, QSize(1100, 760));
}

TGarMain::~TGarMain() = default;

void TGarMain::addExtensionPages() {
    // Each page is created for this card and parented to it, so it goes with the card; pages_ maps
    // the tab index to its page for showGarageOnPage.
    for (const auto& [index, factory] : cardExtensions().pages) {
        CardPage* page = factory(session_);
        page->setParent(this);
        tabs_->widget(index)->layout()->addWidget(page);
        pages_[index] = page;
        connect(page, &CardPage::debtChanged, this, &TGarMain::onDebtChanged);
    }
    // Tabs without a page get a stretch that keeps their content at the top.
    for (int i = 0; i < tabs_->count(); ++i)
        if (!pages_.count(i))
            static_cast<QVBoxLayout*>(tabs_->widget(i)->layout())->addStretch(1);
}

void TGarMain::showGarageOnPage(int index) {
    // An Unsaved card passes 0 instead of the reserved kodGar, so pages see no garage until the
    // first save.
    const auto page = pages_.find(index);
    if (page != pages_.end())
        page->second->showGarage(state_ == GarageState::Saved ? session_.kodGar : 0);
}

// A page that changed the debts refreshes the panel and signals the register, as a save would.
void TGarMain::onDebtChanged() {
    refreshDebt();
    emit garageSaved(session_.kodGar);
}

QWidget* TGarMain::buildBasics() {
    using G = GarageInput;
    auto* strip = new QWidget;
    auto* grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 0, 0, 0);

    QLineEdit* numGar = bound_.text(&G::numGar, 10);
    numGar->setAlignment(Qt::AlignCenter);
    // The building type box starts without names; fill supplies them from the opening.
    vidStr_ = bound_.names(&G::vidStr, 50, {});
    const std::pair<const char*, QWidget*> first[] = {
        {"№ гаража", numGar},
        {"№ ряда", bound_.text(&G::numRd, 10)},
        {"Вид строения", vidStr_},
    };
    int column = 0;
    for (const auto& [caption, control] : first)
        grid->addWidget(captioned(caption, control), 0, column++);
    // The amount boxes accept decimal typing only, but saveGarage still reads them and may refuse.
    for (auto [caption, member] :
         {std::pair{"Длина", &G::dlina}, std::pair{"Ширина", &G::shir},
          std::pair{"Высота", &G::vys}, std::pair{"Стоимость гаража", &G::stoim}}) {
        QLineEdit* e = bound_.text(member, 10);
        NumericEditFilter::install(e, NumericEditFilter::Kind::Decimal);
        grid->addWidget(captioned(caption, e), 0, column++);
    }
    const std::pair<const char*, QWidget*> second[] = {
        {"№ решения", bound_.text(&G::resh, 30)},
        {"Дата решения", bound_.date(&G::datResh, session_.clock.today())},
        {"Регистрирующий орган", bound_.text(&G::regOrg, 100)},
        {"Инвентарный №", bound_.text(&G::inv, 30)},
    };
    // The spans 2+1+3+1 make seven columns, as many as the first row's three captioned boxes plus
    // four amounts.
    const int spans[] = {2, 1, 3, 1};
    column = 0;
    for (size_t i = 0; i < std::size(second); ++i) {
        grid->addWidget(captioned(second[i].first, second[i].second), 1, column, 1, spans[i]);
        column += spans[i];
    }
    return strip;
}

QWidget* TGarMain::buildLists() {
    owners_ = new CardListBox(QStringLiteral("Владельцы"), ownerColumns());
    owners_->setObjectName(QStringLiteral("owners"));
    owners_->model()->setGreyOf(ownerGreyed);
    passes_ = new CardListBox(QStringLiteral("Пропуска"), passColumns());
    passes_->setObjectName(QStringLiteral("passes"));
    const Clock& clock = session_.clock;
    passes_->model()->setToneOf(
        [&clock](const RowSet& rows, int row, int) { return passTone(rows, row, clock.today()); });
    cars_ = new CardListBox(QStringLiteral("Автомобили в пропуске"), carColumns());
    cars_->setObjectName(QStringLiteral("cars"));

    connect(owners_, &CardListBox::addRequested, this, &TGarMain::addOwner);
    connect(owners_, &CardListBox::editRequested, this, &TGarMain::editOwner);
    connect(owners_, &CardListBox::deleteRequested, this, &TGarMain::deleteOwner);
    connect(passes_, &CardListBox::addRequested, this, &TGarMain::addPass);
    connect(passes_, &CardListBox::editRequested, this, &TGarMain::editPass);
    connect(passes_, &CardListBox::deleteRequested, this, &TGarMain::deletePass);
    connect(cars_, &CardListBox::addRequested, this, &TGarMain::addCar);
    connect(cars_, &CardListBox::editRequested, this, &TGarMain::editCar);
    connect(cars_, &CardListBox::deleteRequested, this, &TGarMain::deleteCar);

    // The lists below follow the cursor of the one above.
    connect(owners_, &CardListBox::rowFocused, this, [this](int row) {
        // Focusing an owner refocuses CardLists and redraws all three lists, so the passes and
        // cars shown follow the new owner.
        report(lists_->focusOwner(row));
        showLists();
    });
    connect(passes_, &CardListBox::rowFocused, this, [this](int row) {
        report(lists_->focusPass(row));
        showLists();
    });
    // Nothing lies below the cars list, so focusing a car needs no redraw.
    connect(cars_, &CardListBox::rowFocused, this, [this](int row) { lists_->focusCar(row); });

    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(owners_, 0, 0, 1, 2);
    grid->addWidget(passes_, 1, 0);
    grid->addWidget(cars_, 1, 1);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    return box;
}

QWidget* TGarMain::buildMeterStrip(size_t resource) {
    auto* strip = new QWidget;
    auto* l = new QHBoxLayout(strip);
    l->setContentsMargins(0, 0, 0, 0);
    // Meter boxes are outside bound_; fill and save copy them by hand.
    for (size_t i = 0; i < 3; ++i) {
        auto* e = new QLineEdit;
        limitTyping(e, 50);
        meters_[resource][i] = e;
        l->addWidget(captioned(QString::fromUtf8(kMeterCaptions[i]), e, 160), 1);
    }
    return strip;
}

QWidget* TGarMain::buildDebtPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Текущая задолженность"));
    panel->setObjectName(QStringLiteral("debtPanel"));
    auto* l = new QHBoxLayout(panel);
    auto add = [l](const QString& caption) {
        QLineEdit* box = readOnlyBox();
        auto* label = new QLabel(caption);
        // The buddy and nameInput tie the caption to its box, so the box can be named and reached
        // by its caption.
        label->setBuddy(box);
        nameInput(box, caption);
        l->addWidget(label);
        l->addWidget(box, 1);
        l->addSpacing(8);
        return box;
    };
    duesDebt_ = add(QStringLiteral("Взносы"));
    // Boxes follow kResources order, the same order refreshDebt reads from DebtPanel::resources.
    for (size_t r = 0; r < kResources.size(); ++r)
        resourceDebt_[r] = add(QString::fromUtf8(kResources[r].debtCaption));
    return panel;
}

bool TGarMain::openNew() {
    const Result<GarageOpening> opened = openNewGarage(session_);
    if (!opened) {
        // A failed open is reported, and false tells the caller not to show the card.
        report(opened.outcome);
        return false;
    }
    state_ = GarageState::Unsaved;
    // A new garage has no owners, passes or cars, so the lists are cleared instead of read.
    lists_->clear();
    fill(*opened);
    return true;
}

bool TGarMain::openExisting(int kod) {
    const Result<GarageOpening> opened = openGarage(session_, kod);
    if (!opened) {
        report(opened.outcome);
        return false;
    }
    state_ = GarageState::Saved;
    // A failure to read the lists is reported, but the card still opens.
    report(lists_->showGarage(kod));
    fill(*opened);
    return true;
}

void TGarMain::openOnTab(int index) {
    // The remembered tab is restored only when it is visible, enabled and allowed in the current
    // state; otherwise the card stays where it is.
    if (index != tabs_->currentIndex() && tabs_->isTabVisible(index) &&
        tabs_->isTabEnabled(index) && !checkTabChange(state_).hasMessage())
        tabs_->setCurrentIndex(index);
}

void TGarMain::fill(const GarageOpening& opening) {
    vidStr_->clear();
    vidStr_->addItems(opening.buildingTypes);
    // addItems on an empty box selects the first name, so the selection is cleared before
    // bound_.load.
    vidStr_->setCurrentIndex(-1);
    bound_.load(opening.values);
    for (size_t r = 0; r < meters_.size(); ++r)
        for (size_t i = 0; i < 3; ++i)
            meters_[r][i]->setText(opening.values.meters[r][i]);
    showLists();
    applyAccess();
    refreshDebt();
    // Pages are told about the garage last, after the lists, access and debts are in place.
    showGarageOnPage(tabs_->currentIndex());
}

void TGarMain::applyAccess() {
    // Access comes from the register rights and the settings row; tabs it denies are hidden, not
    // disabled.
    const CardAccess access = cardAccess(session_.prv, session_.tdm.sett());
    save_->setVisible(access.save);
    save_->setDefault(access.save);
    for (int i = 0; i < kCardTabCount; ++i)
        tabs_->setTabVisible(i, access.tabs[size_t(i)]);
}

void TGarMain::refreshDebt() {
    const Result<DebtPanel> debt = loadDebtPanel(session_);
    if (!debt) {
        report(debt.outcome);
        return;
    }
    duesDebt_->setText(debt->dues);
    for (size_t r = 0; r < resourceDebt_.size(); ++r)
        resourceDebt_[r]->setText(debt->resources[r]);
}

void TGarMain::showLists() {
    owners_->showRows(lists_->ownerRows(), lists_->ownerRow());
    passes_->showRows(lists_->passRows(), lists_->passRow());
    cars_->showRows(lists_->carRows(), lists_->carRow());
}

void TGarMain::onTabChanged(int index) {
    const Outcome refused = checkTabChange(state_);
    // Going back to the basics tab is always allowed; any other tab needs checkTabChange to accept
    // the state.
    if (index == TabBasics || !refused.hasMessage()) {
        showGarageOnPage(index);
        return;
    }
    {
        // Blocking signals keeps the switch back from re-entering onTabChanged.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(TabBasics);
    }
    report(refused);
}

void TGarMain::report(const Outcome& outcome) {
    outcome.report(session_.prompter);
}

void TGarMain::save() {
    GarageInput in;
    in.state = state_;
    bound_.store(in);
    for (size_t r = 0; r < meters_.size(); ++r)
        for (size_t i = 0; i < 3; ++i)
            in.meters[r][i] = meters_[r][i]->text();
    const Result<int> saved = [&] {
        // The wait cursor covers only saveGarage and is gone before any message is reported.
        const WaitCursor wait;
        return saveGarage(session_, in);
    }();
    if (saved) {
        // Only the first save of a new garage switches state_ and reads the lists under the key
        // used; later saves leave the lists alone.
        if (state_ == GarageState::Unsaved) {
            state_ = GarageState::Saved;
            report(lists_->showGarage(*saved));
            showLists();
            showGarageOnPage(tabs_->currentIndex());
        }
        // The register reloads and moves to this garage through followCard.
        emit garageSaved(*saved);
    }
    // A refused save leaves every control as typed, the focus on the one it names.
    report(saved.outcome);
    if (!saved)
        focusRefusedInput(this, saved.outcome);
}

void TGarMain::ownersChanged(std::optional<int> kod) {
    report(lists_->reloadOwners(kod));
    showLists();
    // Owner changes also reach the register, like a garage save.
    emit garageSaved(session_.kodGar);
}

std::optional<int> TGarMain::focusedOwner() const {
    return lists_->focusedOwner();
}

template <class Window, class Data>
void TGarMain::runDialog(Result<Data> opened, Outcome (CardLists::*reload)(std::optional<int>)) {
    // The dialog is shown only when opening succeeded; a refusal, such as an Unsaved garage, is
    // just reported.
    if (!opened) {
        report(opened.outcome);
        return;
    }
    Window window(session_, *opened, this);
    if (window.exec() != QDialog::Accepted)
        return;
    // After an accepted dialog, the list is reloaded with its cursor on the saved row's key.
    report(((*lists_).*reload)(window.savedKod()));
    showLists();
}

void TGarMain::afterDelete(const Change& change, Outcome (CardLists::*reload)(std::optional<int>)) {
    report(change.outcome);
    // When nothing was deleted, the list keeps its rows and cursor.
    if (!change.changed)
        return;
    report(((*lists_).*reload)(std::nullopt));
    showLists();
}

void TGarMain::addOwner() {
    runDialog<TVlad>(newOwner(session_, state_), &CardLists::reloadOwners);
}

void TGarMain::editOwner() {
    // Without a focused row, editing does nothing and shows no message.
    if (const auto kod = lists_->focusedOwner())
        runDialog<TVlad>(openOwner(session_, *kod), &CardLists::reloadOwners);
}

void TGarMain::deleteOwner() {
    afterDelete(::deleteOwner(session_, lists_->focusedOwner()), &CardLists::reloadOwners);
}

void TGarMain::addPass() {
    runDialog<TProp>(newPass(session_, state_, lists_->focusedOwner()), &CardLists::reloadPasses);
}

void TGarMain::editPass() {
    if (const auto kod = lists_->focusedPass())
        runDialog<TProp>(openPass(session_, *kod), &CardLists::reloadPasses);
}

void TGarMain::deletePass() {
    afterDelete(::deletePass(session_, lists_->focusedPass()), &CardLists::reloadPasses);
}

void TGarMain::addCar() {
    runDialog<TAvto>(newCar(session_, state_, lists_->focusedPass()), &CardLists::reloadCars);
}

void TGarMain::editCar() {
    if (const auto kod = lists_->focusedCar())
        runDialog<TAvto>(openCar(session_, *kod), &CardLists::reloadCars);
}

void TGarMain::deleteCar() {
    afterDelete(::deleteCar(session_, lists_->focusedCar()), &CardLists::reloadCars);
}
