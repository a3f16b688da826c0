// The terrace form's controls and their layout: the room grid with its totals, the frames that open
// over it, the unit list beside it.
#include "terraces/frm_terrazze.h"

#include "engine/archive.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formbutton.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/twips.h"
#include "terraces/terracearchive.h"
#include "terraces/terraceviews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include <initializer_list>

namespace zav::terraces {

using platform::DataGrid;
using platform::DataGridColumn;
using platform::DataSource;
using platform::formControl;

namespace {

// The least width of a label that holds a value.
constexpr int ValueWidth = 60;

// A label of the form: a caption, or, given a width, a value label, sunken so that an empty one
// still shows its place.
struct LabelEntry
{
    QLabel *&label;
    const char *name;
    const char *text;
    int valueWidth = 0;
};

void addLabels(QWidget *parent, std::initializer_list<LabelEntry> entries)
{
    for (const LabelEntry &entry : entries) {
        const QString text = *entry.text ? QString::fromUtf8(entry.text) : QString();
        entry.label = formControl<QLabel>(entry.name, text, parent);
        if (entry.valueWidth > 0) {
            entry.label->setFrameShape(QFrame::Panel);
            entry.label->setFrameShadow(QFrame::Sunken);
            entry.label->setMinimumWidth(entry.valueWidth);
        }
    }
}

// Controls of one kind made with their captions, each into its member.
template<class Control> struct ControlEntry
{
    Control *&control;
    const char *name;
    const char *caption;
};

template<class Control>
void addControls(QWidget *parent, std::initializer_list<ControlEntry<Control>> entries)
{
    for (const ControlEntry<Control> &entry : entries)
        entry.control = formControl<Control>(entry.name, QString::fromUtf8(entry.caption), parent);
}

// A frame that opens over the rooms: hidden until asked for, and opaque over what it covers.
QGroupBox *frame(const char *name, const QString &caption, QWidget *parent)
{
    auto *f = formControl<QGroupBox>(name, caption, parent);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// A grid of the form over its source, with these columns.
DataGrid *boundGrid(
    const char *name, QWidget *parent, DataSource *source, const QList<DataGridColumn> &columns)
{
    auto *grid = formControl<DataGrid>(name, parent);
    grid->setDataSource(source);
    grid->setColumns(columns);
    return grid;
}

// The project's and the listed units' columns: owner, building, stair, floor code, unit number. The
// project's units are picked beside the list they go to: their columns are as wide as their captions
// and values need, the owner taking the rest (setFillColumn()).
QList<DataGridColumn> unitColumns(bool listed)
{
    const auto width = [listed](int pixels) { return listed ? pixels : 0; };
    QList<DataGridColumn> columns {
        { QStringLiteral("PROPRIETARIO"), QStringLiteral("Comdomino"), width(170) },
        { QStringLiteral("NUM_PAL"), QStringLiteral("Pal."), width(40) },
        { QStringLiteral("SCALA"), QStringLiteral("Scala"), width(60) },
        { QStringLiteral("SIGLA"), QStringLiteral("Piano"), width(45) },
        { QStringLiteral("INTERNO"), QStringLiteral("Int."), width(40) },
    };
    if (listed) {
        columns.append({ QStringLiteral("COD_TERRAZZE"), QStringLiteral(" "), 60 });
        columns.append({ QStringLiteral("DESCRIZIONE_TER"), QStringLiteral("  "), 120 });
    }
    for (DataGridColumn &column : columns)
        column.locked = true;
    return columns;
}

// The button array, by index: caption and tip. 8 lives in the list-building frame, 10 in the unit
// list, the others beside the rooms.
struct ArrayButton
{
    const char *caption;
    const char *tip;
};
constexpr ArrayButton ArrayButtons[] = {
    { "Crea-Selez. Tab.", "Crea o Seleziona la Tabella" },
    { "Copia dati Condomini", nullptr },
    { "Ce&rca ", nullptr },
    { "Calcola Totali", "Calcola i totali del condomino corrente" },
    { "Calcola Millesimi", nullptr },
    { "Stampa", nullptr },
    { "Esci", nullptr },
    { "Elimina Condomino", nullptr },
    { "Trasferisci", nullptr },
    { "Elenco Condomini", "Genera elenco condomini" },
    { "Esci", nullptr },
    { "Ricalcola Totali", "Ricalcola i totali di tutte le U.I." },
};

// A building picker with its caption, at the left of its row.
QHBoxLayout *pickerRow(QLabel *caption, QComboBox *picker)
{
    auto *row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(picker);
    row->addStretch(1);
    return row;
}

// The print frame: the destination and the reports at the left, over the buttons; the tables and
// the units listed for the table chosen at the right.
void layPrintFrame(frm_terrazze &f)
{
    auto *grid = new QGridLayout(f.Frame1);
    auto *destination = new QVBoxLayout;
    for (QWidget *w :
        std::initializer_list<QWidget *> { f.Option1, f.Option2, f.Option3, f.Check1, f.Check8, f.Check2 })
        destination->addWidget(w);
    destination->addStretch(1);
    destination->addWidget(f.Command2);
    destination->addWidget(f.Command5);
    grid->addLayout(destination, 0, 0, 2, 1);
    grid->addWidget(f.TDBGrid2, 0, 1);
    grid->addWidget(f.TDBGrid6, 1, 1);
    grid->setRowStretch(1, 2);
    grid->setColumnStretch(1, 1);
}

// The width of a grid's columns shown.
int shownColumnsWidth(const DataGrid &grid)
{
    int width = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (!grid.isColumnHidden(c))
            width += grid.columnWidth(c);
    }
    return width;
}

// The list-building frame: the project's units and the units listed, side by side, the buttons
// between them.
void layListBuilding(frm_terrazze &f)
{
    // Each list's title over its building picker, so that the two lists fit side by side beside
    // the unit list.
    auto *grid = new QGridLayout(f.Frame2);
    QHBoxLayout *left = pickerRow(f.Label23, f.Combo1);
    QHBoxLayout *right = pickerRow(f.Label26, f.Combo2);
    // A title longer than its list is wide goes on two lines rather than widen the panel.
    for (QLabel *title : { f.Label24, f.Label25 })
        title->setWordWrap(true);
    grid->addWidget(f.Label24, 0, 0);
    grid->addWidget(f.Label25, 0, 2);
    grid->addLayout(left, 1, 0);
    grid->addLayout(right, 1, 2);
    grid->addWidget(f.TDBGrid3, 2, 0);
    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(f.Command1[8]);
    middle->addStretch(1);
    middle->addWidget(f.Command3);
    grid->addLayout(middle, 2, 1);
    grid->addWidget(f.TDBGrid4, 2, 2);
    grid->setRowStretch(2, 1);
    // The two grids share the frame's room as their columns need it.
    grid->setColumnStretch(0, shownColumnsWidth(*f.TDBGrid3));
    grid->setColumnStretch(2, shownColumnsWidth(*f.TDBGrid4));
}

// The unit list: its building picker, the units, its buttons.
void layUnitList(frm_terrazze &f)
{
    auto *layout = new QVBoxLayout(f.Frame3);
    layout->addLayout(pickerRow(f.Label27, f.Combo3));
    layout->addWidget(f.TDBGrid5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(f.Command4);
    buttons->addWidget(f.Command6);
    buttons->addStretch(1);
    buttons->addWidget(f.Command1[10]);
    layout->addLayout(buttons);
}

} // namespace

void frm_terrazze::buildControls()
{
    // The controls are made in the order the focus goes through them: keep it so.
    addLabels(this,
        { { Label21, "Label21", "Codice" }, { Label22, "Label22", "Nome Tabella" },
            { Label1, "Label1", "", ValueWidth }, { Label2, "Label2", "", 240 } });

    Frame4 = formControl<QFrame>("Frame4", this);
    Frame4->setFrameShape(QFrame::StyledPanel);
    Frame4->hide();
    addLabels(Frame4,
        { { Label7, "Label7", "Condomino:" }, { Label6, "Label6", "Palazzina:" },
            { Label3, "Label3", "Scala:" }, { Label4, "Label4", "Piano:" }, { Label5, "Label5", "Interno:" },
            { Label8, "Label8", "", 200 }, { Label9, "Label9", "", ValueWidth },
            { Label10, "Label10", "", ValueWidth }, { Label11, "Label11", "", ValueWidth },
            { Label12, "Label12", "", ValueWidth } });

    addLabels(this,
        { { Label13, "Label13", "Tot. Mq.:" }, { Label14, "Label14", "0", ValueWidth },
            { Label15, "Label15", "Tot. Sup. Conv.:" }, { Label16, "Label16", "0", ValueWidth },
            { Label17, "Label17", "Tot. Volume:" }, { Label18, "Label18", "0", ValueWidth },
            { Label19, "Label19", "Tot. Mil.:" }, { Label20, "Label20", "0", ValueWidth } });
    Label19->hide();
    Label20->hide();

    const struct
    {
        DataSource *&source;
        const char *name;
        QLatin1String records;
    } sources[] = {
        { Data1, "Data1", terracearchive::SUP_COEFF_VOL },
        { Data2, "Data2", terracearchive::CODICE },
        { Data3, "Data3", engine::archive::CODIF_PIANI },
        { Data4, "Data4", terracearchive::ELENCO },
        { Data5, "Data5", terracearchive::ELENCO },
    };
    for (const auto &s : sources) {
        s.source = formControl<DataSource>(s.name, this);
        s.source->setRecordSource(s.records);
    }
    Data1->bind(Label8, QStringLiteral("NOME_CONDOMINO"));
    Data1->bind(Label9, QStringLiteral("PALAZ"));
    Data1->bind(Label10, QStringLiteral("SCALA"));
    Data1->bind(Label12, QStringLiteral("INTERNO"));
    // The header follows the room current; on the new-row line, which has none, it keeps the unit.
    // Connected here, before the room grid is bound to the source and follows its current row too.
    connect(Data1, &DataSource::currentRowChanged, this, &frm_terrazze::keepShownHeader);

    TabStrip1 = formControl<QTabBar>("TabStrip1", this);
    for (const char *tab : { "Calcolo superfici", "Coefficienti", "Calcolo Volumi", "Millesimi " })
        TabStrip1->addTab(QString::fromLatin1(tab));
    QList<DataGridColumn> rooms;
    for (const QString &field : TerraceViews::roomFields())
        rooms.append({ field, field });
    TDBGrid1 = boundGrid("TDBGrid1", this, Data1, rooms);
    TDBGrid1->hide();

    // The print frame.
    Frame1 = frame("Frame1", QStringLiteral("Stampa"), this);
    addControls<QRadioButton>(Frame1,
        { { Option1, "Option1", "Video" }, { Option2, "Option2", "Stampante" },
            { Option3, "Option3", "File RTF" } });
    Option1->setChecked(true);
    addControls<QCheckBox>(Frame1,
        { { Check1, "Check1", "Millesimi Terrazze" }, { Check8, "Check8", "Tab. Superfici" },
            { Check2, "Check2", "Tutti" } });
    TDBGrid2 = boundGrid("TDBGrid2", Frame1, Data2,
        { { QStringLiteral("CODICE"), QStringLiteral("Cod."), 70, true, true },
            { QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 200, true, true } });
    TDBGrid2->setCaption(QStringLiteral("Elenco Tabelle Terrazze"));
    TDBGrid6 = boundGrid("TDBGrid6", Frame1, Data5, unitColumns(true));
    TDBGrid6->setCaption(QStringLiteral("Elenco Condomini"));
    Command2 = platform::formButton(QStringLiteral("Command2"), QStringLiteral("Stampa"), Frame1);
    Command5 = platform::formButton(QStringLiteral("Command5"), QStringLiteral("Esci"), Frame1);

    // The list-building frame.
    Frame2 = frame("Frame2", QStringLiteral("Creazione Elenco Condomini Terrazze"), this);
    addLabels(
        Frame2, { { Label24, "Label24", "ELENCO CONDOMINI PROGETTO" }, { Label23, "Label23", "Pal. n°:" } });
    Combo1 = formControl<QComboBox>("Combo1", Frame2);
    TDBGrid3 = boundGrid("TDBGrid3", Frame2, Data3, unitColumns(false));
    TDBGrid3->setSelectionMode(QAbstractItemView::MultiSelection);
    TDBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid3->setFillColumn(0);
    addLabels(
        Frame2, { { Label25, "Label25", "ELENCO CONDOMINI TERRAZZE" }, { Label26, "Label26", "Pal. n°:" } });
    Combo2 = formControl<QComboBox>("Combo2", Frame2);
    TDBGrid4 = boundGrid("TDBGrid4", Frame2, Data4, unitColumns(true));
    Command3 = platform::formButton(QStringLiteral("Command3"), QStringLiteral("Esci"), Frame2);

    // The unit list.
    Frame3 = frame("Frame3", QStringLiteral("Elenco Condomini Terrazze"), this);
    addLabels(Frame3, { { Label27, "Label27", "Pal. n°:" } });
    Combo3 = formControl<QComboBox>("Combo3", Frame3);
    TDBGrid5 = boundGrid("TDBGrid5", Frame3, Data5, unitColumns(true));
    TDBGrid5->setSelectionBehavior(QAbstractItemView::SelectRows);
    Command4 = platform::formButton(QStringLiteral("Command4"), QStringLiteral("Trova"), Frame3);
    Command6 = platform::formButton(QStringLiteral("Command6"), QStringLiteral("Elimina"), Frame3);

    static_assert(std::size(ArrayButtons) == std::tuple_size_v<decltype(Command1)>);
    for (std::size_t index = 0; index < Command1.size(); ++index) {
        QWidget *owner = index == 8 ? Frame2 : index == 10 ? Frame3 : static_cast<QWidget *>(this);
        const ArrayButton &button = ArrayButtons[index];
        Command1[index] = platform::formButton(
            QStringLiteral("Command1_%1").arg(index), QString::fromLatin1(button.caption), owner);
        if (button.tip)
            Command1[index]->setToolTip(QString::fromLatin1(button.tip));
    }
    // No table is current yet.
    enableTableButtons(false);
    // "Cerca" serves the room views, "Arr. Millesimi" the thousandths view: never shown together,
    // they share their letter, the one letter of "Arr. Millesimi" that neither the command column
    // nor the unit list beside it needs.
    Command7 = platform::formButton(QStringLiteral("Command7"), QStringLiteral("A&rr. Millesimi"), this);
    Command7->hide();
}

void frm_terrazze::buildLayout()
{
    auto *table = new QHBoxLayout;
    table->addWidget(Label21);
    table->addWidget(Label1);
    table->addSpacing(16);
    table->addWidget(Label22);
    table->addWidget(Label2, 1);

    auto *header = new QHBoxLayout(Frame4);
    for (auto [caption, value] : { std::pair { Label7, Label8 }, { Label6, Label9 }, { Label3, Label10 },
             { Label4, Label11 }, { Label5, Label12 } }) {
        header->addWidget(caption);
        header->addWidget(value, value == Label8 ? 1 : 0);
    }

    auto *totals = new QHBoxLayout;
    for (auto [caption, value] : { std::pair { Label13, Label14 }, { Label15, Label16 }, { Label17, Label18 },
             { Label19, Label20 } }) {
        // Centred on the row, each box keeps the height of its text beside the taller button.
        totals->addWidget(caption, 0, Qt::AlignVCenter);
        totals->addWidget(value, 0, Qt::AlignVCenter);
        totals->addSpacing(12);
    }
    totals->addStretch(1);
    totals->addWidget(Command7);

    auto *rooms = new QVBoxLayout;
    rooms->setContentsMargins(0, 0, 0, 0);
    rooms->addWidget(TabStrip1);
    rooms->addWidget(TDBGrid1, 1);
    rooms->addLayout(totals);
    auto *roomPage = new QWidget(this);
    roomPage->setLayout(rooms);

    layPrintFrame(*this);
    layListBuilding(*this);
    layUnitList(*this);

    // The frames open over the room grid; the unit list stands beside it, and while it is closed
    // the rooms and the frames take its room too.
    auto *stack = new QGridLayout;
    stack->addWidget(roomPage, 0, 0);
    stack->addWidget(Frame2, 0, 0);
    stack->addWidget(Frame1, 0, 0);
    auto *centre = new QHBoxLayout;
    centre->addLayout(stack, 3);
    centre->addWidget(Frame3, 2);

    // The command column, a part of its own: the panels cover it too.
    auto *commandColumn = new QWidget;
    commandColumn->setObjectName(QStringLiteral("commands"));
    auto *commands = new QVBoxLayout(commandColumn);
    commands->setContentsMargins(0, 0, 0, 0);
    for (int index : { 0, 9, 2, 1, 7, 3, 11, 4, 5 })
        commands->addWidget(Command1[std::size_t(index)]);
    commands->addStretch(1);
    commands->addWidget(Command1[6]);

    // The whole page scrolls inside the window rather than the window outgrowing the screen when
    // its frames open side by side on a small screen.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *main = new QGridLayout(page);
    main->addLayout(table, 0, 0);
    main->addWidget(Frame4, 1, 0);
    main->addLayout(centre, 2, 0);
    main->addWidget(commandColumn, 0, 1, 3, 1);
    main->setRowStretch(2, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void frm_terrazze::fitOverWorkspace()
{
    // Over the main window's workspace and no larger than it, wherever the window system would put
    // a window of this size.
    const QWidget *main = platform::FormRegistry::mainWindow();
    const auto *area = main ? main->findChild<QMdiArea *>() : nullptr;
    if (!isWindow() || !area || !area->isVisible())
        return;
    const QRect workspace(area->mapToGlobal(QPoint()), area->size());
    const QMargins frame = platform::FormRegistry::frameMargins(main);
    resize(size().boundedTo(workspace.size().shrunkBy(frame)));
    QRect outer(QPoint(), size().grownBy(frame));
    outer.moveCenter(workspace.center());
    move(outer.topLeft());
}

void frm_terrazze::layRoomGrid()
{
    TDBGrid1->setCaption(QStringLiteral("Calcolo Superfici"));
    // The design lets the rooms be added, changed and deleted, as the room views do.
    TDBGrid1->setReadOnly(false);
    TDBGrid1->setAllowUpdate(true);
    TDBGrid1->setAllowAddNew(true);
    const QStringList &fields = TerraceViews::roomFields();
    QList<DataGridColumn> columns;
    for (int i = 0; i < fields.size(); ++i) {
        DataGridColumn column { fields.at(i), fields.at(i) };
        column.visible = i >= 5 && i <= 7;
        columns.append(column);
    }
    const int widths[] = { 1800, 2700, 880 };
    const char *captions[] = { "Descrizione", "Espressione", "Mq." };
    for (int i = 0; i < 3; ++i) {
        columns[5 + i].caption = QString::fromLatin1(captions[i]);
        columns[5 + i].width = platform::Twips::toPixelsX(widths[i], this);
    }
    TDBGrid1->setColumns(columns);
}

} // namespace zav::terraces
