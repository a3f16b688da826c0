#include "workspace/frm_ins_coeff.h"

#include "engine/archive.h"
#include "engine/databasefailure.h"
#include "engine/messageboxes.h"
#include "engine/messagetitles.h"
#include "engine/roomlimits.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/commandbar.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formregistry.h"
#include "workspace/mainwindowlink.h"
#include "workspace/totaltext.h"
#include "workspace/unittotalspass.h"
#include "workspace/unitviews.h"
#include "workspace/viewkeys.h"
#include "workspace/viewswitch.h"
#include "workspace/workspacecommands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>

namespace zav::workspace {

using engine::VAR_GBL;
using engine::MessageTitle::ZavWarning;
using platform::FormRegistry;
using platform::tryStep;

namespace {

/** The workspace's creation: once for the program run, not at each load. */
bool &created()
{
    static bool once = false;
    return once;
}

} // namespace

// --- Creation and loading -----------------------------------------------------------------------

frm_ins_coeff::frm_ins_coeff(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(FormName));
    setWindowTitle(QStringLiteral("Inserimento Coefficienti"));
    buildControls();
    connectHandlers();
    ViewKeys::install(*this);
    // Del on rows picked by their row selectors asks first, as "Elimina Riga" does: the question
    // comes once the key is done with.
    TDBGrid1->setDeleteRows([this](const QList<qint64> &rowids) {
        QMetaObject::invokeMethod(
            this, [this, rowids] { WorkspaceCommands::deleteRows(*this, rowids); }, Qt::QueuedConnection);
    });
    Form_Initialize();
    Form_Load();
    // The form sees every key before the control that has the focus.
    qApp->installEventFilter(this);
    // The main window's global recalculation rewrites the rooms shown: they are shown again once it
    // is over.
    if (platform::CommandBar *bar = MainWindowLink::commandBar()) {
        connect(
            bar, &platform::CommandBar::toolClick, this,
            [this](const QString &key) {
                if (key == QLatin1String("ricalcolo") || key == QLatin1String("tRicalcolo"))
                    roomsRecomputed();
            },
            Qt::QueuedConnection);
    }
}

frm_ins_coeff::~frm_ins_coeff()
{
    qApp->removeEventFilter(this);
}

frm_ins_coeff *frm_ins_coeff::open(const Unit &unit)
{
    auto *form = FormRegistry::form<frm_ins_coeff>(QString::fromLatin1(FormName));
    if (form)
        form->openUnit(unit);
    return form;
}

void frm_ins_coeff::Form_Initialize()
{
    if (created())
        return;
    created() = true;
    VAR_GBL.tabella_selezionata.clear();
}

void frm_ins_coeff::Form_Load()
{
    // The evaluator's tables; filling them again changes nothing.
    tryStep([] {
        VAR_GBL.init_operatori();
        VAR_GBL.init_precedenze();
    });
    tryStep([] { MainWindowLink::setToolEnabled(QStringLiteral("tCad2"), true); });
    tryStep([this] {
        Data1->setDatabaseName(VAR_GBL.progetto_corrente.value_or(QString()));
        bindRooms();
    });
    tryStep([this] { showSurfacesView(); });
    tryStep([this] { countTotals(); });
    tryStep([this] { fillBuildingList(); });
}

void frm_ins_coeff::showSurfacesView()
{
    m_view = WorkspaceView::Surfaces;
    TDBGrid1->setAllowAddNew(true);
    TDBGrid1->setAllowDelete(true);
    TDBGrid1->setAllowUpdate(true);
    TDBGrid1->setCaption(UnitViews::surfaces().caption);
    TDBGrid1->setColumns(UnitViews::present(UnitViews::surfaces(), UnitViews::designedColumns(), this));
    // The band's tools and the buttons are those of this view, whatever view the band served last.
    ViewSwitch::switchToolsAndButtons(*this, m_view);
    // The user's layout, where there is one, replaces the presentation.
    TDBGrid1->loadLayout(userLayoutFile(), UnitViews::surfaces().layoutName);
}

void frm_ins_coeff::bindRooms()
{
    // Before a unit is handed over the rooms are those the openers named, or none at all: never
    // the rows of the view left.
    Data1->setDatabaseName(VAR_GBL.progetto_corrente.value_or(QString()));
    Data1->setRecordSource(
        m_unit ? m_unit->key.rooms() : VAR_GBL.sql_unita_corrente.value_or(UnitKey {}.rooms()));
    Data1->refresh();
}

void frm_ins_coeff::countTotals()
{
    const QStringList totals = TotalText::columnTotals(
        *Data1, { QStringLiteral("MQ"), QStringLiteral("TOT_COEF"), QStringLiteral("TOT_VOL") });
    Label14->setText(totals.at(0));
    Label16->setText(totals.at(1));
    Label18->setText(totals.at(2));
    Label20->setText(QStringLiteral("0"));
}

void frm_ins_coeff::fillBuildingList()
{
    if (!VAR_GBL.progetto_corrente)
        return;
    // The buildings that exist, by their numbers: a deleted building leaves a gap in the count.
    platform::Database db = platform::Database::open(*VAR_GBL.progetto_corrente);
    const QList<int> buildings = engine::archive::buildingNumbers(db);
    db.close();
    const QString kept = Combo1->currentText();
    Combo1->clear();
    for (int number : buildings) {
        if (Combo1->findText(QString::number(number)) < 0)
            Combo1->addItem(QString::number(number));
    }
    // A building still there stays chosen.
    if (!kept.isEmpty())
        Combo1->setCurrentIndex(Combo1->findText(kept));
}

void frm_ins_coeff::unitsChanged()
{
    tryStep([this] { fillBuildingList(); });
    if (!m_unit)
        return;
    if (!unitExists()) {
        const QString gone = m_unit->key.description();
        // Nothing is stored for a unit that is gone: its totals would have no row to go to.
        m_unit.reset();
        VAR_GBL.sql_unita_corrente.reset();
        platform::dialogs().msgBox(QStringLiteral("Il condomino %1 non esiste più in Codifica Piani: la "
                                                  "finestra \"Inserimento Coefficienti\" viene chiusa.")
                                       .arg(gone),
            platform::MsgButtons::Ok, platform::MsgIcon::Information, ZavWarning);
        close();
        return;
    }
    if (isUnitViewShown())
        tryStep([this] { Data1->refresh(); });
}

bool frm_ins_coeff::unitExists() const
{
    if (!m_unit || !VAR_GBL.progetto_corrente)
        return false;
    try {
        return !platform::Database::open(*VAR_GBL.progetto_corrente).select(m_unit->key.unitRow()).isEmpty();
    } catch (const platform::DbError &) {
        return true;
    }
}

// --- Hand-over ----------------------------------------------------------------------------------

void frm_ins_coeff::openUnit(const Unit &unit)
{
    // The unit shown so far keeps what is being typed and its totals. Its rows and labels are not
    // read again: the new unit's replace them.
    TDBGrid1->commitPendingEdit();
    if (isUnitViewShown())
        tryStep([this] { storeUnitTotals(); });

    m_unit = unit;
    if (unit.floorHeight)
        VAR_GBL.altezza_piano = *unit.floorHeight;
    // A floor height no floor has (written by another program) is not used: the unit is one
    // without a floor height until the user corrects it.
    if (!unit.refusedFloorHeight.isEmpty()) {
        engine::warn(QStringLiteral("L'altezza del piano \"%1\" del condomino %2 non è un'altezza ammessa: "
                                    "l'altezza di un piano va %3. Non è stata usata: i vani senza "
                                    "altezza propria contano 1 m. Correggerla in \"Codifica piani\".")
                         .arg(unit.refusedFloorHeight, unit.key.description(),
                             engine::RoomLimits::bounds(engine::RoomLimits::Kind::Height)));
    }
    VAR_GBL.sql_unita_corrente = unit.key.rooms();
    Label8->setText(unit.key.owner);
    Label9->setText(unit.key.building);
    Label10->setText(unit.key.stair);
    Label11->setText(unit.key.floorCode);
    Label12->setText(unit.key.interno);

    // A unit view shows the unit it names in its header, and the unit's own totals; rooms that
    // cannot be read are reported, not shown as an empty unit. A thousandths view keeps its rows
    // (the table tools work on them): the rooms show when a unit view is chosen.
    if (isUnitViewShown()) {
        try {
            bindRooms();
        } catch (const platform::DbError &error) {
            platform::dialogs().msgBox(engine::databaseFailureText(error), platform::MsgButtons::Ok,
                platform::MsgIcon::Critical, ZavWarning);
        }
        tryStep([this] { countTotals(); });
    }

    tryStep([] { MainWindowLink::setThousandthsBandVisible(true); });
    MainWindowLink::showMaximizedChild(this);
    // The keys typed next go into the unit shown, never into the window that opened it.
    focusGrid();
}

// --- Totals -------------------------------------------------------------------------------------

bool frm_ins_coeff::isUnitViewShown() const
{
    return isUnitView(m_view);
}

bool frm_ins_coeff::radiantColumnShown() const
{
    for (int i = 0; i < TDBGrid1->columnCount(); ++i) {
        const platform::DataGridColumn column = TDBGrid1->column(i);
        if (column.visible
            && column.dataField.compare(QStringLiteral("TOT_ESPRES_RAD"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void frm_ins_coeff::storeShownUnitTotals()
{
    if (isUnitViewShown())
        TOT_MQ_VOL();
}

void frm_ins_coeff::roomsRecomputed()
{
    if (!isUnitViewShown())
        return;
    tryStep([this] { Data1->refresh(); });
    tryStep([this] { countTotals(); });
}

void frm_ins_coeff::TOT_MQ_VOL()
{
    const std::optional<UnitTotals::Result> result = storeUnitTotals();
    // The labels and rows under a thousandths view belong to that view.
    if (!result || !isUnitViewShown())
        return;
    tryStep([this] { Data1->refresh(); });
    Label14->setText(result->totMq);
    Label16->setText(result->totSupConv);
    Label18->setText(result->totVolume);
    Label20->setText(result->totSupRad);
}

std::optional<UnitTotals::Result> frm_ins_coeff::storeUnitTotals()
{
    if (!m_unit || !VAR_GBL.progetto_corrente)
        return std::nullopt;
    UnitTotalsPass::Options options;
    options.floorHeight = m_unit->floorHeight;
    options.radiantShown = radiantColumnShown();
    std::optional<UnitTotals::Result> result
        = UnitTotalsPass::store(*VAR_GBL.progetto_corrente, m_unit->key, options);
    if (result)
        VAR_GBL.altezza_piano = result->lastHeight;
    return result;
}

void frm_ins_coeff::somma_mq()
{
    const int mq = Data1->fieldIndex(QStringLiteral("MQ"));
    if (mq < 0)
        return;
    QVector<QVariant> surfaces;
    surfaces.reserve(Data1->recordCount());
    for (int row = 0; row < Data1->recordCount(); ++row)
        surfaces.append(Data1->value(row, mq));
    const UnitTotals::SurfaceSum sum = UnitTotals::sommaMq(surfaces);
    for (int row : sum.emptied)
        tryStep([this, row, mq] { Data1->setValue(row, mq, QStringLiteral("0")); });
    Label14->setText(sum.total);
}

// --- Closing ------------------------------------------------------------------------------------

void frm_ins_coeff::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frm_ins_coeff::Form_Unload()
{
    tryStep([this] { storeShownUnitTotals(); });
    // The unit list finds units for this workspace: it goes with it (not while it serves the
    // terrace form).
    tryStep([] {
        if (!VAR_GBL.elenco_per_terrazze)
            FormRegistry::unload(QStringLiteral("frm_elenco"));
    });
    tryStep([] { MainWindowLink::setToolEnabled(QStringLiteral("tCad2"), false); });
    tryStep([] { MainWindowLink::setThousandthsBandVisible(false); });
}

} // namespace zav::workspace
