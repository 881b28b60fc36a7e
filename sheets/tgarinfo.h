#pragma once
#include <QDialog>
#include <QList>
#include <array>
#include "sheets/garage_info.h"

class QCheckBox;
struct Session;

// "Вывод сведений о гаражах": the six boxes of what to add to the sheets, then "Принять"
// writes them for the garages it was opened for. Created once and shown again for each
// selection; every showing clears the boxes and enables those the user may tick.
class TGarInfo : public QDialog {
    Q_OBJECT
  public:
    explicit TGarInfo(Session& session, QWidget* parent = nullptr);

    // Clears and enables the boxes, remembers the garages and shows the dialog modally.
    // Returns the garage where writing failed, if it did.
    std::optional<int> run(const QList<int>& garages);

    GarageInfoOptions options() const;
    QCheckBox* passesBox() const { return passes_; }
    QCheckBox* duesBox() const { return dues_; }
    QCheckBox* meterBox(int i) const { return meters_[size_t(i)]; }

  private:
    void prepare();
    void onAccept();

    Session& session_;
    QList<int> garages_;
    std::optional<int> failed_;
    QCheckBox* passes_ = nullptr;
    QCheckBox* dues_ = nullptr;
    std::array<QCheckBox*, 4> meters_{};
};
