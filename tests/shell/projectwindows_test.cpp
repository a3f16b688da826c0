// The windows of the open project when another project is opened ("Apri"), created ("Nuovo") or
// the project is closed ("Chiudi"): each closes first, storing its own work into its own project,
// and none reads or writes the project that follows.

#include "shellformsfixture.h"

#include "engine/archive.h"
#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/ui/coveringpanels.h"
#include "platform/ui/datagrid.h"
#include "platform/vb.h"
#include "register/frm_cod_piani.h"
#include "register/unitregisterforms.h"
#include "shell/forms/frm_file.h"
#include "shell/forms/frm_init.h"
#include "shell/forms/shellforms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <functional>

namespace zav::test {
namespace {

using engine::VAR_GBL;
using platform::Database;
using platform::FormRegistry;
using platform::MsgResult;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** The ways the open project changes. */
enum class Change { Apri, Nuovo, Chiudi };

const char *nameOf(Change change)
{
    switch (change) {
    case Change::Apri:
        return "Apri";
    case Change::Nuovo:
        return "Nuovo";
    case Change::Chiudi:
        return "Chiudi";
    }
    return "";
}

class ProjectWindowsTest : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        window = FormRegistry::form<shell::frm_init>(shell::FormName::frm_init);
        window->show();
    }

    void TearDown() override
    {
        for (const QString &name : FormRegistry::names()) {
            if (name != shell::FormName::frm_init)
                FormRegistry::unload(name);
        }
        processDeletes();
        ShellFormsTest::TearDown();
    }

    /** A project archive in the default folder, copied from the template: one building with two
     * stairs and a lift, and Rossi's unit 3 on stair A. */
    QString makeProject(const QString &name)
    {
        const QString path = folder.copyOf(QStringLiteral("ARCH_MIL.CLO"), QStringLiteral("ARCHIVI/") + name);
        Database db = Database::open(path);
        db.insert(QStringLiteral("ANA_CONDO"),
            { { QStringLiteral("NOME"), QStringLiteral("Condominio ") + name },
                { QStringLiteral("NUM_PAL"), 1 } });
        db.insert(QStringLiteral("COMPOS_PAL"),
            { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("NUM_SCALE"), 2 },
                { QStringLiteral("ASCENSORE"), true } });
        db.insert(QStringLiteral("CODIF_PIANI"),
            { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("SCALA"), QStringLiteral("A") },
                { QStringLiteral("SIGLA"), QStringLiteral("1") },
                { QStringLiteral("PROPRIETARIO"), QStringLiteral("Rossi") },
                { QStringLiteral("HPIANO"), 3.0 }, { QStringLiteral("INTERNO"), 3 } });
        return path;
    }

    shell::frm_file *archiveDialog()
    {
        auto *dialog = qobject_cast<shell::frm_file *>(FormRegistry::showModeless(shell::FormName::frm_file));
        if (dialog)
            dialog->Form_Activate();
        return dialog;
    }

    /** "Apri" of a project of the default folder, through the archive dialog. */
    void apri(const QString &fileName)
    {
        shell::frm_file *dialog = archiveDialog();
        ASSERT_NE(dialog, nullptr);
        const QList<QListWidgetItem *> items = dialog->File1->findItems(fileName, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << fileName.toStdString();
        dialog->File1->setListIndex(dialog->File1->row(items.at(0)));
        dialog->Command1_Click(0);
    }

    /** "Nuovo" of the main window, the name typed and "Crea" pressed, in the default folder. */
    void nuovo(const QString &name)
    {
        click("nuovo");
        auto *dialog = FormRegistry::loaded<shell::frm_file>(shell::FormName::frm_file);
        ASSERT_NE(dialog, nullptr);
        dialog->Text1->setText(name);
        boxes.answer(MsgResult::Yes); // "Vuoi utilizzare la cartella di default?"
        dialog->Command2_Click();
    }

    void change(Change how, const QString &next)
    {
        switch (how) {
        case Change::Apri:
            apri(next);
            break;
        case Change::Nuovo:
            nuovo(QFileInfo(next).completeBaseName());
            break;
        case Change::Chiudi:
            click("chiudi");
            break;
        }
    }

    void click(const char *key) { window->Bar_main1_ToolClick(QString::fromLatin1(key)); }

    QString archivi() const { return folder.file(QStringLiteral("ARCHIVI")); }

    /** The unit register opened on the open project by its command, building 1 and a stair chosen. */
    QPointer<register_::frm_cod_piani> openRegister(const QString &stair)
    {
        click("cod_piani");
        QPointer<register_::frm_cod_piani> form
            = FormRegistry::loaded<register_::frm_cod_piani>(register_::UnitRegisterFormName);
        if (form)
            choose(form, stair);
        return form;
    }

    static void choose(register_::frm_cod_piani *form, const QString &stair)
    {
        form->Combo1->setCurrentIndex(form->Combo1->findText(QStringLiteral("1")));
        form->Combo1_Click();
        form->Combo2->setCurrentIndex(form->Combo2->findText(stair));
        form->Combo2_Click();
    }

    /** Opens a cell's editor and types into it, without Enter. */
    static void typeInto(platform::DataGrid *grid, int row, int column, const QString &text)
    {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        grid->edit(grid->currentIndex());
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    static QStringList owners(const QString &archive)
    {
        const platform::Recordset rs = Database::open(archive).query(
            QStringLiteral("SELECT PROPRIETARIO FROM CODIF_PIANI ORDER BY rowid"));
        QStringList names;
        for (int row = 0; row < rs.recordCount(); ++row)
            names << rs.value(row, 0).toString();
        return names;
    }

    static QVariant unitField(const QString &archive, const char *field)
    {
        return Database::open(archive)
            .query(QStringLiteral("SELECT %1 FROM CODIF_PIANI WHERE PROPRIETARIO = 'Rossi'")
                       .arg(QString::fromLatin1(field)))
            .value(0, 0);
    }

    platform::vb::DecimalSeparatorScope comma { u',' };
    shell::frm_init *window = nullptr;
};

// "Codifica piani" open on VIA ROMA; "Nuovo" CAFFÈ; "Apri" VIA ROMA again. Left open, the register
// would take a unit typed on its new row into CAFFÈ, and then a lift height into CAFFÈ after it was
// closed: it closes with its project instead, and what the user does afterwards touches neither.
TEST_F(ProjectWindowsTest, TheRegisterOfOneProjectNeverWritesIntoTheNext)
{
    const QString viaRoma = makeProject(QStringLiteral("VIA ROMA.CDB"));
    apri(QStringLiteral("VIA ROMA.CDB"));
    ASSERT_TRUE(
        VAR_GBL.progetto_corrente && VAR_GBL.progetto_corrente->endsWith(QStringLiteral("VIA ROMA.CDB")));
    const QPointer<register_::frm_cod_piani> form = openRegister(QStringLiteral("A"));
    ASSERT_FALSE(form.isNull());
    ASSERT_EQ(form->TDBGrid1->model()->rowCount(), 2); // Rossi and the new row

    nuovo(QString::fromUtf8("CAFFÈ"));
    processDeletes();
    ASSERT_TRUE(VAR_GBL.progetto_corrente);
    const QString caffe = *VAR_GBL.progetto_corrente;
    ASSERT_TRUE(caffe.endsWith(QString::fromUtf8("CAFFÈ.CDB"))) << caffe.toStdString();
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "the register of VIA ROMA is still open";
    const QByteArray viaRomaClosed = bytesOf(viaRoma);
    // What the user would do in it: another stair, a unit typed on the new row.
    if (form && form->isVisible()) {
        choose(form, QStringLiteral("B"));
        QAbstractItemModel *model = form->TDBGrid1->model();
        model->setData(model->index(model->rowCount() - 1, 1), QStringLiteral("Fantasma"));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(owners(caffe), QStringList());
    EXPECT_EQ(bytesOf(viaRoma), viaRomaClosed);

    // The new project's header form, shown after "Crea", closes with it in turn.
    apri(QStringLiteral("VIA ROMA.CDB"));
    processDeletes();
    EXPECT_FALSE(FormRegistry::isLoaded(register_::UnitRegisterFormName));
    EXPECT_FALSE(FormRegistry::isLoaded(shell::FormName::frm_datiprg));
    const QByteArray caffeClosed = bytesOf(caffe);
    if (form && form->isVisible()) {
        QAbstractItemModel *model = form->TDBGrid1->model();
        model->setData(model->index(0, 7), QStringLiteral("4"));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(bytesOf(caffe), caffeClosed);
    EXPECT_EQ(owners(caffe), QStringList());
    EXPECT_EQ(owners(viaRoma), QStringList { QStringLiteral("Rossi") });
}

// Every window that works on the project, opened on AURORA, then the project changed each of the
// three ways: the window has closed, and nothing written afterwards reaches AURORA or the project
// that follows. The program's own windows stay.
TEST_F(ProjectWindowsTest, EveryWindowOfTheProjectClosesWhenTheProjectChanges)
{
    makeProject(QStringLiteral("AURORA.CDB"));
    makeProject(QStringLiteral("BOREA.CDB"));
    // Forms that show a box as they open are answered at once; the workspace needs its unit.
    VAR_GBL.sql_unita_corrente
        = engine::archive::roomsQuery(QStringLiteral("Rossi"), 1, QStringLiteral("A"), 3);
    const QStringList skipped = { shell::FormName::INIZIO, shell::FormName::frm_init,
        shell::FormName::frm_password, shell::FormName::frm_file };
    const QStringList programs = { shell::FormName::frm_virgola, shell::FormName::frm_infissi,
        QStringLiteral("frm_new_mod"), QStringLiteral("frm_rip_spese_varie"), QStringLiteral("ATTESA") };
    // The windows named by the user's guide as closing with the project: each must have been opened.
    const QStringList mustClose = { QStringLiteral("frm_cod_piani"), QStringLiteral("frm_comp_pal"),
        QStringLiteral("frm_datiprg"), QStringLiteral("frm_opt"), QStringLiteral("frm_ins_coeff"),
        QStringLiteral("frm_elenco"), QStringLiteral("frm_tabelle"), QStringLiteral("frm_tab_coeff"),
        QStringLiteral("frm_gestdb"), QStringLiteral("frm_coeff_db"), QStringLiteral("frm_terrazze"),
        QStringLiteral("ST_MIL"), QStringLiteral("frm_ripart_spese"), QStringLiteral("frm_rip_spese") };
    QStringList closed;
    boxes.onMessage = [](const QString &) {};

    int made = 0;
    for (const QString &name : FormRegistry::names()) {
        if (skipped.contains(name))
            continue;
        for (const Change how : { Change::Apri, Change::Nuovo, Change::Chiudi }) {
            SCOPED_TRACE(name.toStdString() + " " + nameOf(how));
            apri(QStringLiteral("AURORA.CDB"));
            processDeletes();
            const QString aurora = VAR_GBL.progetto_corrente.value_or(QString());
            ASSERT_TRUE(aurora.endsWith(QStringLiteral("AURORA.CDB")));
            QPointer<QWidget> form;
            {
                platform::ModalDriverScope driver([](QWidget *) {});
                form = FormRegistry::form(name);
            }
            if (!form)
                continue;
            form->show();
            QCoreApplication::processEvents();
            if (!form->isVisible())
                continue;
            // A window closes with a panel of its own up (the register's identity panel …).
            for (const platform::CoveringPanels *covering :
                form->findChildren<platform::CoveringPanels *>()) {
                if (!covering->panels().isEmpty())
                    covering->panels().constFirst()->show();
            }
            QCoreApplication::processEvents();

            const QString next = how == Change::Nuovo ? QStringLiteral("NUOVO%1.CDB").arg(++made)
                                                      : QStringLiteral("BOREA.CDB");
            change(how, next);
            processDeletes();
            const QString after = VAR_GBL.progetto_corrente.value_or(QString());
            if (how == Change::Chiudi)
                EXPECT_TRUE(after.isEmpty());
            else
                EXPECT_TRUE(after.endsWith(next)) << after.toStdString();

            // (After "Crea" the header form opens again, a new one, on the new project.)
            const bool stays = programs.contains(name);
            EXPECT_EQ(!form.isNull() && form->isVisible(), stays);
            if (!stays && form.isNull())
                closed << name;
            // What it would still do, were it open, reaches neither project.
            const QByteArray auroraClosed = bytesOf(aurora);
            const QByteArray nextBefore = after.isEmpty() ? QByteArray() : bytesOf(after);
            if (!stays && form) {
                for (platform::DataGrid *grid : form->findChildren<platform::DataGrid *>()) {
                    QAbstractItemModel *model = grid->model();
                    if (model && model->rowCount() > 0 && model->columnCount() > 1)
                        model->setData(model->index(model->rowCount() - 1, 1), QStringLiteral("Fantasma"));
                }
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(bytesOf(aurora), auroraClosed);
            if (!after.isEmpty()) {
                EXPECT_EQ(bytesOf(after), nextBefore);
            }
            if (stays && form)
                FormRegistry::unload(name);
            processDeletes();
        }
    }
    for (const QString &name : mustClose)
        EXPECT_TRUE(closed.contains(name)) << name.toStdString() << " was never opened on a project";
    // The main window stays through every change.
    EXPECT_TRUE(FormRegistry::isLoaded(shell::FormName::frm_init));
}

// The cell being typed in the register when the project changes goes into its own project first.
// Refused, it keeps everything as it was: the project, the window and its cell, and the project
// that would have followed; the message names the window and says what to do.
TEST_F(ProjectWindowsTest, TheCellBeingTypedIsStoredIntoItsProjectOrKeepsItOpen)
{
    const struct
    {
        Change how;
        const char *next;
        const char *notDone;
    } cases[] = {
        { Change::Apri, "BOREA.CDB", "Il progetto non è stato aperto." },
        { Change::Nuovo, "NUOVO.CDB", "Il progetto non è stato creato." },
        { Change::Chiudi, "", "Il progetto non è stato chiuso." },
    };
    const QString aurora = makeProject(QStringLiteral("AURORA.CDB"));
    const QString borea = makeProject(QStringLiteral("BOREA.CDB"));
    for (const auto &c : cases) {
        SCOPED_TRACE(nameOf(c.how));
        apri(QStringLiteral("AURORA.CDB"));
        processDeletes();
        const QString open = *VAR_GBL.progetto_corrente;
        const QPointer<register_::frm_cod_piani> form = openRegister(QStringLiteral("A"));
        ASSERT_FALSE(form.isNull());
        const QByteArray boreaBefore = bytesOf(borea);
        const QStringList filesBefore = QDir(archivi()).entryList(QDir::Files);

        // A unit number that is no number: refused.
        typeInto(form->TDBGrid1, 0, 4, QStringLiteral("tre"));
        boxes.clear();
        change(c.how, QString::fromLatin1(c.next));
        processDeletes();
        EXPECT_EQ(VAR_GBL.progetto_corrente, open);
        ASSERT_FALSE(form.isNull());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->TDBGrid1->hasPendingEdit());
        EXPECT_EQ(unitField(aurora, "INTERNO").toInt(), 3);
        EXPECT_EQ(bytesOf(borea), boreaBefore);
        // Nothing of the next project made: BOREA's terrace archive, NUOVO's files.
        EXPECT_EQ(QDir(archivi()).entryList(QDir::Files), filesBefore);
        ASSERT_GE(boxes.shown().size(), 2);
        // The cell's own refusal, then why nothing changed.
        EXPECT_EQ(boxes.shown().last().text,
            QStringLiteral("Il valore scritto in una cella di \"Codifica piani\" non è stato accettato. %1 "
                           "Correggere il valore, o annullarlo con Esc, e ripetere il comando.")
                .arg(QString::fromUtf8(c.notDone)));
        EXPECT_EQ(boxes.shown().last().title, QStringLiteral("!!! Zav - Attenzione - !!!"));

        // Put right, the cell goes into AURORA and the change goes ahead.
        QLineEdit *editor = form->TDBGrid1->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("5"));
        boxes.clear();
        change(c.how, QString::fromLatin1(c.next));
        processDeletes();
        EXPECT_EQ(unitField(aurora, "INTERNO").toInt(), 5);
        EXPECT_TRUE(form.isNull());
        EXPECT_NE(VAR_GBL.progetto_corrente, open);
        // As it was, its number open to typing again (a stored row takes its floor's position).
        Database::open(aurora).query(QStringLiteral("UPDATE CODIF_PIANI SET INTERNO = 3, RIGA = NULL"));
    }
}

// The workspace stores the open unit's totals as it closes, into the project it shows: never into
// the next one, though it holds a unit of the same owner, building, stair and number.
TEST_F(ProjectWindowsTest, TheWorkspaceStoresItsUnitsTotalsIntoItsOwnProject)
{
    const QString aurora = makeProject(QStringLiteral("AURORA.CDB"));
    const QString borea = makeProject(QStringLiteral("BOREA.CDB"));
    for (const QString &archive : { aurora, borea }) {
        Database::open(archive).insert(QStringLiteral("ESPRESSIONI"),
            { { QStringLiteral("NOME_CONDOMINO"), QStringLiteral("Rossi") },
                { QStringLiteral("PALAZ"), QStringLiteral("1") },
                { QStringLiteral("SCALA"), QStringLiteral("A") }, { QStringLiteral("INTERNO"), 3 },
                { QStringLiteral("DESCRIZIONE"), QStringLiteral("Cucina") },
                { QStringLiteral("ESPRESSIONE"),
                    archive == aurora ? QStringLiteral("3*4") : QStringLiteral("2*4") },
                { QStringLiteral("MQ"), archive == aurora ? QStringLiteral("12") : QStringLiteral("8") },
                { QStringLiteral("TOT_COEF"),
                    archive == aurora ? QStringLiteral("12") : QStringLiteral("8") } });
    }
    apri(QStringLiteral("AURORA.CDB"));
    click("ins_coeff");
    ASSERT_TRUE(FormRegistry::isLoaded(QStringLiteral("frm_ins_coeff")));
    ASSERT_TRUE(unitField(aurora, "TOT_SUP").isNull());

    apri(QStringLiteral("BOREA.CDB"));
    processDeletes();
    QCoreApplication::processEvents();
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frm_ins_coeff")));
    EXPECT_DOUBLE_EQ(unitField(aurora, "TOT_SUP").toDouble(), 12.0);
    EXPECT_TRUE(unitField(borea, "TOT_SUP").isNull());
}

/** A window that refuses to close while `keep` says so. */
class StubbornWindow : public QWidget
{
public:
    explicit StubbornWindow(const bool *keep)
        : m_keep(keep)
    {
        setWindowTitle(QStringLiteral("Finestra di prova"));
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (*m_keep)
            event->ignore();
        else
            event->accept();
    }

private:
    const bool *m_keep;
};

// A form registered without a scope of its own is the project's, listed nowhere else: it closes
// when another project opens, and while it will not close the project does not change.
TEST_F(ProjectWindowsTest, AWindowAddedLaterFollowsTheProjectAndCanKeepItOpen)
{
    const QString name = QStringLiteral("frm_di_prova");
    bool keep = true;
    FormRegistry::setFactory(name, [&keep] { return new StubbornWindow(&keep); });
    makeProject(QStringLiteral("AURORA.CDB"));
    const QString borea = makeProject(QStringLiteral("BOREA.CDB"));
    apri(QStringLiteral("AURORA.CDB"));
    const QString aurora = *VAR_GBL.progetto_corrente;
    FormRegistry::showModeless(name);
    const QByteArray boreaBefore = bytesOf(borea);

    boxes.clear();
    apri(QStringLiteral("BOREA.CDB"));
    EXPECT_EQ(VAR_GBL.progetto_corrente, aurora);
    EXPECT_TRUE(FormRegistry::isLoaded(name));
    EXPECT_EQ(bytesOf(borea), boreaBefore);
    EXPECT_EQ(boxes.messages(),
        QStringList { QStringLiteral("La finestra \"Finestra di prova\" è rimasta aperta. Il progetto non è "
                                     "stato aperto. Chiudere la finestra e ripetere il comando.") });

    keep = false;
    apri(QStringLiteral("BOREA.CDB"));
    processDeletes();
    EXPECT_TRUE(
        VAR_GBL.progetto_corrente && VAR_GBL.progetto_corrente->endsWith(QStringLiteral("BOREA.CDB")));
    EXPECT_FALSE(FormRegistry::isLoaded(name));
    FormRegistry::setFactory(name, {});
}

/** A window that, as it closes, queues work reading the open project (as a recalculation queued
 * after an edit would). */
class QueuingWindow : public QWidget
{
public:
    explicit QueuingWindow(QStringList *ranOn)
        : m_ranOn(ranOn)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        QStringList *ranOn = m_ranOn;
        QMetaObject::invokeMethod(
            this, [ranOn] { *ranOn << VAR_GBL.progetto_corrente.value_or(QString()); }, Qt::QueuedConnection);
        event->accept();
    }

private:
    QStringList *m_ranOn;
};

// Work a window queued as it closed runs while its project is still the open one, never on the next.
TEST_F(ProjectWindowsTest, WorkAWindowQueuedRunsOnItsOwnProject)
{
    const QString name = QStringLiteral("frm_in_coda");
    QStringList ranOn;
    FormRegistry::setFactory(name, [&ranOn] { return new QueuingWindow(&ranOn); });
    makeProject(QStringLiteral("AURORA.CDB"));
    makeProject(QStringLiteral("BOREA.CDB"));
    apri(QStringLiteral("AURORA.CDB"));
    const QString aurora = *VAR_GBL.progetto_corrente;
    FormRegistry::showModeless(name);

    apri(QStringLiteral("BOREA.CDB"));
    QCoreApplication::processEvents();
    processDeletes();
    EXPECT_EQ(ranOn, QStringList { aurora });
    FormRegistry::setFactory(name, {});
}

} // namespace
} // namespace zav::test
