// What the user is told when a disk is full or a file cannot be opened, read or written.
#include "platform/failuretexts.h"
#include "platform/diskspace.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <locale.h>

namespace zav::platform {

QString diskFullText(const QString &unchanged)
{
    return QStringLiteral("Il disco è pieno: %1. Liberare spazio sul disco e riprovare.")
        .arg(unchanged.isEmpty() ? QStringLiteral("le modifiche non possono essere salvate") : unchanged);
}

QString systemFailureText(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        // The failed writes said so leave the file they would replace as it was.
        return diskFullText(QStringLiteral("nessun file è stato cambiato"));
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato: la cartella o il file non sono scrivibili");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case ENOENT:
        return QStringLiteral("file o cartella inesistente");
    case EISDIR:
        return QStringLiteral("al posto del file c'è una cartella con lo stesso nome");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("il file è in uso: riprovare fra poco");
    case ESTALE:
        // What OwnedFiles gives when another program took a name as a file was taking it; on a
        // network disk, a file that another computer replaced or removed.
        return QStringLiteral("un altro programma ha messo un suo file con lo stesso nome proprio mentre "
                              "questo prendeva il suo posto: il file dell'altro programma è rimasto "
                              "com'è. Controllare quel file e riprovare");
    case EINVAL:
    case ENOTSUP:
        return QStringLiteral("il file system della cartella non consente questa operazione sui file");
    case EXDEV:
        return QStringLiteral("il file e la sua nuova posizione sono su dischi diversi");
    case ENAMETOOLONG:
        return QStringLiteral("il nome o il percorso del file è troppo lungo");
    case ELOOP:
        return QStringLiteral("al posto del file c'è un collegamento, che non viene seguito");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case EFBIG:
        return QStringLiteral("il file è troppo grande per il disco che dovrebbe contenerlo");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("il sistema non ha più risorse libere: chiudere qualche programma e riprovare");
    default:
        return QStringLiteral("errore di sistema n. %1").arg(systemError);
    }
}

QString folderFailureText(const QString &folder, int systemError)
{
    const QString cannot
        = QStringLiteral("Impossibile scrivere nella cartella \"%1\"").arg(QDir::toNativeSeparators(folder));
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return cannot + QStringLiteral(". ") + diskFullText(QStringLiteral("nessun file è stato cambiato"));
    case ENAMETOOLONG:
        return cannot
            + QStringLiteral(": il suo percorso è troppo lungo (%1 byte) per i file che vi vanno scritti. "
                             "Spostare il progetto in una cartella dal percorso più corto.")
                  .arg(QFile::encodeName(QDir::cleanPath(QDir(folder).absolutePath())).size());
    case EROFS:
        return cannot + QStringLiteral(": il disco è di sola lettura.");
    case EIO:
        return cannot + QStringLiteral(": errore di lettura o scrittura sul disco.");
    default:
        return cannot + QStringLiteral(": la cartella non è scrivibile.");
    }
}

QString takenMeanwhileText(const QString &fileName, const QString &taker)
{
    return QStringLiteral("un altro programma ha messo un suo file con il nome %1 proprio mentre %2 lo "
                          "prendeva, e il file dell'altro programma è rimasto com'è")
        .arg(fileName, taker);
}

QString fileFailureText(const QFileDevice &file)
{
    // Qt gives the system's text of the error: its own English one for the commonest errors, the
    // system's in the user's language for the others. The system errors a file meets are told by
    // either text.
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QString text = file.errorString();
    for (const int code : { ENOSPC, EDQUOT, EACCES, EPERM, EROFS, ENOENT, EIO, EBUSY, ETXTBSY }) {
        if (text.contains(QString::fromLocal8Bit(std::strerror(code)), Qt::CaseInsensitive)
            || (english
                && text.contains(QString::fromLatin1(::strerror_l(code, english)), Qt::CaseInsensitive)))
            return systemFailureText(code);
    }
    // A copy or a flush that fails says only that it failed: the room left on the disk tells why.
    if (file.error() != QFileDevice::NoError && isDiskFull(file.fileName()))
        return systemFailureText(ENOSPC);
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return systemFailureText(ENOSPC);
    case QFileDevice::WriteError:
        if (text.contains(QLatin1String("not writable"), Qt::CaseInsensitive))
            return QStringLiteral("il file esistente non è scrivibile");
        return QStringLiteral("errore di scrittura del file");
    case QFileDevice::ReadError:
        return QStringLiteral("errore di lettura del file");
    case QFileDevice::OpenError:
        return QStringLiteral("il file non può essere aperto: la cartella o il file non sono accessibili");
    case QFileDevice::RenameError:
    case QFileDevice::RemoveError:
        return QStringLiteral("il file non può essere sostituito");
    default:
        return QStringLiteral("errore del file");
    }
}

} // namespace zav::platform
