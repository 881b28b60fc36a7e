#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// A document written a part at a time that is whole on disk between parts: its head and
// closing text are saved first, then each part is written over the closing text with the
// closing text after it, in one write, and flushed to the disk before append() returns. A
// record kept elsewhere of what is in the file may then say so.
class GrowingDocument {
  public:
    // A new file holding head and tail; false when it cannot be saved.
    bool create(const QString& path, const QByteArray& head, const QByteArray& tail);
    bool append(const QByteArray& part);
    // The length of the file before its closing text.
    qint64 end() const { return end_; }

  private:
    QFile file_;
    QByteArray tail_;
    qint64 end_ = 0;
};

// A document cut short while a part was written: what came before end is kept and the
// closing text written after it. False when the file is not there or is shorter.
bool cutBackDocument(const QString& path, qint64 end, const QByteArray& tail);
