#pragma once

#include "platform/db.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasource.h"
#include "platform/vb.h"
#include "workspacefixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace zav::test {

/** One unit, Bianchi (1/A floor 2 number 4, height 3), with two rooms; the grid on tab 1. */
class RoomGridTest : public WorkspaceTest
{
protected:
    inline static const QString kOwner = QStringLiteral("Bianchi");

    /** Fails, and the test with it at its ASSERT, when the workspace does not open. */
    [[nodiscard]] ::testing::AssertionResult open(QChar decimalSeparator)
    {
        separator.emplace(decimalSeparator);
        project.header(true, false, false, 1);
        project.unit(kOwner, 1, QStringLiteral("A"), QStringLiteral("2"), 4, 3.0);
        first = project.room(kOwner, 1, QStringLiteral("A"), 4,
            { { QStringLiteral("DESCRIZIONE"), QStringLiteral("Cucina") },
                { QStringLiteral("ESPRESSIONE"), QStringLiteral("3*4") },
                { QStringLiteral("MQ"), QStringLiteral("12") }, { QStringLiteral("COEF4"), num("1.1") } });
        second = project.room(kOwner, 1, QStringLiteral("A"), 4,
            { { QStringLiteral("DESCRIZIONE"), QStringLiteral("Bagno") },
                { QStringLiteral("MQ"), QStringLiteral("4") } });
        workspace::WorkspaceCommands::ins_coeff();
        form = loadedWorkspace();
        if (!form)
            return ::testing::AssertionFailure() << "the workspace did not open";
        form->TDBGrid1->setFocus();
        return ::testing::AssertionSuccess();
    }

    void TearDown() override
    {
        WorkspaceTest::TearDown();
        separator.reset();
    }

    QVariant stored(qint64 room, const char *field) const
    {
        return project.value(QStringLiteral("ESPRESSIONI"), room, QString::fromLatin1(field));
    }
    void store(qint64 room, const char *field, const QVariant &value)
    {
        platform::Database::open(project.path())
            .update(QStringLiteral("ESPRESSIONI"), room, { { QString::fromLatin1(field), value } });
        form->Data1->refresh();
    }

    /** The editor of the cell being edited (those of ended edits linger hidden until deleted). */
    QLineEdit *editor() const
    {
        for (QLineEdit *edit : form->TDBGrid1->viewport()->findChildren<QLineEdit *>()) {
            if (edit->isVisible())
                return edit;
        }
        return nullptr;
    }

    /** Types text into a cell of a row as the user does: the first key opens the cell's editor, which
     * the caller goes on with; fails when none opens. */
    [[nodiscard]] ::testing::AssertionResult type(int row, int column, const QString &text)
    {
        form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(row, column));
        QTest::keyClick(form->TDBGrid1, text.at(0).toLatin1());
        if (!editor())
            return ::testing::AssertionFailure() << "no editor opened on row " << row << " column " << column;
        QTest::keyClicks(editor(), text.mid(1));
        return ::testing::AssertionSuccess();
    }
    /** Types a whole new text into a cell and presses Enter; fails when the cell opens no editor. */
    [[nodiscard]] ::testing::AssertionResult enter(int row, int column, const QString &text)
    {
        form->TDBGrid1->setCurrentIndex(form->TDBGrid1->model()->index(row, column));
        form->TDBGrid1->edit(form->TDBGrid1->currentIndex());
        if (!editor())
            return ::testing::AssertionFailure() << "no editor opened on row " << row << " column " << column;
        editor()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor(), Qt::Key_Backspace);
        else
            QTest::keyClicks(editor(), text);
        QTest::keyClick(editor(), Qt::Key_Return);
        return ::testing::AssertionSuccess();
    }
    void select(int tab) { form->TabStrip1->setCurrentIndex(tab - 1); }
    /** Keys as the CAD program sends them: into the hidden text box, one key each. */
    void cadTypes(const QString &keys) { QTest::keyClicks(form->txtole, keys); }

    std::optional<platform::vb::DecimalSeparatorScope> separator;
    qint64 first = 0, second = 0;
    workspace::frm_ins_coeff *form = nullptr;
};

class RoomGridSeparatorTest : public RoomGridTest, public ::testing::WithParamInterface<QChar>
{
protected:
    void SetUp() override
    {
        RoomGridTest::SetUp();
        ASSERT_TRUE(open(GetParam()));
    }
    bool comma() const { return GetParam() == u','; }
};

} // namespace zav::test
