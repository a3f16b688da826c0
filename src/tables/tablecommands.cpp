/*
 * Wires the forms and commands of the tables module. registerForms() gives the form registry a
 * factory for each table form, and registerCommands() binds command keys to the functions below.
 * Those functions open forms through the registry: coef() and infissi() return the form shown, or
 * nullptr when the table cannot be prepared or fails its check. The print handlers are kept in one
 * function-local static, written by setPrintHandlers() and read through printHandlers().
 */
#include "tables/tablecommands.h"

#include "engine/messagetitles.h"
#include "engine/var_gbl.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "platform/ui/commandregistry.h"
#include "platform/ui/datasource.h"
#include "platform/ui/formregistry.h"
#include "tables/coefficienttables.h"
#include "tables/frm_copia_mil.h"
#include "tables/frm_infissi.h"
#include "tables/frm_tab_coeff.h"
#include "tables/frm_tabelle.h"
#include "tables/rounding.h"
#include "tables/weights.h"
#include "workspace/frm_ins_coeff.h"

#include <QPushButton>

namespace zav::tables {

using platform::FormRegistry;

namespace {

// The static is built on first use, so setPrintHandlers() may run before or after any reader.
PrintHandlers &handlers()
{
    static PrintHandlers installed;
    return installed;
}

} // namespace

void registerForms()
{
    // The coefficient form is built with whatever widget the registry holds loaded as frm_init.
    FormRegistry::setFactory(QString::fromLatin1(FormNames::TabCoeff),
        [] { return new frm_tab_coeff(FormRegistry::loaded(QStringLiteral("frm_init"))); });
    // The window table is the template's, whatever project is open.
    FormRegistry::setFactory(
        QString::fromLatin1(FormNames::Infissi), [] { return new frm_infissi; },
        FormRegistry::FormScope::Program);
    FormRegistry::setFactory(QString::fromLatin1(FormNames::Tabelle), [] { return new frm_tabelle; });
    FormRegistry::setFactory(QString::fromLatin1(FormNames::CopiaMil), [] { return new frm_copia_mil; });
}

QWidget *coef(int number)
{
    // An unknown table number opens nothing and returns nullptr without touching the registry.
    if (!CoefficientTables::byNumber(number))
        return nullptr;
    const QString name = QString::fromLatin1(FormNames::TabCoeff);
    // A form created here only to be refused goes at once; one already open keeps what it shows.
    const bool wasLoaded = FormRegistry::isLoaded(name);
    auto *form = FormRegistry::form<frm_tab_coeff>(name);
    if (!form)
        return nullptr;
    if (!form->prepareDefault(number)) {
        if (!wasLoaded)
            form->close();
        return nullptr;
    }
    return FormRegistry::showModeless(name);
}

// Each table gives two pairs, its menu key and then its tool key, both with its number. Three
// tables give six pairs, in table order.
QList<std::pair<QString, int>> coefCommands()
{
    QList<std::pair<QString, int>> keys;
    for (const CoefficientTable &table : CoefficientTables::all()) {
        keys.append({ table.menuKey, table.number });
        keys.append({ table.toolKey, table.number });
    }
    return keys;
}

void registerCommands()
{
    using platform::CommandRegistry;
    Rounding::registerCommands();
    for (const CoefficientTable &table : CoefficientTables::all()) {
        const int number = table.number;
        // The number is captured by value. Only the menu key gets a handler in this loop.
        CommandRegistry::setHandler(table.menuKey, [number] { coef(number); });
    }
    // Binds every key in the list to the same handler, so a menu entry and its toolbar key run the
    // same code.
    const auto serve = [](std::initializer_list<const char *> keys, const CommandRegistry::Handler &handler) {
        for (const char *key : keys)
            CommandRegistry::setHandler(QString::fromLatin1(key), handler);
    };
    serve({ "seleziona_tabella", "tSelTab" }, [] { seleziona_tabella(); });
    serve({ "copia_mil", "tCopiaMil" }, [] { copia_mil(Show::Modal); });
    // The workspace's copy key opens the same form modelessly, while the two menu keys open it
    // modally.
    serve({ workspace::frm_ins_coeff::CopyThousandthsKey }, [] { copia_mil(Show::Modeless); });
    serve({ "calc_mil_tab", "tCalcTab" }, &Weights::calcMilTabCommand);
    serve({ "azzera", "tAzzera" }, &Weights::azzeraCommand);
}

void seleziona_tabella()
{
    // Without a current project the table list is not opened, and an information box says so.
    if (!engine::VAR_GBL.progetto_corrente) {
        platform::dialogs().msgBox(QStringLiteral("Nessun progetto selezionato"), platform::MsgButtons::Ok,
            platform::MsgIcon::Information, engine::MessageTitle::ZavWarning);
        return;
    }
    auto *form = FormRegistry::form<frm_tabelle>(QString::fromLatin1(FormNames::Tabelle));
    if (!form)
        return;
    form->Command1[3]->setVisible(true);
    FormRegistry::showModal(form);
}

void copia_mil(Show show)
{
    // While no table is selected nothing happens: no refresh and no form.
    if (engine::VAR_GBL.tabella_selezionata.isEmpty())
        return;
    if (auto *workspace = FormRegistry::loaded<workspace::frm_ins_coeff>(
            QString::fromLatin1(workspace::frm_ins_coeff::FormName)))
        platform::tryStep([workspace] { workspace->Data1->refresh(); });
    const QString name = QString::fromLatin1(FormNames::CopiaMil);
    if (show == Show::Modal)
        FormRegistry::showModal(name);
    else
        FormRegistry::showModeless(name);
}

QWidget *infissi()
{
    const QString name = QString::fromLatin1(FormNames::Infissi);
    // An open window form is returned as it is, without checking the template again.
    if (QWidget *open = FormRegistry::loaded(name))
        return open;
    // The window table is always checked in the template archive. A failed check has already shown
    // its warning, so the caller only gets nullptr.
    if (!TableArchive::check(
            TableArchive::templatePath(), QString::fromLatin1(WindowTable::Name), ArchiveKind::Template))
        return nullptr;
    return FormRegistry::form(name);
}

void setPrintHandlers(PrintHandlers installed)
{
    handlers() = std::move(installed);
}

const PrintHandlers &printHandlers()
{
    return handlers();
}

} // namespace zav::tables
