// A named pipe, a socket or a device at the name of a project's lock: every command of the archive
// dialog answers within the moment, as it does for a folder there, and leaves it as it was.

#include "shell/forms/frm_file.h"
#include "shell/forms/frm_virgola.h"

#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/vb.h"
#include "shell/project/projectlock.h"
#include "support/fixtures.h"
#include "support/nonplainfiles.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using zav::engine::VAR_GBL;
using zav::platform::MsgResult;
using zav::test::SpecialFile;

namespace {

class SpecialLock : public ::testing::TestWithParam<SpecialFile>
{
protected:
    void SetUp() override
    {
        VAR_GBL.reset();
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8()); // where Backup writes its zip
        form = std::make_unique<zav::shell::frm_file>();
    }

    void TearDown() override
    {
        form.reset();
        qputenv("HOME", m_oldHome);
        zav::shell::projectlock::release();
        VAR_GBL.reset();
    }

    QString archivi() const { return program.file(QStringLiteral("ARCHIVI")); }

    /** Activates the dialog on the default folder and selects an entry of its file list. */
    void select(const QString &fileName)
    {
        form->show();
        form->Form_Activate();
        for (int i = 0; i < form->File1->ListCount(); ++i) {
            if (form->File1->item(i)->text() == fileName)
                form->File1->setListIndex(i);
        }
        ASSERT_EQ(form->File1->FileName(), fileName);
    }

    /** The messages a command shows (its answers scripted within it), run with the pipe at `lock`
     * watched: it fails the test when it waits on the pipe. */
    QStringList says(const QString &lock, const std::function<void()> &command)
    {
        dialogs.clear();
        zav::test::PipeWatch watch(lock);
        command();
        EXPECT_FALSE(watch.waited()) << "the command waited on the lock";
        return dialogs.messages();
    }

    zav::platform::vb::DecimalSeparatorScope comma { u',' };
    zav::test::TempProgramFolder program;
    QTemporaryDir home;
    zav::platform::ScriptedDialogs dialogs;
    std::unique_ptr<zav::shell::frm_file> form;

private:
    QByteArray m_oldHome;
};

// Apri opens the project and says that it is not reserved to this window; Elimina, Nuovo over it
// and Conversione Dati refuse it, each naming what stands at the lock's name; Duplica and Backup,
// which need no lock, do their work. Nothing waits, and the special file stays.
TEST_P(SpecialLock, EveryCommandAnswersWithinTheMomentAndNamesIt)
{
    const SpecialFile kind = GetParam();
    QDir(archivi()).removeRecursively();
    QDir(home.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(archivi()));
    ASSERT_TRUE(QDir().mkpath(home.path()));
    const QString archive = archivi() + QStringLiteral("/VIALE.CDB");
    ASSERT_TRUE(QFile::copy(program.file(QStringLiteral("ARCH_MIL.CLO")), archive));
    QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner);
    const QString lock = archivi() + QStringLiteral("/.VIALE.CDB.zav-aperto");
    QString why;
    if (!zav::test::makeSpecialFile(kind, lock, why))
        GTEST_SKIP() << "no " << zav::test::nameOf(kind) << " can be made here (" << why.toStdString()
                     << "): the commands are not checked with one at the lock's name";
    const QString what = QStringLiteral("al posto del file di blocco \"%1\" c'è un file speciale").arg(lock);
    const auto refused = [&](const char *notDone) {
        return QStringLiteral("Il progetto \"%1\" non può essere riservato a questa finestra di Zav: %2. %3 "
                              "Eliminare o spostare \"%4\" e ripetere l'operazione.")
            .arg(archive, what, QString::fromUtf8(notDone), lock);
    };

    select(QStringLiteral("VIALE.CDB"));
    EXPECT_EQ(says(lock, [&] { form->Command1_Click(0); }),
        QStringList { QStringLiteral(
            "Il progetto \"%1\" è aperto, ma non può essere riservato a questa finestra di Zav: %2. "
            "Un'altra finestra di Zav non può eliminarlo né sostituirlo; per riservarlo eliminare o "
            "spostare \"%3\" e riaprire il progetto.")
                          .arg(archive, what, lock) });
    EXPECT_EQ(VAR_GBL.progetto_corrente, archive);
    zav::shell::projectlock::release();
    VAR_GBL.reset();

    select(QStringLiteral("VIALE.CDB"));
    EXPECT_EQ(says(lock,
                  [&] {
                      dialogs.answer(MsgResult::Yes); // would delete, if asked
                      form->Command1_Click(2);
                  }),
        QStringList { refused("Non viene eliminato.") });
    EXPECT_TRUE(QFileInfo::exists(archive));

    form->Command1_Click(1);
    form->Text1->setText(QStringLiteral("viale"));
    const QStringList nuovo = says(lock, [&] {
        dialogs.answer(MsgResult::Yes); // the default folder
        dialogs.answer(MsgResult::Yes); // would replace, if asked
        form->Command2_Click();
    });
    ASSERT_EQ(nuovo.size(), 2);
    EXPECT_EQ(nuovo.at(1), refused("Non viene sostituito dal nuovo progetto."));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);

    const QStringList conversione = says(lock, [&] {
        zav::shell::frm_virgola conversion;
        conversion.Dir1->setPath(archivi());
        const QList<QListWidgetItem *> found
            = conversion.File1->findItems(QStringLiteral("VIALE.CDB"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        conversion.File1->setCurrentItem(found.first());
        conversion.Command2_Click();
        conversion.Option1->setChecked(true); // "Da Virgola a Punto"
        conversion.Command1_Click();
    });
    EXPECT_EQ(conversione, QStringList { refused("L'archivio non viene convertito.") });

    select(QStringLiteral("VIALE.CDB"));
    EXPECT_EQ(says(lock,
                  [&] {
                      dialogs.answerText(QStringLiteral("Copia"));
                      form->Command1_Click(6);
                  }),
        QStringList());
    EXPECT_TRUE(QFileInfo::exists(archivi() + QStringLiteral("/Copia.cdb")));

    select(QStringLiteral("VIALE.CDB"));
    EXPECT_EQ(says(lock,
                  [&] {
                      dialogs.answer(MsgResult::Ok);
                      form->Command1_Click(4);
                  })
                  .size(),
        2);
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/VIALE.zip")));

    EXPECT_TRUE(zav::test::isSpecialFile(kind, lock));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SpecialLock,
    ::testing::Values(SpecialFile::Pipe, SpecialFile::Socket, SpecialFile::Device),
    [](const ::testing::TestParamInfo<SpecialFile> &made) { return zav::test::caseNameOf(made.param); });

} // namespace
