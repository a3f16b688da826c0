/*
 * Tests the TAB_WINDOW table form, which opens on the template archive and switches to the open
 * project through Command3 and back through Command2. One helper obtains the form from
 * tables::infissi() and shows it; the other types into a grid cell through its line editor and
 * commits with Return. The tests cover captions and number format on the template, the refusal
 * without a project, an edit that changes the coefficient WindowBands reads for a room, reopening,
 * a missing template and which archive is handed to printing.
 */
#include "tables/frm_infissi.h"

#include "engine/windowbands.h"
#include "tablesfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zav::test {
namespace {

using platform::FormRegistry;
using tables::frm_infissi;

const QString Window = QStringLiteral("TAB_WINDOW");

class WindowFormTest : public TablesTest
{
protected:
    frm_infissi *open()
    {
        // infissi() can return null, as it does with the template removed, and qobject_cast also
        // gives null for another type; only a form actually obtained is shown.
        auto *form = qobject_cast<frm_infissi *>(tables::infissi());
        if (form)
            form->show();
        return form;
    }

    void type(frm_infissi *form, int row, int column, const QString &text)
    {
        const QModelIndex index = form->TDBGrid15->model()->index(row, column);
        form->TDBGrid15->setCurrentIndex(index);
        form->TDBGrid15->edit(index);
        QLineEdit *editor = nullptr;
        // Only a visible line edit in the viewport counts as the open editor; if several are
        // visible, the last one found is used.
        for (QLineEdit *line : form->TDBGrid15->viewport()->findChildren<QLineEdit *>()) {
            if (line->isVisible())
                editor = line;
        }
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, text);
        // Return commits the text, and processing events lets the grid finish the commit before
        // the stored value is read.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(WindowFormTest, ItOpensOnTheTemplateAndProgettoNeedsAProject)
{
    frm_infissi *form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Infissi"));
    EXPECT_EQ(form->Data1->databaseName(), templ);
    EXPECT_EQ(form->Data1->recordSource().table, Window);
    // The caption says whose table is shown: the model of new projects.
    const QString onTemplate = QStringLiteral("Tabella Luminosità Finestre - Modello dei nuovi progetti");
    EXPECT_EQ(form->TDBGrid15->caption(), onTemplate);
    EXPECT_EQ(form->captionBar()->text(), onTemplate);
    QAbstractItemModel *model = form->TDBGrid15->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrizione Valori \"K\""));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Coeff."));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString().trimmed(), QString());
    ASSERT_EQ(model->rowCount(), 8);
    // The coefficient in the general number format: "1,00" shows as 1, "0,96" as it is.
    EXPECT_EQ(cell(form->TDBGrid15, 0, 1), QStringLiteral("1"));
    EXPECT_EQ(cell(form->TDBGrid15, 1, 1), QStringLiteral("0,96"));
    EXPECT_EQ(cell(form->TDBGrid15, 6, 2), QStringLiteral("7"));

    // Without a project Command3 shows an information box and leaves the form on the template and
    // its caption.
    form->Command3_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Nessun progetto selezionato"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("!!! Zav - Attenzione - !!!"));
    EXPECT_EQ(boxes.shown().at(0).icon, platform::MsgIcon::Information);
    EXPECT_EQ(form->Data1->databaseName(), templ);
    EXPECT_EQ(form->TDBGrid15->caption(), onTemplate);

    // A second command only brings the open form forward.
    EXPECT_EQ(tables::infissi(), form);
}

TEST_F(WindowFormTest, AnEditedBandOfTheProjectGivesTheRoomItsNewCoefficient)
{
    openProject();
    frm_infissi *form = open();
    ASSERT_NE(form, nullptr);
    form->Command3_Click();
    EXPECT_EQ(form->Data1->databaseName(), project);
    // The caption takes the project's file name up to its first dot; a file "a.b.c" would show as
    // "a".
    EXPECT_EQ(form->captionBar()->text(),
        QStringLiteral("Tabella Luminosità Finestre - Progetto ")
            + QFileInfo(project).fileName().section(u'.', 0, 0));

    // Band 3 (the third row) gets 0.9, typed with the point under the comma.
    type(form, 2, 1, QStringLiteral("0.9"));
    EXPECT_EQ(stored(project, Window, 2, 1), QVariant(QStringLiteral("0,9")));
    // Text that is no number gives one message and leaves the stored "0,9" unchanged.
    type(form, 2, 1, QStringLiteral("nove"));
    EXPECT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(stored(project, Window, 2, 1), QVariant(QStringLiteral("0,9")));

    // A room of 12 m² with a window of 1.2 x 1.4 lies in band 3, which now gives 0.9; the template
    // keeps 0,92 for new projects.
    const std::optional<QString> band = engine::WindowBands::bandOfRatio(1.2 * 1.4, 12);
    ASSERT_EQ(band, QStringLiteral("3"));
    EXPECT_EQ(engine::WindowBands::read(project).coefficient(*band), QVariant(QStringLiteral("0,9")));
    EXPECT_EQ(engine::WindowBands::read(templ).coefficient(*band), QVariant(QStringLiteral("0,92")));

    // Back on the template, the grid shows 0,92 again: the project's edit never reached it.
    form->Command2_Click();
    EXPECT_EQ(form->Data1->databaseName(), templ);
    EXPECT_EQ(form->TDBGrid15->caption(),
        QStringLiteral("Tabella Luminosità Finestre - Modello dei nuovi progetti"));
    EXPECT_EQ(cell(form->TDBGrid15, 2, 1), QStringLiteral("0,92"));
}

TEST_F(WindowFormTest, ReopenedAfterProgettoItShowsTheTemplateAgain)
{
    openProject();
    frm_infissi *form = open();
    ASSERT_NE(form, nullptr);
    form->Command3_Click();
    // Closing after a switch to the project unloads the form, so the next open starts from the
    // template.
    form->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frm_infissi")));
    form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Data1->databaseName(), templ);
}

TEST_F(WindowFormTest, AMissingTemplateIsToldAndNoFormOpens)
{
    // With the template gone no form is built, and exactly one message explains why.
    ASSERT_TRUE(QFile::remove(templ));
    EXPECT_EQ(tables::infissi(), nullptr);
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_TRUE(boxes.messages().at(0).startsWith(u"Impossibile trovare l'archivio modello"));
    EXPECT_FALSE(FormRegistry::isLoaded(QStringLiteral("frm_infissi")));
}

TEST_F(WindowFormTest, StampaHandsTheArchiveShownToThePrinting)
{
    QStringList printed;
    // Only the second handler is given here; it records each archive path it receives.
    tables::setPrintHandlers({ {}, [&](const QString &archive) { printed << archive; } });
    openProject();
    frm_infissi *form = open();
    ASSERT_NE(form, nullptr);
    // Printing before and after Command3 gives the template first, then the project.
    form->Command4->click();
    form->Command3_Click();
    form->Command4->click();
    EXPECT_EQ(printed, (QStringList { templ, project }));
}

} // namespace
} // namespace zav::test
