// Database failures said to the user in Italian: SQLite's English text never reaches the user; the
// archive layer's own texts (Italian) follow a sentence that does not name what they name.

#include "engine/databasefailure.h"

#include "platform/db.h"
#include "support/fixtures.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using zav::engine::databaseFailureText;
using zav::platform::Database;
using zav::platform::DbError;

// Each case pairs a raw failure text with what the user sees: SQLite's English texts are replaced
// whole, while the archive layer's Italian texts follow a general sentence on a line of their own.
TEST(DatabaseFailure, DatabaseTextsAreSaidInItalian)
{
    const struct
    {
        const char *text;
        const char *said;
    } cases[] = {
        { "no such table: CODIF_PIANI", "Nell'archivio manca la tabella CODIF_PIANI." },
        { "Tabella non trovata: MIL_RISC", "Nell'archivio manca la tabella MIL_RISC." },
        { "no such column: HPIANO", "Nell'archivio manca il campo HPIANO." },
        { "table CODIF_PIANI has no column named HPIANO",
            "Nella tabella CODIF_PIANI dell'archivio manca il campo HPIANO." },
        { "attempt to write a readonly database",
            "L'archivio è di sola lettura: le modifiche non possono essere salvate." },
        { "database or disk is full",
            "Il disco è pieno: le modifiche non possono essere salvate. Liberare spazio sul disco e "
            "riprovare." },
        { "file is not a database", "Il file non è un archivio di Zav: non è un database." },
        { "database is locked", "L'archivio è in uso da un'altra operazione: riprovare fra poco." },
        { "database disk image is malformed", "L'archivio è danneggiato." },
        { "unable to open database file",
            "Impossibile aprire l'archivio: il file o la sua cartella non sono accessibili." },
        { "UNIQUE constraint failed: T.A",
            "Un valore non rispetta un vincolo dell'archivio: è doppio, o manca dove è richiesto." },
        { "near \"X\": syntax error",
            "Errore dell'archivio. L'istruzione inviata all'archivio non è stata eseguita (errore interno "
            "del programma)." },
        { "SQL logic error",
            "Errore dell'archivio. L'istruzione inviata all'archivio non è stata eseguita (errore interno "
            "del programma)." },
        { "Database non trovato: /tmp/PROVA.CDB",
            "L'archivio non è stato trovato.\nDatabase non trovato: /tmp/PROVA.CDB" },
        { "Valore numerico non valido: x", "Errore dell'archivio.\nValore numerico non valido: x" },
    };
    // SCOPED_TRACE puts the raw text into any failure message, so a mismatch shows which case
    // broke.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(databaseFailureText(QString::fromUtf8(c.text)), QString::fromUtf8(c.said));
    }
    // An empty text gives the general sentence alone, with no newline and nothing after it.
    EXPECT_EQ(databaseFailureText(QString()), QStringLiteral("Errore dell'archivio."));
}

// Failures the database really gives: a missing table, a write refused as read-only, a full disk
// (a database allowed no more pages stands for it), a file that is not a database.
TEST(DatabaseFailure, RealFailuresOfTheDatabaseAreSaidInItalian)
{
    // The temporary folder and the archive in it are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PROVA.CDB"));
    Database db = Database::create(path);
    db.exec(QStringLiteral("CREATE TABLE T (A TEXT)"));

    // The whole text: SQLite's English one does not follow the sentence.
    const auto said = [](const std::function<void()> &failing) {
        try {
            failing();
        } catch (const DbError &error) {
            return databaseFailureText(error);
        }
        return QStringLiteral("nessun errore");
    };
    EXPECT_EQ(said([&] { db.table(QStringLiteral("CODIF_PIANI")); }),
        QStringLiteral("Nell'archivio manca la tabella CODIF_PIANI."));
    EXPECT_EQ(said([&] { db.query(QStringLiteral("SELECT HPIANO FROM T")); }),
        QStringLiteral("Nell'archivio manca il campo HPIANO."));

    // With query_only on, SQLite refuses every write as a read-only database; it is switched off
    // again so the inserts below can run.
    db.exec(QStringLiteral("PRAGMA query_only = ON"));
    EXPECT_EQ(said([&] {
        db.insert(QStringLiteral("T"), { { QStringLiteral("A"), QStringLiteral("x") } });
    }),
        QStringLiteral("L'archivio è di sola lettura: le modifiche non possono essere salvate."));
    db.exec(QStringLiteral("PRAGMA query_only = OFF"));

    // Limiting the file to three pages makes inserting 1000 rows of 500 characters run out of
    // room, and SQLite then reports a full disk; the loop ends at the first insert that throws.
    db.query(QStringLiteral("PRAGMA max_page_count = 3"));
    EXPECT_EQ(said([&] {
        for (int i = 0; i < 1000; ++i)
            db.insert(QStringLiteral("T"), { { QStringLiteral("A"), QString(500, u'x') } });
    }),
        QStringLiteral(
            "Il disco è pieno: le modifiche non possono essere salvate. Liberare spazio sul disco e "
            "riprovare."));
    // The database is closed before the test moves on to other files in the same folder.
    db.close();

    const QString text = dir.filePath(QStringLiteral("TESTO.CDB"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 200 bytes of 'x' lack the header of an SQLite file, so opening the file reports that it is
    // not a database.
    file.write(QByteArray(200, 'x'));
    file.close();
    EXPECT_EQ(said([&] { Database::open(text); }),
        QStringLiteral("Il file non è un archivio di Zav: non è un database."));
    // Only the first line is compared, because the second repeats the archive layer's own text,
    // which carries the temporary path.
    EXPECT_EQ(said([&] { Database::open(dir.filePath(QStringLiteral("MANCA.CDB"))); }).section(u'\n', 0, 0),
        QStringLiteral("L'archivio non è stato trovato."));
}

// A report of a window that cannot go on shows the Italian text with the critical icon.
TEST(DatabaseFailure, ReportShowsTheItalianText)
{
    // The scripted dialogs record each message box instead of showing it, so they must exist
    // before the report is made.
    zav::platform::ScriptedDialogs dialogs;
    zav::engine::reportDatabaseFailure(QStringLiteral("no such table: ESPRESSIONI"));
    // ASSERT stops the test here if no box was recorded, before at(0) reads an empty list.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Nell'archivio manca la tabella ESPRESSIONI."));
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("!!! Zav - Attenzione - !!!"));
    EXPECT_EQ(dialogs.shown().at(0).icon, zav::platform::MsgIcon::Critical);
}
