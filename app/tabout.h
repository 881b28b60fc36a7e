#pragma once
#include <QDate>
#include <QDialog>

class DesktopShell;
class QLabel;

inline constexpr char kProductAddress[] = "https://example.org/korvel";

// "О программе": heading, version line, the product's address and "ОК".
class TAbout : public QDialog {
    Q_OBJECT
  public:
    explicit TAbout(DesktopShell& shell, QWidget* parent = nullptr);

    // "Версия " + version + " от " + the date in the locale's short format.
    static QString versionLine(const QString& version, const QDate& fileDate);
    // The executable's modification date, or day zero of the date-time scale.
    static QDate executableDate();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    DesktopShell& shell_;
    QLabel* version_;
};
