#pragma once
#include <QDialog>
#include "reference/simple_directory.h"

class DirectoryModel;
class QTableView;
class QWidget;
struct Session;

// The one window of the four small directories: the menu item chooses the list, its
// caption and whether it may be changed. Created once and reused. Names are typed into the
// list itself; closed(use) tells which directory was shown, so the register can refill its
// filters.
class TSprDir : public QDialog {
    Q_OBJECT
  public:
    explicit TSprDir(Session& session, QWidget* parent = nullptr);

    // Shows the directory of use modally (after reading it).
    int execFor(const DirectoryUse& use);
    bool load(const DirectoryUse& use);
    void done(int result) override;

    void addName();
    void saveName();
    void deleteName();

    QTableView* grid() const { return grid_; }
    DirectoryModel* model() const { return model_; }
    QWidget* buttonPanel() const { return panel_; }

  signals:
    void closed(const DirectoryUse& use);

  private:
    std::optional<int> writeName(int kod, const QString& name);

    Session& session_;
    const DirectoryUse* use_ = nullptr;
    QTableView* grid_ = nullptr;
    DirectoryModel* model_ = nullptr;
    QWidget* panel_ = nullptr;
};
