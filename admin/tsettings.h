#pragma once
#include <QDialog>
#include <array>
#include "admin/program_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
struct Session;

// "Настройки программы": the tab "Общие" (running payment number, services kept, the
// standard garage and the standard dues rates) and the tab "Настройки подключения" (the
// connection file). Created once and reused. closed() is emitted whichever way the dialog
// closes, so the register can follow the service flags.
class TSettings : public QDialog {
    Q_OBJECT
  public:
    explicit TSettings(Session& session, QWidget* parent = nullptr);

    bool load();
    int exec() override;
    void done(int result) override;

    SettingsForm form() const;
    QLabel* areaWarning() const { return areaWarning_; }

  signals:
    void closed();

  private:
    QWidget* buildGeneralTab();
    QWidget* buildConnectionTab();
    void onSizeChanged();
    void onAreaChanged();
    void onAccept();

    Session& session_;
    SettingsForm loaded_;
    QTabWidget* tabs_ = nullptr;
    QSpinBox* nump_ = nullptr;
    QComboBox* valuta_ = nullptr;
    std::array<QCheckBox*, 5> services_{};
    QLineEdit* sdlin_ = nullptr;
    QLineEdit* sshir_ = nullptr;
    QLineEdit* svys_ = nullptr;
    QLineEdit* splos_ = nullptr;
    QLineEdit* vznosm_ = nullptr;
    QLineEdit* vznosp_ = nullptr;
    QLabel* areaWarning_ = nullptr;
    QLabel* areaNote_ = nullptr;
    QRadioButton* local_ = nullptr;
    QRadioButton* network_ = nullptr;
    QLineEdit* ipadr_ = nullptr;
    QLineEdit* basePath_ = nullptr;
};
