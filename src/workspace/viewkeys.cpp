#include "workspace/viewkeys.h"

#include "platform/ui/datagrid.h"
#include "workspace/frm_ins_coeff.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>

namespace zav::workspace {

void ViewKeys::install(frm_ins_coeff &form)
{
    const auto key = [&form](QKeyCombination combination, const char *name, int by) {
        auto *shortcut = new QShortcut(QKeySequence(combination), &form);
        shortcut->setObjectName(QString::fromLatin1(name));
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &form, [&form, by] { step(form, by); });
    };
    key(Qt::CTRL | Qt::Key_PageDown, "nextView", 1);
    key(Qt::CTRL | Qt::Key_PageUp, "previousView", -1);
    // The building and stair selectors of the thousandths views answer to their labels' letters,
    // none of the main window's menus, whose window the workspace shares.
    form.Label6->setText(QStringLiteral("Pala&zzina:"));
    form.Label6->setBuddy(form.Combo1);
    form.Label7->setText(QStringLiteral("Sca&la:"));
    form.Label7->setBuddy(form.Combo2);
    form.Combo1->setToolTip(QStringLiteral("Palazzina (Alt+Z)"));
    form.Combo2->setToolTip(QStringLiteral("Scala (Alt+L)"));
}

bool ViewKeys::step(frm_ins_coeff &form, int by)
{
    if (!form.TDBGrid1->commitPendingEdit())
        return false;
    QTabWidget *tabs = form.TabStrip1;
    const int count = tabs->count();
    if (count == 0)
        return false;
    // The view switch leaves the keys where they were: on the tab bar, or on the grid.
    tabs->setCurrentIndex((tabs->currentIndex() + by + count) % count);
    return true;
}

} // namespace zav::workspace
