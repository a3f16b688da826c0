/*
 * Tests ZipFile by writing small source files into a temporary folder, adding them under entry
 * names, committing, and reopening the zip to compare entries, bytes and comment. Nothing reaches
 * the zip's path until commit(): a ZipFile dropped without it leaves no file, or leaves the zip
 * already there as it was. A commit over an existing zip replaces it rather than adding to it.
 * Failures surface as ZipError, and some tests also check the words of its message.
 */
#include "platform/zipfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zav::platform;

namespace {

// Returns the path so a test can write a file and name it in one declaration; it reports with
// ADD_FAILURE because gtest's ASSERT macros only work in functions returning void.
QString writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as a failure too, not only a file that will not open.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

} // namespace

TEST(ZipFile, WrittenEntriesReadBackWithTheirNamesAndBytes)
{
    QTemporaryDir dir;
    // Larger than the other sources, and filled with bytes that include zeros: byte i is i*7 mod
    // 251, so byte 0 is 0 and byte 40 is 280-251 = 29.
    QByteArray binary(70000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7 % 251);
    const QString first = writeFile(dir.filePath(QStringLiteral("PROVA.CDB")), binary);
    const QString second = writeFile(dir.filePath(QStringLiteral("nota.txt")), "Relazione è pronta");
    const QString zipPath = dir.filePath(QStringLiteral("PROVA.zip"));

    ZipFile zip = ZipFile::create(zipPath);
    zip.addFile(QStringLiteral("PROVA.CDB"), first);
    // The entry's name differs from the source file's and holds an accented letter, so reading it
    // back by that name checks that names are kept as given.
    zip.addFile(QStringLiteral("città.txt"), second);
    zip.commit();

    const ZipFile read = ZipFile::openForReading(zipPath);
    // Entries come back in the order they were added.
    EXPECT_EQ(read.entries(), QStringList({ QStringLiteral("PROVA.CDB"), QStringLiteral("città.txt") }));
    EXPECT_EQ(read.read(QStringLiteral("PROVA.CDB")), binary);
    EXPECT_EQ(read.read(QStringLiteral("città.txt")), QByteArray("Relazione è pronta"));
    // Reading a name the zip does not hold throws rather than giving empty bytes.
    EXPECT_THROW(read.read(QStringLiteral("ALTRO.CDB")), ZipError);
}

TEST(ZipFile, CommitReplacesAnOlderZipOfTheSameName)
{
    QTemporaryDir dir;
    const QString a = writeFile(dir.filePath(QStringLiteral("A.CDB")), "uno");
    const QString b = writeFile(dir.filePath(QStringLiteral("B.CDB")), "due");
    const QString zipPath = dir.filePath(QStringLiteral("copia.zip"));
    {
        ZipFile zip = ZipFile::create(zipPath);
        zip.addFile(QStringLiteral("A.CDB"), a);
        zip.commit();
    }
    // A second create on the same path starts empty; after its commit, only B is in the zip.
    ZipFile zip = ZipFile::create(zipPath);
    zip.addFile(QStringLiteral("B.CDB"), b);
    zip.commit();

    EXPECT_EQ(ZipFile::openForReading(zipPath).entries(), QStringList({ QStringLiteral("B.CDB") }));
}

TEST(ZipFile, NothingIsWrittenUnlessCommitted)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("A.CDB")), "uno");
    const QString zipPath = dir.filePath(QStringLiteral("copia.zip"));
    {
        ZipFile zip = ZipFile::create(zipPath);
        zip.addFile(QStringLiteral("A.CDB"), source);
    }
    EXPECT_FALSE(QFile::exists(zipPath));

    // An existing zip stays as it was when a new one over it is dropped.
    {
        ZipFile zip = ZipFile::create(zipPath);
        zip.addFile(QStringLiteral("A.CDB"), source);
        zip.commit();
    }
    {
        ZipFile zip = ZipFile::create(zipPath);
        zip.addFile(QStringLiteral("B.CDB"), source);
    }
    // The dropped second zip did not touch the committed one, which still holds only A.
    EXPECT_EQ(ZipFile::openForReading(zipPath).entries(), QStringList({ QStringLiteral("A.CDB") }));
}

TEST(ZipFile, TheCommentOfTheZipReadsBackAsItWasWritten)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("A.CDB")), "uno");
    const QString zipPath = dir.filePath(QStringLiteral("copia.zip"));
    // Cases include the 65535-character comment at the limit and an empty one.
    const QString cases[] = {
        QStringLiteral("Zav progetto: /home/anna/VIALE.CDB"),
        QStringLiteral("Zav progetto: /home/anna/Città e più/Condominio «Béla» 100%/VIALE.CDB"),
        QStringLiteral("prima riga\nseconda riga"), QString(65535, u'x'), // the longest comment a zip holds
        QString(), // none
    };
    // Each round commits over the zip of the round before, so a new comment replaces the old one.
    for (const QString &comment : cases) {
        ZipFile zip = ZipFile::create(zipPath);
        zip.addFile(QStringLiteral("A.CDB"), source);
        zip.setComment(comment);
        zip.commit();
        const ZipFile read = ZipFile::openForReading(zipPath);
        EXPECT_EQ(read.comment(), comment) << comment.left(60).toStdString();
        EXPECT_EQ(read.read(QStringLiteral("A.CDB")), QByteArray("uno"));
    }

    // A longer one is refused, and the zip already there stays as it was.
    ZipFile zip = ZipFile::create(zipPath);
    zip.addFile(QStringLiteral("A.CDB"), source);
    // The limit counts UTF-8 bytes: 65536 'x' is one byte too many, and 40000 'è' is 80000 bytes
    // though fewer characters than the limit.
    EXPECT_THROW(zip.setComment(QString(65536, u'x')), ZipError);
    // Two bytes a character in UTF-8: too long too.
    EXPECT_THROW(zip.setComment(QString(40000, u'è')), ZipError);
    // The zip on disk is still the last one the loop committed, whose comment was the empty one.
    EXPECT_TRUE(ZipFile::openForReading(zipPath).comment().isEmpty());
}

TEST(ZipFile, FailuresAreReported)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("A.CDB")), "uno");

    // A source that is not there.
    ZipFile zip = ZipFile::create(dir.filePath(QStringLiteral("a.zip")));
    // A missing source is refused by addFile itself, before any commit.
    EXPECT_THROW(zip.addFile(QStringLiteral("X.CDB"), dir.filePath(QStringLiteral("X.CDB"))), ZipError);

    // A folder that does not exist: the zip cannot be written, and the user reads why in Italian.
    try {
        ZipFile bad = ZipFile::create(dir.filePath(QStringLiteral("manca/a.zip")));
        bad.addFile(QStringLiteral("A.CDB"), source);
        bad.commit();
        ADD_FAILURE() << "a zip written into a missing folder";
    } catch (const ZipError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("impossibile scrivere lo zip (file o cartella "
                                                            "inesistente)")))
            << error.message().toStdString();
    }
    // The failed commit leaves no trace of the missing folder.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("manca"))).exists());

    // Reading: a missing file and a file that is not a zip.
    EXPECT_THROW(ZipFile::openForReading(dir.filePath(QStringLiteral("nessuno.zip"))), ZipError);
    try {
        // Opening an existing file that is not a zip throws, with a message that ends by saying
        // so.
        ZipFile::openForReading(source);
        ADD_FAILURE() << "a text file read as a zip";
    } catch (const ZipError &error) {
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("il file non è uno zip")))
            << error.message().toStdString();
    }
}

// Files beside the zip are someone else's, whatever their name: a zip written leaves them as they are
// (a caller that may be stopped half way writes its zip in a folder of its own, see WorkFolder).
TEST(ZipFile, FilesBesideTheZipAreLeftAsTheyAre)
{
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath(QStringLiteral("A.CDB")), "uno");
    // Each name begins like the zip's, as a side file made from its name might, so a commit that
    // touched them would show here.
    const char *const names[]
        = { "copia.zip.Ab3dE9", "copia.zip.backup", "copia.zip.2025v1", "copia.zipxAb3dE9" };
    for (const char *name : names)
        writeFile(dir.filePath(QString::fromLatin1(name)), "resto");

    ZipFile zip = ZipFile::create(dir.filePath(QStringLiteral("copia.zip")));
    zip.addFile(QStringLiteral("A.CDB"), source);
    zip.commit();

    for (const char *name : names)
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(name)))) << name;
    // The zip beside them is still written and readable.
    EXPECT_EQ(
        ZipFile::openForReading(dir.filePath(QStringLiteral("copia.zip"))).read(QStringLiteral("A.CDB")),
        QByteArray("uno"));
}
