// Why a file could not be opened, read or written, said in Italian whatever language the system
// speaks.
#include "platform/failuretexts.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

using namespace zav::platform;

namespace {

/** A file that failed with the text a file layer gave. */
class FailedFile : public QFile
{
public:
    explicit FailedFile(const QString &text) { setErrorString(text); }
};

/** The system's messages in a language for as long as it lives; `holds()` says whether it could. */
class MessagesIn
{
public:
    explicit MessagesIn(const char *locale)
        : m_saved(std::setlocale(LC_MESSAGES, nullptr))
        , m_holds(std::setlocale(LC_MESSAGES, locale) != nullptr)
    {
    }
    ~MessagesIn() { std::setlocale(LC_MESSAGES, m_saved.c_str()); }
    MessagesIn(const MessagesIn &) = delete;
    MessagesIn &operator=(const MessagesIn &) = delete;

    bool holds() const { return m_holds; }

private:
    std::string m_saved;
    bool m_holds;
};

} // namespace

// The system gives a file's failure in English for the commonest errors (Qt's own texts) and in
// the user's language for the others: under Italian messages each is told by the same sentence,
// whichever text it came in.
TEST(FailureTexts, AFilesFailureIsToldWhicheverLanguageTheSystemGaveItIn)
{
    const MessagesIn italian("it_IT.UTF-8");
    if (!italian.holds())
        GTEST_SKIP() << "the locale it_IT.UTF-8 is not installed here (scripts/locale.sh it_IT.UTF-8): "
                        "the system's Italian texts cannot be checked";
    // The system does speak Italian now: else the case checks English alone.
    ASSERT_STREQ(std::strerror(EACCES), "Permesso negato");

    const struct
    {
        int code;
        QString said;
    } cases[] = {
        { EACCES, QStringLiteral("permesso negato: la cartella o il file non sono scrivibili") },
        { ENOENT, QStringLiteral("file o cartella inesistente") },
        { ENOSPC,
            QStringLiteral("Il disco è pieno: nessun file è stato cambiato. Liberare spazio sul disco e "
                           "riprovare.") },
        { EDQUOT,
            QStringLiteral("Il disco è pieno: nessun file è stato cambiato. Liberare spazio sul disco e "
                           "riprovare.") },
        { EROFS, QStringLiteral("il disco è di sola lettura") },
        { EIO, QStringLiteral("errore di lettura o scrittura sul disco") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The text a file gives as it fails (Qt's), the system's Italian one and its English one.
        const QString texts[] = { qt_error_string(c.code), QString::fromLocal8Bit(std::strerror(c.code)),
            QString::fromLatin1(::strerrordesc_np(c.code)) };
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(fileFailureText(FailedFile(text)), c.said);
        }
    }

    // A real failure: a file that is not there, opened to be read.
    QFile missing(QStringLiteral("/non-esiste/ARCHIVIO.CDB"));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileFailureText(missing), QStringLiteral("file o cartella inesistente"));
}
