#pragma once
#include <QDialog>

class QComboBox;
class RowSetModel;
class ToneGrid;
struct Session;

// "Отчёт по счётчикам": the latest reading of one resource for every garage with a
// responsible owner. Titles sort the list, ascending then descending. Reads only.
class TMeterReport : public QDialog {
    Q_OBJECT
  public:
    // Opens with the empty item chosen and the list empty.
    explicit TMeterReport(Session& session, QWidget* parent = nullptr);

    void refresh();  // the refresh button: the chosen resource
    QComboBox* resourceList() const { return resource_; }
    RowSetModel* model() const { return model_; }
    ToneGrid* grid() const { return grid_; }

  private:
    void onHeaderClicked(int section);

    Session& session_;
    QComboBox* resource_ = nullptr;
    RowSetModel* model_ = nullptr;
    ToneGrid* grid_ = nullptr;
};
