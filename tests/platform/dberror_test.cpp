// The database's failure texts sorted once for both their readers: the code callers branch on and
// the kind of failure a message for the user tells, with the names the text gives.

#include "platform/dberror.h"

#include <gtest/gtest.h>

using namespace zav::platform;

TEST(DbFailureReading, SqliteTextsGiveTheirCodeAndTheirKind)
{
    const struct
    {
        const char *text;
        int code;
        FailureKind kind;
        QStringList names;
    } cases[] = {
        { "no such table: CODIF_PIANI", DbErrorCode::ItemNotFound, FailureKind::MissingTable,
            { QStringLiteral("CODIF_PIANI") } },
        { "table CODIF_PIANI has no column named HPIANO", DbErrorCode::ItemNotFound,
            FailureKind::MissingFieldOfTable, { QStringLiteral("CODIF_PIANI"), QStringLiteral("HPIANO") } },
        { "duplicate column name: HPIANO", DbErrorCode::FieldExists, FailureKind::Other, {} },
        { "table [CODIF_PIANI] already exists", DbErrorCode::TableExists, FailureKind::OtherSqlite, {} },
        { "attempt to write a readonly database", DbErrorCode::PermissionDenied, FailureKind::ReadOnly, {} },
        { "database is locked", DbErrorCode::PermissionDenied, FailureKind::InUse, {} },
        // A table locked inside the connection is not the archive held by another one.
        { "database table is locked", DbErrorCode::Failed, FailureKind::InUse, {} },
        { "database or disk is full", DbErrorCode::DiskFull, FailureKind::DiskFull, {} },
        { "disk I/O error", DbErrorCode::DiskError, FailureKind::DiskError, {} },
        { "file is not a database", DbErrorCode::Failed, FailureKind::NotADatabase, {} },
        { "near \"X\": syntax error", DbErrorCode::Failed, FailureKind::OtherSqlite, {} },
        { "Valore numerico non valido: x", DbErrorCode::Failed, FailureKind::Other, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const FailureReading reading = readFailureText(QString::fromUtf8(c.text));
        EXPECT_EQ(reading.code, c.code);
        EXPECT_EQ(reading.kind, c.kind);
        EXPECT_EQ(reading.names, c.names);
    }
}
