// The name typed into "Nuovo" follows the rule of every typed name: the only blank is the space, an
// accent marks a letter, and the name is kept composed, so that no two projects look alike.

#include "shell/forms/frm_file.h"

#include "engine/var_gbl.h"
#include "platform/db.h"
#include "shell/project/projectlock.h"
#include "support/fixtures.h"
#include "support/scripteddialogs.h"
#include "support/typednamecases.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zav::test {
namespace {

using engine::VAR_GBL;
using platform::Database;
using platform::MsgResult;
using platform::ScriptedDialogs;
using shell::frm_file;

const QString ReplaceQuestion = QStringLiteral("Il file è già esistente. Si vuole eliminarlo ?");
const QString FolderQuestion = QStringLiteral("Vuoi utilizzare la cartella di default?");

class ProjectNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VAR_GBL.reset();
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        form = std::make_unique<frm_file>();
    }

    void TearDown() override
    {
        form.reset();
        qputenv("HOME", m_oldHome);
        shell::projectlock::release();
        VAR_GBL.reset();
    }

    QString archivi() const { return program.file(QStringLiteral("ARCHIVI")); }
    /** The files of the default folder, but the hidden lock of the project open. */
    QStringList files() const { return QDir(archivi()).entryList(QDir::Files, QDir::Name); }

    /** A project of the default folder, copied from the template, with a header row to tell it by. */
    void projectNamed(const QString &name, const QString &condominium)
    {
        const QString path = archivi() + u'/' + name + QStringLiteral(".CDB");
        ASSERT_TRUE(QFile::copy(program.file(QStringLiteral("ARCH_MIL.CLO")), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Database::open(path).insert(QStringLiteral("ANA_CONDO"), { { QStringLiteral("NOME"), condominium } });
    }

    QString condominiumOf(const QString &name) const
    {
        const auto rows = Database::open(archivi() + u'/' + name + QStringLiteral(".CDB"))
                              .table(QStringLiteral("ANA_CONDO"));
        return rows.isEmpty() ? QString() : rows.value(QStringLiteral("NOME")).toString();
    }

    /** "Nuovo", the name typed into its box, "Crea"; Yes to the default folder, No to replacing. */
    void crea(const QString &typed)
    {
        dialogs.clear();
        VAR_GBL.reset();
        shell::projectlock::release();
        form->Form_Activate();
        form->Command1_Click(1);
        form->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(typed);
        dialogs.answer(MsgResult::Yes);
        dialogs.answer(MsgResult::No);
        form->Command2_Click();
    }

    TempProgramFolder program;
    QTemporaryDir home;
    ScriptedDialogs dialogs;
    std::unique_ptr<frm_file> form;

private:
    QByteArray m_oldHome;
};

// "VIA ROMA" with a no-break space would stand beside "VIA ROMA" and look the same: refused before
// the folder is asked, naming the character, and nothing is written.
TEST_F(ProjectNames, ANoBreakSpaceBesideTheSameNameWithTheSpaceIsRefusedAndWritesNothing)
{
    projectNamed(QStringLiteral("VIA ROMA"), QStringLiteral("Roma"));
    const QStringList before = files();

    crea(QStringLiteral("VIA\u00A0ROMA"));

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first(),
        QStringLiteral(
            "\"VIA\u00A0ROMA\" non è un nome di progetto valido: contiene uno spazio diverso dallo "
            "spazio normale (U+00A0), e il nome sembrerebbe un altro. Scrivere gli spazi con la "
            "barra spaziatrice."));
    EXPECT_EQ(files(), before);
    EXPECT_EQ(condominiumOf(QStringLiteral("VIA ROMA")), QStringLiteral("Roma"));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
}

// Each name of the table typed into "Nuovo": refused before any question, with the character's
// code, or once the folder is chosen as a look-alike of the project CAFFÈ ROMA there, and nothing
// written; or made under its name composed, where "CAFFE" and the grave accent finds the project
// CAFFÈ ROMA there and asks before replacing it.
TEST_F(ProjectNames, EveryTypedNameFollowsTheOneRule)
{
    projectNamed(ExistingTypedName, QStringLiteral("Caffè"));
    for (const TypedNameCase &c : typedNameCases()) {
        SCOPED_TRACE(c.what);
        const QStringList before = files();
        crea(c.typed);
        if (!c.refusedCode.isEmpty()) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().first().contains(c.refusedCode))
                << dialogs.messages().first().toStdString();
            EXPECT_EQ(files(), before);
            EXPECT_FALSE(VAR_GBL.progetto_corrente);
        } else if (c.looksLikeTheExistingName) {
            ASSERT_EQ(dialogs.messages().size(), 2);
            EXPECT_EQ(dialogs.messages().first(), FolderQuestion);
            EXPECT_TRUE(dialogs.messages().last().contains(
                QStringLiteral("si confonderebbe con \"%1\"").arg(ExistingTypedName)))
                << dialogs.messages().last().toStdString();
            EXPECT_EQ(files(), before);
            EXPECT_FALSE(VAR_GBL.progetto_corrente);
        } else if (c.isTheExistingName) {
            EXPECT_EQ(dialogs.messages(), QStringList({ FolderQuestion, ReplaceQuestion }));
            EXPECT_EQ(files(), before);
            EXPECT_EQ(condominiumOf(ExistingTypedName), QStringLiteral("Caffè"));
        } else {
            EXPECT_EQ(dialogs.messages(), QStringList { FolderQuestion });
            const QStringList made { c.kept + QStringLiteral(".CDB"), c.kept + QStringLiteral(".RTF"),
                c.kept + QStringLiteral(".TER") };
            for (const QString &file : made)
                EXPECT_TRUE(files().contains(file)) << file.toStdString();
            EXPECT_EQ(files().size(), before.size() + 3);
            EXPECT_EQ(VAR_GBL.nome_progetto, c.kept);
        }
    }
}

} // namespace
} // namespace zav::test
