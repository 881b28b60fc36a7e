/*
 * Finds the active sheet's name in an .xls workbook by reading its compound file directly.
 * CompoundFile checks the header and collects the allocation table (FAT) through the header's and
 * chained DIFAT entries. directory then loads the directory, the mini stream and its table; stream
 * can follow small streams only after that. xlsBookStream pulls out the Workbook or Book stream,
 * and xlsActiveSheetName walks its global BIFF records for the sheet names and the active tab.
 * Reads past the data give 0, so short input ends in nullopt or a fallback.
 */
#include "sheets/xls_active_sheet.h"

#include <QStringDecoder>
#include <QStringList>
#include <vector>

namespace {

// Sector numbers that end a chain and that mark an unused sector: chain stops at the first and
// refuses the second.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr int kHeaderSize = 512;
constexpr int kDirEntrySize = 128;
// DIFAT entries held by the header itself.
constexpr int kHeaderDifat = 109;

// Little-endian numbers of the file; 0 past its end.
quint32 littleEndian(const QByteArray& b, qsizetype at, int bytes) {
    // Bytes are gathered from the highest down, so bytes 34 12 give 0x1234; a read that crosses
    // the end, even partly, gives 0.
    if (at < 0 || at + bytes > b.size())
        return 0;
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16(littleEndian(b, at, 2));
}

quint32 u32(const QByteArray& b, qsizetype at) {
    return littleEndian(b, at, 4);
}

// The compound file's sectors and allocation tables, read with every index checked: a
// damaged or hostile file ends the reading, never the program.
class CompoundFile {
  public:
    // f_ is a reference, so the caller's bytes must outlive the CompoundFile.
    explicit CompoundFile(const QByteArray& file) : f_(file) {}

    bool open() {
        if (!f_.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")) || f_.size() < kHeaderSize)
            return false;
        // The sector size is 1 << shift, 512 or 4096 bytes; the mini sector must be 64 bytes.
        const int shift = u16(f_, 0x1E);
        const int miniShift = u16(f_, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        sectorSize_ = 1 << shift;
        miniSize_ = 1 << miniShift;
        miniCutoff_ = u32(f_, 0x38);
        // Example: a 2560-byte file with 512-byte sectors has 2559 / 512 = 4 sectors after the
        // header, numbered 0 to 3, and offset(0) is 512.
        sectorCount_ = quint32((f_.size() - 1) / sectorSize_);  // the header is sector -1

        // The allocation table's sectors: 109 in the header, the rest in a DIFAT chain.
        std::vector<quint32> fatSectors;
        for (int i = 0; i < kHeaderDifat; ++i)
            fatSectors.push_back(u32(f_, 0x4C + 4 * i));
        quint32 difat = u32(f_, 0x44);
        // Each DIFAT sector holds sectorSize / 4 - 1 table sector numbers and ends with the next
        // DIFAT sector. The walk stops at any number past the file, and n caps the hops at the
        // sector count, so a looping chain ends too.
        for (quint32 n = 0; difat < sectorCount_ && n < sectorCount_; ++n) {
            const qsizetype at = offset(difat);
            const int entries = sectorSize_ / 4 - 1;
            for (int i = 0; i < entries; ++i)
                fatSectors.push_back(u32(f_, at + 4 * i));
            difat = u32(f_, at + 4 * entries);
        }
        const quint32 fatCount = u32(f_, 0x2C);
        // Only the header's count of table sectors is used, and a table sector outside the file
        // refuses the file; each sector adds sectorSize / 4 entries.
        for (quint32 i = 0; i < fatCount && i < fatSectors.size(); ++i) {
            if (fatSectors[i] >= sectorCount_)
                return false;
            const qsizetype at = offset(fatSectors[i]);
            for (int k = 0; k < sectorSize_ / 4; ++k)
                fat_.push_back(u32(f_, at + 4 * k));
        }
        return !fat_.empty();
    }

    // A stream by its first sector and size, in the sectors of the file or of the mini
    // stream.
    std::optional<QByteArray> stream(quint32 start, quint64 size) const {
        // Streams at or above the cutoff, and every stream when no mini stream was loaded, are
        // read in full sectors; smaller ones come from 64-byte pieces of the mini stream, which
        // directory must load first.
        if (size >= miniCutoff_ || miniStream_.isEmpty())
            return chain(start, size, fat_, sectorSize_, [this](quint32 s, int n) {
                return s < sectorCount_ ? f_.mid(offset(s), n) : QByteArray();
            });
        return chain(start, size, miniFat_, miniSize_, [this](quint32 s, int n) {
            return miniStream_.mid(qsizetype(s) * miniSize_, n);
        });
    }

    // The directory's entries, and the mini stream with its table for small streams.
    std::optional<QByteArray> directory() {
        const std::optional<QByteArray> dir =
            chain(u32(f_, 0x30), quint64(f_.size()), fat_, sectorSize_, [this](quint32 s, int n) {
                return s < sectorCount_ ? f_.mid(offset(s), n) : QByteArray();
            });
        if (!dir || dir->size() < kDirEntrySize)
            return std::nullopt;
        const std::optional<QByteArray> miniFat =
            chain(u32(f_, 0x3C), quint64(u32(f_, 0x40)) * sectorSize_, fat_, sectorSize_,
                  [this](quint32 s, int n) {
                      return s < sectorCount_ ? f_.mid(offset(s), n) : QByteArray();
                  });
        if (miniFat)
            for (qsizetype at = 0; at + 4 <= miniFat->size(); at += 4)
                miniFat_.push_back(u32(*miniFat, at));
        // The root entry's stream is the mini stream.
        const std::optional<QByteArray> mini =
            chain(u32(*dir, 0x74), u32(*dir, 0x78), fat_, sectorSize_, [this](quint32 s, int n) {
                return s < sectorCount_ ? f_.mid(offset(s), n) : QByteArray();
            });
        // A missing mini stream leaves miniStream_ empty, so stream then reads every stream from
        // full sectors.
        if (mini)
            miniStream_ = *mini;
        return dir;
    }

  private:
    // Sector s begins at (s + 1) * sectorSize because the header takes the first sector's place.
    qsizetype offset(quint32 sector) const { return (qsizetype(sector) + 1) * sectorSize_; }

    // Follows a chain of sectors up to size bytes; a chain that loops, leaves the table or
    // runs past the data is refused.
    template <class Read>
    static std::optional<QByteArray> chain(quint32 start, quint64 size,
                                           const std::vector<quint32>& table, int unit, Read read) {
        QByteArray out;
        quint32 s = start;
        // More steps than the table has entries means the chain revisited a sector, so it is
        // refused; an empty read (a sector past the data) is refused too. The last sector is cut
        // to size.
        for (size_t steps = 0; s != kEndOfChain && quint64(out.size()) < size; ++steps) {
            if (s == kFreeSector || s >= table.size() || steps > table.size())
                return std::nullopt;
            const QByteArray part = read(s, unit);
            if (part.isEmpty())
                return std::nullopt;
            out += part;
            s = table[s];
        }
        if (quint64(out.size()) > size)
            out.truncate(qsizetype(size));
        return out;
    }

    const QByteArray& f_;
    int sectorSize_ = 512;
    int miniSize_ = 64;
    quint32 miniCutoff_ = 4096;
    quint32 sectorCount_ = 0;
    std::vector<quint32> fat_;
    std::vector<quint32> miniFat_;
    QByteArray miniStream_;
};

// A directory entry's name.
QString entryName(const QByteArray& dir, qsizetype at) {
    // The stored length counts bytes with the closing null: "Workbook" is 18, which gives 16 bytes
    // and 8 characters; the bound keeps the read inside the 64-byte name field.
    const int bytes = qBound(0, int(u16(dir, at + 0x40)) - 2, 62);
    QString name;
    for (int i = 0; i + 1 < bytes; i += 2)
        name += QChar(u16(dir, at + i));
    return name;
}

// BIFF record types of the book's global part.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kBiff8 = 0x0600;

// A sheet's name in its BOUNDSHEET record: 8-bit or 16-bit characters in BIFF8, bytes in
// the book's code page before.
QString sheetName(const QByteArray& rec, bool biff8, int codePage) {
    // BIFF8 has the count at 6, flags at 7 (bit 0 for 16-bit characters) and characters from 8;
    // earlier versions have the count at 6 and bytes from 7.
    const int count = quint8(rec.size() > 6 ? rec[6] : 0);
    if (biff8) {
        const bool wide = rec.size() > 7 && (rec[7] & 1);
        QString name;
        for (int i = 0; i < count; ++i)
            name += wide ? QChar(u16(rec, 8 + 2 * i))
                         : QChar(char16_t(quint8(8 + i < rec.size() ? rec[8 + i] : 0)));
        return name;
    }
    // Code page 1200 is read as windows-1252, and a page with no decoder falls back to Latin-1.
    QStringDecoder decoder(
        QByteArray("windows-" + QByteArray::number(codePage == 1200 ? 1252 : codePage))
            .constData());
    const QByteArray raw = rec.mid(7, count);
    return decoder.isValid() ? decoder.decode(raw) : QString::fromLatin1(raw);
}

}  // namespace

std::optional<QByteArray> xlsBookStream(const QByteArray& file) {
    CompoundFile cf(file);
    if (!cf.open())
        return std::nullopt;
    const std::optional<QByteArray> dir = cf.directory();
    if (!dir)
        return std::nullopt;
    for (qsizetype at = 0; at + kDirEntrySize <= dir->size(); at += kDirEntrySize) {
        const QString name = entryName(*dir, at);
        // Only entries of object type 2, streams, are matched; the names compare
        // case-insensitively.
        const bool stream = quint8((*dir)[at + 0x42]) == 2;
        if (stream && (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0 ||
                       name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0))
            return cf.stream(u32(*dir, at + 0x74), u32(*dir, at + 0x78));
    }
    return std::nullopt;
}

std::optional<QString> xlsActiveSheetName(const QByteArray& book) {
    if (u16(book, 0) != kBof)
        return std::nullopt;
    const bool biff8 = u16(book, 4) == kBiff8;
    int codePage = 1251;
    int active = 0;
    QStringList names;
    // Records are a type, a length and that many bytes. The walk ends at the first EOF, which
    // closes the global part, or when no 4-byte header fits.
    for (qsizetype at = 0; at + 4 <= book.size();) {
        const quint16 type = u16(book, at);
        const quint16 length = u16(book, at + 2);
        const QByteArray rec = book.mid(at + 4, length);
        at += 4 + length;
        if (type == kEof)
            break;
        // WINDOW1 gives the active tab's index at offset 10; a BOUNDSHEET name is decoded with the
        // code page seen so far, 1251 until a CODEPAGE record comes.
        if (type == kWindow1)
            active = u16(rec, 10);
        else if (type == kCodePage)
            codePage = u16(rec, 0);
        else if (type == kBoundSheet)
            names << sheetName(rec, biff8, codePage);
    }
    if (names.isEmpty())
        return std::nullopt;
    // An active index past the list of names falls back to the first sheet.
    return names.value(active, names.first());
}
