/*
 * A grid form for coefficient and window tables. It puts a caption bar over the grid, uses number
 * delegates for numeric columns, and points its data source at either the template archive or the
 * project archive. showTable() first checks the archive through TableArchive, then loads the whole
 * table. If the load fails, it puts back the previous database and rows. m_kind changes only on a
 * successful load, so it always tells which archive the rows shown came from.
 */
#include "tables/tableform.h"

#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "tables/coefficienttables.h"
#include "tables/numbercelldelegate.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zav::tables {

platform::DataGridColumn gridColumn(const TableColumn &column, int width)
{
    // The width comes from the caller. Only numeric columns change alignment; the others keep the
    // grid's default.
    platform::DataGridColumn c { column.field, column.caption, width };
    if (column.number)
        c.alignment = platform::DataGridColumn::Alignment::Right;
    return c;
}

TableForm::TableForm(const platform::GridFormSpec &spec, const QList<TableColumn> &columns, QWidget *parent)
    : GridForm(spec, parent)
    , m_captionBar(new QLabel(this))
{
    // The grid's caption stands above it, as a title bar of the grid.
    m_captionBar->setObjectName(grid()->objectName() + QStringLiteral("Caption"));
    m_captionBar->setAlignment(Qt::AlignCenter);
    m_captionBar->setFrameShape(QFrame::Panel);
    m_captionBar->setFrameShadow(QFrame::Raised);
    m_captionBar->setAutoFillBackground(true);
    m_captionBar->setBackgroundRole(QPalette::Mid);
    m_captionBar->setText(grid()->caption());
    // The label follows every later caption change of the grid, not only the first text.
    connect(grid(), &platform::DataGrid::captionChanged, m_captionBar, &QLabel::setText);
    // Index 0 puts the bar above everything the layout already holds.
    formLayout()->insertWidget(0, m_captionBar);

    // Delegates go by position: entry i of columns must be column i of the grid.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).number)
            grid()->setItemDelegateForColumn(i, new NumberCellDelegate(grid()));
    }
}

TableForm::~TableForm() = default;

QString TableForm::archive() const
{
    return dataSource()->databaseName();
}

QVBoxLayout *TableForm::formLayout() const
{
    // qobject_cast gives nullptr when the form's layout is not a QVBoxLayout.
    return qobject_cast<QVBoxLayout *>(layout());
}

bool TableForm::showTemplate(const QString &table)
{
    return showTable(TableArchive::templatePath(), table, ArchiveKind::Template);
}

bool TableForm::showProject(const QString &table)
{
    // Without a current project nothing is checked or loaded.
    if (!engine::VAR_GBL.progetto_corrente) {
        platform::dialogs().msgBox(QStringLiteral("Nessun progetto selezionato"), platform::MsgButtons::Ok,
            platform::MsgIcon::Information, engine::MessageTitle::ZavWarning);
        return false;
    }
    return showTable(*engine::VAR_GBL.progetto_corrente, table, ArchiveKind::Project);
}

bool TableForm::showTable(const QString &path, const QString &table, ArchiveKind kind)
{
    if (!TableArchive::check(path, table, kind))
        return false;
    platform::DataSource *source = dataSource();
    // Saved before any change, so that a failed load can put them back.
    const QString previousPath = source->databaseName();
    const platform::TableQuery previousRows = source->recordSource();
    source->setDatabaseName(path);
    if (showRows(platform::TableQuery { table, {}, {} })) {
        m_kind = kind;
        return true;
    }
    // The failure has been told: the form goes back to what it showed.
    source->setDatabaseName(previousPath);
    source->setRecordSource(previousRows);
    // An empty previous path means the form showed no rows, so there is nothing to reload. An
    // error from the reload is ignored.
    if (!previousPath.isEmpty()) {
        try {
            source->refresh();
        } catch (const platform::DbError &) {
        }
    }
    return false;
}

} // namespace zav::tables
