// A window left on a project that is no longer the open one (made here outside the form registry,
// so that nothing closes it) writes nothing, neither into its own project nor into the open one,
// and says why; the windows of the open project and the program's own tables write as ever.

#include "shellformsfixture.h"

#include "engine/var_gbl.h"
#include "platform/archivewrites.h"
#include "platform/db.h"
#include "platform/projectrecord.h"
#include "platform/ui/datagrid.h"
#include "platform/vb.h"
#include "register/frm_cod_piani.h"
#include "shell/forms/frm_coeff_db.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/projectsession.h"
#include "tables/frm_infissi.h"
#include "tables/frm_tab_coeff.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>

namespace zav::test {
namespace {

using engine::VAR_GBL;
using platform::Database;
using platform::MsgResult;
namespace archivewrites = platform::archivewrites;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QVariant storedValue(const QString &archive, const QString &table, int row, const QString &field)
{
    const platform::Recordset rs = Database::open(archive).table(table);
    return row < rs.recordCount() ? rs.value(row, rs.fieldIndex(field)) : QVariant();
}

class ProjectWritesTest : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        shell::projectsession::installWriteRule();
    }

    void TearDown() override
    {
        archivewrites::setRule({});
        ShellFormsTest::TearDown();
    }

    /** A project of the default folder from the template: one building with a stair A and a lift,
     * Rossi's unit 3 and one room of it. */
    QString makeProject(const QString &name)
    {
        const QString path = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("ARCHIVI/") + name);
        Database db = Database::open(path);
        db.insert(QStringLiteral("ANA_CONDO"),
            { { QStringLiteral("NOME"), QStringLiteral("Condominio ") + name },
                { QStringLiteral("NUM_PAL"), 1 } });
        db.insert(QStringLiteral("COMPOS_PAL"),
            { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("NUM_SCALE"), 1 },
                { QStringLiteral("ASCENSORE"), true } });
        db.insert(QStringLiteral("CODIF_PIANI"),
            { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("SCALA"), QStringLiteral("A") },
                { QStringLiteral("SIGLA"), QStringLiteral("1") },
                { QStringLiteral("PROPRIETARIO"), QStringLiteral("Rossi") },
                { QStringLiteral("HPIANO"), 3.0 }, { QStringLiteral("INTERNO"), 3 } });
        db.insert(QStringLiteral("ESPRESSIONI"),
            { { QStringLiteral("NOME_CONDOMINO"), QStringLiteral("Rossi") }, { QStringLiteral("PALAZ"), 1 },
                { QStringLiteral("SCALA"), QStringLiteral("A") },
                { QStringLiteral("PIANO"), QStringLiteral("1") }, { QStringLiteral("INTERNO"), 3 },
                { QStringLiteral("DESCRIZIONE"), QStringLiteral("Salone") } });
        return path;
    }

    /** "Apri" of a project of the default folder. */
    void apri(const QString &fileName)
    {
        ASSERT_TRUE(shell::archiveoperations::openProject(folder.file(QStringLiteral("ARCHIVI")), fileName));
        ASSERT_TRUE(VAR_GBL.progetto_corrente && VAR_GBL.progetto_corrente->endsWith(fileName));
    }

    platform::vb::DecimalSeparatorScope comma { u',' };
};

TEST_F(ProjectWritesTest, AWindowLeftOnAnotherProjectWritesIntoNeitherProject)
{
    const QString viaRoma = makeProject(QStringLiteral("VIA ROMA.CDB"));
    const QString caffe = makeProject(QStringLiteral("CAFFE.CDB"));
    apri(QStringLiteral("VIA ROMA.CDB"));
    auto rooms = std::make_unique<shell::frm_coeff_db>();
    auto units = std::make_unique<register_::frm_cod_piani>();
    units->Combo1->setCurrentIndex(units->Combo1->findText(QStringLiteral("1")));
    units->Combo1_Click();
    units->Combo2->setCurrentIndex(units->Combo2->findText(QStringLiteral("A")));
    units->Combo2_Click();
    auto coefficients = std::make_unique<tables::frm_tab_coeff>();
    ASSERT_TRUE(coefficients->prepareDefault(3));
    coefficients->Command4_Click(); // the open project's table
    ASSERT_EQ(rooms->TDBGrid1->model()->rowCount(), 1);
    ASSERT_EQ(units->TDBGrid1->model()->rowCount(), 2); // Rossi and the new row
    ASSERT_EQ(coefficients->Data1->databaseName(), viaRoma);

    apri(QStringLiteral("CAFFE.CDB"));
    const QByteArray viaRomaBefore = bytesOf(viaRoma);
    const QByteArray caffeBefore = bytesOf(caffe);
    boxes.clear();
    const auto setCell = [](platform::DataGrid *grid, int row, int column, const QString &text) {
        QAbstractItemModel *model = grid->model();
        return model->setData(model->index(row < 0 ? model->rowCount() - 1 : row, column), text);
    };
    const QList<std::pair<const char *, std::function<void()>>> acts {
        { "a room's owner", [&] { EXPECT_FALSE(setCell(rooms->TDBGrid1, 0, 4, QStringLiteral("Neri"))); } },
        { "Elimina Riga",
            [&] {
                boxes.answer(MsgResult::Yes); // "Vuoi Eliminare la riga selezionata?"
                rooms->Command4_Click();
            } },
        { "a unit on the new row",
            [&] { EXPECT_FALSE(setCell(units->TDBGrid1, -1, 1, QStringLiteral("Fantasma"))); } },
        { "a lift height", [&] { EXPECT_FALSE(setCell(units->TDBGrid1, 0, 7, QStringLiteral("4"))); } },
        { "a coefficient",
            [&] { EXPECT_FALSE(setCell(coefficients->TDBGrid1, 1, 2, QStringLiteral("0,85"))); } },
    };
    for (const auto &[what, act] : acts) {
        SCOPED_TRACE(what);
        boxes.clear();
        act();
        ASSERT_FALSE(boxes.messages().isEmpty());
        EXPECT_TRUE(boxes.messages().constLast().contains(archivewrites::refusedText()))
            << boxes.messages().constLast().toStdString();
        EXPECT_EQ(bytesOf(viaRoma), viaRomaBefore);
        EXPECT_EQ(bytesOf(caffe), caffeBefore);
    }
    EXPECT_EQ(rooms->TDBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(units->TDBGrid1->model()->rowCount(), 2);

    // A window on the open project writes as ever.
    boxes.clear();
    auto caffeRooms = std::make_unique<shell::frm_coeff_db>();
    EXPECT_TRUE(setCell(caffeRooms->TDBGrid1, 0, 4, QStringLiteral("Neri")));
    EXPECT_EQ(storedValue(caffe, QStringLiteral("ESPRESSIONI"), 0, QStringLiteral("NOME_CONDOMINO")),
        QVariant(QStringLiteral("Neri")));
    EXPECT_EQ(boxes.messages(), QStringList());

    // Opened again, VIA ROMA is the project the first window belongs to: it writes there, and the
    // window on CAFFE no longer does.
    apri(QStringLiteral("VIA ROMA.CDB"));
    EXPECT_TRUE(setCell(units->TDBGrid1, 0, 7, QStringLiteral("4")));
    EXPECT_EQ(
        storedValue(viaRoma, QStringLiteral("CODIF_PIANI"), 0, QStringLiteral("HASCENSORE")).toDouble(), 4.0);
    EXPECT_FALSE(setCell(caffeRooms->TDBGrid1, 0, 4, QStringLiteral("Bianchi")));
}

TEST_F(ProjectWritesTest, TheProgramsOwnTablesAreWrittenWhateverProjectIsOpen)
{
    makeProject(QStringLiteral("VIA ROMA.CDB"));
    const QString templ = folder.file(QStringLiteral("ARCH_MIL.CLO"));
    auto coefficients = std::make_unique<tables::frm_tab_coeff>();
    ASSERT_TRUE(coefficients->prepareDefault(3));
    auto windows = std::make_unique<tables::frm_infissi>();
    ASSERT_EQ(windows->Data1->databaseName(), templ);
    ASSERT_EQ(coefficients->Data1->databaseName(), templ);

    // Bound before any project opens, then with one open.
    apri(QStringLiteral("VIA ROMA.CDB"));
    QAbstractItemModel *model = coefficients->TDBGrid1->model();
    EXPECT_TRUE(model->setData(model->index(1, 2), QStringLiteral("0,85")));
    EXPECT_EQ(storedValue(templ, QStringLiteral("TAB_COEF3"), 1, coefficients->TDBGrid1->column(2).dataField),
        QVariant(QStringLiteral("0,85")));
    model = windows->TDBGrid15->model();
    EXPECT_TRUE(model->setData(model->index(2, 1), QStringLiteral("0,9")));
    EXPECT_EQ(storedValue(templ, QStringLiteral("TAB_WINDOW"), 2, windows->TDBGrid15->column(1).dataField),
        QVariant(QStringLiteral("0,9")));
    EXPECT_EQ(boxes.messages(), QStringList());
}

// The rule itself, on files of a folder: a project's files are told apart as files, whatever path
// reaches them, and only the open project's may be written.
TEST_F(ProjectWritesTest, OnlyTheOpenProjectsFilesAmongTheProjectsMayBeWritten)
{
    QTemporaryDir dir;
    const auto file = [&dir](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    for (const char *name : { "A.CDB", "A.TER", "B.CDB", "B.TER", "ARCH_MIL.CLO", "UTENTE.MDB" }) {
        QFile made(file(name));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const auto expenses = [&](const char *name, const QString &owner) {
        Database db = Database::create(file(name));
        db.createTable(
            QStringLiteral("TAB_GENERALE"), { { QStringLiteral("ID"), platform::FieldType::Integer } });
        if (!owner.isNull())
            platform::projectrecord::write(db, owner);
    };
    expenses("OWN.TSP", file("A.CDB"));
    expenses("OTHER.TSP", file("B.CDB"));
    expenses("FREE.TSP", QString());
    expenses("GONE.TSP", file("GONE.CDB"));
    // The folder reached through a link, and the open project named through it.
    ASSERT_TRUE(QFile::link(dir.path(), file("via")));
    VAR_GBL.progetto_corrente = file("via/A.CDB");
    VAR_GBL.archivio_terrazze = file("A.TER");

    // Whether each may be written while A is open, while B is, and with no project open.
    const struct
    {
        const char *path;
        std::array<bool, 3> writable;
    } cases[] = {
        { "A.CDB", { true, false, false } },
        { "via/A.CDB", { true, false, false } },
        { "A.TER", { true, false, false } },
        { "via/A.TER", { true, false, false } },
        { "B.CDB", { false, true, false } },
        { "B.TER", { false, true, false } },
        { "NUOVO.CDB", { false, false, false } }, // not made yet
        { "ARCH_MIL.CLO", { true, true, true } },
        { "UTENTE.MDB", { true, true, true } },
        { "OWN.TSP", { true, false, false } },
        { "OTHER.TSP", { false, true, false } },
        { "FREE.TSP", { true, true, true } },
        { "GONE.TSP", { true, true, true } },
    };
    // Each check is taken once, while A is open, and follows the project that opens afterwards.
    QList<archivewrites::Check> checks;
    for (const auto &c : cases)
        checks << archivewrites::checkFor(file(c.path));
    const auto expect = [&](int when) {
        for (qsizetype i = 0; i < checks.size(); ++i)
            EXPECT_EQ(archivewrites::allows(checks.at(i)), cases[i].writable.at(when))
                << cases[i].path << " ("
                << "ABN"[when] << ')';
    };
    expect(0);
    VAR_GBL.progetto_corrente = file("B.CDB");
    VAR_GBL.archivio_terrazze = file("B.TER");
    expect(1);
    VAR_GBL.progetto_corrente.reset();
    VAR_GBL.archivio_terrazze.clear();
    expect(2);
}

} // namespace
} // namespace zav::test
