// The workspace's controls: how they are made and connected, the handlers of the grid and of the
// hidden text box, and where the resize rules place the tab strip, the grid and the totals row.
#include "workspace/frm_ins_coeff.h"

#include "workspace/coefficientpicker.h"

#include "engine/messagetitles.h"
#include "engine/roomlimits.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/twips.h"
#include "workspace/roomgrid.h"
#include "workspace/unitviews.h"
#include "workspace/viewswitch.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace zav::workspace {

using engine::VAR_GBL;
using platform::formControl;
using platform::FormRegistry;
using platform::Twips;

namespace {

// The caption of the coefficient picker's transfer button that names this grid as its target.
const QString kTransfer = QStringLiteral("Trasferisci");

// Where the tab strip and the grid stand, and their size as designed (a window of 12000 x 9000).
constexpr QPoint kTabStripAt(60, 1470);
constexpr QPoint kGridAt(120, 2160);
constexpr QSize kTabStripDesigned(11775, 6700);
constexpr QSize kGridDesigned(11655, 5800);
constexpr int kLabelHeight = 255;

// The total labels under the grid, caption and value in turn: left and width in twips.
struct TotalPlace
{
    int left;
    int width;
};
constexpr TotalPlace kTotals[8] = { { 120, 1000 }, { 1150, 1300 }, { 2600, 1500 }, { 4150, 1300 },
    { 5600, 1200 }, { 6850, 1300 }, { 8300, 1400 }, { 9750, 1300 } };

} // namespace

// --- Making the controls ------------------------------------------------------------------------

void frm_ins_coeff::buildControls()
{
    // The tab strip, the grid and the totals row stand as designed until the first resize.
    m_tabStrip = kTabStripDesigned;
    m_grid = kGridDesigned;
    m_totalsTop = kTabStripDesigned.height() + 1500;
    resize(Twips::toPixels(QSize(12000, 9000), this));

    Frame1 = formControl<QGroupBox>("Frame1", QStringLiteral("Dati Condomino"), this);
    Frame1->setGeometry(Twips::toPixels(QRect(60, 0, 9000, 1400), this));
    const struct
    {
        QLabel *&caption;
        const char *captionName;
        const char *text;
        QLabel *&value;
        const char *valueName;
        QRect captionAt;
        QRect valueAt;
    } header[] = {
        { Label1, "Label1", "Condomino:", Label8, "Label8", { 120, 300, 1200, 255 },
            { 1400, 300, 7400, 255 } },
        { Label2, "Label2", "Palazzina:", Label9, "Label9", { 120, 630, 1200, 255 },
            { 1400, 630, 1000, 255 } },
        { Label3, "Label3", "Scala:", Label10, "Label10", { 2600, 630, 900, 255 }, { 3500, 630, 1500, 255 } },
        { Label4, "Label4", "Piano:", Label11, "Label11", { 120, 960, 1200, 255 }, { 1400, 960, 1000, 255 } },
        { Label5, "Label5", "Interno:", Label12, "Label12", { 2600, 960, 900, 255 },
            { 3500, 960, 1500, 255 } },
    };
    for (const auto &entry : header) {
        entry.caption = formControl<QLabel>(entry.captionName, QString::fromUtf8(entry.text), Frame1);
        entry.caption->setGeometry(Twips::toPixels(entry.captionAt, this));
        entry.value = formControl<QLabel>(entry.valueName, QString(), Frame1);
        entry.value->setGeometry(Twips::toPixels(entry.valueAt, this));
        QFont bold = entry.value->font();
        bold.setBold(true);
        entry.value->setFont(bold);
    }

    // The building and stair selectors of the thousandths views and the user table's name share the
    // header's place, which those views leave free.
    Label6 = formControl<QLabel>("Label6", QStringLiteral("Palazzina:"), this);
    Label6->setGeometry(Twips::toPixels(QRect(180, 300, 1000, 255), this));
    Combo1 = formControl<QComboBox>("Combo1", this);
    Combo1->setGeometry(Twips::toPixels(QRect(1200, 240, 1200, 330), this));
    Label7 = formControl<QLabel>("Label7", QStringLiteral("Scala:"), this);
    Label7->setGeometry(Twips::toPixels(QRect(2700, 300, 800, 255), this));
    Combo2 = formControl<QComboBox>("Combo2", this);
    Combo2->setGeometry(Twips::toPixels(QRect(3500, 240, 1200, 330), this));
    connect(Combo1, &QComboBox::activated, this, &frm_ins_coeff::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &frm_ins_coeff::Combo2_Click);
    Label21 = formControl<QLabel>("Label21", QString(), this);
    Label21->setGeometry(Twips::toPixels(QRect(180, 900, 8000, 300), this));
    for (QWidget *hidden :
        { static_cast<QWidget *>(Label6), static_cast<QWidget *>(Combo1), static_cast<QWidget *>(Label7),
            static_cast<QWidget *>(Combo2), static_cast<QWidget *>(Label21) })
        hidden->hide();

    TabStrip1 = formControl<QTabWidget>("TabStrip1", this);
    for (const char *caption : { "Calcolo superfici", "Coefficienti", "Calcolo Volumi", "Millesimi Globali",
             "Millesimi di Palazzina", "Millesimi di Scala", "Millesimi Ascensore", "Millesimi Riscaldamento",
             "Millesimi Portierato", "Millesimi Tabelle" })
        TabStrip1->addTab(new QWidget(TabStrip1), QString::fromUtf8(caption));

    Data1 = formControl<platform::DataSource>("Data1", this);
    TDBGrid1 = formControl<platform::DataGrid>("TDBGrid1", this);
    TDBGrid1->setColumns(UnitViews::designedColumns());
    TDBGrid1->setDataSource(Data1);

    const struct
    {
        QLabel *&label;
        const char *name;
        const char *text;
    } totals[] = {
        { Label13, "Label13", "Tot. Mq.:" },
        { Label14, "Label14", "0" },
        { Label15, "Label15", "Tot. Sup. Conv.:" },
        { Label16, "Label16", "0" },
        { Label17, "Label17", "Tot. Volume:" },
        { Label18, "Label18", "0" },
        { Label19, "Label19", "Tot. Sup. Rad.:" },
        { Label20, "Label20", "0" },
    };
    for (const auto &entry : totals)
        entry.label = formControl<QLabel>(entry.name, QString::fromUtf8(entry.text), this);
    for (QLabel *value : { Label14, Label16, Label18, Label20 }) {
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
    }

    Label22 = formControl<QLabel>("Label22", QString(), this);
    Label22->setWordWrap(true);
    Label22->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label22->hide();

    // The box into which the CAD program types; it only needs to exist.
    txtole = formControl<QLineEdit>("txtole", QStringLiteral("Text1"), this);
    txtole->hide();

    // The hidden buttons; the view switch enables and disables them, nothing shows them.
    const char *captions[] = { "Copia da:", "Ricalc. Totali", "Elimina Riga", "Gridal", "Esci", "Trova",
        "Arrotonda", "Azzera Input", "Sel. Tab.", "Copia Mil. da", "Calc. Mil. Tab." };
    for (int i = 0; i < int(Command1.size()); ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->hide();
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command2 = formControl<QPushButton>("Command2", QStringLiteral("Calc. Mil."), this);
    Command2->hide();
    connect(Command2, &QPushButton::clicked, this, &frm_ins_coeff::Command2_Click);

    placeControls();
}

void frm_ins_coeff::connectHandlers()
{
    connect(TabStrip1, &QTabWidget::currentChanged, this, &frm_ins_coeff::TabStrip1_Click);
    connect(TDBGrid1, &platform::DataGrid::colEdit, this, &frm_ins_coeff::TDBGrid1_ColEdit);
    connect(TDBGrid1, &platform::DataGrid::afterColEdit, this, &frm_ins_coeff::TDBGrid1_AfterColEdit);
    connect(TDBGrid1, &platform::DataGrid::buttonClick, this, &frm_ins_coeff::TDBGrid1_ButtonClick);
    TDBGrid1->setButtonToolTip(coefficientButtonTip());
    TDBGrid1->setKeyPress([this](int &KeyAscii) { TDBGrid1_KeyPress(KeyAscii); });
    // A cell left for another window, a command or the closing is evaluated as on Enter.
    TDBGrid1->setLeavingEndsAsEnter(true);
    TDBGrid1->dataModel()->setOnAddNew(
        [this](platform::DataGridModel::Values &values) { return TDBGrid1_OnAddNew(values); });
    TDBGrid1->dataModel()->setBeforeColUpdate([this](int column, const QVariant &, const QVariant &typed) {
        return RoomGrid::refusesTyped(*this, column, typed.toString());
    });
    TDBGrid1->dataModel()->setBeforeUpdate(
        [this](int, platform::DataGridModel::Values &values) { RoomGrid::emptyBlankNumbers(*this, values); });
    RoomGrid::keepCurrentRoom(*this);
}

// --- The grid's and the hidden text box's handlers ----------------------------------------------

void frm_ins_coeff::TDBGrid1_ColEdit(int ColIndex)
{
    colonna_corrente = qint16(ColIndex);
}

void frm_ins_coeff::TDBGrid1_KeyPress(int &KeyAscii)
{
    KeyAscii = RoomGrid::mappedSeparator(KeyAscii, colonna_corrente, m_view, VAR_GBL.punto_decimale());
    if (KeyAscii == '\r' && isUnitViewShown())
        RoomGrid::enter(*this, colonna_corrente);
}

void frm_ins_coeff::TDBGrid1_AfterColEdit(int /*ColIndex*/)
{
    // The cell acted on is the current one, which is the cell just edited. Every cell is read here
    // as text; the blanks of a number cell are emptied when its row is written
    // (RoomGrid::emptyBlankNumbers()).
    const int column = TDBGrid1->currentIndex().column();
    const QVariant value = TDBGrid1->columnValue(column);
    if (!value.isNull() && value.typeId() == QMetaType::QString
        && engine::RoomLimits::isNoValue(value.toString(), false))
        TDBGrid1->setColumnValue(column, QVariant());
}

void frm_ins_coeff::TDBGrid1_ButtonClick(int /*ColIndex*/)
{
    openCoefficientPicker(TDBGrid1, kTransfer);
}

bool frm_ins_coeff::TDBGrid1_OnAddNew(platform::DataGridModel::Values &values)
{
    if (!isUnitViewShown())
        return true;
    // A room belongs to a unit of the register: none is stored for a unit that is not there.
    if (!unitExists()) {
        platform::dialogs().msgBox(
            QStringLiteral("Il condomino %1 non risulta in Codifica Piani: il vano non "
                           "è stato registrato. Aprire un condomino da Codifica Piani.")
                .arg(Label8->text()),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, engine::MessageTitle::ZavWarning);
        return false;
    }
    RoomGrid::newRoomDefaults(values, *this);
    return true;
}

void frm_ins_coeff::txtole_KeyPress(int &KeyAscii)
{
    RoomGrid::cadKeystroke(*this, KeyAscii);
}

// --- Geometry -----------------------------------------------------------------------------------

WorkspaceGeometry WorkspaceGeometry::resize(QSize window, QSize tabStrip)
{
    WorkspaceGeometry g;
    int tabWidth = tabStrip.width();
    int tabHeight = tabStrip.height();
    if (window.width() - 225 >= 0) {
        tabWidth = window.width() - 225;
        g.tabStripWidth = tabWidth;
    }
    if (tabWidth - 120 >= 0)
        g.gridWidth = tabWidth - 120;
    if (window.height() - 2300 >= 0) {
        tabHeight = window.height() - 2300;
        g.tabStripHeight = tabHeight;
    }
    if (tabHeight - 900 >= 0)
        g.gridHeight = tabHeight - 900;
    g.totalsTop = tabHeight + 1500;
    return g;
}

void frm_ins_coeff::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frm_ins_coeff::Form_Resize()
{
    const WorkspaceGeometry g = WorkspaceGeometry::resize(Twips::fromPixels(size(), this), m_tabStrip);
    if (g.tabStripWidth)
        m_tabStrip.setWidth(*g.tabStripWidth);
    if (g.gridWidth)
        m_grid.setWidth(*g.gridWidth);
    if (g.tabStripHeight)
        m_tabStrip.setHeight(*g.tabStripHeight);
    if (g.gridHeight)
        m_grid.setHeight(*g.gridHeight);
    if (g.totalsTop)
        m_totalsTop = *g.totalsTop;
    placeControls();
}

void frm_ins_coeff::placeControls()
{
    if (!TabStrip1)
        return;
    QRect tabs = Twips::toPixels(QRect(kTabStripAt, m_tabStrip), this);
    QRect grid = Twips::toPixels(QRect(kGridAt, m_grid), this);
    // The decimal-separator note under the totals wraps within the grid's width. Where the window
    // leaves it too little room below, the totals and the note move up as far as it needs to show
    // whole, and the tab strip and the grid give up that room.
    const QRect noteAt = Twips::toPixels(QRect(120, m_totalsTop + 330, m_grid.width(), kLabelHeight), this);
    const int noteHeight = std::max(noteAt.height(),
        QFontMetrics(Label22->font())
            .boundingRect(
                QRect(0, 0, noteAt.width(), QWIDGETSIZE_MAX), Qt::TextWordWrap, ViewSwitch::separatorHint())
            .height());
    const int lift = std::clamp(noteAt.top() + noteHeight - height(), 0, std::max(grid.height(), 0));
    tabs.setHeight(tabs.height() - lift);
    grid.setHeight(grid.height() - lift);
    TabStrip1->setGeometry(tabs);
    TDBGrid1->setGeometry(grid);
    TDBGrid1->raise();
    QLabel *row[] = { Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20 };
    for (int i = 0; i < 8; ++i)
        row[i]->setGeometry(
            Twips::toPixels(QRect(kTotals[i].left, m_totalsTop, kTotals[i].width, kLabelHeight), this)
                .translated(0, -lift));
    Label22->setGeometry(QRect(noteAt.left(), noteAt.top() - lift, noteAt.width(), noteHeight));
}

} // namespace zav::workspace
