#pragma once

#include <QSet>
#include <QString>

#include <cerrno>
#include <functional>
#include <optional>

namespace zav::platform {

/**
 * @brief Whose a file a project writes beside other projects' files is. Files of several projects
 * can share one folder and one name (two projects "VIALE.CDB" in two folders), and the user's own
 * files lie there too; each file the program writes records the project archive it was made for.
 * Only a file recorded for this very project is replaced: any other (another project's, one of a
 * project that is gone, one that records no project, a folder, a link of any kind) is left as it
 * is and the file is named apart instead ("VIALE_2.zip").
 *
 * How a kind of file records its project is told by its owner reader; the claim and the names
 * apart are the same for every kind.
 *
 * A file is written aside and takes its name in one last step, place(), which looks at the name
 * again: what it found free it takes only while no file has it, and what it found this project's
 * own it replaces only while it is that same file. A file made or changed under the name since
 * (by another window, another program) is passed over like any other. Once the file has its name,
 * the name is looked at once more: a file is said to be placed only while the name holds the very
 * file written (another program may replace it in that moment: ReplacedMeanwhile).
 */
class OwnedFiles
{
public:
    /** @brief The project archive the file at a path records, or empty text when it records none. */
    using OwnerReader = QString (*)(const QString &path);

    /**
     * @brief The error of place(), takeFreeName() and replaceChecked() when another program put a
     * file of its own under the name while the file written was taking it, and so replaced the file
     * written: the name keeps the other program's file as that program left it, and the file
     * written is gone. (The system's "stale file" error, whose text says as much.)
     */
    static constexpr int ReplacedMeanwhile = ESTALE;

    /** @brief Whose an existing file is, seen from one project. */
    enum class Claim {
        Own, ///< made for this project
        Free, ///< no file, a file that records no project, or one of a project that is gone (which
              ///< a companion archive may take over; target() never replaces it)
        Other, ///< made for another project that still exists
    };

    /** @brief Where a file asked for at a path is written. */
    struct Target
    {
        QString path; ///< the file to write: the one asked for, or the first name apart free for it
        QString passedOver; ///< the first file passed over as not this project's (empty: none)
        QString otherOwner; ///< the project archive `passedOver` records (empty: none)
    };

    /** @brief Which file a path names on its disk: the same two numbers are the same file. */
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Identity &) const = default;
    };

    /** @brief Where place() put a file written aside. */
    struct Placed : Target
    {
        /** The system's error when the file could not take the name `path` (0: it took it), or
         * ReplacedMeanwhile. */
        int error = 0;
        /** This project's earlier file that the new one replaced, now where the new one was written
         * (the caller removes it, or puts it back with withdraw()); empty when the name was free. */
        QString displaced;
        /** The file placed, as it was when it took its name. */
        Identity placed;
    };

    /** @brief Files whose project `ownerOf` reads. */
    explicit OwnedFiles(OwnerReader ownerOf);

    /**
     * @brief The claim of the file at `path` for the project of `projectArchive`: its own when the
     * archive recorded and `projectArchive` are the same file (an empty `projectArchive` owns none).
     */
    Claim claim(const QString &path, const QString &projectArchive) const;

    /**
     * @brief The file that the project of `projectArchive`, asking for `path`, writes: the first of
     * the name and its names apart (see numberedName) where there is no file or this project's own,
     * and whose file name, case-folded, is not in `taken` (the names a run of several files has
     * used already).
     */
    Target target(const QString &path, const QString &projectArchive, const QSet<QString> &taken = {}) const;

    /**
     * @brief Gives the file `file`, written whole aside in the folder of `path`, the name target()
     * gives now: the names are looked at again as the file takes one. A name with no file is taken
     * only while none has it; this project's own file is replaced only while it is the very file
     * found (see replaceChecked()). A name taken or changed meanwhile is looked at once more, and
     * passed over when it is no longer free or this project's own. A name that another program
     * takes from the file written, once or twice over, is an error (ReplacedMeanwhile): the other
     * program's files stay as it left them, and the file that lies at `file` then is not the one
     * written (the caller removes it with its other work). A name taken so by a file of this very
     * project (another run of this program placing its own file for the project at once) holds
     * what it was to: that is no error.
     */
    Placed place(const QString &file, const QString &path, const QString &projectArchive,
        const QSet<QString> &taken = {}) const;

    /**
     * @brief Undoes a place() that succeeded (a run of several files that cannot all take their
     * names): the earlier file it displaced takes its name back, and the placed file goes while it
     * is still the one placed. A name that another program replaced since keeps that program's
     * file.
     */
    static void withdraw(const Placed &placed);

    /** @brief Whether two paths reach one existing file: the same once their links are followed,
     * or one file of one disk seen under two paths (a disk mounted at two places). */
    static bool sameFile(const QString &first, const QString &second);

    /** @brief "STEM_n.EXT" for "STEM.EXT": the n-th name apart of a file name (n from 2). */
    static QString numberedName(const QString &fileName, int n);

    /** @brief The identity of the plain file at `path`, never through a link; none for anything else. */
    static std::optional<Identity> plainFile(const QString &path);

    /**
     * @brief Gives `file` the name `path` only while no file, folder or link has it: 0, EEXIST when
     * the name is taken, ReplacedMeanwhile when the name no longer holds `file` right after it took
     * it, or the system's error. `took`, when given, receives the identity of the file at `path`.
     *
     * The name is taken in one step of the file system, by what it offers: a rename that replaces
     * nothing; else a second name of the file, made only where no name is, after which the first
     * goes (on a network disk whose files show another number under each name, the second name is
     * known as the file's by holding the very bytes written); else, on a disk with neither (a USB
     * stick's FAT or exFAT), the name claimed by an empty file made only where no name is, and `file`
     * renamed over that claim while the name still holds it. Whatever way, the name never shows a
     * file half-written, and a file that another program put at the name is never replaced.
     */
    static int takeFreeName(const QString &file, const QString &path, Identity *took = nullptr);

    /** @brief What the file system is taken to lack, beyond what it truly lacks (tests acting as a
     * USB stick does): a rename that replaces nothing (which then fails with EINVAL), a second name
     * of a file (EPERM). */
    struct Lacks
    {
        bool renameFlags = false;
        bool hardLinks = false;
    };
    static void setFileSystemLacks(Lacks lacks);

    /**
     * @brief Puts `file` in the place of the file at `path` only while that is the file `checked`
     * and `stillOwn` says of it that it may be replaced: 0, EEXIST when another file is there now
     * (left as it is, `file` where it was), or the system's error.
     *
     * The two names are exchanged in one step of the file system; the file that comes out then
     * lies at `file`'s path, where nobody else writes, and is checked there: the one checked, and
     * still this project's, it stays there for the caller to remove; any other is put back at
     * once. Put back, it must give out `file` in turn: when the name was replaced once more in
     * that moment (by the program that put the other file there, say), `file` went with that
     * replace, and what came out is the newer file; it is put back too, so that the name keeps
     * what was put there last, and the answer is ReplacedMeanwhile (the file that lies at `file`
     * then is the one that newer file replaced). On a file system that cannot exchange two names
     * the file at `path` is checked right before an ordinary rename. Either way the name must hold
     * `file` when all is done (ReplacedMeanwhile otherwise).
     */
    static int replaceChecked(const QString &file, const QString &path, const Identity &checked,
        const std::function<bool(const QString &)> &stillOwn);

    /** @brief Told of each name right before takeFreeName(), replaceChecked() or withdraw() renames
     * a file onto it, after the name was looked at (tests act there as a second writer would); none
     * by default. */
    using BeforeRename = std::function<void(const QString &path)>;
    static void setBeforeRename(BeforeRename hook);
    /** @brief Told of each name right after a file took it, before the name is looked at once more
     * (tests act there as a writer that comes just after); none by default. */
    static void setAfterRename(BeforeRename hook);

private:
    /** What a name holds, seen from one project. */
    struct Seen;
    Seen look(const QString &path, const QString &projectArchive) const;
    /** Notes the file at `target.path` as the first passed over, unless one was already. */
    void passOver(Target &target) const;

    OwnerReader m_ownerOf;
};

} // namespace zav::platform
