#pragma once

#include <QList>
#include <QString>

namespace zav::shell {

/**
 * @brief The folder that stands for the floppy drive "a:\" of the backup, from the platform's table
 * of Windows paths (the user's home folder).
 */
QString floppyFolder();

/** @brief One file of a project in its backup: its name in the zip and where it is. */
struct BackupEntry
{
    QString entryName;
    QString path;
};

/**
 * @brief The files a backup of the project archive `archivePath` holds: the archive under its own
 * file name, then, when they exist, the project's own terrace archive beside it (under its file
 * name, "NAME.TER") and its expense archive of the program folder (as "ARCHIVI/NAME.TSP"). Another
 * project's terrace or expense archive is never among them. What bears the name of the terrace or
 * the expense archive and cannot be copied as one (a link at that name, a folder, a file that
 * cannot be read) is not among them either, and `missed` says so: the backup would not hold the
 * project whole.
 */
QList<BackupEntry> backupEntries(const QString &archivePath, QString *missed = nullptr);

/** @brief What a backup did. */
struct BackupOutcome
{
    bool succeeded = false;
    /** @brief The zip written (or that could not be written). */
    QString zipPath;
    /** @brief Why it failed (empty on success). */
    QString error;
    /**
     * @brief When a file of the zip's name was no backup of this project (another project's, the
     * user's own, a folder), left as it was and this one named apart: that file (otherwise empty).
     */
    QString passedOverZip;
    /** @brief The project archive that `passedOverZip` is the backup of (empty: none it records). */
    QString otherProject;
};

/**
 * @brief What the message of a backup named apart says of the file passed over and of the name the
 * backup took; empty text when the backup has the name asked for.
 */
QString passedOverNote(const BackupOutcome &outcome);

/**
 * @brief The project archive a backup zip was made from, read from the zip's comment, or empty
 * text when the zip records none (made before backups recorded it, or by another program) or
 * cannot be read.
 */
QString backupOwnerOf(const QString &zipPath);

/**
 * @brief Zips a project into `folder`: the zip is named after the archive's base name (its file
 * name up to the first ".") with ".zip", holds the files of backupEntries() and records the
 * archive's path in its comment. Each archive is copied through SQLite as last committed and
 * checked whole before it goes into the zip; the zip is written aside and takes its name only when
 * complete, so that a backup that fails (an archive in use or damaged, a full disk) leaves an
 * earlier zip as it was. It replaces a zip of that name only when that zip is this project's own
 * backup; beside any other file of that name (another project's backup, the user's own zip, a
 * folder) the backup is named apart ("NAME_2.zip", the first such name that is free or this
 * project's own; see platform::OwnedFiles). The names are looked at again as the zip takes one, so
 * that a file made under it while the backup ran is passed over too. Shows no message.
 */
BackupOutcome backupArchive(const QString &archivePath, const QString &folder = floppyFolder());

} // namespace zav::shell
