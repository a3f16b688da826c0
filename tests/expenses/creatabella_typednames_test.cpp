// The name typed into "Crea Tabella" follows the rule of every typed name: the only blank is the
// space, an accent marks a letter, and the name is checked, looked for and written composed.

#include "expenses/frm_ripart_spese.h"
#include "expensesfixture.h"
#include "support/typednamecases.h"

#include <QDir>
#include <QFile>

namespace zav::test {
namespace {

using expenses::ExpenseArchive;
using expenses::frm_ripart_spese;
using platform::Database;

class CreaTabellaTypedNames : public ExpensesTest
{
protected:
    void SetUp() override
    {
        ExpensesTest::SetUp();
        fillProject();
    }

    frm_ripart_spese *form() { return qobject_cast<frm_ripart_spese *>(expenses::spese()); }

    void create(const QString &typed)
    {
        boxes.clear();
        boxes.answerText(typed);
        form()->Command1_Click();
    }

    QString archives() const { return folder.file(QStringLiteral("ARCHIVI")); }

    /** Every entry of "ARCHIVI" but the project, hidden work folders too. */
    QStringList entries() const
    {
        return QDir(archives()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// "VIA ROMA" with a no-break space would stand beside VIA ROMA.TSP and look the same: refused with
// the character's code, and nothing is written.
TEST_F(CreaTabellaTypedNames, ANoBreakSpaceBesideTheSameNameWithTheSpaceIsRefusedAndWritesNothing)
{
    const QString viaRoma = makeArchive(QStringLiteral("VIA ROMA"));
    const QStringList before = entries();
    const QByteArray kept = bytesOf(viaRoma);

    create(QStringLiteral("VIA\u00A0ROMA"));

    EXPECT_EQ(boxes.messages(),
        QStringList { QStringLiteral(
            "\"VIA\u00A0ROMA\" non è un nome di tabella valido: contiene uno spazio diverso dallo spazio "
            "normale (U+00A0), e il nome sembrerebbe un altro. Scrivere gli spazi con la barra "
            "spaziatrice.") });
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(bytesOf(viaRoma), kept);
    EXPECT_TRUE(form()->archivePath().isEmpty());
}

// Each name of the table typed into "Crea Tabella": refused with the character's code, or as a
// look-alike of CAFFÈ ROMA.TSP naming it, and nothing written; or made under its name composed and
// upper-cased, where "CAFFE" and the grave accent finds CAFFÈ ROMA.TSP, another project's table, and
// leaves it as it is.
TEST_F(CreaTabellaTypedNames, EveryTypedNameFollowsTheOneRule)
{
    const QString other = folder.file(QStringLiteral("ALTRO.cdb"));
    ASSERT_TRUE(QFile::copy(folder.file(QStringLiteral("ARCH_MIL.CLO")), other));
    const QString caffe = ExpenseArchive::pathFor(ExistingTypedName);
    ASSERT_EQ(QFileInfo(caffe).fileName(), ExistingTypedName + QStringLiteral(".TSP"));
    ExpenseArchive::copyTemplate(caffe);
    {
        Database archive = Database::open(caffe);
        ExpenseArchive::setOwner(archive, other);
    }
    const QByteArray others = bytesOf(caffe);

    for (const TypedNameCase &c : typedNameCases()) {
        SCOPED_TRACE(c.what);
        const QStringList before = entries();
        create(c.typed);
        if (!c.refusedCode.isEmpty() || c.looksLikeTheExistingName) {
            ASSERT_EQ(boxes.messages().size(), 1);
            const QString said = c.looksLikeTheExistingName
                ? QStringLiteral("si confonderebbe con \"%1\"").arg(ExistingTypedName)
                : c.refusedCode;
            EXPECT_TRUE(boxes.messages().first().contains(said)) << boxes.messages().first().toStdString();
            EXPECT_EQ(entries(), before);
            EXPECT_EQ(bytesOf(caffe), others);
        } else if (c.isTheExistingName) {
            EXPECT_EQ(boxes.messages(),
                QStringList {
                    QStringLiteral("La tabella \"%1\" è l'archivio spese del progetto \"%2\" e non "
                                   "viene sostituita. Scegliere un altro nome.")
                        .arg(ExistingTypedName + QStringLiteral(".TSP"), QDir::toNativeSeparators(other)) });
            EXPECT_EQ(entries(), before);
            EXPECT_EQ(bytesOf(caffe), others);
        } else {
            EXPECT_EQ(boxes.messages(), QStringList());
            const QString made = c.kept + QStringLiteral(".TSP");
            EXPECT_TRUE(entries().contains(made)) << entries().join(u'|').toStdString();
            EXPECT_EQ(entries().size(), before.size() + 1);
            EXPECT_EQ(form()->archivePath(), archives() + u'/' + made);
        }
    }
}

} // namespace
} // namespace zav::test
