#pragma once

#include "platform/db.h"
#include "platform/programend.h"
#include "platform/ui/coveringpanels.h"
#include "platform/ui/formregistry.h"
#include "shell/startup.h"
#include "workspace/workspacefixture.h"

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace zav::test {

/**
 * @brief Every form the program knows, opened one after the other on a project of one building with one
 * stair and no units, its boxes answered at once. Closing the start form ends the program (its frame's
 * close is the user's choice not to start); no other form ends it.
 */
class EveryFormTest : public WorkspaceTest
{
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        shell::registerForms();
        project.header(true, false, false, 1);
        platform::Database::open(project.path())
            .insert(QStringLiteral("COMPOS_PAL"),
                { { QStringLiteral("NUM_PAL"), 1 }, { QStringLiteral("NUM_SCALE"), 1 },
                    { QStringLiteral("ASCENSORE"), false } });
        // Boxes a form shows as it opens are answered at once.
        boxes.onMessage = [](const QString &) {};
    }

    /**
     * Opens each form of the registry but the main window and the login, shows it, and hands it to
     * `look` as it opens and again with each of its covering panels shown (`panel` names it; nullptr as
     * it opens); then unloads it. A form shown modal at its load is looked at as it stands, then left.
     * Returns the titles of the forms looked at.
     */
    QStringList forEachForm(const std::function<void(QWidget *form, QWidget *panel)> &look)
    {
        QStringList walked;
        for (const QString &name : platform::FormRegistry::names()) {
            if (name == QStringLiteral("frm_init") || name == QStringLiteral("frm_password"))
                continue;
            SCOPED_TRACE(name.toStdString());
            looking = name;
            QWidget *form = nullptr;
            {
                platform::ModalDriverScope driver([](QWidget *) {});
                form = platform::FormRegistry::form(name);
            }
            if (!form)
                continue;
            form->show();
            QCoreApplication::processEvents();
            if (!form->isVisible()) {
                platform::FormRegistry::unload(name);
                processDeletes();
                continue;
            }
            walked << form->windowTitle();
            look(form, nullptr);
            for (const platform::CoveringPanels *covering :
                form->findChildren<platform::CoveringPanels *>()) {
                for (QWidget *panel : covering->panels()) {
                    const bool wasHidden = panel->isHidden();
                    panel->show();
                    QCoreApplication::processEvents();
                    look(form, panel);
                    if (wasHidden)
                        panel->hide();
                }
            }
            platform::FormRegistry::unload(name);
            processDeletes();
        }
        looking.clear();
        return walked;
    }

private:
    /** The form being looked at. */
    QString looking;
    platform::EndProgramHookScope ending { [this] {
        EXPECT_EQ(looking, QStringLiteral("INIZIO")) << "a form other than the start form ends the program";
    } };
};

} // namespace zav::test
