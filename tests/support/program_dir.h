#pragma once
#include <QString>
#include <QTemporaryDir>

// The folder of one run of the program: where it looks for Connection and korvel.ini.
class ProgramDir {
  public:
    // With the trailing separator, as the program folder is passed around.
    QString path() const { return tmp_.path() + QLatin1Char('/'); }

    // A Connection file for the embedded engine and the given database file; fewer lines
    // than the six a valid file has make a damaged one.
    void writeConnection(const QString& basePath, int lineCount = 6);

  private:
    QTemporaryDir tmp_;
};
