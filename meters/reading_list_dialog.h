#pragma once
#include <QTableWidget>
#include "meters/reading_list_commands.h"
#include "ui/record_dialog.h"

class DateBox;
class QComboBox;
class QLabel;
class RegisterFace;

// The list's grid: only the new reading is typed; a digit starts typing into the focused
// row's cell, and Enter (typing or not) goes down to the next row's new reading.
class ReadingListGrid : public QTableWidget {
    Q_OBJECT
  public:
    using QTableWidget::QTableWidget;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    void goDown();
};

// "Ввод показаний списком": the readings of one meter for many garages at once, row after
// row; "Принять" saves every filled row as one resumable run.
class TPokazList : public RecordDialog {
    Q_OBJECT
  public:
    // garages in the register's order; tab, when given, is re-opened after the run.
    TPokazList(Session& session, const QList<int>& garages, RegisterFace* tab,
               QWidget* parent = nullptr);

    ReadingListGrid* grid() const { return grid_; }
    int resource() const;
    // Chooses the resource and reads the rows for it again; typed readings stay.
    void chooseResource(int code);
    // "Из файла…": the new readings from a sheet the person chooses.
    void importFromFile();

  protected:
    Result<int> save() override;

  private:
    void loadRows();
    void showRows();
    void followRow(int row);
    void readTyped();
    void afterRun(const BulkCharge& run);
    void showCount();

    QList<int> garages_;
    RegisterFace* tab_ = nullptr;
    QList<ReadingListRow> rows_;
    bool filling_ = false;

    QComboBox* resource_ = nullptr;
    DateBox* dat_ = nullptr;
    ReadingListGrid* grid_ = nullptr;
    QLabel* count_ = nullptr;
};
