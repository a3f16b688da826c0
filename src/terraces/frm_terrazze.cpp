// The terrace form: its construction, its load, and the handlers of its buttons, lists and room grid.
#include "terraces/frm_terrazze.h"

#include "engine/archive.h"
#include "engine/archivevalues.h"
#include "engine/databasefailure.h"
#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "engine/roomlimits.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formregistry.h"
#include "terraces/frm_terrazze_p.h"
#include "terraces/terracearchive.h"
#include "terraces/terraceoperations.h"
#include "terraces/terraceprints.h"
#include "terraces/terraceroom.h"
#include "terraces/terracesforms.h"
#include "terraces/terracetotals.h"
#include "terraces/terraceviews.h"
#include "workspace/coefficientpicker.h"
#include "workspace/roomgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>

namespace zav::terraces {

using detail::noRooms;
using detail::RoomButtons;
using engine::ArchiveValues;
using engine::VAR_GBL;
using engine::warn;
using platform::DataGrid;
using platform::DataSource;
using platform::dialogs;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::TableQuery;

namespace {

// The buttons of the array that need a current table.
constexpr std::array TableButtons { 1, 2, 3, 4, 5, 7, 9, 11 };
// The room grid's column of the surface expression (`ESPRESSIONE`).
constexpr int ExpressionColumn = 6;

// What the number a room column holds measures: the surface and the weighted surface, the eight
// coefficients, the height. None for the other columns (text, the expression, the volume).
std::optional<engine::RoomLimits::Kind> roomNumberKind(int column)
{
    using Kind = engine::RoomLimits::Kind;
    // 7 and 16 are the surface and the weighted surface, 8 to 15 the eight coefficients, and 17
    // the height. Any other index gives none, including -1 for a field that is not found.
    if (column == 7 || column == 16)
        return Kind::Surface;
    if (column >= 8 && column <= 15)
        return Kind::Coefficient;
    if (column == 17)
        return Kind::TerraceHeight;
    return std::nullopt;
}

} // namespace

// Builds the form in a fixed order. First the evaluator's operators and precedences, then the
// controls, their connections, the layout and the keys. Form_Load comes last, so the connections
// exist before any source is bound.
frm_terrazze::frm_terrazze(QWidget *parent)
    : QWidget(parent)
    , m_prints(std::make_unique<TerracePrints>())
{
    setObjectName(TerraceFormName);
    setWindowTitle(QStringLiteral("Terrazze"));
    // The room expressions are evaluated on this form.
    VAR_GBL.init_operatori();
    VAR_GBL.init_precedenze();
    buildControls();
    connectControls();
    buildLayout();
    setUpKeys();
    // Fits inside the main window on a 1024x768 screen.
    resize(1000, 660);
    // Form_Load runs from the constructor, so the sources are bound before the form is first
    // shown.
    Form_Load();
}

frm_terrazze::~frm_terrazze() = default;

bool frm_terrazze::archiveUsable()
{
    // The path is read once, and both the check and the messages use that copy.
    const QString path = VAR_GBL.archivio_terrazze;
    // A project opened without its terrace archive (the copy beside it was not accepted).
    if (path.isEmpty() && VAR_GBL.progetto_corrente) {
        dialogs().msgBox(QStringLiteral("Il progetto è aperto senza archivio delle terrazze. Riaprire il "
                                        "progetto e accettare l'archivio delle terrazze che gli sta accanto. "
                                        "La finestra delle terrazze non è stata aperta."),
            MsgButtons::Ok, MsgIcon::Information, engine::MessageTitle::ZavInformation);
        return false;
    }
    // problems() gives every reason the archive cannot be used, and an empty list means it can.
    // Each reason becomes one "- " line of the message.
    const QStringList problems = terracearchive::problems(path);
    if (problems.isEmpty())
        return true;
    dialogs().msgBox(QStringLiteral("L'archivio delle terrazze \"%1\" non si può usare:\n- %2\n"
                                    "La finestra delle terrazze non è stata aperta.")
                         .arg(QDir::toNativeSeparators(path), problems.join(QStringLiteral("\n- "))),
        MsgButtons::Ok, MsgIcon::Critical, engine::MessageTitle::ZavWarning);
    return false;
}

void frm_terrazze::connectControls()
{
    // Each button captures its own index by value, so a click reaches Command1_Click with that
    // button's position.
    for (std::size_t index = 0; index < Command1.size(); ++index)
        connect(Command1[index], &QPushButton::clicked, this, [this, index] { Command1_Click(int(index)); });
    connect(Command2, &QPushButton::clicked, this, &frm_terrazze::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frm_terrazze::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frm_terrazze::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frm_terrazze::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frm_terrazze::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &frm_terrazze::Command7_Click);
    // activated fires only on a user's choice, not on setCurrentIndex. So the code that sets a
    // combo, as case 9 does for Combo2, must bind the rows itself.
    connect(Combo1, &QComboBox::activated, this, &frm_terrazze::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &frm_terrazze::Combo2_Click);
    connect(Combo3, &QComboBox::activated, this, &frm_terrazze::Combo3_Click);
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on the tab already selected shows its view again, as a new choice does.
        if (index == TabStrip1->currentIndex())
            TabStrip1_Click();
    });
    // currentChanged covers a newly chosen tab. Together with the click handler above, a click on
    // the selected tab runs TabStrip1_Click exactly once.
    connect(TabStrip1, &QTabBar::currentChanged, this, &frm_terrazze::TabStrip1_Click);
    connect(TDBGrid2, &DataGrid::rowColChange, this, &frm_terrazze::TDBGrid2_RowColChange);
    connect(TDBGrid1, &DataGrid::buttonClick, this, &frm_terrazze::TDBGrid1_ButtonClick);
    TDBGrid1->setButtonToolTip(workspace::coefficientButtonTip());
    // New room rows get the shown unit's key through TDBGrid1_OnAddNew.
    TDBGrid1->dataModel()->setOnAddNew(
        [this](platform::DataGridModel::Values &values) { return TDBGrid1_OnAddNew(values); });
    TDBGrid1->setKeyPress([this](int &keyAscii) { TDBGrid1_KeyPress(keyAscii); });
    // A number typed into a room is one a room can have, and a blank one is no value.
    TDBGrid1->dataModel()->setBeforeColUpdate([this](int column, const QVariant &, const QVariant &typed) {
        const std::optional<engine::RoomLimits::Kind> kind = roomNumberKind(column);
        // True only for a measured column while rooms are shown, when RoomLimits refuses the typed
        // text. Text columns and the thousandths view always give false.
        return kind && roomsShown() && engine::RoomLimits::refusesTyped(*kind, typed.toString());
    });
    TDBGrid1->dataModel()->setBeforeUpdate([this](int, platform::DataGridModel::Values &values) {
        if (!roomsShown())
            return;
        for (auto &[field, value] : values) {
            // Each field is matched without case to its index among the room fields. A field not
            // found gives -1, which has no kind, so its value is left as typed.
            if (roomNumberKind(int(TerraceViews::roomFields().indexOf(field, Qt::CaseInsensitive))))
                engine::RoomLimits::emptyBlank(value);
        }
    });
}

void frm_terrazze::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show the program asks for refits the form. A spontaneous show, which comes from the
    // window system, keeps the form where it was.
    if (!event->spontaneous())
        fitOverWorkspace();
}

bool frm_terrazze::attempt(const std::function<void()> &step) const
{
    // Only database errors are caught and reported, and the step then counts as failed. Any other
    // exception goes on.
    try {
        step();
        return true;
    } catch (const platform::DbError &error) {
        engine::reportDatabaseError(error);
        return false;
    }
}

bool frm_terrazze::bindRows(DataSource *source, const TableQuery &rows)
{
    // The rows are set before the refresh. If either step throws, the error is reported and false
    // is returned.
    return attempt([&] {
        source->setRecordSource(rows);
        source->refresh();
    });
}

void frm_terrazze::Form_Load()
{
    const QString terraces = VAR_GBL.archivio_terrazze;
    // Data3 is left out because it reads the project, not the terrace archive.
    for (DataSource *s : { Data1, Data2, Data4, Data5 })
        s->setDatabaseName(terraces);
    TDBGrid1->hide();
    layRoomGrid();
    Data3->setDatabaseName(VAR_GBL.progetto_corrente.value_or(QString()));

    // The building lists hold the project's buildings; the rooms shown at first are those of the
    // last one, in every table.
    attempt([&] {
        platform::Database project = platform::Database::open(Data3->databaseName());
        // With an empty ANA_CONDO table, the three lists are not refilled and Data1 keeps its
        // record source.
        if (project.table(engine::archive::ANA_CONDO).isEmpty())
            return;
        const QList<int> buildings = engine::archive::buildingNumbers(project);
        // The three building lists get the same numbers, in the same order.
        for (QComboBox *combo : { Combo1, Combo2, Combo3 }) {
            combo->clear();
            for (int number : buildings)
                combo->addItem(QString::number(number));
        }
        // The rooms shown first are those of the last building number in the list.
        if (!buildings.isEmpty())
            Data1->setRecordSource(terracearchive::roomsOfBuilding(buildings.last()));
    });
    // Each source is refreshed in its own attempt, so one failing source does not stop the others
    // from loading.
    for (DataSource *s : { Data1, Data2, Data3, Data4, Data5 })
        attempt([s] { s->refresh(); });
    // The first room row, when there is one, becomes the unit shown, so deleting and adding rooms
    // have a unit from the start.
    if (Data1->recordCount() > 0)
        m_shown = ShownTerraceUnit { Data1->value(0, 0).toString(), TerraceUnit::fromRoomRow(*Data1, 0) };
}

void frm_terrazze::Form_Activate()
{
    // Frame3 comes forward only when a table is selected and the room grid is on its first row or
    // on none.
    if (TDBGrid1->row() <= 0 && !Label1->text().isEmpty())
        showFrame(Frame3);
}

void frm_terrazze::showFrame(QWidget *frame)
{
    frame->show();
    // raise() puts the frame above its sibling frames that share the same place.
    frame->raise();
}

bool frm_terrazze::tableSelected() const
{
    // Label1 holds the current table code. When it is empty a warning is shown and false is
    // returned.
    if (!Label1->text().isEmpty())
        return true;
    warn(QStringLiteral("Nessuna Tabella terrazze selezionata."));
    return false;
}

void frm_terrazze::enableTableButtons(bool enabled)
{
    // The buttons that need a table follow enabled. After that, the thousandths view switches the
    // room buttons off again, so the order of these loops matters.
    for (int index : TableButtons)
        Command1[std::size_t(index)]->setEnabled(enabled);
    if (thousandthsViewShown())
        for (int index : RoomButtons)
            Command1[std::size_t(index)]->setEnabled(false);
}

void frm_terrazze::Command1_Click(int Index)
{
    switch (Index) {
    case 0:
        // Modal, so Form_Activate runs only after the tables window closes, and brings Frame3
        // forward if a table was chosen there.
        platform::FormRegistry::showModal(TerraceTablesName);
        Form_Activate();
        break;
    case 1:
        if (!tableSelected())
            return;
        // Modal as well: the copy window works on the table Label1 names and updates this form's
        // unit list itself before it closes.
        platform::FormRegistry::showModal(RoomCopyFormName);
        Form_Activate();
        break;
    case 2:
        if (!tableSelected())
            return;
        showFrame(Frame3);
        // Frame3 lists the units of the current table, filtered by its code and description.
        bindRows(Data5, terracearchive::listOfTable(Label1->text(), Label2->text()));
        break;
    case 3:
        if (!tableSelected())
            return;
        CALC_TOT_TER();
        break;
    case 4:
        if (!tableSelected())
            return;
        CALC_MIL_TER();
        break;
    case 5:
        showFrame(Frame1);
        // This case runs without tableSelected(), so it uses whatever Label1 and Label2 hold.
        bindRows(Data2, terracearchive::tableRow(Label1->text()));
        bindRows(Data5, terracearchive::listOfTable(Label1->text(), Label2->text()));
        break;
    case 6:
        close();
        break;
    case 7:
        // eliminaCondomino() makes its own checks and asks before deleting.
        eliminaCondomino();
        break;
    case 8:
        TRASF_ELENCO_TER();
        break;
    case 9: {
        if (!tableSelected())
            return;
        showFrame(Frame2);
        // The project's units listed are those of the building "Pal. n°" shows, as when it is picked.
        if (Combo1->currentIndex() >= 0)
            Combo1_Click();
        // After the rebind, moveFirst puts the project unit list on its first row.
        Data3->moveFirst();
        // The first building of the project (building 1 unless the project lacks it).
        const QString first = Combo2->count() > 0 ? Combo2->itemText(0) : QStringLiteral("1");
        // findText gives -1 when the text is missing, which leaves no item selected.
        // setCurrentIndex emits no activated, so the line below binds Data4 itself.
        Combo2->setCurrentIndex(Combo2->findText(first));
        bindRows(Data4, terracearchive::listOfBuilding(Label1->text(), first));
        break;
    }
    case 10:
        // Closing the list frame shows the current tab's view again.
        Frame3->hide();
        TabStrip1_Click();
        break;
    case 11:
        RICALC_TOT_TER();
        break;
    default:
        break;
    }
}

void frm_terrazze::Command3_Click()
{
    Frame2->hide();
}

void frm_terrazze::Command2_Click()
{
    // The code is empty when Data2 has no current row. The options and checks go to the prints in
    // this order.
    const QString code = Data2->noCurrentRow() ? QString() : Data2->value(Data2->currentRow(), 0).toString();
    m_prints->Command2_Click({ Option1->isChecked(), Option2->isChecked(), Option3->isChecked(),
                                 Check1->isChecked(), Check8->isChecked(), Check2->isChecked() },
        code, *Data5);
}

void frm_terrazze::Command5_Click()
{
    // Data5 goes back to the whole table's list before Frame1 closes, which drops a single-code
    // filter set from TDBGrid2.
    bindRows(Data5, terracearchive::listOfTable(Label1->text(), Label2->text()));
    Frame1->hide();
}

void frm_terrazze::Combo1_Click()
{
    // Lists the project units of the building the user picked.
    bindRows(Data3, terracearchive::projectUnitsOfBuilding(Combo1->currentText()));
}

void frm_terrazze::Combo2_Click()
{
    bindRows(Data4, terracearchive::listOfBuilding(Label1->text(), Combo2->currentText()));
}

void frm_terrazze::Combo3_Click()
{
    bindRows(Data5, terracearchive::listOfBuilding(Label1->text(), Combo3->currentText()));
}

void frm_terrazze::TDBGrid2_RowColChange()
{
    // Without a current row, Data5 keeps the rows it has.
    if (Data2->noCurrentRow())
        return;
    bindRows(Data5, terracearchive::listOfCode(Data2->value(Data2->currentRow(), 0).toString()));
}

void frm_terrazze::TRASF_ELENCO_TER()
{
    // The list-building frame can outlive its table, when the table is deleted meanwhile.
    if (!tableSelected())
        return;
    QList<TerraceUnit> units;
    // Selected rows come in the order the user clicked them, and the units are passed on in that
    // order.
    for (qint64 rowid : TDBGrid3->selectedBookmarksInClickOrder()) {
        // A rowid that is no longer in Data3 maps to a negative row and is skipped.
        const int row = Data3->rowOf(rowid);
        if (row < 0)
            continue;
        const auto field = [&](const char *name) { return Data3->value(row, QString::fromLatin1(name)); };
        // Owner, stair and floor code go through ArchiveValues::text. Building and interno stay as
        // the values stored.
        units.append({ ArchiveValues::text(field("PROPRIETARIO")), field("NUM_PAL"),
            ArchiveValues::text(field("SCALA")), ArchiveValues::text(field("SIGLA")), field("INTERNO") });
    }
    // With nothing usable selected, nothing is written.
    if (units.isEmpty())
        return;
    QList<TerraceUnit> leftOut;
    if (!attempt([&] {
            // listUnits returns the units it left out, which the message below reports as having
            // no floor or no interno.
            leftOut = TerraceOperations::listUnits(
                VAR_GBL.archivio_terrazze, Label1->text(), Label2->text(), units);
        }))
        return;
    // Data4 is refreshed after every successful call, before the warning, so the list shows what
    // was written.
    attempt([this] { Data4->refresh(); });
    if (!leftOut.isEmpty()) {
        QStringList names;
        for (const TerraceUnit &unit : leftOut)
            names << TerraceOperations::describe(unit);
        warn(QStringLiteral(
            "Queste unità non sono state trasferite perché non hanno il piano o l'interno:\n- %1")
                 .arg(names.join(QStringLiteral("\n- "))));
    }
}

void frm_terrazze::Command4_Click()
{
    if (Data5->noCurrentRow())
        return;
    // Shows the unit on the current list row with its rooms in the current table.
    showTerraceUnit({ Label1->text(), TerraceUnit::fromListRow(*Data5, Data5->currentRow()) }, true);
}

void frm_terrazze::eliminaCondomino()
{
    // In the thousandths view the rows name no unit, so that view gets the same refusal as having
    // no unit at all.
    if (!m_shown || thousandthsViewShown()) {
        warn(QStringLiteral(
            "Nessun condomino visualizzato: sceglierne uno nell'elenco dei condomini con \"Trova\"."));
        return;
    }
    const TerraceUnit &unit = m_shown->unit;
    const QString question = QStringLiteral("Vuoi eliminare %1 Pal. %2 Scala %3 Int. %4 ?")
                                 .arg(unit.owner, ArchiveValues::text(unit.building), unit.stair,
                                     ArchiveValues::text(unit.interno));
    // MsgDefault::Second makes No, the second button, the default answer.
    if (dialogs().msgBox(question, MsgButtons::YesNo, MsgIcon::Critical, engine::MessageTitle::Warning,
            platform::MsgDefault::Second)
        != MsgResult::Yes)
        return;
    if (!attempt([&] {
            // The deletion is keyed by the current table code and the unit shown.
            TerraceOperations::deleteUnitRooms(VAR_GBL.archivio_terrazze, { Label1->text(), unit });
        }))
        return;
    // m_shown is kept, and Data1 is reloaded so that the deleted rooms leave the grid.
    attempt([this] { Data1->refresh(); });
}

void frm_terrazze::Command6_Click()
{
    if (Data5->noCurrentRow())
        return;
    const int row = Data5->currentRow();
    // Read before the question, so the unit removed is the one on the row the user was asked
    // about.
    const ShownTerraceUnit listed { Label1->text(), TerraceUnit::fromListRow(*Data5, row) };
    if (dialogs().msgBox(
            QStringLiteral("Sei sicuro di voler eliminare %1 e tutti i suoi dati ?").arg(listed.unit.owner),
            MsgButtons::YesNo, MsgIcon::Critical, engine::MessageTitle::Warning, platform::MsgDefault::Second)
        != MsgResult::Yes)
        return;
    // The rowid is taken before the removal, while the row still exists.
    const qint64 rowid = Data5->rowid(row);
    if (!attempt([&] { TerraceOperations::removeListedUnit(VAR_GBL.archivio_terrazze, rowid, listed); }))
        return;
    // After the removal, Data1 is bound to that unit's room query in the current table.
    bindRows(Data1, listed.rooms());
    attempt([this] { Data5->refresh(); });
}

QString frm_terrazze::currentTableCode() const
{
    return Label1->text();
}

void frm_terrazze::selectTable(const QString &code, const QString &description)
{
    // Label1 holds the table code that every other handler reads, and Label2 holds its
    // description.
    Label1->setText(code);
    Label2->setText(description);
    // The unit shown stays, with its rooms in the table now current; thousandths rows name no unit.
    if (m_shown && !Data1->noCurrentRow() && !thousandthsViewShown())
        showTerraceUnit({ code, m_shown->unit }, false);
    // The buttons are enabled after the view is refreshed, and thousandths-view rules still apply
    // inside enableTableButtons().
    enableTableButtons(true);
}

void frm_terrazze::tableDeleted(const QString &code)
{
    // The list is reset to the whole ELENCO for any deleted table, even one that is not current.
    bindRows(Data5, { terracearchive::ELENCO, {}, {} });
    // Codes are compared without case. Only when the deleted table is the current one is the
    // selection cleared.
    if (code.compare(Label1->text(), Qt::CaseInsensitive) != 0)
        return;
    Label1->clear();
    Label2->clear();
    enableTableButtons(false);
}

void frm_terrazze::showUnitList(const TableQuery &rows)
{
    bindRows(Data5, rows);
}

void frm_terrazze::TDBGrid1_KeyPress(int &KeyAscii)
{
    // The column of the cell whose edit Enter has just ended, or the current one.
    const int column
        = TDBGrid1->keyEditColumn() >= 0 ? TDBGrid1->keyEditColumn() : TDBGrid1->currentIndex().column();
    // An expression takes "." as its decimal mark: a comma typed into it becomes one, as in the
    // workspace's expressions.
    if (column == ExpressionColumn && TerraceTotals::holdsRooms(*Data1))
        KeyAscii = workspace::RoomGrid::mappedSeparator(KeyAscii, workspace::RoomGrid::Espressione,
            workspace::WorkspaceView::Surfaces, VAR_GBL.punto_decimale());
    // The mapping above applies to every key. Only Enter in the expression column of the surfaces
    // view, with rooms held and a current row, goes on to compute the surface.
    if (KeyAscii != 13 || TDBGrid1->caption() != TerraceViews::surfaces().caption
        || column != ExpressionColumn || !TerraceTotals::holdsRooms(*Data1) || Data1->noCurrentRow())
        return;
    const int row = Data1->currentRow();
    // The room passed in holds only the expression, and compute() puts the resulting MQ into it.
    TerraceRoomValues room { { QStringLiteral("ESPRESSIONE"),
        Data1->value(row, QStringLiteral("ESPRESSIONE")) } };
    const TerraceRoom::Outcome outcome = TerraceRoom::compute(room, TerraceRoom::Scope::Surface);
    // A refused expression leaves MQ as it was.
    if (outcome.surfaceRefused)
        return;
    if (attempt([&] {
            // MQ is written back to the current row, and the totals are redrawn only when that
            // write succeeds.
            Data1->setValue(row, Data1->fieldIndex(QStringLiteral("MQ")), room.value(QStringLiteral("MQ")));
        }))
        showRoomTotals();
    // A non-finite result is still written, and then the division-by-zero box is shown.
    if (outcome.nonFinite)
        dialogs().msgBox(
            QStringLiteral("Divisione per zero."), MsgButtons::Ok, MsgIcon::None, platform::programTitle());
}

bool frm_terrazze::TDBGrid1_OnAddNew(QList<std::pair<QString, QVariant>> &values)
{
    // No new row is added in the thousandths view, in a view without rooms, or while Data1 holds
    // the empty noRooms() query.
    if (thousandthsViewShown() || !TerraceTotals::holdsRooms(*Data1) || Data1->recordSource() == noRooms())
        return false;
    // A room belongs to the unit shown; without one it would belong to nobody.
    if (!m_shown) {
        warn(QStringLiteral("Nessun condomino visualizzato: sceglierne uno nell'elenco dei condomini con "
                            "\"Trova\" prima di aggiungere un vano."));
        return false;
    }
    // Replaces a field already in values, matching its name without case, or else appends it.
    const auto set = [&](const char *field, const QVariant &value) {
        const QString name = QString::fromLatin1(field);
        for (auto &pair : values)
            if (pair.first.compare(name, Qt::CaseInsensitive) == 0) {
                pair.second = value;
                return;
            }
        values.append({ name, value });
    };
    // The unit's key as the form holds it, typed: the header labels may show no row (the new-row
    // line has none) and hold numbers only as text.
    const TerraceUnit &unit = m_shown->unit;
    set("CODICE", Label1->text());
    set("NOME_CONDOMINO", unit.owner);
    const QVariant building = terracearchive::numberKey(unit.building);
    // numberKey gives a string for a key it cannot read as a number. Such a key is not set, so the
    // field keeps the value the new row has.
    if (building.typeId() != QMetaType::QString)
        set("PALAZ", building);
    set("SCALA", unit.stair);
    set("PIANO", unit.floorCode);
    const QVariant interno = terracearchive::numberKey(unit.interno);
    if (interno.typeId() != QMetaType::QString)
        set("INTERNO", interno);
    return true;
}

void frm_terrazze::TDBGrid1_ButtonClick(int /*ColIndex*/)
{
    // The column index is ignored: every button of the grid opens the coefficient picker.
    workspace::openCoefficientPicker(TDBGrid1, QStringLiteral("Trasf."));
}

void frm_terrazze::Command7_Click()
{
    ARR_MIL_TER();
}

} // namespace zav::terraces
