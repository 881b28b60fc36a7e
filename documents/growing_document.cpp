#include "documents/growing_document.h"

#include <unistd.h>
#include <QSaveFile>

namespace {

bool toDisk(QFile& file) {
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Writes bytes at offset and ends the file there.
bool writeAt(QFile& file, qint64 offset, const QByteArray& bytes) {
    return file.seek(offset) && file.write(bytes) == bytes.size() &&
           file.resize(offset + bytes.size()) && toDisk(file);
}

}  // namespace

bool GrowingDocument::create(const QString& path, const QByteArray& head, const QByteArray& tail) {
    QSaveFile first(path);
    if (!first.open(QIODevice::WriteOnly) ||
        first.write(head + tail) != head.size() + tail.size() || !first.commit())
        return false;
    file_.setFileName(path);
    tail_ = tail;
    end_ = head.size();
    // Unbuffered: a part and the closing text after it go to the file in one write.
    return file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

bool GrowingDocument::append(const QByteArray& part) {
    if (!writeAt(file_, end_, part + tail_))
        return false;
    end_ += part.size();
    return true;
}

bool cutBackDocument(const QString& path, qint64 end, const QByteArray& tail) {
    QFile file(path);
    return file.exists() && file.size() >= end &&
           file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && writeAt(file, end, tail);
}
