#pragma once
#include <QString>

namespace fb {
class DbError;
}

// What the user is told when the database fails: a short sentence saying what to do,
// then, after an empty line, the engine's own text for the administrator. Failures the
// wrapper raised itself (no engine codes) already carry their Russian text alone.
QString userMessage(const fb::DbError& error);

// The sentences, one per failure the office can act on (kDatabaseInUseMessage is in
// data/tdm.h).
inline constexpr char kServerUnreachableMessage[] =
    "Сервер базы данных недоступен. Проверьте, что сервер запущен и адрес в файле Connection "
    "верен.";
inline constexpr char kLoginRefusedMessage[] =
    "Сервер базы данных не принял имя пользователя или пароль. Проверьте параметры User и "
    "Password в разделе [Database] файла korvel.ini.";
inline constexpr char kConnectFailedMessage[] = "Не удалось подключиться к базе данных.";
inline constexpr char kDatabaseFileUnreadableMessage[] =
    "Файл базы данных не найден или не читается. Проверьте путь к базе в файле Connection и "
    "доступ к файлу.";
inline constexpr char kLockConflictMessage[] =
    "Запись изменена другим пользователем. Повторите операцию позже.";
inline constexpr char kUniqueViolationMessage[] =
    "Такая запись уже есть в базе данных. Обновите данные и повторите операцию.";
inline constexpr char kConnectionLostMessage[] =
    "Соединение с базой данных потеряно. Проверьте сеть и сервер, затем перезапустите "
    "программу.";
inline constexpr char kStringTooLongMessage[] = "Текст длиннее, чем допускает поле базы данных.";
inline constexpr char kNotRepresentableMessage[] =
    "Текст содержит символы, которые нельзя сохранить в базе данных.";
inline constexpr char kValueOutOfRangeMessage[] = "Значение не помещается в поле базы данных.";
inline constexpr char kEngineLockFolderMessage[] =
    "Локальная база данных недоступна этому пользователю компьютера: папку блокировок "
    "встроенного сервера базы данных создал другой пользователь. Храните файл базы в своей "
    "папке программы (~/.local/share/Korvel) или работайте через сервер базы данных (строка "
    "server в файле Connection).";
inline constexpr char kDatabaseErrorMessage[] = "Ошибка базы данных.";
