#pragma once
#include <QWidget>
#include <functional>
#include <map>

class TGarMain;
struct Session;

// A tab of the garage card that another subsystem fills: the dues tab, the grids of a
// meter tab. The card tells it which garage it shows; the page tells the card when the
// debt panel needs reading again.
class CardPage : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // The card shows the stored garage kod (0 while the garage is not yet saved). Called
    // when the card opens, after its first save and when the page's tab becomes current.
    virtual void showGarage(int kod) = 0;

  signals:
    // Charges, readings or payments changed: the debt panel and the register are stale.
    void debtChanged();
};

using CardPageFactory = std::function<CardPage*(Session&)>;
using CardCommand = std::function<void(TGarMain&)>;

// What the subsystems add to every garage card opened after they installed themselves.
struct CardExtensions {
    std::map<int, CardPageFactory> pages;  // by tab index (TabDues, resourceTab(code))
    CardCommand transfer;  // "Переоформление"; the button is disabled without it
};

CardExtensions& cardExtensions();
