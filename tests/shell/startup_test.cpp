// What the program says at start when its folder cannot be written.

#include "shell/project/projectfiles.h"
#include "shell/startup.h"
#include "support/fixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

namespace projectfiles = shell::projectfiles;

class ProgramFolderNotice : public ::testing::Test
{
protected:
    void TearDown() override { projectfiles::setWritableCheck({}); }

    TempProgramFolder program;
};

TEST_F(ProgramFolderNotice, NamesTheFolderThatCannotBeWrittenAndWhatWillNotWork)
{
    // With the default check and a new program folder, nothing is said at start.
    EXPECT_FALSE(shell::programFolderNotice().has_value());

    const QString archivi = program.file(QStringLiteral("ARCHIVI"));
    ASSERT_TRUE(QDir().mkpath(archivi));
    const struct
    {
        QString unwritable;
    } cases[] = { { program.path() }, { archivi } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unwritable.toStdString());
        // Only the case's folder counts as unwritable. The first pass makes the program folder
        // itself fail, the second its ARCHIVI subfolder made above.
        projectfiles::setWritableCheck([&](const QString &path) { return QDir(path) != QDir(c.unwritable); });
        const std::optional<QString> notice = shell::programFolderNotice();
        ASSERT_TRUE(notice.has_value());
        // The notice must open by naming that folder with the platform's separators.
        EXPECT_TRUE(notice->startsWith(QStringLiteral("La cartella \"%1\" non è scrivibile.")
                                           .arg(QDir::toNativeSeparators(c.unwritable))))
            << notice->toStdString();
        // It must also name the three things that will not work.
        for (const char *what : { "progetti nella cartella predefinita", "tabelle spese", "impostazioni" })
            EXPECT_TRUE(notice->contains(QString::fromUtf8(what))) << what;
    }
}

} // namespace
} // namespace zav::test
