// The project archive dialog, driven through its handlers and its controls on a temporary program
// folder, with scripted answers to its questions.

#include "shell/forms/frm_file.h"
#include "shell/forms/frm_virgola.h"

#include "controls/xpbutton.h"
#include "engine/var_gbl.h"
#include "engine/windowbands.h"
#include "platform/db.h"
#include "platform/processlock.h"
#include "platform/projectrecord.h"
#include "platform/vb.h"
#include "platform/zipfile.h"
#include "shell/project/archiveoperations.h"
#include "shell/project/backup.h"
#include "shell/project/decimalconversion.h"
#include "shell/project/projectfiles.h"
#include "shell/project/projectlock.h"
#include "support/fixtures.h"
#include "support/fullfiledisk.h"
#include "support/killedchild.h"
#include "support/readonlymount.h"
#include "support/scripteddialogs.h"
#include "support/userfiles.h"
#include "tables/fulldisk.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using zav::engine::VAR_GBL;
using zav::platform::Database;
using zav::platform::MsgButtons;
using zav::platform::MsgIcon;
using zav::platform::MsgResult;
using zav::platform::ScriptedDialogs;
using zav::shell::frm_file;
namespace vb = zav::platform::vb;

namespace {

const QString InfoTitle = QStringLiteral("!!! Zav - Informazioni - !!!");

/** What Crea says when the disk has no room for the terrace archive it prepares in the temporary
 * folder. */
QString noRoomForTheNewTerraces()
{
    return QStringLiteral(
        "Impossibile preparare l'archivio delle terrazze del nuovo progetto nella cartella "
        "temporanea \"%1\": Il disco è pieno: nessun file è stato cambiato. Liberare spazio "
        "sul disco e riprovare.\nIl progetto non è stato creato.")
        .arg(QDir::tempPath());
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class FrmFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VAR_GBL.reset();
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        form = std::make_unique<frm_file>();
        form->setHooks({ [this](const QString &text) { statusTexts << text; }, [this] { ++headerShown; },
            [this] { ++conversionShown; } });
    }

    void TearDown() override
    {
        form.reset();
        qputenv("HOME", m_oldHome);
        // The project a test opened is closed: its lock is not left to the tests after it.
        zav::shell::projectlock::release();
        VAR_GBL.reset();
    }

    QString archivi() const { return program.file(QStringLiteral("ARCHIVI")); }
    QString templateFile(const char *name) const { return program.file(QLatin1String(name)); }

    /** Remembers a folder in zav.cfg, as Apri writes it. */
    void remember(const QString &folder)
    {
        writeFile(program.file(QStringLiteral("zav.cfg")), '"' + folder.toUtf8() + "\"\r\n");
    }

    /** A control of the dialog; one it lacks ends the test, which would go on with a null control. */
    template<class T> T *control(const char *name) const
    {
        T *found = form->findChild<T *>(QLatin1String(name));
        if (!found)
            throw std::logic_error(std::string("the dialog has no control ") + name + " of the type asked");
        return found;
    }

    /** Activates the dialog and selects an entry of its file list. */
    void activateAndSelect(const QString &fileName)
    {
        form->show();
        form->Form_Activate();
        const QStringList entries = listed();
        ASSERT_TRUE(entries.contains(fileName)) << fileName.toStdString();
        form->File1->setListIndex(int(entries.indexOf(fileName)));
        ASSERT_EQ(form->File1->FileName(), fileName);
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < form->File1->ListCount(); ++i)
            names << form->File1->item(i)->text();
        return names;
    }

    /** A project archive copied from the template, with one header row to tell it apart. */
    QString projectIn(const QString &folder, const QString &fileName, const QString &condominium)
    {
        const QString path = folder + u'/' + fileName;
        QFile::copy(templateFile("ARCH_MIL.CLO"), path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Database::open(path).insert(QStringLiteral("ANA_CONDO"), { { QStringLiteral("NOME"), condominium } });
        return path;
    }

    static QString condominiumOf(const QString &archive)
    {
        const auto rows = Database::open(archive).table(QStringLiteral("ANA_CONDO"));
        return rows.isEmpty() ? QString() : rows.value(QStringLiteral("NOME")).toString();
    }

    /** A terrace archive copied from the template, recording `project` (none when empty). */
    QString terracesIn(const QString &path, const QString &project = QString()) const
    {
        QFile::copy(templateFile("TERRAZZE.CLO"), path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!project.isEmpty()) {
            Database db = Database::open(path);
            zav::platform::projectrecord::write(db, project);
        }
        return path;
    }

    /** A terrace archive as made from the template for a project: the template's tables, and the
     * record of its project. */
    void expectFreshTerraces(const QString &terraces, const QString &project) const
    {
        QStringList tables = Database::open(templateFile("TERRAZZE.CLO")).tables()
            << QStringLiteral("PROGETTO");
        tables.sort(Qt::CaseInsensitive);
        QStringList made = Database::open(terraces).tables();
        made.sort(Qt::CaseInsensitive);
        EXPECT_EQ(made, tables) << terraces.toStdString();
        for (const QString &table : Database::open(templateFile("TERRAZZE.CLO")).tables()) {
            EXPECT_EQ(Database::open(terraces).table(table).recordCount(),
                Database::open(templateFile("TERRAZZE.CLO")).table(table).recordCount())
                << table.toStdString();
        }
        EXPECT_EQ(zav::platform::projectrecord::ownerOf(terraces), QFileInfo(project).absoluteFilePath());
    }

    /** The condominium of the archive a zip holds under `entry`, read from a copy of it. */
    QString condominiumInZip(const zav::platform::ZipFile &zip, const QString &entry) const
    {
        const QString copy = elsewhere.filePath(QStringLiteral("estratto.cdb"));
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("non scrivibile");
        file.write(zip.read(entry));
        file.close();
        const QString name = condominiumOf(copy);
        QFile::remove(copy);
        return name;
    }

    /** The templates' own separator, unless a test sets another. */
    vb::DecimalSeparatorScope comma { u',' };
    zav::test::TempProgramFolder program;
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    ScriptedDialogs dialogs;
    std::unique_ptr<frm_file> form;
    QStringList statusTexts;
    int headerShown = 0;
    int conversionShown = 0;

private:
    QByteArray m_oldHome;
};

} // namespace

// --- Activation, lists and folder memory -----------------------------------------------------

TEST_F(FrmFile, ActivationShowsTheRememberedFolderOrTheDefaultOne)
{
    form->Form_Activate();
    EXPECT_EQ(form->File1->Path(), archivi()); // no zav.cfg
    EXPECT_EQ(form->Dir1->Path(), archivi());
    EXPECT_EQ(form->File1->Pattern(), QStringLiteral("*.cdb"));
    EXPECT_FALSE(form->aggiornamento_silenzioso);

    remember(elsewhere.path());
    form->Form_Activate();
    EXPECT_EQ(form->File1->Path(), elsewhere.path());
    EXPECT_EQ(form->Dir1->Path(), elsewhere.path());

    // Browsing elsewhere lasts until the next activation, which shows the remembered folder again.
    form->Dir1->setPath(archivi());
    EXPECT_EQ(form->File1->Path(), archivi());
    form->Form_Activate();
    EXPECT_EQ(form->File1->Path(), elsewhere.path());

    // An empty record, or a folder that is gone, means the default folder.
    writeFile(program.file(QStringLiteral("zav.cfg")), "\"\"\r\n");
    form->Form_Activate();
    EXPECT_EQ(form->File1->Path(), archivi());
    remember(elsewhere.path() + QStringLiteral("/sparita"));
    form->Form_Activate();
    EXPECT_EQ(form->File1->Path(), archivi());
}

TEST_F(FrmFile, FileListShowsArchivesWhateverTheCaseOfTheirExtension)
{
    for (const char *name : { "b.cdb", "A.CDB", "c.Cdb", "d.txt", "e.cdb.bak", "F.CDBX" })
        writeFile(archivi() + u'/' + QLatin1String(name), "x");
    QDir(archivi()).mkdir(QStringLiteral("sotto.cdb"));
    form->Form_Activate();
    EXPECT_EQ(listed(), QStringList({ "A.CDB", "b.cdb", "c.Cdb" }));
    EXPECT_EQ(form->File1->ListCount(), 3);
    EXPECT_EQ(form->File1->ListIndex(), -1);
    EXPECT_EQ(form->File1->FileName(), QString());

    // Lent to other forms with another folder and pattern.
    writeFile(elsewhere.path() + QStringLiteral("/SPESE.TSP"), "x");
    form->File1->setPath(elsewhere.path());
    form->File1->setPattern(QStringLiteral("*.tsp"));
    form->File1->setListIndex(0);
    EXPECT_EQ(form->File1->FileName(), QStringLiteral("SPESE.TSP"));
}

// --- Keys ----------------------------------------------------------------------------------

// From the keyboard alone: Alt+N shows the name box, whose caption's letter leads back to it; Tab
// goes on to "Esci", and Enter presses it, as Space does.
TEST_F(FrmFile, TheNameBoxHasALetterAndEnterPressesEsci)
{
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto *name = control<QLineEdit>("Text1");
    auto *esci = control<QPushButton>("Command1_3");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    // A letter clicks its button as a mouse would, a moment later.
    ASSERT_TRUE(QTest::qWaitFor([name] { return name->isVisible(); }));
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("Nome nuovo &progetto:"));
    esci->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), name);

    for (int key = 0; key < 20 && QApplication::focusWidget() != esci; ++key)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), esci);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- Crea ----------------------------------------------------------------------------------

TEST_F(FrmFile, CreaMakesTheThreeFilesAndOpensTheProject)
{
    form->show();
    form->Form_Activate();
    EXPECT_FALSE(control<QLineEdit>("Text1")->isVisibleTo(form.get()));
    form->Command1_Click(1); // Nuovo
    EXPECT_TRUE(control<QLabel>("Label1")->isVisibleTo(form.get()));
    EXPECT_TRUE(control<QLineEdit>("Text1")->isVisibleTo(form.get()));
    EXPECT_TRUE(control<QWidget>("Command2")->isVisibleTo(form.get()));

    // "Crea" is the program's own button, clicked with the mouse.
    auto *crea = control<zav::controls::XPButton>("Command2");
    ASSERT_NE(crea, nullptr);
    EXPECT_EQ(crea->caption(), QStringLiteral("C&rea"));
    EXPECT_EQ(crea->buttonType(), 3);
    control<QLineEdit>("Text1")->setText(QStringLiteral("Aurora"));
    dialogs.answer(MsgResult::Yes); // the default folder
    QTest::mouseClick(crea, Qt::LeftButton, {}, QPoint(10, 10));

    const QString cdb = archivi() + QStringLiteral("/AURORA.CDB");
    const QString ter = archivi() + QStringLiteral("/AURORA.TER");
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB", "AURORA.RTF", "AURORA.TER" }));
    EXPECT_EQ(bytesOf(cdb), bytesOf(templateFile("ARCH_MIL.CLO")));
    EXPECT_EQ(bytesOf(archivi() + QStringLiteral("/AURORA.RTF")), bytesOf(templateFile("RELAZION.rtf")));
    expectFreshTerraces(ter, cdb);

    EXPECT_EQ(VAR_GBL.progetto_corrente, cdb);
    EXPECT_EQ(VAR_GBL.nome_progetto, QStringLiteral("AURORA"));
    EXPECT_EQ(VAR_GBL.archivio_terrazze, ter);
    EXPECT_EQ(statusTexts, QStringList({ cdb }));
    EXPECT_EQ(headerShown, 1);
    EXPECT_FALSE(form->isVisible());

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Vuoi utilizzare la cartella di default?"));
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Scelta cartella nuovo progetto"));
    EXPECT_EQ(dialogs.shown().at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.shown().at(0).icon, MsgIcon::Information);
}

// --- The decimal separator of a new or opened project -----------------------------------------

/** The dialog under the comma and under the point. */
class FrmFileSeparator : public FrmFile, public ::testing::WithParamInterface<QChar>
{
protected:
    /** A number written with a point, in the separator under test. */
    static QString number(const char *pointText)
    {
        return QString::fromLatin1(pointText).replace(u'.', GetParam());
    }

    static QVariant stored(const QString &archive, const QString &table, int row, int field)
    {
        return Database::open(archive).table(table).value(row, field);
    }

    /** "Crea" of a name in the default folder; the new archive's path. */
    QString crea(const QString &name)
    {
        form->Form_Activate();
        form->Command1_Click(1);
        control<QLineEdit>("Text1")->setText(name);
        dialogs.answer(MsgResult::Yes);
        form->Command2_Click();
        return archivi() + u'/' + name.toUpper() + QStringLiteral(".CDB");
    }
};

INSTANTIATE_TEST_SUITE_P(Separators, FrmFileSeparator, ::testing::Values(QChar(u','), QChar(u'.')),
    [](const ::testing::TestParamInfo<QChar> &item) { return item.param == u',' ? "Comma" : "Point"; });

// The templates hold "0,84": under the point a new project is written with the point, so that a
// room of 16,23 m2 in window band 5 weighs 16,23 x 0,84 = 13,6332, not 1363,32.
TEST_P(FrmFileSeparator, CreaWritesTheNewProjectInTheSystemsSeparator)
{
    const vb::DecimalSeparatorScope separator(GetParam());
    const QString cdb = crea(QStringLiteral("Luce"));
    ASSERT_EQ(VAR_GBL.progetto_corrente, cdb);
    EXPECT_EQ(dialogs.messages(), QStringList { QStringLiteral("Vuoi utilizzare la cartella di default?") });

    // Window band 5 and two coefficients of the destination table; the descriptions stay as written.
    const QString window = QStringLiteral("TAB_WINDOW");
    EXPECT_EQ(stored(cdb, window, 4, 1), QVariant(number("0.84")));
    EXPECT_EQ(stored(cdb, window, 4, 0), QVariant(QStringLiteral("K da 0,1 a meno di 0,111")));
    EXPECT_EQ(stored(cdb, QStringLiteral("TAB_COEF7"), 1, 1), QVariant(number("0.90")));
    EXPECT_EQ(stored(cdb, QStringLiteral("TAB_COEF"), 0, 1), QVariant(number("1.00")));
    // The template keeps the comma; under the comma the project is the template's copy.
    EXPECT_EQ(stored(templateFile("ARCH_MIL.CLO"), window, 4, 1), QVariant(QStringLiteral("0,84")));
    if (GetParam() == u',') {
        EXPECT_EQ(bytesOf(cdb), bytesOf(templateFile("ARCH_MIL.CLO")));
    }

    // A room of 16,23 m2 with a window of 1,7 m2 (ratio 0,1047: band 5) takes the band's coefficient
    // as the room grid does.
    const std::optional<QString> band = zav::engine::WindowBands::bandOfRatio(1.7, 16.23);
    ASSERT_EQ(band, QStringLiteral("5"));
    const std::optional<QVariant> light = zav::engine::WindowBands::read(cdb).coefficient(*band);
    ASSERT_TRUE(light);
    {
        Database db = Database::open(cdb);
        db.insert(QStringLiteral("ANA_CONDO"), { { QStringLiteral("NOME"), QStringLiteral("Luce") } });
        db.insert(QStringLiteral("CODIF_PIANI"),
            { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("SCALA"), QStringLiteral("A") },
                { QStringLiteral("PROPRIETARIO"), QStringLiteral("Rossi") }, { QStringLiteral("HPIANO"), 3 },
                { QStringLiteral("INTERNO"), 1 } });
        db.insert(QStringLiteral("ESPRESSIONI"),
            { { QStringLiteral("NOME_CONDOMINO"), QStringLiteral("Rossi") },
                { QStringLiteral("PALAZ"), QStringLiteral("1") },
                { QStringLiteral("SCALA"), QStringLiteral("A") }, { QStringLiteral("INTERNO"), 1 },
                { QStringLiteral("ESPRESSIONE"), QStringLiteral("16.23") },
                { QStringLiteral("COEF4"), *light },
                { QStringLiteral("SUP_FINESTRA"), QStringLiteral("1.7") } });
    }
    dialogs.clear();
    dialogs.answer(MsgResult::Yes); // go on
    dialogs.answer(MsgResult::Ok); // done
    dialogs.answer(MsgResult::No); // no thousandths calculation
    VAR_GBL.ricalcolo_globale();
    EXPECT_EQ(dialogs.unanswered(), 0) << dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(Database::open(cdb).table(QStringLiteral("ESPRESSIONI")).value(QStringLiteral("TOT_COEF")),
        QVariant(number("13.6332")));
}

// A project written under the other separator is said on opening, with the offer to convert it.
TEST_P(FrmFileSeparator, ApriOffersToConvertAProjectInTheOtherSeparator)
{
    const vb::DecimalSeparatorScope separator(GetParam());
    const QChar other = GetParam() == u',' ? u'.' : u',';
    const QString path = projectIn(archivi(), QStringLiteral("ALTRO.CDB"), QStringLiteral("Altro"));
    if (other == u'.')
        zav::shell::DecimalConversion::convertArchive(
            path, zav::shell::DecimalConversion::Direction::CommaToPoint);
    Database::open(path).insert(QStringLiteral("ESPRESSIONI"),
        { { QStringLiteral("NOME_CONDOMINO"), QStringLiteral("Rossi") },
            { QStringLiteral("COEF4"), QStringLiteral("0") + other + QStringLiteral("84") } });
    const QString window = QStringLiteral("TAB_WINDOW");
    const QString held = QStringLiteral("0") + other + QStringLiteral("84");

    // No: the project opens as it is.
    activateAndSelect(QStringLiteral("ALTRO.CDB"));
    dialogs.answer(MsgResult::No);
    form->Command1_Click(0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString name = GetParam() == u',' ? QStringLiteral("virgola") : QStringLiteral("punto");
    const QString otherName = GetParam() == u',' ? QStringLiteral("punto") : QStringLiteral("virgola");
    EXPECT_EQ(dialogs.shown().at(0).text,
        QStringLiteral(
            "I coefficienti di questo progetto sono scritti con il separatore decimale \"%1\" (%2), "
            "ma il sistema usa \"%3\" (%4): così non sono letti come sono scritti (%5 non vale "
            "%6).\nConvertire ora i numeri del progetto al separatore \"%3\"?\nCon No il progetto si "
            "apre com'è; si potrà convertire in seguito con \"Conversione Dati\".")
            .arg(QString(other), otherName, QString(GetParam()), name, held, number("0.84")));
    EXPECT_EQ(dialogs.shown().at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.shown().at(0).icon, MsgIcon::Question);
    EXPECT_EQ(VAR_GBL.progetto_corrente, path);
    EXPECT_EQ(stored(path, window, 4, 1), QVariant(held));

    // Yes: the coefficient tables and the rooms are converted; asked once, and not again.
    dialogs.clear();
    activateAndSelect(QStringLiteral("ALTRO.CDB"));
    dialogs.answer(MsgResult::Yes);
    form->Command1_Click(0);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(stored(path, window, 4, 1), QVariant(number("0.84")));
    EXPECT_EQ(stored(path, QStringLiteral("TAB_COEF7"), 8, 1), QVariant(number("0.15")));
    EXPECT_EQ(Database::open(path).table(QStringLiteral("ESPRESSIONI")).value(QStringLiteral("COEF4")),
        QVariant(number("0.84")));
    dialogs.clear();
    activateAndSelect(QStringLiteral("ALTRO.CDB"));
    form->Command1_Click(0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(VAR_GBL.progetto_corrente, path);
}

TEST_F(FrmFile, ShippedTemplatesOfANewProject)
{
    // The terrace archive has its four tables, fields in order, and no rows.
    Database ter = Database::open(templateFile("TERRAZZE.CLO"));
    EXPECT_EQ(ter.tables().size(), 4);
    EXPECT_EQ(ter.fields(QStringLiteral("CODICE")), QStringList({ "CODICE", "DESCRIZIONE" }));
    EXPECT_EQ(ter.fields(QStringLiteral("ELENCO")),
        QStringList(
            { "PROPRIETARIO", "NUM_PAL", "SCALA", "SIGLA", "INTERNO", "COD_TERRAZZE", "DESCRIZIONE_TER" }));
    EXPECT_EQ(ter.fields(QStringLiteral("SUP_COEFF_VOL")),
        QStringList({ "CODICE", "NOME_CONDOMINO", "PALAZ", "SCALA", "INTERNO", "DESCRIZ_VANO", "ESPRESSIONE",
            "MQ", "COEFF_PIANO", "COEFF_ORIENT", "COEFF_ESPOS", "COEFF_LUMIN", "COEFF_UTILIZ", "COEFF_GLOB",
            "COEFF_LIB1", "COEFF_LIB2", "SUP_CONVENZIONALE", "H_PIANO", "VOLUME", "PIANO" }));
    EXPECT_EQ(ter.fields(QStringLiteral("MILLESIMI")),
        QStringList({ "NOME_CONDOMINO", "PALAZ", "SCALA", "PIANO", "MQ", "MILLESIMI", "CODICE", "INTERNO",
            "DESCRIZIONE" }));
    for (const QString &table : ter.tables())
        EXPECT_TRUE(ter.table(table).isEmpty()) << table.toStdString();

    // Table and field names are matched without regard to case, and so are the texts compared.
    ter.insert(QStringLiteral("elenco"),
        { { QStringLiteral("cod_terrazze"), QStringLiteral("T1") }, { QStringLiteral("NUM_PAL"), 2 } });
    EXPECT_EQ(
        ter.query(QStringLiteral("SELECT NUM_PAL FROM Elenco WHERE [COD_TERRAZZE] = 't1'")).recordCount(), 1);

    // The calculation report is an RTF document titled "Relazione di calcolo".
    const QByteArray rtf = bytesOf(templateFile("RELAZION.rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Relazione di calcolo"));
}

TEST_F(FrmFile, CreaInTheFolderShownKeepsThePathOfTheFileItMade)
{
    remember(elsewhere.path());
    form->Form_Activate();
    form->Command1_Click(1);
    control<QLineEdit>("Text1")->setText(QStringLiteral("villa nord"));
    dialogs.answer(MsgResult::No); // the folder shown
    form->Command2_Click();

    EXPECT_EQ(
        filesIn(elsewhere.path()), QStringList({ "VILLA NORD.CDB", "VILLA NORD.RTF", "VILLA NORD.TER" }));
    EXPECT_TRUE(filesIn(archivi()).isEmpty());
    // The open project is the file that exists, not the typed case of its name.
    EXPECT_EQ(VAR_GBL.progetto_corrente, elsewhere.path() + QStringLiteral("/VILLA NORD.CDB"));
    EXPECT_TRUE(QFile::exists(*VAR_GBL.progetto_corrente));
    EXPECT_EQ(VAR_GBL.nome_progetto, QStringLiteral("VILLA NORD"));
    EXPECT_EQ(VAR_GBL.archivio_terrazze, elsewhere.path() + QStringLiteral("/VILLA NORD.TER"));
}

TEST_F(FrmFile, CreaWithAnEmptyNameHidesTheNewProjectFields)
{
    form->Form_Activate();
    form->Command1_Click(1);
    form->Command2_Click();
    EXPECT_FALSE(control<QLineEdit>("Text1")->isVisibleTo(form.get()));
    EXPECT_FALSE(control<QLabel>("Label1")->isVisibleTo(form.get()));
    EXPECT_FALSE(control<QWidget>("Command2")->isVisibleTo(form.get()));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(filesIn(archivi()).isEmpty());
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
}

TEST_F(FrmFile, CreaAsksBeforeReplacingFilesOfTheTargetFolderWhateverTheirCase)
{
    // The folder shown holds AURORA.CDB, the default folder holds a lower-case aurora.cdb and a
    // terrace archive of that name.
    remember(elsewhere.path());
    const QString shownCopy
        = projectIn(elsewhere.path(), QStringLiteral("AURORA.CDB"), QStringLiteral("Shown"));
    const QString old = projectIn(archivi(), QStringLiteral("aurora.cdb"), QStringLiteral("Old"));
    writeFile(archivi() + QStringLiteral("/AURORA.TER"), "old terraces");

    form->Form_Activate();
    form->Command1_Click(1);
    control<QLineEdit>("Text1")->setText(QStringLiteral("Aurora"));

    // No: nothing is made, nothing is replaced.
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::No);
    form->Command2_Click();
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Vuoi utilizzare la cartella di default?"));
    EXPECT_EQ(dialogs.shown().at(1).text, QStringLiteral("Il file è già esistente. Si vuole eliminarlo ?"));
    EXPECT_EQ(dialogs.shown().at(1).title, QStringLiteral("!!! Attenzione !!!"));
    EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Critical);
    EXPECT_EQ(dialogs.shown().at(1).buttons, MsgButtons::YesNo);
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.TER", "aurora.cdb" }));
    EXPECT_EQ(condominiumOf(old), QStringLiteral("Old"));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(headerShown, 0);

    // Yes: the three files are made afresh and the old lower-case archive is gone.
    dialogs.clear();
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::Yes);
    form->Command2_Click();
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB", "AURORA.RTF", "AURORA.TER" }));
    expectFreshTerraces(archivi() + QStringLiteral("/AURORA.TER"), archivi() + QStringLiteral("/AURORA.CDB"));
    EXPECT_EQ(condominiumOf(archivi() + QStringLiteral("/AURORA.CDB")), QString());
    EXPECT_EQ(VAR_GBL.progetto_corrente, archivi() + QStringLiteral("/AURORA.CDB"));
    // The archive of the same name in the folder shown was never the target.
    EXPECT_EQ(condominiumOf(shownCopy), QStringLiteral("Shown"));

    // A name that exists only in the folder shown asks nothing when the default folder is chosen.
    VAR_GBL.reset();
    dialogs.clear();
    projectIn(elsewhere.path(), QStringLiteral("BORGO.CDB"), QStringLiteral("Borgo"));
    control<QLineEdit>("Text1")->setText(QStringLiteral("borgo"));
    dialogs.answer(MsgResult::Yes);
    form->Command2_Click();
    EXPECT_EQ(dialogs.messages(), QStringList({ "Vuoi utilizzare la cartella di default?" }));
    EXPECT_TRUE(QFile::exists(archivi() + QStringLiteral("/BORGO.CDB")));
    EXPECT_EQ(condominiumOf(elsewhere.path() + QStringLiteral("/BORGO.CDB")), QStringLiteral("Borgo"));
}

// "CAFFÈ" typed with its È composed (one character) or decomposed (E and the grave accent) looks the
// same in the list: a project's name is kept composed, and either spelling finds the project of the
// other, in Crea and in Duplica, also one a decomposed name was given before; a name that only looks
// like it is refused.
TEST_F(FrmFile, ANameIsKeptComposedSoThatNoTwoProjectsLookAlike)
{
    const QString composed = QStringLiteral("CAFF\u00C8");
    const QString decomposed = QStringLiteral("CAFFE\u0300");
    ASSERT_NE(composed, decomposed);
    const auto crea = [&](const QString &name, MsgResult replace) {
        dialogs.clear();
        VAR_GBL.reset();
        form->Form_Activate();
        form->Command1_Click(1);
        control<QLineEdit>("Text1")->setText(name);
        dialogs.answer(MsgResult::Yes); // the default folder
        dialogs.answer(replace);
        form->Command2_Click();
    };
    const QStringList made { composed + QStringLiteral(".CDB"), composed + QStringLiteral(".RTF"),
        composed + QStringLiteral(".TER") };

    // A project named decomposed before: Crea of the composed name asks before replacing it, and
    // the project made afresh is named composed.
    projectIn(archivi(), decomposed + QStringLiteral(".CDB"), QStringLiteral("Vecchio"));
    crea(composed, MsgResult::No);
    EXPECT_EQ(dialogs.messages(),
        QStringList(
            { "Vuoi utilizzare la cartella di default?", "Il file è già esistente. Si vuole eliminarlo ?" }));
    EXPECT_EQ(filesIn(archivi()), QStringList { decomposed + QStringLiteral(".CDB") });
    crea(composed, MsgResult::Yes);
    EXPECT_EQ(filesIn(archivi()), made);
    EXPECT_EQ(VAR_GBL.progetto_corrente, archivi() + u'/' + made.first());
    EXPECT_EQ(VAR_GBL.nome_progetto, composed);

    // Typed decomposed, the name is the composed project's: asked, and nothing new.
    crea(decomposed.toLower(), MsgResult::No);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(filesIn(archivi()), made);

    // Duplica under the decomposed spelling of the project's name finds it there; under another
    // decomposed name makes the copy under the composed one.
    VAR_GBL.reset();
    zav::shell::projectlock::release();
    dialogs.clear();
    activateAndSelect(made.first());
    dialogs.answerText(decomposed);
    form->Command1_Click(6);
    EXPECT_EQ(dialogs.messages(), QStringList { QStringLiteral("File già esistente.") });
    dialogs.clear();
    activateAndSelect(made.first());
    dialogs.answerText(QStringLiteral("Te\u0300"));
    form->Command1_Click(6);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(filesIn(archivi()), made + QStringList { QStringLiteral("T\u00E8.cdb") });

    // Under a name that only looks like the project's (a ligature of "ff"), nothing is copied.
    dialogs.clear();
    activateAndSelect(made.first());
    dialogs.answerText(QStringLiteral("CA\uFB00\u00C8"));
    form->Command1_Click(6);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("si confonderebbe con \"CAFF\u00C8\"")))
        << dialogs.messages().first().toStdString();
    EXPECT_EQ(filesIn(archivi()), made + QStringList { QStringLiteral("T\u00E8.cdb") });
}

TEST_F(FrmFile, CreaRefusesToReplaceTheOpenProject)
{
    const QString open = projectIn(archivi(), QStringLiteral("aurora.cdb"), QStringLiteral("In uso"));
    VAR_GBL.progetto_corrente = open;
    VAR_GBL.nome_progetto = QStringLiteral("aurora");

    form->Form_Activate();
    form->Command1_Click(1);
    control<QLineEdit>("Text1")->setText(QStringLiteral("AURORA"));
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::Yes); // would replace, if asked
    form->Command2_Click();

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral("Il progetto è attualmente in uso. Chiudere il progetto e ripetere l'operazione"));
    EXPECT_EQ(filesIn(archivi()), QStringList({ "aurora.cdb" }));
    EXPECT_EQ(condominiumOf(open), QStringLiteral("In uso"));
    EXPECT_EQ(VAR_GBL.progetto_corrente, open);
    EXPECT_EQ(VAR_GBL.nome_progetto, QStringLiteral("aurora"));
    EXPECT_EQ(headerShown, 0);
}

TEST_F(FrmFile, NamesThatAreNotPlainFileNamesAreRefused)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    // Last, names that would show as "PROVA " beside "PROVA", or as a name of blanks.
    for (const char *bad : { "../FUORI", "sotto/PROVA", "sotto\\PROVA", ".", "..", "villa.nord", "AURORA.bis",
             " PROVA", "PROVA ", "  ", "\u00a0", "\u00a0PROVA", "PROVA\u2800", "PROVA\u3164", "\u115FPROVA",
             "\u3164" }) {
        const QString name = QString::fromUtf8(bad);
        SCOPED_TRACE(bad);

        dialogs.clear();
        form->Form_Activate();
        form->Command1_Click(1);
        control<QLineEdit>("Text1")->setText(name);
        dialogs.answer(MsgResult::Yes);
        form->Command2_Click();
        ASSERT_EQ(dialogs.shown().size(), 1); // refused before the folder question
        EXPECT_TRUE(dialogs.shown().at(0).text.contains(name));
        EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("!!! Zav - Attenzione - !!!"));
        EXPECT_FALSE(VAR_GBL.progetto_corrente);

        dialogs.clear();
        form->Form_Activate();
        form->File1->setListIndex(0);
        dialogs.answerText(name);
        form->Command1_Click(6); // Duplica
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_TRUE(dialogs.shown().at(1).text.contains(name));

        EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB" }));
        EXPECT_EQ(
            filesIn(program.path()).filter(QStringLiteral("FUORI"), Qt::CaseInsensitive), QStringList());
        EXPECT_FALSE(QDir(archivi() + QStringLiteral("/sotto")).exists());
    }
}

// A name too long for the files of a project is refused with the limit, in Crea and in Duplica.
TEST_F(FrmFile, ATooLongNameIsRefusedWithTheLimit)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    const QString name(300, u'N');
    const QString said = QStringLiteral(
        "Il nome del progetto è troppo lungo (300 caratteri): può avere al massimo 60 caratteri.");

    form->Form_Activate();
    form->Command1_Click(1);
    control<QLineEdit>("Text1")->setText(name);
    dialogs.answer(MsgResult::Yes);
    form->Command2_Click();
    EXPECT_EQ(dialogs.messages(), QStringList({ said }));

    dialogs.clear();
    form->File1->setListIndex(0);
    dialogs.answerText(name);
    form->Command1_Click(6);
    EXPECT_EQ(dialogs.messages(), QStringList({ said }));
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB" }));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
}

// --- A folder that cannot be written ------------------------------------------------------------
//
// The tests run as root, whom permissions do not stop: a folder is made unwritable by replacing
// the check of writability (as a read-only disk would answer it), or by a folder standing where
// a file must be written, which stops anyone.

TEST_F(FrmFile, CreaAndDuplicaInAFolderThatCannotBeWrittenSaySoAndMakeNothing)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    const QString folder = QDir(archivi()).absolutePath();
    zav::shell::projectfiles::setWritableCheck([&](const QString &path) {
        return QDir(path).absolutePath() != folder && QFileInfo(path).absolutePath() != folder;
    });
    const QString notWritable
        = QStringLiteral("Impossibile scrivere nella cartella \"%1\": la cartella non è scrivibile. ")
              .arg(folder);

    form->Form_Activate();
    form->Command1_Click(1);
    control<QLineEdit>("Text1")->setText(QStringLiteral("Borgo"));
    dialogs.answer(MsgResult::Yes); // the default folder, ARCHIVI
    form->Command2_Click();
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text, notWritable + QStringLiteral("Il progetto non è stato creato."));
    EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Critical);

    dialogs.clear();
    form->File1->setListIndex(0);
    dialogs.answerText(QStringLiteral("Copia"));
    form->Command1_Click(6);
    EXPECT_EQ(dialogs.messages(),
        QStringList({ notWritable + QStringLiteral("L'archivio non è stato duplicato.") }));

    zav::shell::projectfiles::setWritableCheck({});
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB" }));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(headerShown, 0);
}

// A file where the default folder should be stops anyone: Crea says so and makes nothing.
TEST_F(FrmFile, CreaSaysWhenTheDefaultFolderCannotBeMade)
{
    ASSERT_TRUE(QDir(archivi()).removeRecursively());
    writeFile(archivi(), "non una cartella");
    form->Form_Activate();
    form->Command1_Click(1);
    control<QLineEdit>("Text1")->setText(QStringLiteral("Borgo"));
    dialogs.answer(MsgResult::Yes);
    form->Command2_Click();
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral(
            "Impossibile creare la cartella \"%1\": la cartella del programma non è scrivibile, o vi si "
            "trova un file con quel nome. Il progetto non è stato creato.")
            .arg(archivi()));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(filesIn(program.path()).filter(QStringLiteral("BORGO")), QStringList());
    EXPECT_EQ(bytesOf(archivi()), QByteArray("non una cartella"));
}

TEST_F(FrmFile, ApriOfAProjectInAFolderThatCannotBeWrittenSaysSoAndOpensNothing)
{
    const QString archive = projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    const QString folder = QDir(archivi()).absolutePath();
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> writable;
        QString said;
    } cases[] = {
        { "folder", [&](const QString &path) { return QDir(path).absolutePath() != folder; },
            QStringLiteral("Impossibile scrivere nella cartella \"%1\": la cartella non è scrivibile. Il "
                           "progetto non è stato aperto.")
                .arg(folder) },
        { "archive", [&](const QString &path) { return path != archive; },
            QStringLiteral(
                "L'archivio \"%1\" è di sola lettura: le modifiche non potrebbero essere salvate. Il "
                "progetto non è stato aperto.")
                .arg(archive) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        zav::shell::projectfiles::setWritableCheck(c.writable);
        activateAndSelect(QStringLiteral("AURORA.CDB"));
        form->Command1_Click(0);
        zav::shell::projectfiles::setWritableCheck({});
        EXPECT_EQ(dialogs.messages(), QStringList({ c.said }));
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB" })); // no terrace archive
        EXPECT_TRUE(statusTexts.isEmpty());
        EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("zav.cfg"))));
        EXPECT_TRUE(form->isVisible());
    }
}

// A project is never opened without its terrace archive: when it cannot be made (here the disk is
// full), Apri says so and opens nothing.
TEST_F(FrmFile, ApriOpensNothingWhenTheTerraceArchiveCannotBeMade)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    activateAndSelect(QStringLiteral("AURORA.CDB"));
    {
        zav::test::FullFileDisk disk;
        form->Command1_Click(0);
    }

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().at(0).text.contains(QStringLiteral("AURORA.TER")))
        << dialogs.messages().join(u'|').toStdString();
    EXPECT_NE(dialogs.shown().at(0).text, QStringLiteral("File già esistente."));
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral(
            "Manca l'archivio delle terrazze del progetto e non è stato possibile crearlo. Il progetto "
            "non è stato aperto."));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(VAR_GBL.archivio_terrazze, QString());
    EXPECT_TRUE(statusTexts.isEmpty());
    EXPECT_TRUE(form->isVisible());
}

// On a full disk a new project is not made and nothing there before changes; the message says so.
TEST_F(FrmFile, CreaOnAFullDiskSaysSoAndChangesNothing)
{
    const QString old = projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    const QByteArray before = bytesOf(old);
    dialogs.answer(MsgResult::Yes); // the default folder
    dialogs.answer(MsgResult::Yes); // replace the project there
    std::optional<zav::shell::archiveoperations::CreatedProject> made;
    {
        zav::test::FullFileDisk disk;
        made = zav::shell::archiveoperations::createProject(elsewhere.path(), QStringLiteral("Aurora"));
    }
    EXPECT_FALSE(made);
    // The first file written is the new terrace archive, prepared in the temporary folder.
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown().at(2).text, noRoomForTheNewTerraces());
    EXPECT_EQ(bytesOf(old), before);
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB" }));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
}

// The terrace archive of a new project records its project, as the opening relies on: a disk with
// room for the copies but not for that record makes no project.
TEST_F(FrmFile, CreaOnADiskWithNoRoomForTheTerraceRecordMakesNothing)
{
    dialogs.answer(MsgResult::Yes); // the default folder
    std::optional<zav::shell::archiveoperations::CreatedProject> made;
    {
        zav::test::FullDiskScope disk;
        made = zav::shell::archiveoperations::createProject(elsewhere.path(), QStringLiteral("Aurora"));
    }
    EXPECT_FALSE(made);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text, noRoomForTheNewTerraces());
    EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Critical);
    EXPECT_EQ(filesIn(archivi()), QStringList());
    EXPECT_FALSE(VAR_GBL.progetto_corrente);

    // With room, the project is made whole: its terrace archive records it.
    dialogs.clear();
    dialogs.answer(MsgResult::Yes);
    made = zav::shell::archiveoperations::createProject(elsewhere.path(), QStringLiteral("Aurora"));
    ASSERT_TRUE(made);
    expectFreshTerraces(made->terraces, made->archive);
}

// A terrace archive records its project: one of no project is taken over by the first project
// that opens it; one copied from another project that still exists is refused by name.
TEST_F(FrmFile, ApriUsesOnlyTheProjectsOwnTerraceArchive)
{
    const QString lago = projectIn(elsewhere.path(), QStringLiteral("LAGO.CDB"), QStringLiteral("Lago"));
    const QString viale = projectIn(archivi(), QStringLiteral("VIALE.CDB"), QStringLiteral("Viale"));
    const QString lagoTerraces = elsewhere.path() + QStringLiteral("/LAGO.TER");
    const QString vialeTerraces = archivi() + QStringLiteral("/VIALE.TER");
    const auto terraceRows = [](const QString &terraces) {
        return Database::open(terraces).table(QStringLiteral("CODICE")).recordCount();
    };

    // An old terrace archive, recording no project, with a table typed into it.
    ASSERT_TRUE(QFile::copy(templateFile("TERRAZZE.CLO"), lagoTerraces));
    QFile(lagoTerraces).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const int rows = terraceRows(lagoTerraces);
    Database::open(lagoTerraces)
        .insert(QStringLiteral("CODICE"), { { QStringLiteral("CODICE"), QStringLiteral("T1") } });
    ASSERT_TRUE(zav::shell::archiveoperations::openProject(elsewhere.path(), QStringLiteral("LAGO.CDB")));
    EXPECT_EQ(VAR_GBL.archivio_terrazze, lagoTerraces);
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(lagoTerraces), lago);
    EXPECT_EQ(terraceRows(lagoTerraces), rows + 1);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.messages().join(u'|').toStdString();

    // Copied over another project's terrace archive, it is refused by name and nothing is opened.
    VAR_GBL.progetto_corrente.reset();
    VAR_GBL.archivio_terrazze.clear();
    QFile::remove(vialeTerraces);
    ASSERT_TRUE(QFile::copy(lagoTerraces, vialeTerraces));
    const QByteArray copied = bytesOf(vialeTerraces);
    EXPECT_FALSE(zav::shell::archiveoperations::openProject(archivi(), QStringLiteral("VIALE.CDB")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text,
        QStringLiteral("L'archivio delle terrazze \"%1\" è del progetto \"%2\" e non viene usato per questo "
                       "progetto. Il progetto non è stato aperto.\nSpostare o rinominare il file \"%1\": "
                       "all'apertura il progetto ne creerà uno nuovo, senza terrazze, e il file resterà del "
                       "progetto \"%2\".")
            .arg(vialeTerraces, lago));
    EXPECT_EQ(dialogs.shown().at(0).icon, MsgIcon::Critical);
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(VAR_GBL.archivio_terrazze, QString());
    EXPECT_EQ(bytesOf(vialeTerraces), copied);

    // Once that project is gone, the copy is free and taken over.
    dialogs.clear();
    ASSERT_TRUE(QFile::remove(lago));
    EXPECT_TRUE(zav::shell::archiveoperations::openProject(archivi(), QStringLiteral("VIALE.CDB")));
    EXPECT_EQ(VAR_GBL.archivio_terrazze, vialeTerraces);
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(vialeTerraces), viale);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.messages().join(u'|').toStdString();
}

// What stands at the name of a project's terrace archive but is none (a user's database, an empty
// or a text file, a database of nobody's that lacks a terrace table, a link, whatever it points to,
// a folder) is neither used nor changed: Apri names it, says what to do and opens nothing. Nothing
// is written in the project's folder, or outside it through a link.
TEST_F(FrmFile, ApriRefusesWhatIsNoTerraceArchiveAndLeavesItAsItWas)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    QTemporaryDir outside;
    const QString terraces = archivi() + QStringLiteral("/AURORA.TER");
    QList<zav::test::InTheWay> cases = zav::test::notArchivesAt(terraces, outside.path(),
        terracesIn(outside.filePath(QStringLiteral("ALTRO.TER"))),
        QStringLiteral("mancano le tabelle CODICE, ELENCO, SUP_COEFF_VOL, MILLESIMI"));
    cases.append({ "a terrace archive of nobody's that lacks a table",
        [&] { Database::open(terracesIn(terraces)).dropTable(QStringLiteral("MILLESIMI")); },
        QStringLiteral("manca la tabella MILLESIMI") });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(terraces);
        QDir().rmdir(terraces);
        c.make();
        const QMap<QString, QByteArray> inside = zav::test::folderContents(archivi());
        const QMap<QString, QByteArray> beyond = zav::test::folderContents(outside.path());
        VAR_GBL.reset();
        dialogs.clear();

        EXPECT_FALSE(zav::shell::archiveoperations::openProject(archivi(), QStringLiteral("AURORA.CDB")));
        EXPECT_EQ(dialogs.messages(),
            QStringList { QStringLiteral(
                "Il file \"%1\" non è un archivio delle terrazze di Zav: %2. Il file non è stato "
                "cambiato. Il progetto non è stato aperto.\nSpostare o rinominare il file \"%1\": "
                "all'apertura il progetto ne creerà uno nuovo, senza terrazze.")
                              .arg(terraces, c.why) });
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        EXPECT_EQ(VAR_GBL.archivio_terrazze, QString());
        EXPECT_EQ(zav::test::folderContents(archivi()), inside);
        EXPECT_EQ(zav::test::folderContents(outside.path()), beyond);
    }
}

// A link in the way of a new project's file, to a user's file outside or to nothing, is replaced
// as a link on the answer that replaces the files there: what it points to stays as it was, and
// nothing is written outside the project's folder.
TEST_F(FrmFile, CreaReplacesALinkInTheWayAsALinkAndWritesNothingOutside)
{
    QTemporaryDir outside;
    const QString letter = outside.filePath(QStringLiteral("lettera.rtf"));
    writeFile(letter, "la mia lettera");
    const QString data = outside.filePath(QStringLiteral("dati.db"));
    writeFile(data, "i miei dati");
    const struct
    {
        const char *link;
        QString target;
    } cases[] = {
        { "AURORA.RTF", letter },
        { "AURORA.CDB", data },
        { "AURORA.TER", data },
        { "AURORA.RTF", outside.filePath(QStringLiteral("nuova.rtf")) },
    };
    const QString cdb = archivi() + QStringLiteral("/AURORA.CDB");
    const QString rtf = archivi() + QStringLiteral("/AURORA.RTF");
    const QString ter = archivi() + QStringLiteral("/AURORA.TER");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.link) + " -> " + c.target.toStdString());
        for (const QString &path : { cdb, rtf, ter })
            QFile::remove(path);
        ASSERT_TRUE(QFile::link(c.target, archivi() + u'/' + QLatin1String(c.link)));
        const QMap<QString, QByteArray> beyond = zav::test::folderContents(outside.path());
        VAR_GBL.reset();
        dialogs.clear();
        dialogs.answer(MsgResult::Yes); // the default folder
        dialogs.answer(MsgResult::Yes); // replace the file there

        ASSERT_TRUE(zav::shell::archiveoperations::createProject(elsewhere.path(), QStringLiteral("Aurora")));
        EXPECT_EQ(dialogs.messages(),
            QStringList({ "Vuoi utilizzare la cartella di default?",
                "Il file è già esistente. Si vuole eliminarlo ?" }));
        EXPECT_EQ(zav::test::folderContents(outside.path()), beyond);
        for (const QString &path : { cdb, rtf, ter })
            EXPECT_FALSE(QFileInfo(path).isSymLink()) << path.toStdString();
        EXPECT_EQ(bytesOf(cdb), bytesOf(templateFile("ARCH_MIL.CLO")));
        EXPECT_EQ(bytesOf(rtf), bytesOf(templateFile("RELAZION.rtf")));
        expectFreshTerraces(ter, cdb);
    }
}

// A backup restored into another folder while the project is still in its own: the restored
// project opens, and the user chooses whether the terrace archive restored beside it becomes its own.
TEST_F(FrmFile, ARestoredBackupOpensAndAsksWhetherItsTerraceArchiveIsItsOwn)
{
    const QString original
        = projectIn(elsewhere.path(), QStringLiteral("VIALE.CDB"), QStringLiteral("Viale"));
    ASSERT_TRUE(zav::shell::archiveoperations::openProject(elsewhere.path(), QStringLiteral("VIALE.CDB")));
    const QString originalTerraces = elsewhere.filePath(QStringLiteral("VIALE.TER"));
    VAR_GBL.reset();
    const zav::shell::BackupOutcome backup = zav::shell::backupArchive(original, home.path());
    ASSERT_TRUE(backup.succeeded) << backup.error.toStdString();
    // Restored: the zip's files unzipped into the default folder.
    const zav::platform::ZipFile zip = zav::platform::ZipFile::openForReading(backup.zipPath);
    for (const QString &entry : zip.entries())
        writeFile(archivi() + u'/' + entry, zip.read(entry));
    const QString restored = archivi() + QStringLiteral("/VIALE.CDB");
    const QString restoredTerraces = archivi() + QStringLiteral("/VIALE.TER");
    ASSERT_EQ(zav::platform::projectrecord::ownerOf(restoredTerraces), original);

    const QString question = QStringLiteral(
        "L'archivio delle terrazze \"%1\" è registrato per il progetto \"%2\", che ha lo "
        "stesso nome in un altro percorso: questo stesso progetto raggiunto da un altro percorso "
        "(una chiavetta collegata altrove, una cartella di rete vista da un altro computer) o "
        "un'altra copia del progetto, ad esempio una copia di sicurezza ripristinata.\nUsarlo "
        "come archivio delle terrazze di questo progetto?\nCon No il progetto si apre senza "
        "terrazze e il file resta registrato per \"%2\".")
                                 .arg(restoredTerraces, original);

    // No: the project opens without terraces, and the user is told; the copy stays as it was.
    const QByteArray copy = bytesOf(restoredTerraces);
    remember(archivi());
    activateAndSelect(QStringLiteral("VIALE.CDB"));
    dialogs.answer(MsgResult::No);
    form->Command1_Click(0);
    ASSERT_EQ(dialogs.shown().size(), 2) << dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown().at(0).text, question);
    EXPECT_EQ(dialogs.shown().at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral(
            "Il progetto \"%1\" è aperto senza archivio delle terrazze: le terrazze non si possono "
            "usare. Per usarle riaprire il progetto e accettare l'archivio \"%2\".")
            .arg(restored, restoredTerraces));
    EXPECT_EQ(VAR_GBL.progetto_corrente, restored);
    EXPECT_EQ(VAR_GBL.archivio_terrazze, QString());
    EXPECT_EQ(bytesOf(restoredTerraces), copy);

    // Yes: the copy is the restored project's terrace archive, and records it; the original's is
    // untouched.
    VAR_GBL.reset();
    dialogs.clear();
    activateAndSelect(QStringLiteral("VIALE.CDB"));
    dialogs.answer(MsgResult::Yes);
    form->Command1_Click(0);
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown().at(0).text, question);
    EXPECT_EQ(VAR_GBL.progetto_corrente, restored);
    EXPECT_EQ(VAR_GBL.archivio_terrazze, restoredTerraces);
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(restoredTerraces), restored);
    EXPECT_EQ(zav::platform::projectrecord::ownerOf(originalTerraces), original);

    // Opened again, it is the project's own: nothing asked.
    VAR_GBL.reset();
    dialogs.clear();
    EXPECT_TRUE(zav::shell::archiveoperations::openProject(archivi(), QStringLiteral("VIALE.CDB")));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.messages().join(u'|').toStdString();
}

// --- Apri and Aggiorna -----------------------------------------------------------------------

namespace {

// An archive of an older template: ANA_CONDO without NOTE and RISC_50, the thousandths tables and
// TEMP_VARIE without RIGA.
QString oldArchiveIn(const QString &folder, const QString &fileName, const QString &templatePath)
{
    const QString path = folder + u'/' + fileName;
    QFile::copy(templatePath, path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Database db = Database::open(path);
    db.exec(QStringLiteral("ALTER TABLE ANA_CONDO DROP COLUMN RISC_50"));
    db.exec(QStringLiteral("ALTER TABLE ANA_CONDO DROP COLUMN NOTE"));
    for (const char *table :
        { "TEMPORANEO", "TEMPORANEO2", "MIL_RISC", "MIL_PORTIERATO", "MILLESIMI", "TEMP_VARIE" })
        db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN RIGA").arg(QLatin1String(table)));
    return path;
}

} // namespace

TEST_F(FrmFile, ApriOpensAndSilentlyUpgradesAnOldArchive)
{
    remember(elsewhere.path());
    const QString archive
        = oldArchiveIn(elsewhere.path(), QStringLiteral("Vecchio.cdb"), templateFile("ARCH_MIL.CLO"));
    ASSERT_FALSE(
        Database::open(archive).fields(QStringLiteral("MILLESIMI")).contains(QStringLiteral("RIGA")));

    activateAndSelect(QStringLiteral("Vecchio.cdb"));
    form->Command1_Click(0);

    EXPECT_TRUE(dialogs.shown().isEmpty()); // silent
    Database db = Database::open(archive);
    const QStringList header = db.fields(QStringLiteral("ANA_CONDO"));
    EXPECT_EQ(header.mid(header.size() - 2), QStringList({ "NOTE", "RISC_50" }));
    for (const char *table :
        { "TEMPORANEO", "TEMPORANEO2", "MIL_RISC", "MIL_PORTIERATO", "MILLESIMI", "TEMP_VARIE" })
        EXPECT_EQ(db.fields(QLatin1String(table)).last(), QStringLiteral("RIGA")) << table;
    db.close();

    // The path as chosen, the base name, and the terrace archive made beside it from the template.
    EXPECT_EQ(VAR_GBL.progetto_corrente, archive);
    EXPECT_EQ(VAR_GBL.nome_progetto, QStringLiteral("Vecchio"));
    EXPECT_EQ(VAR_GBL.archivio_terrazze, elsewhere.path() + QStringLiteral("/VECCHIO.TER"));
    expectFreshTerraces(VAR_GBL.archivio_terrazze, archive);
    EXPECT_EQ(statusTexts, QStringList({ archive }));
    EXPECT_EQ(headerShown, 0);
    EXPECT_FALSE(form->isVisible());
    // The folder is remembered in the quoted form.
    EXPECT_EQ(bytesOf(program.file(QStringLiteral("zav.cfg"))), '"' + elsewhere.path().toUtf8() + "\"\r\n");
}

// The project is named after its archive less the extension, and so is its terrace archive: an
// archive of an older version named with a dot never takes the terrace archive of another project.
TEST_F(FrmFile, ApriKeepsAnExistingTerraceArchiveAndNamesTheProjectAfterItsArchive)
{
    struct Case
    {
        const char *archive;
        const char *terraces; // already beside it, or nullptr
        const char *name;
        const char *expectedTerraces;
    };
    const std::vector<Case> cases {
        { "LAGO.CDB", "lago.ter", "LAGO", "lago.ter" }, { "villa.cdb", nullptr, "villa", "VILLA.TER" },
        { "A.B.CDB", nullptr, "A.B", "A.B.TER" },
        { "C.D.CDB", "C.TER", "C.D", "C.D.TER" }, // C.TER is the terrace archive of project C
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.archive);
        QTemporaryDir folder;
        remember(folder.path());
        projectIn(folder.path(), QLatin1String(c.archive), QStringLiteral("x"));
        const QString terraces = folder.path() + u'/' + QLatin1String(c.terraces);
        const auto tables = [](const QString &path) {
            return Database::open(path).table(QStringLiteral("CODICE")).recordCount();
        };
        if (c.terraces) {
            Database::open(terracesIn(terraces))
                .insert(QStringLiteral("CODICE"), { { QStringLiteral("CODICE"), QStringLiteral("T1") } });
        }
        activateAndSelect(QLatin1String(c.archive));
        form->Command1_Click(0);

        EXPECT_EQ(VAR_GBL.nome_progetto, QLatin1String(c.name));
        EXPECT_EQ(VAR_GBL.archivio_terrazze, folder.path() + u'/' + QLatin1String(c.expectedTerraces));
        if (c.terraces) {
            EXPECT_EQ(tables(terraces), 1);
        }
        EXPECT_TRUE(QFile::exists(VAR_GBL.archivio_terrazze));
    }
}

// The dialog opened again selects the project last opened or created, in this run or a later
// one; a list of another folder selects nothing.
TEST_F(FrmFile, ReopeningSelectsTheProjectLastOpened)
{
    for (const char *name : { "AURORA.CDB", "BORGO.CDB", "CORTE.CDB" })
        projectIn(archivi(), QLatin1String(name), QStringLiteral("x"));
    activateAndSelect(QStringLiteral("BORGO.CDB"));
    form->Command1_Click(0);
    ASSERT_EQ(VAR_GBL.progetto_corrente, archivi() + QStringLiteral("/BORGO.CDB"));
    EXPECT_FALSE(form->isVisible());

    form->show();
    form->Form_Activate();
    EXPECT_EQ(form->File1->FileName(), QStringLiteral("BORGO.CDB"));

    form = std::make_unique<frm_file>();
    form->show();
    form->Form_Activate();
    EXPECT_EQ(form->File1->FileName(), QStringLiteral("BORGO.CDB"));

    // A project created becomes the last one.
    form->Command1_Click(1);
    form->Text1->setText(QStringLiteral("DOGANA"));
    dialogs.answer(MsgResult::No); // the folder shown, not the default one
    form->Command2_Click();
    ASSERT_EQ(VAR_GBL.progetto_corrente, archivi() + QStringLiteral("/DOGANA.CDB"));
    form->show();
    form->Form_Activate();
    EXPECT_EQ(form->File1->FileName(), QStringLiteral("DOGANA.CDB"));

    // Another folder holding a namesake is not where the last project lies.
    projectIn(elsewhere.path(), QStringLiteral("DOGANA.CDB"), QStringLiteral("y"));
    remember(elsewhere.path());
    form->Form_Activate();
    EXPECT_EQ(form->File1->Path(), elsewhere.path());
    EXPECT_EQ(form->File1->ListIndex(), -1);
}

TEST_F(FrmFile, ApriWithoutASelectionDoesNothing)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("x"));
    form->show();
    form->Form_Activate();
    form->Command1_Click(0);
    form->Command3_Click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_TRUE(statusTexts.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("zav.cfg"))));
}

TEST_F(FrmFile, AnEntryWithTheFocusButNotSelectedIsNotChosen)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("x"));
    projectIn(archivi(), QStringLiteral("BORGO.CDB"), QStringLiteral("x"));
    form->show();
    form->Form_Activate();
    form->activateWindow();
    QApplication::processEvents();

    // Tabbing into the list puts the focus on an entry without selecting it.
    form->File1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(form->File1->selectedItems().isEmpty());
    EXPECT_EQ(form->File1->ListIndex(), -1);
    EXPECT_EQ(form->File1->FileName(), QString());
    form->Command1_Click(0);
    EXPECT_FALSE(VAR_GBL.progetto_corrente);

    // An entry selected and then deselected with Ctrl and a click is no longer chosen.
    QWidget *list = form->File1->viewport();
    const QPoint second = form->File1->visualItemRect(form->File1->item(1)).center();
    QTest::mouseClick(list, Qt::LeftButton, {}, second);
    EXPECT_EQ(form->File1->ListIndex(), 1);
    EXPECT_EQ(form->File1->FileName(), QStringLiteral("BORGO.CDB"));
    QTest::mouseClick(list, Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(form->File1->ListIndex(), -1);
    form->Command1_Click(0);
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FrmFile, AFileThatIsNotAnArchiveIsReportedAndNotOpened)
{
    writeFile(archivi() + QStringLiteral("/ROTTO.CDB"), "testo qualsiasi");
    activateAndSelect(QStringLiteral("ROTTO.CDB"));

    form->Command1_Click(0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().at(0).text.contains(archivi() + QStringLiteral("/ROTTO.CDB")));
    EXPECT_EQ(dialogs.shown().at(0).icon, MsgIcon::Critical);
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(VAR_GBL.nome_progetto, QString());
    EXPECT_TRUE(statusTexts.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(filesIn(archivi()), QStringList({ "ROTTO.CDB" })); // no terrace archive made
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("zav.cfg"))));

    // Aggiorna does not call it upgraded either.
    dialogs.clear();
    form->Command3_Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_NE(dialogs.shown().at(0).text, QStringLiteral("Archivio Aggiornato"));
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Update Archivio"));
    EXPECT_EQ(bytesOf(archivi() + QStringLiteral("/ROTTO.CDB")), QByteArray("testo qualsiasi"));
}

TEST_F(FrmFile, AggiornaUpgradesTheChosenArchiveAndSaysSo)
{
    const QString archive
        = oldArchiveIn(archivi(), QStringLiteral("VECCHIO.CDB"), templateFile("ARCH_MIL.CLO"));
    activateAndSelect(QStringLiteral("VECCHIO.CDB"));
    form->Command3_Click();
    EXPECT_EQ(Database::open(archive).fields(QStringLiteral("TEMP_VARIE")).last(), QStringLiteral("RIGA"));
    // Again, on an archive that has everything: still upgraded.
    form->Command3_Click();
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const ScriptedDialogs::Shown &box : dialogs.shown()) {
        EXPECT_EQ(box.text, QStringLiteral("Archivio Aggiornato"));
        EXPECT_EQ(box.title, QStringLiteral("Update Archivio"));
        EXPECT_EQ(box.icon, MsgIcon::Information);
    }
    EXPECT_FALSE(VAR_GBL.progetto_corrente); // upgrading opens nothing
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FrmFile, AnUpgradeThatCannotAddAFieldIsNotCalledDoneAndApriRefusesTheArchive)
{
    // MILLESIMI refuses its RIGA (a strict table knows no DOUBLE); the other fields can be added.
    const QString archive
        = oldArchiveIn(archivi(), QStringLiteral("RIGIDO.CDB"), templateFile("ARCH_MIL.CLO"));
    {
        Database db = Database::open(archive);
        QStringList fields;
        for (const QString &field : db.fields(QStringLiteral("MILLESIMI")))
            fields << field + QStringLiteral(" ANY");
        db.dropTable(QStringLiteral("MILLESIMI"));
        db.exec(QStringLiteral("CREATE TABLE MILLESIMI (%1) STRICT").arg(fields.join(QStringLiteral(", "))));
    }

    // Apri first: the fields of the tables before MILLESIMI are not kept without MILLESIMI's, and
    // the archive is left byte for byte.
    const QByteArray before = bytesOf(archive);
    activateAndSelect(QStringLiteral("RIGIDO.CDB"));
    form->Command1_Click(0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString apri = dialogs.shown().at(0).text;
    for (const char *line :
        { "- nella tabella ANA_CONDO manca il campo NOTE", "- nella tabella TEMPORANEO manca il campo RIGA",
            "- nella tabella MILLESIMI manca il campo RIGA",
            "L'aggiornamento dell'archivio non è riuscito:" })
        EXPECT_TRUE(apri.split(u'\n').contains(QString::fromUtf8(line))) << line << "\n"
                                                                         << apri.toStdString();
    EXPECT_EQ(bytesOf(archive), before);
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    dialogs.clear();

    activateAndSelect(QStringLiteral("RIGIDO.CDB"));
    form->Command3_Click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString said = dialogs.shown().at(0).text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Impossibile aggiornare l'archivio"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("campo RIGA della tabella MILLESIMI"))) << said.toStdString();
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Update Archivio"));
    EXPECT_EQ(dialogs.shown().at(0).icon, MsgIcon::Critical);
    EXPECT_EQ(Database::open(archive).fields(QStringLiteral("TEMP_VARIE")).last(), QStringLiteral("RIGA"));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);

    // Apri refuses it, naming what the archive lacks; nothing is opened or made.
    dialogs.clear();
    form->File1->setListIndex(0);
    form->Command1_Click(0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString refused = dialogs.shown().at(0).text;
    EXPECT_TRUE(refused.contains(QStringLiteral("nella tabella MILLESIMI manca il campo RIGA")))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("Il progetto non è stato aperto."))) << refused.toStdString();
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(filesIn(archivi()), QStringList({ "RIGIDO.CDB" }));
    EXPECT_TRUE(form->isVisible());
}

// Apri checks the archive, once upgraded, against the archive format and refuses one that departs
// from it, saying in Italian what is wrong; tables and trailing fields of its own are allowed.
TEST_F(FrmFile, ApriRefusesAnArchiveThatIsNotInTheArchiveFormat)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &path)> damage; // on a copy of the template
        QStringList said; // lines the message holds; empty: the archive opens
    } cases[] = {
        { "lacks a table",
            [](const QString &path) { Database::open(path).dropTable(QStringLiteral("CODIF_PIANI")); },
            { QStringLiteral("- manca la tabella CODIF_PIANI") } },
        { "lacks a field",
            [](const QString &path) {
                Database::open(path).exec(QStringLiteral("ALTER TABLE CODIF_PIANI DROP COLUMN HPIANO"));
            },
            { QStringLiteral("- nella tabella CODIF_PIANI manca il campo HPIANO"),
                QStringLiteral(
                    "- nella tabella CODIF_PIANI il campo INTERNO non è al suo posto (dovrebbe essere "
                    "il 16°)") } },
        { "fields out of order",
            [](const QString &path) {
                Database db = Database::open(path);
                db.dropTable(QStringLiteral("TAB_WINDOW"));
                db.exec(QStringLiteral("CREATE TABLE TAB_WINDOW (COEFF TEXT, DESCR TEXT, CAMPO TEXT)"));
            },
            { QStringLiteral(
                  "- nella tabella TAB_WINDOW il campo DESCR non è al suo posto (dovrebbe essere il 1°)"),
                QStringLiteral(
                    "- nella tabella TAB_WINDOW il campo COEFF non è al suo posto (dovrebbe essere il "
                    "2°)") } },
        { "a user table and a field at the end",
            [](const QString &path) {
                Database db = Database::open(path);
                db.exec(QStringLiteral("CREATE TABLE \"TABELLA SCALE B\" (CONDOMINO TEXT)"));
                db.exec(QStringLiteral("ALTER TABLE TAB_WINDOW ADD COLUMN NOTA TEXT"));
            },
            {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        VAR_GBL.reset();
        QTemporaryDir folder;
        remember(folder.path());
        const QString archive = folder.filePath(QStringLiteral("DANNO.CDB"));
        QFile::copy(templateFile("ARCH_MIL.CLO"), archive);
        QFile(archive).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        c.damage(archive);
        activateAndSelect(QStringLiteral("DANNO.CDB"));
        form->Command1_Click(0);
        if (c.said.isEmpty()) {
            EXPECT_EQ(dialogs.messages(), QStringList());
            EXPECT_EQ(VAR_GBL.progetto_corrente, archive);
            continue;
        }
        ASSERT_EQ(dialogs.shown().size(), 1);
        const QString text = dialogs.shown().at(0).text;
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("L'archivio \"%1\" non ha la forma di un archivio di progetto di Zav:\n")
                .arg(archive)))
            << text.toStdString();
        for (const QString &line : c.said)
            EXPECT_TRUE(text.split(u'\n').contains(line)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\nIl progetto non è stato aperto."))) << text.toStdString();
        EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("!!! Zav - Attenzione - !!!"));
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        EXPECT_EQ(filesIn(folder.path()), QStringList({ "DANNO.CDB" }));
    }
    form->show();
}

// Files that are no project archive at all are refused, said in Italian with the database's own
// text after.
TEST_F(FrmFile, ApriRefusesFilesThatAreNoProjectArchive)
{
    writeFile(archivi() + QStringLiteral("/TESTO.CDB"),
        "testo qualsiasi, non un database......................"
        "..............................................");
    {
        Database db = Database::create(archivi() + QStringLiteral("/ALTRO.CDB"));
        db.exec(QStringLiteral("CREATE TABLE CLIENTI (NOME TEXT)"));
    }
    writeFile(archivi() + QStringLiteral("/VUOTO.CDB"), QByteArray());
    const struct
    {
        const char *file;
        QString said;
    } cases[] = {
        { "TESTO.CDB",
            QStringLiteral(
                "Impossibile aprire \"%1\". Il progetto non è stato aperto.\nIl file non è un archivio di "
                "Zav: non è un database.") },
        { "ALTRO.CDB",
            QStringLiteral(
                "Il file \"%1\" non è un archivio di progetto di Zav. Il progetto non è stato aperto.") },
        { "VUOTO.CDB",
            QStringLiteral(
                "Il file \"%1\" non è un archivio di progetto di Zav. Il progetto non è stato aperto.") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.clear();
        activateAndSelect(QLatin1String(c.file));
        form->Command1_Click(0);
        EXPECT_EQ(dialogs.messages(), QStringList({ c.said.arg(archivi() + u'/' + QLatin1String(c.file)) }));
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
    }
    EXPECT_EQ(filesIn(archivi()), QStringList({ "ALTRO.CDB", "TESTO.CDB", "VUOTO.CDB" }));
}

// A file that Apri or Aggiorna refuses is checked before anything is added to it: it is left byte for
// byte, even where the upgrade would add some of what it lacks.
TEST_F(FrmFile, AFileRefusedByApriOrAggiornaIsLeftByteForByte)
{
    const struct
    {
        const char *name;
        std::function<void(const QString &path)> make;
        QString said; // a line of the message
    } cases[] = {
        { "another program's database with a table of the project's name",
            [](const QString &path) {
                Database db = Database::create(path);
                db.exec(QStringLiteral(
                    "CREATE TABLE ANA_CONDO (NOME TEXT, INDIRIZZO TEXT, CITTA TEXT, NUM_PAL INTEGER)"));
                db.insert(
                    QStringLiteral("ANA_CONDO"), { { QStringLiteral("NOME"), QStringLiteral("Vigna") } });
            },
            QStringLiteral("- nella tabella ANA_CONDO manca il campo RISERVA1") },
        { "an old archive that lacks a table",
            [this](const QString &path) {
                oldArchiveIn(
                    QFileInfo(path).path(), QFileInfo(path).fileName(), templateFile("ARCH_MIL.CLO"));
                Database::open(path).dropTable(QStringLiteral("CODIF_PIANI"));
            },
            QStringLiteral("- manca la tabella CODIF_PIANI") },
        { "an old archive with a field of its own where the upgrade's would go",
            [this](const QString &path) {
                oldArchiveIn(
                    QFileInfo(path).path(), QFileInfo(path).fileName(), templateFile("ARCH_MIL.CLO"));
                Database::open(path).exec(QStringLiteral("ALTER TABLE ANA_CONDO ADD COLUMN MIO TEXT"));
            },
            QStringLiteral(
                "- nella tabella ANA_CONDO il campo NOTE non è al suo posto (dovrebbe essere il 16°)") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        remember(folder.path());
        const QString path = folder.filePath(QStringLiteral("ANAGRAFE.CDB"));
        c.make(path);
        const QByteArray before = bytesOf(path);

        dialogs.clear();
        activateAndSelect(QStringLiteral("ANAGRAFE.CDB"));
        form->Command1_Click(0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        QString text = dialogs.shown().at(0).text;
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("L'archivio \"%1\" non ha la forma di un archivio di progetto di Zav:\n")
                .arg(path)))
            << text.toStdString();
        EXPECT_TRUE(text.split(u'\n').contains(c.said)) << text.toStdString();
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_EQ(filesIn(folder.path()), QStringList({ "ANAGRAFE.CDB" }));

        dialogs.clear();
        form->Command3_Click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        text = dialogs.shown().at(0).text;
        EXPECT_EQ(text,
            QStringLiteral("L'archivio \"%1\" non ha la forma di un archivio di progetto di Zav:\n").arg(path)
                + text.section(u'\n', 1, -2) + QStringLiteral("\nL'archivio non è stato aggiornato."));
        EXPECT_TRUE(text.split(u'\n').contains(c.said)) << text.toStdString();
        EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Update Archivio"));
        EXPECT_EQ(dialogs.shown().at(0).icon, MsgIcon::Critical);
        EXPECT_EQ(bytesOf(path), before);
    }
}

// Backup refuses what Apri refuses as no project archive, in Apri's words, and writes nothing.
TEST_F(FrmFile, BackupRefusesFilesThatAreNoProjectArchive)
{
    {
        Database db = Database::create(archivi() + QStringLiteral("/ALTRO.CDB"));
        db.exec(QStringLiteral("CREATE TABLE CLIENTI (NOME TEXT)"));
    }
    writeFile(archivi() + QStringLiteral("/VUOTO.CDB"), QByteArray());
    for (const char *file : { "ALTRO.CDB", "VUOTO.CDB" }) {
        SCOPED_TRACE(file);
        const QString archive = archivi() + u'/' + QLatin1String(file);
        const QString zip = home.path() + u'/' + QLatin1String(file).left(5) + QStringLiteral(".zip");
        dialogs.clear();
        activateAndSelect(QLatin1String(file));
        dialogs.answer(MsgResult::Ok);
        form->Command1_Click(4);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown().at(1).text,
            QStringLiteral(
                "Copia dell'archivio non riuscita:\n%1\nIl file \"%2\" non è un archivio di progetto "
                "di Zav.\nLa copia non è stata fatta: nessuna copia è stata scritta.")
                .arg(zip, archive));
        EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Critical);
    }
    EXPECT_TRUE(filesIn(home.path()).isEmpty());
    EXPECT_EQ(bytesOf(archivi() + QStringLiteral("/VUOTO.CDB")), QByteArray());
}

// --- Elimina -------------------------------------------------------------------------------

TEST_F(FrmFile, EliminaDeletesTheArchiveAndOnlyItsOwnCompanions)
{
    // A.B.CDB has its companions A.B.*; A.CDB is another project, whose files must stay.
    const QString archive = projectIn(archivi(), QStringLiteral("A.B.CDB"), QStringLiteral("x"));
    for (const char *name : { "A.B.RTF", "a.b.ter", "A.B.LDB", "A.RTF", "A.TER", "A.CDB" })
        writeFile(archivi() + u'/' + QLatin1String(name), "x");

    activateAndSelect(QStringLiteral("A.B.CDB"));
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::Yes);
    form->Command1_Click(2);

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(0).text,
        QStringLiteral("Sei sicuro di voler eliminare il progetto: ") + archive
            + QStringLiteral("\nVerranno eliminati anche: A.B.LDB, a.b.ter"));
    EXPECT_EQ(
        dialogs.shown().at(1).text, QStringLiteral("Elimino anche la Relazione del progetto ?\nA.B.RTF"));
    for (const ScriptedDialogs::Shown &box : dialogs.shown()) {
        EXPECT_EQ(box.title, InfoTitle);
        EXPECT_EQ(box.icon, MsgIcon::Information);
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    }
    EXPECT_EQ(filesIn(archivi()), QStringList({ "A.CDB", "A.RTF", "A.TER" }));
    EXPECT_EQ(listed(), QStringList({ "A.CDB" }));
    EXPECT_TRUE(form->isVisible());
}

// Two projects whose names differ only in case each work their own terrace archive, report and
// lock file: opening one never takes the other's, deleting one never deletes the other's.
TEST_F(FrmFile, ProjectsDifferingInCaseNeverShareTheirCompanions)
{
    remember(elsewhere.path());
    const QString folder = elsewhere.path();
    const QString upper = projectIn(folder, QStringLiteral("PROVA.CDB"), QStringLiteral("maiuscolo"));
    projectIn(folder, QStringLiteral("prova.cdb"), QStringLiteral("minuscolo"));
    const QByteArray upperTerraces = bytesOf(terracesIn(folder + QStringLiteral("/PROVA.TER"), upper));
    writeFile(folder + QStringLiteral("/PROVA.RTF"), "relazione di PROVA");

    // prova gets a terrace archive of its own, made from the template under its own name.
    activateAndSelect(QStringLiteral("prova.cdb"));
    form->Command1_Click(0);
    EXPECT_EQ(VAR_GBL.nome_progetto, QStringLiteral("prova"));
    EXPECT_EQ(VAR_GBL.archivio_terrazze, folder + QStringLiteral("/prova.TER"));
    expectFreshTerraces(folder + QStringLiteral("/prova.TER"), folder + QStringLiteral("/prova.cdb"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/PROVA.TER")), upperTerraces);
    // Its calculation report is one of its own name, not yet written, never PROVA's.
    EXPECT_EQ(VAR_GBL.calculationReport, folder + QStringLiteral("/prova.RTF"));

    // PROVA keeps its own.
    activateAndSelect(QStringLiteral("PROVA.CDB"));
    form->Command1_Click(0);
    EXPECT_EQ(VAR_GBL.archivio_terrazze, folder + QStringLiteral("/PROVA.TER"));
    EXPECT_EQ(VAR_GBL.calculationReport, folder + QStringLiteral("/PROVA.RTF"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // With PROVA open, deleting prova deletes prova's files only.
    activateAndSelect(QStringLiteral("prova.cdb"));
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::Yes);
    form->Command1_Click(2);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().at(0).text.endsWith(QStringLiteral("\nVerranno eliminati anche: prova.TER")))
        << dialogs.shown().at(0).text.toStdString();
    EXPECT_EQ(dialogs.shown().at(1).text, QStringLiteral("Elimino anche la Relazione del progetto ?"));
    EXPECT_EQ(filesIn(folder), QStringList({ "PROVA.CDB", "PROVA.RTF", "PROVA.TER" }));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/PROVA.TER")), upperTerraces);

    // Alone again, PROVA's companions are found in whatever case, as before.
    dialogs.clear();
    VAR_GBL.reset();
    projectIn(folder, QStringLiteral("prova.cdb"), QStringLiteral("minuscolo"));
    QFile::remove(folder + QStringLiteral("/PROVA.CDB"));
    activateAndSelect(QStringLiteral("prova.cdb"));
    form->Command1_Click(0);
    EXPECT_EQ(VAR_GBL.archivio_terrazze, folder + QStringLiteral("/PROVA.TER"));
    EXPECT_EQ(VAR_GBL.calculationReport, folder + QStringLiteral("/PROVA.RTF"));
}

// Two archives of one name, told apart only by the case of the extension, would share every
// companion: neither is opened, and deleting one deletes nothing else.
TEST_F(FrmFile, TwinArchivesAreNotOpenedAndShareNothing)
{
    remember(elsewhere.path());
    const QString folder = elsewhere.path();
    projectIn(folder, QStringLiteral("PROVA.CDB"), QStringLiteral("uno"));
    projectIn(folder, QStringLiteral("PROVA.cdb"), QStringLiteral("due"));
    writeFile(folder + QStringLiteral("/PROVA.TER"), "terrazze");
    writeFile(folder + QStringLiteral("/PROVA.RTF"), "relazione");

    for (const char *archive : { "PROVA.cdb", "PROVA.CDB" }) {
        SCOPED_TRACE(archive);
        dialogs.clear();
        activateAndSelect(QLatin1String(archive));
        form->Command1_Click(0);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().at(0).contains(QStringLiteral("Rinominare uno dei due archivi.")))
            << dialogs.messages().at(0).toStdString();
        EXPECT_TRUE(dialogs.messages().at(0).endsWith(QStringLiteral("Il progetto non è stato aperto.")));
        EXPECT_FALSE(VAR_GBL.progetto_corrente.has_value());
    }

    dialogs.clear();
    activateAndSelect(QStringLiteral("PROVA.cdb"));
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::Yes);
    form->Command1_Click(2);
    EXPECT_EQ(filesIn(folder), QStringList({ "PROVA.CDB", "PROVA.RTF", "PROVA.TER" }));
    EXPECT_EQ(condominiumOf(folder + QStringLiteral("/PROVA.CDB")), QStringLiteral("uno"));

    // Two archives whose names look the same, "CAFFÈ" with its È in one character or in two, are
    // twins as well.
    const QString composed = QStringLiteral("CAFF\u00C8.CDB");
    const QString decomposed = QStringLiteral("CAFFE\u0300.CDB");
    projectIn(folder, composed, QStringLiteral("tre"));
    projectIn(folder, decomposed, QStringLiteral("quattro"));
    for (const QString &archive : { composed, decomposed }) {
        dialogs.clear();
        activateAndSelect(archive);
        form->Command1_Click(0);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().at(0).contains(QStringLiteral("Rinominare uno dei due archivi.")))
            << dialogs.messages().at(0).toStdString();
        EXPECT_FALSE(VAR_GBL.progetto_corrente.has_value());
    }
}

TEST_F(FrmFile, EliminaAsksTwiceAndKeepsWhatIsRefused)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("x"));
    writeFile(archivi() + QStringLiteral("/AURORA.RTF"), "relazione");
    writeFile(archivi() + QStringLiteral("/AURORA.TER"), "terrazze");

    // No to the first question: nothing is deleted and nothing more is asked.
    activateAndSelect(QStringLiteral("AURORA.CDB"));
    dialogs.answer(MsgResult::No);
    form->Command1_Click(2);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB", "AURORA.RTF", "AURORA.TER" }));

    // Yes, then No to the report: the report stays.
    dialogs.clear();
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::No);
    form->Command1_Click(2);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.RTF" }));
}

TEST_F(FrmFile, EliminaRefusesTheOpenProjectWhateverPathNamesIt)
{
    const QString archive = projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("x"));
    // The project was opened under another spelling of the same file.
    VAR_GBL.progetto_corrente = program.path() + QStringLiteral("/./ARCHIVI/../ARCHIVI/AURORA.CDB");

    activateAndSelect(QStringLiteral("AURORA.CDB"));
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::Yes);
    form->Command1_Click(2);

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text,
        QStringLiteral(
            "Il progetto che si vuole eliminare è attualmento in uso. Chiudere il progetto e ripetere "
            "l'operazione"));
    EXPECT_EQ(dialogs.shown().at(0).title, InfoTitle);
    EXPECT_TRUE(QFile::exists(archive));
}

// --- Duplica -------------------------------------------------------------------------------

TEST_F(FrmFile, DuplicaCopiesTheArchiveUnderTheNameTyped)
{
    const QString source = projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    writeFile(archivi() + QStringLiteral("/AURORA.RTF"), "relazione");
    activateAndSelect(QStringLiteral("AURORA.CDB"));
    dialogs.answerText(QStringLiteral("Copia"));
    form->Command1_Click(6);

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).kind, ScriptedDialogs::Kind::Input);
    EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Inserire il nome del nuovo progetto"));
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("!!! Zav - Duplica archivio - !!!"));
    EXPECT_EQ(dialogs.shown().at(0).defaultText, QStringLiteral("Nome File"));
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB", "AURORA.RTF", "Copia.cdb" }));
    EXPECT_EQ(condominiumOf(archivi() + QStringLiteral("/Copia.cdb")), QStringLiteral("Aurora"));
    EXPECT_EQ(
        Database::open(archivi() + QStringLiteral("/Copia.cdb")).tables(), Database::open(source).tables());
    EXPECT_TRUE(listed().contains(QStringLiteral("Copia.cdb")));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);

    // Cancelled or empty: nothing.
    dialogs.clear();
    dialogs.answerText(std::nullopt);
    form->File1->setListIndex(0);
    form->Command1_Click(6);
    dialogs.answerText(QString());
    form->Command1_Click(6);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(filesIn(archivi()).size(), 3);
}

// --- Duplica of an archive a writer left mid-work ----------------------------------------------

namespace {

const char *WriterArchive = "ZAV_WRITER_ARCHIVE";
const char *WriterMode = "ZAV_WRITER_MODE";

/** The rows of the table RIGHE that start with `prefix`, or -1 when the archive cannot be read whole. */
int rowsStartingWith(const QString &path, const QString &prefix)
{
    try {
        Database db = Database::open(path);
        if (db.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString() != u"ok")
            return -1;
        return db
            .query(QStringLiteral("SELECT count(*) FROM RIGHE WHERE substr(A, 1, ?) = ?"),
                { int(prefix.size()), prefix })
            .value(0, 0)
            .toInt();
    } catch (const zav::platform::DbError &) {
        return -1;
    }
}

} // namespace

// The child of the test below: another program writing the archive named by the parent, through
// SQLite alone, stopped by a kill in the middle of its work.
TEST(ArchiveWriterChild, ChangesTheArchiveNamedByTheParentUntilKilled)
{
    if (qEnvironmentVariableIsEmpty(WriterArchive))
        GTEST_SKIP() << "run by FrmFile.DuplicaHoldsWhatTheArchiveHoldsForSQLite";
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(qEnvironmentVariable(WriterArchive)).constData(), &db,
                  SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    const auto run = [db](const char *sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    };
    if (qEnvironmentVariable(WriterMode) == u"wal") {
        // A change committed into the write-ahead log, not yet into the archive's own file.
        run("PRAGMA journal_mode = WAL");
        run("UPDATE RIGHE SET A = 'nuovo' || substr(A, 8)");
    } else {
        // A change not committed, part of it spilled into the archive's file (a cache of a few pages),
        // with the journal that undoes it beside it.
        run("PRAGMA cache_size = 5");
        run("BEGIN");
        run("UPDATE RIGHE SET A = 'nuovo' || substr(A, 8)");
    }
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
    QThread::sleep(60);
}

TEST_F(FrmFile, DuplicaHoldsWhatTheArchiveHoldsForSQLite)
{
    const struct
    {
        const char *mode;
        const char *left; // what the stopped writer left beside the archive
        const char *committed; // what the archive holds for SQLite
    } cases[] = {
        { "journal", "-journal", "vecchio" },
        { "wal", "-wal", "nuovo" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir folder;
        remember(folder.path());
        const QString source
            = projectIn(folder.path(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
        {
            Database db = Database::open(source);
            db.exec(QStringLiteral("CREATE TABLE RIGHE (A TEXT)"));
            db.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                "1000) INSERT INTO RIGHE (A) SELECT 'vecchio' || printf('%.1000c', 'x') FROM n"));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(WriterArchive), source);
        environment.insert(QLatin1String(WriterMode), QLatin1String(c.mode));
        zav::test::runChildTest(
            QStringLiteral("ArchiveWriterChild.ChangesTheArchiveNamedByTheParentUntilKilled"), environment,
            0);
        ASSERT_TRUE(QFileInfo::exists(source + QLatin1String(c.left)));

        dialogs.clear();
        activateAndSelect(QStringLiteral("AURORA.CDB"));
        dialogs.answerText(QStringLiteral("Copia"));
        form->Command1_Click(6);
        EXPECT_EQ(dialogs.messages(), QStringList());
        const QString copy = folder.filePath(QStringLiteral("Copia.cdb"));
        EXPECT_EQ(rowsStartingWith(copy, QString::fromUtf8(c.committed)), 1000);
        EXPECT_EQ(condominiumOf(copy), QStringLiteral("Aurora"));
        EXPECT_EQ(rowsStartingWith(source, QString::fromUtf8(c.committed)), 1000);
        // Nothing of the work is left beside the copy.
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({ "AURORA.CDB", "Copia.cdb" }));
    }
}

TEST_F(FrmFile, DuplicaRefusesATargetThatExistsTheSourceAndTheOpenProject)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("Aurora"));
    projectIn(archivi(), QStringLiteral("BORGO.CDB"), QStringLiteral("Borgo"));
    projectIn(archivi(), QStringLiteral("in uso.cdb"), QStringLiteral("Aperto"));
    VAR_GBL.progetto_corrente = archivi() + QStringLiteral("/in uso.cdb");

    struct Case
    {
        const char *typed;
        const char *message;
    };
    const std::vector<Case> cases {
        { "borgo", "File già esistente." }, // BORGO.CDB, in another case
        { "AURORA", "File già esistente." }, // the source itself
        { "IN USO", "Il progetto è attualmente in uso. Chiudere il progetto e ripetere l'operazione" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        activateAndSelect(QStringLiteral("AURORA.CDB"));
        dialogs.answerText(QString::fromUtf8(c.typed));
        form->Command1_Click(6);
        EXPECT_EQ(dialogs.messages(), QStringList({ QString::fromUtf8(c.message) }));
        EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB", "BORGO.CDB", "in uso.cdb" }));
    }
    EXPECT_EQ(condominiumOf(archivi() + QStringLiteral("/BORGO.CDB")), QStringLiteral("Borgo"));
    EXPECT_EQ(condominiumOf(archivi() + QStringLiteral("/in uso.cdb")), QStringLiteral("Aperto"));
}

TEST_F(FrmFile, EliminaBackupAndDuplicaWithoutASelectionSayNoFileWasChosen)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("x"));
    form->Form_Activate();
    for (const int index : { 2, 4, 6 }) {
        dialogs.clear();
        form->Command1_Click(index);
        EXPECT_EQ(dialogs.messages(),
            QStringList({ QStringLiteral("Impossibile trovare il percorso, o nessun file selezionato") }))
            << index;
    }
    EXPECT_EQ(filesIn(archivi()), QStringList({ "AURORA.CDB" }));
    EXPECT_TRUE(filesIn(home.path()).isEmpty());
}

// --- Backup --------------------------------------------------------------------------------

TEST_F(FrmFile, BackupZipsTheArchiveIntoTheFolderOfTheFloppyDriveAndSaysSo)
{
    remember(elsewhere.path());
    const QString archive
        = projectIn(elsewhere.path(), QStringLiteral("Villa.Nord.CDB"), QStringLiteral("Villa"));
    activateAndSelect(QStringLiteral("Villa.Nord.CDB"));

    // Cancel writes nothing.
    dialogs.answer(MsgResult::Cancel);
    form->Command1_Click(4);
    ASSERT_EQ(dialogs.shown().size(), 1);
    // The prompt says where the zip goes: the user's home folder, named in full.
    EXPECT_EQ(dialogs.shown().at(0).text,
        QStringLiteral("La copia di sicurezza sarà scritta nella cartella personale:\n%1\n\n"
                       "Premere Ok per continuare.")
            .arg(QDir::toNativeSeparators(home.path())));
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("!!! Zav - Copia archivio - !!!"));
    EXPECT_EQ(dialogs.shown().at(0).buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(filesIn(home.path()).isEmpty());

    dialogs.clear();
    dialogs.answer(MsgResult::Ok);
    form->File1->setListIndex(0);
    form->Command1_Click(4);
    // Named after the project, the archive's name less its extension.
    const QString zipPath = home.path() + QStringLiteral("/Villa.Nord.zip");
    EXPECT_EQ(filesIn(home.path()), QStringList({ "Villa.Nord.zip" }));
    const zav::platform::ZipFile zip = zav::platform::ZipFile::openForReading(zipPath);
    EXPECT_EQ(zip.entries(), QStringList({ "Villa.Nord.CDB" }));
    EXPECT_EQ(condominiumInZip(zip, QStringLiteral("Villa.Nord.CDB")), QStringLiteral("Villa"));

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().at(1).text.contains(zipPath));
    EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Information);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FrmFile, BackupLeavesTheUsersFilesBesideTheZipAsTheyWere)
{
    remember(elsewhere.path());
    projectIn(elsewhere.path(), QStringLiteral("PROVA.CDB"), QStringLiteral("Prova"));
    writeFile(home.path() + QStringLiteral("/PROVA.zip.backup"), "copia dell'utente");
    writeFile(home.path() + QStringLiteral("/PROVA.zip.2025v1"), "versione 1");
    activateAndSelect(QStringLiteral("PROVA.CDB"));
    dialogs.answer(MsgResult::Ok);
    form->Command1_Click(4);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral("Copia dell'archivio eseguita:\n%1/PROVA.zip").arg(home.path()));
    EXPECT_EQ(filesIn(home.path()), QStringList({ "PROVA.zip", "PROVA.zip.2025v1", "PROVA.zip.backup" }));
    EXPECT_EQ(bytesOf(home.path() + QStringLiteral("/PROVA.zip.backup")), QByteArray("copia dell'utente"));
    EXPECT_EQ(bytesOf(home.path() + QStringLiteral("/PROVA.zip.2025v1")), QByteArray("versione 1"));
}

// The backup clears only what a stopped backup of its own left in the folder: its work folder and
// lock by their exact name, never a user's file or folder that starts alike, nor what a link points to.
TEST_F(FrmFile, BackupClearsOnlyWhatAStoppedBackupOfItsOwnLeft)
{
    remember(elsewhere.path());
    projectIn(elsewhere.path(), QStringLiteral("PROVA.CDB"), QStringLiteral("Prova"));
    const QDir dir(home.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".zav-copia-mieidati")));
    writeFile(dir.filePath(QStringLiteral(".zav-copia-mieidati/lettera.txt")), "mia");
    writeFile(dir.filePath(QStringLiteral(".zav-copia-appunti.lock")), "appunti");
    QTemporaryDir pointed;
    writeFile(pointed.filePath(QStringLiteral("foto.jpg")), "foto");
    ASSERT_TRUE(QFile::link(pointed.path(), dir.filePath(QStringLiteral(".zav-copia-evil"))));
    ASSERT_TRUE(QFile::link(pointed.path(), dir.filePath(QStringLiteral(".zav-copia-0123456789ab"))));
    // What a stopped backup left: its work folder with a copy in it, and its lock.
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".zav-copia-abcdef012345")));
    writeFile(dir.filePath(QStringLiteral(".zav-copia-abcdef012345/copia1")), "mezza copia");
    writeFile(dir.filePath(QStringLiteral(".zav-copia-abcdef012345.lock")), QByteArray());

    activateAndSelect(QStringLiteral("PROVA.CDB"));
    dialogs.answer(MsgResult::Ok);
    form->Command1_Click(4);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral("Copia dell'archivio eseguita:\n%1/PROVA.zip").arg(home.path()));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral(".zav-copia-mieidati/lettera.txt"))), QByteArray("mia"));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral(".zav-copia-appunti.lock"))), QByteArray("appunti"));
    EXPECT_EQ(bytesOf(pointed.filePath(QStringLiteral("foto.jpg"))), QByteArray("foto"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".zav-copia-evil"))).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".zav-copia-0123456789ab"))).isSymLink());
    EXPECT_EQ(
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        QStringList({ ".zav-copia-0123456789ab", ".zav-copia-appunti.lock", ".zav-copia-evil",
            ".zav-copia-mieidati", "PROVA.zip" }));
}

TEST_F(FrmFile, BackupReportsAFailure)
{
    projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("x"));
    qputenv("HOME", (home.path() + QStringLiteral("/manca")).toUtf8()); // no such folder
    activateAndSelect(QStringLiteral("AURORA.CDB"));
    dialogs.answer(MsgResult::Ok);
    form->Command1_Click(4);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown().at(1).text.startsWith(QStringLiteral("Copia dell'archivio non riuscita")));
    EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Critical);
    EXPECT_TRUE(filesIn(home.path()).isEmpty());
}

TEST_F(FrmFile, ABackupNamedApartFromAnotherProjectsZipSaysWhichAndWhy)
{
    const QString first = projectIn(elsewhere.path(), QStringLiteral("VIALE.CDB"), QStringLiteral("Viale A"));
    const QString second = projectIn(archivi(), QStringLiteral("VIALE.CDB"), QStringLiteral("Viale B"));
    dialogs.answer(MsgResult::Ok);
    ASSERT_TRUE(zav::shell::archiveoperations::backup(elsewhere.path(), QStringLiteral("VIALE.CDB")));
    const QByteArray firstZip = bytesOf(home.path() + QStringLiteral("/VIALE.zip"));

    dialogs.clear();
    dialogs.answer(MsgResult::Ok);
    ASSERT_TRUE(zav::shell::archiveoperations::backup(archivi(), QStringLiteral("VIALE.CDB")));
    EXPECT_EQ(filesIn(home.path()), QStringList({ "VIALE.zip", "VIALE_2.zip" }));
    EXPECT_EQ(bytesOf(home.path() + QStringLiteral("/VIALE.zip")), firstZip);
    EXPECT_EQ(
        condominiumInZip(zav::platform::ZipFile::openForReading(home.path() + QStringLiteral("/VIALE_2.zip")),
            QStringLiteral("VIALE.CDB")),
        condominiumOf(second));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral("Copia dell'archivio eseguita:\n%1/VIALE_2.zip\n\nIl file %1/VIALE.zip è la copia di "
                       "sicurezza di un altro progetto (%2) e non è stato sostituito: questa copia si chiama "
                       "VIALE_2.zip.")
            .arg(home.path(), first));
    EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Information);

    // The first project's own backup again: its zip, and the usual message.
    dialogs.clear();
    dialogs.answer(MsgResult::Ok);
    ASSERT_TRUE(zav::shell::archiveoperations::backup(elsewhere.path(), QStringLiteral("VIALE.CDB")));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral("Copia dell'archivio eseguita:\n%1/VIALE.zip").arg(home.path()));
}

// A file at the zip's name that is no backup of this project (the user's own zip, a deleted
// project's backup, a folder) is never replaced: the backup is named apart, and the message says
// which file was written and why.
TEST_F(FrmFile, ABackupNeverReplacesAFileThatIsNotThisProjectsBackup)
{
    projectIn(archivi(), QStringLiteral("TYPES.CDB"), QStringLiteral("Types"));
    const QString gone = elsewhere.filePath(QStringLiteral("TYPES.CDB"));
    const QString zip = home.path() + QStringLiteral("/TYPES.zip");
    const QString written = home.path() + QStringLiteral("/TYPES_2.zip");
    const QString notReplaced
        = QStringLiteral("Copia dell'archivio eseguita:\n%1\n\nIl file %2 %3 e non è stato sostituito: "
                         "questa copia si chiama TYPES_2.zip.");
    const struct
    {
        const char *what;
        std::function<void()> make;
        QString note;
    } cases[] = {
        { "the user's zip of photos",
            [&] {
                writeFile(elsewhere.filePath(QStringLiteral("mare.jpg")), "foto");
                zav::platform::ZipFile photos = zav::platform::ZipFile::create(zip);
                photos.addFile(QStringLiteral("mare.jpg"), elsewhere.filePath(QStringLiteral("mare.jpg")));
                photos.commit();
            },
            QStringLiteral("non è una copia di sicurezza di questo progetto") },
        { "a file that is no zip", [&] { writeFile(zip, "appunti"); },
            QStringLiteral("non è una copia di sicurezza di questo progetto") },
        { "the backup of a project deleted since",
            [&] {
                writeFile(elsewhere.filePath(QStringLiteral("vecchio")), "archivio");
                zav::platform::ZipFile old = zav::platform::ZipFile::create(zip);
                old.addFile(QStringLiteral("TYPES.CDB"), elsewhere.filePath(QStringLiteral("vecchio")));
                old.setComment(QStringLiteral("Zav progetto: ") + gone);
                old.commit();
            },
            QStringLiteral("è la copia di sicurezza di un altro progetto (%1)").arg(gone) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(home.path()));
        c.make();
        const QByteArray before = bytesOf(zip);
        ASSERT_FALSE(before.isEmpty());
        dialogs.clear();
        dialogs.answer(MsgResult::Ok);
        ASSERT_TRUE(zav::shell::archiveoperations::backup(archivi(), QStringLiteral("TYPES.CDB")));
        EXPECT_EQ(bytesOf(zip), before);
        EXPECT_EQ(
            condominiumInZip(zav::platform::ZipFile::openForReading(written), QStringLiteral("TYPES.CDB")),
            QStringLiteral("Types"));
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown().at(1).text, notReplaced.arg(written, zip, c.note));
        EXPECT_EQ(dialogs.shown().at(1).icon, MsgIcon::Information);
        // The next backup replaces its own zip, and again says why it is not the one of the name.
        dialogs.clear();
        dialogs.answer(MsgResult::Ok);
        ASSERT_TRUE(zav::shell::archiveoperations::backup(archivi(), QStringLiteral("TYPES.CDB")));
        EXPECT_EQ(dialogs.shown().value(1).text, notReplaced.arg(written, zip, c.note));
        EXPECT_EQ(filesIn(home.path()), QStringList({ "TYPES.zip", "TYPES_2.zip" }));
    }
}

// A folder at the zip's name is said as such, never called the earlier backup nor told by a number.
TEST_F(FrmFile, ABackupBesideAFolderOfTheZipsNameSaysSo)
{
    projectIn(archivi(), QStringLiteral("TYPES.CDB"), QStringLiteral("Types"));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("TYPES.zip/dentro")));
    dialogs.answer(MsgResult::Ok);
    ASSERT_TRUE(zav::shell::archiveoperations::backup(archivi(), QStringLiteral("TYPES.CDB")));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text,
        QStringLiteral(
            "Copia dell'archivio eseguita:\n%1/TYPES_2.zip\n\n%1/TYPES.zip è una cartella, non una "
            "copia di sicurezza: questa copia si chiama TYPES_2.zip.")
            .arg(home.path()));
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/TYPES.zip/dentro")).isDir());
}

// --- A project open in another instance ----------------------------------------------------

namespace {
const char *HeldArchive = "ZAV_HELD_ARCHIVE";

/** In a child: says "pronto" to the parent and waits to be killed (a minute at most, should the
 * parent be gone). */
void readyAndWait()
{
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
    QThread::sleep(60);
}

/** Starts the test `childTest` of this program as another instance, with these variables set,
 * and waits until it says "pronto"; what it printed. */
QByteArray startChild(
    QProcess &child, const char *childTest, const QList<std::pair<const char *, QString>> &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables)
        environment.insert(QLatin1String(name), value);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=") + QLatin1String(childTest) });
    QByteArray out;
    while (!out.contains("pronto") && child.waitForReadyRead(20000))
        out += child.readAllStandardOutput();
    return out;
}
} // namespace

// The child of the test below: another instance of the program with the project named by the
// parent open, until it is killed.
TEST(ProjectHolderChild, KeepsTheProjectNamedByTheParentOpen)
{
    if (qEnvironmentVariableIsEmpty(HeldArchive))
        GTEST_SKIP() << "run by FrmFile.AProjectOpenInAnotherInstanceIsNeitherDeletedNorReplaced";
    vb::DecimalSeparatorScope comma { u',' };
    zav::test::TempProgramFolder program;
    ScriptedDialogs dialogs;
    const QFileInfo archive(qEnvironmentVariable(HeldArchive));
    ASSERT_TRUE(zav::shell::archiveoperations::openProject(archive.path(), archive.fileName()));
    readyAndWait();
}

TEST_F(FrmFile, AProjectOpenInAnotherInstanceIsNeitherDeletedNorReplaced)
{
    const QString archive = projectIn(archivi(), QStringLiteral("VIALE.CDB"), QStringLiteral("Viale"));
    QProcess holder;
    const QByteArray out = startChild(
        holder, "ProjectHolderChild.KeepsTheProjectNamedByTheParentOpen", { { HeldArchive, archive } });
    ASSERT_TRUE(out.contains("pronto")) << out.toStdString();
    const auto openElsewhere = [&](const QString &path, const char *refused) {
        return QStringLiteral("Il progetto \"%1\" è aperto in un'altra finestra di Zav. %2 Chiudere il "
                              "progetto in quella finestra e ripetere l'operazione.")
            .arg(path, QString::fromUtf8(refused));
    };

    // Elimina refuses before it asks anything.
    activateAndSelect(QStringLiteral("VIALE.CDB"));
    dialogs.answer(MsgResult::Yes); // would delete, if asked
    dialogs.answer(MsgResult::Yes);
    form->Command1_Click(2);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text, openElsewhere(archive, "Non viene eliminato."));
    EXPECT_EQ(dialogs.shown().at(0).icon, MsgIcon::Information);
    EXPECT_EQ(condominiumOf(archive), QStringLiteral("Viale"));
    EXPECT_TRUE(QFileInfo::exists(archivi() + QStringLiteral("/VIALE.TER")));

    // Nuovo under the same name, in whatever case, does not replace it.
    dialogs.clear();
    form->Command1_Click(1);
    control<QLineEdit>("Text1")->setText(QStringLiteral("viale"));
    dialogs.answer(MsgResult::Yes); // the default folder
    dialogs.answer(MsgResult::Yes); // would replace, if asked
    form->Command2_Click();
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(1).text, openElsewhere(archive, "Non viene sostituito dal nuovo progetto."));
    EXPECT_EQ(condominiumOf(archive), QStringLiteral("Viale"));
    EXPECT_FALSE(VAR_GBL.progetto_corrente);
    EXPECT_EQ(headerShown, 0);

    // Nor are its numbers rewritten under it by "Conversione Dati".
    const auto firstCoefficient
        = [&] { return Database::open(archive).table(QStringLiteral("TAB_COEF")).value(0, 1).toString(); };
    const QString coefficient = firstCoefficient();
    ASSERT_TRUE(coefficient.contains(u',')) << coefficient.toStdString();
    dialogs.clear();
    {
        zav::shell::frm_virgola conversion;
        conversion.Dir1->setPath(archivi());
        const QList<QListWidgetItem *> found
            = conversion.File1->findItems(QStringLiteral("VIALE.CDB"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        conversion.File1->setCurrentItem(found.first());
        conversion.Command2_Click();
        conversion.Option1->setChecked(true); // "Da Virgola a Punto"
        conversion.Command1_Click();
    }
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text, openElsewhere(archive, "L'archivio non viene convertito."));
    EXPECT_EQ(firstCoefficient(), coefficient);

    // Apri under the point opens it beside the other instance, as it is: the conversion it offers
    // for a project written with the comma is not offered under that instance.
    dialogs.clear();
    {
        const vb::DecimalSeparatorScope point(u'.');
        activateAndSelect(QStringLiteral("VIALE.CDB"));
        dialogs.answer(MsgResult::Yes); // would convert, if asked
        form->Command1_Click(0);
    }
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(VAR_GBL.progetto_corrente, archive);
    EXPECT_EQ(firstCoefficient(), coefficient);
    zav::shell::projectlock::release();
    VAR_GBL.reset();

    // The other instance killed: the project is its no longer, and Elimina deletes it whole.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    dialogs.clear();
    activateAndSelect(QStringLiteral("VIALE.CDB"));
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::No);
    form->Command1_Click(2);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_EQ(QDir(archivi()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// --- A project another instance has claimed ---------------------------------------------------

namespace {
const char *ClaimedArchive = "ZAV_CLAIMED_ARCHIVE";
const char *ClaimCommand = "ZAV_CLAIM_COMMAND";
} // namespace

// The child of the test below: another instance of the program in the middle of a command that
// claims the project named by the parent, until it is killed: "Elimina" and "Nuovo" waiting on
// their question, "Conversione Dati" halfway through the tables.
TEST(ProjectClaimerChild, RunsACommandOnTheProjectNamedByTheParent)
{
    if (qEnvironmentVariableIsEmpty(ClaimedArchive))
        GTEST_SKIP() << "run by FrmFile.ApriRefusesAProjectAnotherWindowConvertsDeletesOrReplaces";
    vb::DecimalSeparatorScope comma { u',' };
    zav::test::TempProgramFolder program;
    ScriptedDialogs dialogs;
    const QFileInfo archive(qEnvironmentVariable(ClaimedArchive));
    const QString command = qEnvironmentVariable(ClaimCommand);
    if (command == u"elimina") {
        dialogs.onMessage = [](const QString &text) {
            if (text.startsWith(QStringLiteral("Sei sicuro di voler eliminare il progetto")))
                readyAndWait();
        };
        zav::shell::archiveoperations::deleteProject(archive.path(), archive.fileName());
    } else if (command == u"nuovo") {
        dialogs.answer(MsgResult::No); // the folder shown, the archive's
        dialogs.onMessage = [](const QString &text) {
            if (text == QStringLiteral("Il file è già esistente. Si vuole eliminarlo ?"))
                readyAndWait();
        };
        zav::shell::archiveoperations::createProject(archive.path(), QStringLiteral("viale"));
    } else {
        zav::shell::frm_virgola conversion;
        conversion.Dir1->setPath(archive.path());
        const QList<QListWidgetItem *> found
            = conversion.File1->findItems(archive.fileName(), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        conversion.File1->setCurrentItem(found.first());
        conversion.Command2_Click();
        conversion.Option1->setChecked(true); // "Da Virgola a Punto"
        QObject::connect(conversion.ProgressBar1, &QProgressBar::valueChanged, &conversion, [](int value) {
            if (value == 3)
                readyAndWait();
        });
        conversion.Command1_Click();
    }
    ADD_FAILURE() << "the command ended without claiming the project";
}

// While another instance converts, deletes or replaces a project (or asks whether to), Apri refuses
// it, saying what that window is doing, and writes nothing; once that instance is gone, Apri opens it.
TEST_F(FrmFile, ApriRefusesAProjectAnotherWindowConvertsDeletesOrReplaces)
{
    const struct
    {
        const char *command;
        const char *doing;
    } cases[] = {
        { "conversione", "ne sta convertendo i numeri (\"Conversione Dati\")" },
        { "elimina", "lo sta eliminando (\"Elimina\")" },
        { "nuovo", "lo sta sostituendo con un nuovo progetto (\"Nuovo\")" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QDir(archivi()).removeRecursively();
        QDir().mkpath(archivi());
        QFile::remove(program.file(QStringLiteral("zav.cfg")));
        const QString archive = projectIn(archivi(), QStringLiteral("VIALE.CDB"), QStringLiteral("Viale"));
        QProcess claimer;
        const QByteArray out
            = startChild(claimer, "ProjectClaimerChild.RunsACommandOnTheProjectNamedByTheParent",
                { { ClaimedArchive, archive }, { ClaimCommand, QLatin1String(c.command) } });
        ASSERT_TRUE(out.contains("pronto")) << out.toStdString();

        dialogs.clear();
        activateAndSelect(QStringLiteral("VIALE.CDB"));
        form->Command1_Click(0);
        EXPECT_EQ(dialogs.messages(),
            QStringList { QStringLiteral("Il progetto \"%1\" è occupato: un'altra finestra di Zav %2. Il "
                                         "progetto non è stato aperto. Riprovare quando quella finestra "
                                         "avrà finito.")
                              .arg(archive, QString::fromUtf8(c.doing)) });
        EXPECT_FALSE(VAR_GBL.progetto_corrente);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(QFileInfo::exists(archivi() + QStringLiteral("/VIALE.TER")));
        EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("zav.cfg"))));

        claimer.kill();
        ASSERT_TRUE(claimer.waitForFinished(10000));
        dialogs.clear();
        activateAndSelect(QStringLiteral("VIALE.CDB"));
        form->Command1_Click(0);
        EXPECT_EQ(dialogs.messages(), QStringList());
        EXPECT_EQ(VAR_GBL.progetto_corrente, archive);
        EXPECT_EQ(condominiumOf(archive), QStringLiteral("Viale"));
        zav::shell::projectlock::release();
        VAR_GBL.reset();
        form->show();
    }
}

// What stands in the place of a project's lock and cannot serve as one is told as what it is, and is
// never followed: Elimina refuses naming it, Apri opens the project and says so.
TEST_F(FrmFile, WhatCannotServeAsTheProjectsLockIsNamedAsWhatItIs)
{
    const QString archive = projectIn(archivi(), QStringLiteral("VIALE.CDB"), QStringLiteral("Viale"));
    const QString lock = archivi() + QStringLiteral("/.VIALE.CDB.zav-aperto");
    const QString pointed = elsewhere.filePath(QStringLiteral("creato"));
    const auto refused = [&](const QString &what, const QString &todo) {
        return QStringLiteral("Il progetto \"%1\" non può essere riservato a questa finestra di Zav: %2. Non "
                              "viene eliminato. %3")
            .arg(archive, what, todo);
    };
    const QString removeIt = QStringLiteral("Eliminare o spostare \"%1\" e ripetere l'operazione.").arg(lock);
    // What Elimina says of the selected project, asked nothing (it would delete if asked).
    const auto eliminaSays = [&] {
        dialogs.clear();
        dialogs.answer(MsgResult::Yes);
        dialogs.answer(MsgResult::No);
        form->Command1_Click(2);
        return dialogs.messages();
    };

    // A link, even one that points nowhere, is not followed: the file it names is never made.
    ASSERT_TRUE(QFile::link(pointed, lock));
    activateAndSelect(QStringLiteral("VIALE.CDB"));
    EXPECT_EQ(eliminaSays(),
        QStringList { refused(
            QStringLiteral("al posto del file di blocco \"%1\" c'è un collegamento").arg(lock), removeIt) });
    EXPECT_FALSE(QFileInfo::exists(pointed));
    EXPECT_TRUE(QFileInfo::exists(archive));

    // A folder.
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(QDir().mkdir(lock));
    EXPECT_EQ(eliminaSays(),
        QStringList { refused(
            QStringLiteral("al posto del file di blocco \"%1\" c'è una cartella").arg(lock), removeIt) });
    EXPECT_TRUE(QFileInfo::exists(archive));
    // Apri opens it, and says that the project is not reserved to it.
    dialogs.clear();
    form->Command1_Click(0);
    ASSERT_TRUE(VAR_GBL.progetto_corrente);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text,
        QStringLiteral(
            "Il progetto \"%1\" è aperto, ma non può essere riservato a questa finestra di Zav: al "
            "posto del file di blocco \"%2\" c'è una cartella. Un'altra finestra di Zav non può "
            "eliminarlo né sostituirlo; per riservarlo eliminare o spostare \"%2\" e riaprire il "
            "progetto.")
            .arg(archive, lock));
    VAR_GBL.reset();

    // A name too long for the lock beside it: 242 letters and ".CDB" leave no room for it.
    const QString longName = QString(242, u'L') + QStringLiteral(".CDB");
    const QString longArchive = projectIn(archivi(), longName, QStringLiteral("Lungo"));
    ASSERT_TRUE(QFileInfo::exists(longArchive));
    activateAndSelect(longName);
    EXPECT_EQ(eliminaSays(),
        QStringList { QStringLiteral(
            "Il progetto \"%1\" non può essere riservato a questa finestra di Zav: il nome "
            "dell'archivio è troppo lungo per il file di blocco che lo riserva (246 caratteri, al "
            "massimo 243). Non viene eliminato. Rinominare l'archivio con un nome più corto e "
            "ripetere l'operazione.")
                          .arg(longArchive) });
    EXPECT_TRUE(QFileInfo::exists(longArchive));

    // 239 letters and ".CDB" make a lock name of exactly 255 bytes, the longest a name can have:
    // the project is reserved there. Open in another instance, it is said to be so; once closed
    // there, Elimina asks and deletes it.
    const QString longest = QString(239, u'L') + QStringLiteral(".CDB");
    const QString longestArchive = projectIn(archivi(), longest, QStringLiteral("Lungo"));
    const QString longestLock = zav::shell::projectlock::lockPath(longestArchive);
    ASSERT_EQ(QFile::encodeName(QFileInfo(longestLock).fileName()).size(), 255);
    const std::unique_ptr<zav::platform::ProcessLock> otherInstance = zav::platform::processLock(longestLock);
    ASSERT_TRUE(otherInstance->tryLock(zav::platform::ProcessLock::Mode::Shared));
    activateAndSelect(longest);
    EXPECT_EQ(eliminaSays(),
        QStringList { QStringLiteral("Il progetto \"%1\" è aperto in un'altra finestra di Zav. Non viene "
                                     "eliminato. Chiudere il progetto in quella finestra e ripetere "
                                     "l'operazione.")
                          .arg(longestArchive) });
    otherInstance->unlock();
    const QStringList said = eliminaSays();
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said.at(0).startsWith(QStringLiteral("Sei sicuro di voler eliminare il progetto: ")));
    EXPECT_FALSE(QFileInfo::exists(longestArchive));
}

// What keeps Elimina from reserving the project is said as what it is: a folder that cannot be
// written, or a lock file that cannot be; never that another window has it open.
TEST_F(FrmFile, EliminaWhereItsLockCannotBeWrittenSaysWhatCannotBe)
{
    const QString archive = projectIn(archivi(), QStringLiteral("VIALE.CDB"), QStringLiteral("Viale"));
    const QString folder = QDir(archivi()).absolutePath();
    const QString lock = folder + QStringLiteral("/.VIALE.CDB.zav-aperto");
    const auto eliminaSays = [&] {
        dialogs.clear();
        dialogs.answer(MsgResult::Yes); // would delete, if asked
        dialogs.answer(MsgResult::No);
        activateAndSelect(QStringLiteral("VIALE.CDB"));
        form->Command1_Click(2);
        return dialogs.messages();
    };
    {
        const zav::test::ReadOnlyMount readOnly(folder);
        if (!readOnly.holds())
            GTEST_SKIP() << "the folder cannot be made read-only here: " << readOnly.why().toStdString();
        // Made read-only by a mount, the disk says so; by its permissions, the folder.
        const bool readOnlyDisk
            = ::access(QFile::encodeName(folder).constData(), W_OK) != 0 && errno == EROFS;
        EXPECT_EQ(eliminaSays(),
            QStringList { QStringLiteral("Impossibile scrivere nella cartella \"%1\": %2. Il progetto non è "
                                         "stato eliminato.")
                              .arg(folder,
                                  readOnlyDisk ? QStringLiteral("il disco è di sola lettura")
                                               : QStringLiteral("la cartella non è scrivibile")) });
    }
    EXPECT_EQ(condominiumOf(archive), QStringLiteral("Viale"));

    writeFile(lock, QByteArray());
    {
        const zav::test::ReadOnlyMount readOnly(lock);
        if (!readOnly.holds())
            GTEST_SKIP() << "the lock cannot be made read-only here: " << readOnly.why().toStdString();
        EXPECT_EQ(eliminaSays(),
            QStringList { QStringLiteral("Il progetto \"%1\" non può essere riservato a questa finestra di "
                                         "Zav: il file di blocco \"%2\" non è scrivibile. Non viene "
                                         "eliminato. Eliminare o spostare \"%2\" e ripetere "
                                         "l'operazione.")
                              .arg(archive, lock) });
    }
    EXPECT_EQ(condominiumOf(archive), QStringLiteral("Viale"));
}

// --- The other buttons -----------------------------------------------------------------------

TEST_F(FrmFile, EsciConvDatiAndTheHeightOfTheDialog)
{
    form->show();
    form->Form_Activate();
    EXPECT_EQ(control<QPushButton>("Command1_5")->text(), QStringLiteral("&Conv. Dati"));
    EXPECT_EQ(control<QPushButton>("Command1_5")->toolTip(), QStringLiteral("Leggi note sottostanti"));
    EXPECT_EQ(control<QPushButton>("Command3")->toolTip(),
        QStringLiteral("Aggiorna i vecchi archivi di Zav  alla versione ultima"));

    form->Command1_Click(5);
    EXPECT_EQ(conversionShown, 1);
    EXPECT_TRUE(form->isVisible());

    // 6375 and 4620 twips at 15 twips a pixel.
    form->Command1_MouseMove(5);
    EXPECT_EQ(form->height(), 425);
    form->Command1_MouseMove(0);
    EXPECT_EQ(form->height(), 308);
    form->Command1_MouseMove(5);
    form->Command3_MouseMove();
    EXPECT_EQ(form->height(), 308);

    form->Command1_Click(3);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// As in any file dialog, a double click or Enter on an archive opens it, and Enter in the name box
// presses "Crea".
TEST_F(FrmFile, DoubleClickOrEnterOpensAProjectAndEnterInTheNameBoxCreatesOne)
{
    const QString aurora = projectIn(archivi(), QStringLiteral("AURORA.CDB"), QStringLiteral("x"));
    activateAndSelect(QStringLiteral("AURORA.CDB"));
    QWidget *list = form->File1->viewport();
    const QPoint entry = form->File1->visualItemRect(form->File1->item(0)).center();
    QTest::mouseClick(list, Qt::LeftButton, {}, entry);
    QTest::mouseDClick(list, Qt::LeftButton, {}, entry);
    EXPECT_EQ(VAR_GBL.progetto_corrente, aurora);
    EXPECT_FALSE(form->isVisible());

    VAR_GBL.reset();
    projectIn(archivi(), QStringLiteral("BORGO.CDB"), QStringLiteral("x"));
    form->show();
    form->Form_Activate();
    form->File1->setFocus();
    form->File1->setCurrentRow(1); // the cursor only, as the arrow keys leave it
    QTest::keyClick(form->File1, Qt::Key_Return);
    EXPECT_EQ(VAR_GBL.progetto_corrente, archivi() + QStringLiteral("/BORGO.CDB"));

    VAR_GBL.reset();
    form->show();
    form->Form_Activate();
    form->Command1_Click(1);
    auto *name = control<QLineEdit>("Text1");
    name->setText(QStringLiteral("Corte"));
    dialogs.answer(MsgResult::Yes); // the default folder
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(VAR_GBL.progetto_corrente, archivi() + QStringLiteral("/CORTE.CDB"));
    EXPECT_EQ(headerShown, 1);
}

// Every button of the dialog has an access letter of its own.
TEST_F(FrmFile, EveryButtonHasAnAccessLetterOfItsOwn)
{
    QString letters;
    for (const QPushButton *button : form->findChildren<QPushButton *>()) {
        const qsizetype mark = button->text().indexOf(u'&');
        ASSERT_GE(mark, 0) << button->text().toStdString();
        letters += button->text().at(mark + 1).toUpper();
    }
    const QString crea = control<zav::controls::XPButton>("Command2")->caption();
    letters += crea.at(crea.indexOf(u'&') + 1).toUpper();
    for (const QChar letter : letters)
        EXPECT_EQ(letters.count(letter), 1) << QString(letter).toStdString();
}

TEST_F(FrmFile, NewProjectShowsTheNameBoxWithTheFocus)
{
    form->showNewProject();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(control<QLineEdit>("Text1")->isVisible());
    EXPECT_TRUE(control<QWidget>("Command2")->isVisible());
    form->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("Text1"));
}

// Crea in a folder reached through a link, and in the default folder when ARCHIVI is one (kept on
// another disk): the project is made there and opens, with nothing said.
TEST_F(FrmFile, CreaInAFolderReachedThroughALink)
{
    const QString linked = home.filePath(QStringLiteral("progetti"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), linked));
    const QString moved = home.filePath(QStringLiteral("altro-disco"));
    ASSERT_TRUE(QDir().rename(archivi(), moved));
    ASSERT_TRUE(QFile::link(moved, program.path() + QStringLiteral("/ARCHIVI")));
    const struct
    {
        const char *what;
        MsgResult defaultFolder;
        QString folder;
    } cases[] = {
        { "the folder shown", MsgResult::No, linked },
        { "the default folder", MsgResult::Yes, archivi() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        VAR_GBL.reset();
        zav::shell::projectlock::release();
        dialogs.clear();
        remember(linked);
        form->Form_Activate();
        form->Command1_Click(1);
        control<QLineEdit>("Text1")->setText(QStringLiteral("viale"));
        dialogs.answer(c.defaultFolder);
        form->Command2_Click();
        EXPECT_EQ(
            dialogs.messages(), QStringList { QStringLiteral("Vuoi utilizzare la cartella di default?") });
        EXPECT_EQ(VAR_GBL.progetto_corrente, c.folder + QStringLiteral("/VIALE.CDB"));
        EXPECT_EQ(VAR_GBL.archivio_terrazze, c.folder + QStringLiteral("/VIALE.TER"));
        EXPECT_EQ(filesIn(c.folder), QStringList({ "VIALE.CDB", "VIALE.RTF", "VIALE.TER" }));
    }
}
