#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The sheet an .xls workbook opens on, as its name. libfreexl reads the cells but not
// which sheet was active when the workbook was saved: that is the workbook window's
// current tab, kept in the book's own stream inside the compound file.

// The book stream ("Workbook", or "Book" of older versions) of a compound file's bytes;
// nullopt when the file is no compound file or the stream cannot be followed.
std::optional<QByteArray> xlsBookStream(const QByteArray& file);

// The name of the active sheet in a book stream; nullopt when the stream holds no list of
// sheets. A book without a window record opens on its first sheet.
std::optional<QString> xlsActiveSheetName(const QByteArray& bookStream);
