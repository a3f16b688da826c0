#include "everyform.h"
#include "platform/ui/keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>

#include <algorithm>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::FormRegistry;
using platform::mnemonicOf;
using platform::plainCaption;

/** A control that answers a letter where it stands: shown, enabled, its field too for a caption. */
struct Answering
{
    QWidget *control;
    QString caption;
};

QList<Answering> answeringControls(QWidget *form)
{
    QList<Answering> list;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != form->window())
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty())
            list.append({ w, button->text() });
        else if (auto *label = qobject_cast<QLabel *>(w);
                 label && label->buddy() && label->buddy()->isVisible() && label->buddy()->isEnabled())
            list.append({ w, label->text() });
        else if (auto *group = qobject_cast<QGroupBox *>(w); group && group->isCheckable())
            list.append({ w, group->title() });
    }
    return list;
}

/** The letters used twice among the controls shown together, each with the captions that share it. */
QStringList sharedLetters(QWidget *form)
{
    QHash<QChar, QStringList> byLetter;
    for (const Answering &a : answeringControls(form)) {
        if (const QChar letter = mnemonicOf(a.caption); !letter.isNull())
            byLetter[letter] << plainCaption(a.caption);
    }
    QStringList shared;
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
        if (it.value().size() > 1)
            shared << QStringLiteral("%1: %2").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
    }
    shared.sort();
    return shared;
}

/** The forms whose buttons and captioned fields carry a letter, by the start of their window title, with
 * the captions that must (none named: all of them). */
const QList<std::pair<QString, QStringList>> LetteredForms = {
    { QStringLiteral("Tabella riepilogativa"), {} },
    { QStringLiteral("Copia dati condomini"), {} },
    { QStringLiteral("Tabella Coefficienti"), {} },
    { QStringLiteral("Composizione palazzine"), {} },
    { QStringLiteral("Codifica piani"), {} },
    { QStringLiteral("Elenco condomini"), {} },
    // More captions than free letters: the building and stair pickers take theirs first.
    { QStringLiteral("Stampa Millesimi"), { QStringLiteral("Palazzina:"), QStringLiteral("Scala:") } },
    { QStringLiteral("Progetti esistenti"), {} },
    { QStringLiteral("Conversione Dati"), {} },
};

/** The lettered forms whose fields are each captioned by a label: a letter reaches every field shown. */
const QStringList FieldsByLetter = { QStringLiteral("Tabella riepilogativa"),
    QStringLiteral("Copia dati condomini"), QStringLiteral("Tabella Coefficienti"),
    QStringLiteral("Composizione palazzine"), QStringLiteral("Elenco condomini") };

/** The captions named (all, when none is named) of buttons and captioned fields shown without a letter;
 * with `fields`, also the fields shown that no caption with a letter leads to. */
QStringList withoutLetter(QWidget *form, const QStringList &required, bool fields)
{
    QStringList missing;
    QSet<const QWidget *> reached;
    for (const Answering &a : answeringControls(form)) {
        const bool needs = (qobject_cast<QPushButton *>(a.control) || qobject_cast<QLabel *>(a.control))
            && (required.isEmpty() || required.contains(plainCaption(a.caption)));
        if (needs && mnemonicOf(a.caption).isNull())
            missing << plainCaption(a.caption);
        if (auto *label = qobject_cast<QLabel *>(a.control); label && !mnemonicOf(a.caption).isNull())
            reached.insert(label->buddy());
    }
    if (!fields)
        return missing;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QTextEdit *>(w);
        if (!field || !w->isVisible() || !w->isEnabled() || w->window() != form->window()
            || reached.contains(w))
            continue;
        // The line of a selector or a spin box, and a cell's editor, belong to them.
        const QWidget *parent = w->parentWidget();
        if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent))
            continue;
        bool inGrid = false;
        for (const QWidget *up = parent; up && !inGrid; up = up->parentWidget())
            inGrid = qobject_cast<const QAbstractItemView *>(up) != nullptr;
        if (!inGrid)
            missing << QStringLiteral("field %1").arg(w->objectName());
    }
    return missing;
}

class FormLetters : public EveryFormTest
{
};

// Every form the program knows, as it opens and with each of its panels shown: no letter answers two
// controls shown together, and the forms named above leave no button and no captioned field without one,
// and no field that no letter reaches.
TEST_F(FormLetters, NoLetterTwiceAmongTheControlsShownTogether)
{
    const QStringList walked = forEachForm([](QWidget *form, QWidget *panel) {
        const std::string where
            = form->windowTitle().toStdString() + (panel ? " with " + panel->objectName().toStdString() : "");
        const auto lettering = std::find_if(LetteredForms.cbegin(), LetteredForms.cend(),
            [form](const auto &entry) { return plainCaption(form->windowTitle()).startsWith(entry.first); });
        const bool lettered = lettering != LetteredForms.cend();
        const QStringList required = lettered ? lettering->second : QStringList();
        const bool fields = lettered && FieldsByLetter.contains(lettering->first);
        EXPECT_EQ(sharedLetters(form), QStringList()) << where;
        if (lettered) {
            EXPECT_EQ(withoutLetter(form, required, fields), QStringList()) << where;
        }
    });
    EXPECT_GT(walked.size(), 10);
}

} // namespace
} // namespace zav::test
