// Mnemonics given to a form's controls, and the captions read without their marks.
#include "platform/ui/keyboard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace zav::test {
namespace {

using platform::giveMnemonics;
using platform::mnemonicOf;
using platform::plainCaption;

TEST(Mnemonics, CaptionsReadWithoutTheirMark)
{
    const struct
    {
        const char *caption;
        const char *plain;
        QChar letter;
    } cases[] = {
        { "&Trova", "Trova", u'T' },
        { "Esc&i", "Esci", u'I' },
        { "Rossi && Figli", "Rossi & Figli", QChar() },
        { "R && &F", "R & F", u'F' },
        { "Trova", "Trova", QChar() },
        { "Fine&", "Fine&", QChar() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(plainCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.plain));
        EXPECT_EQ(mnemonicOf(QString::fromUtf8(c.caption)), c.letter);
    }
}

// Every caption takes a letter of its own: marks already written kept, reserved letters left
// alone, a caption whose letters are all taken by earlier ones moving one of them to another of its
// letters, a literal ampersand left one; the words never change.
TEST(Mnemonics, EveryControlTakesALetterOfItsOwn)
{
    QWidget form;
    auto *esci = new QPushButton(QStringLiteral("&Esci"), &form);
    auto *elimina = new QPushButton(QStringLiteral("Elimina"), &form);
    auto *stampa = new QPushButton(QStringLiteral("Stampa"), &form);
    auto *tutti = new QCheckBox(QStringLiteral("Tutti"), &form);
    auto *ab = new QPushButton(QStringLiteral("Ab"), &form);
    auto *a = new QPushButton(QStringLiteral("A"), &form);
    auto *ditta = new QPushButton(QStringLiteral("Rossi && Figli"), &form);
    auto *label = new QLabel(QStringLiteral("Nome:"), &form);
    label->setBuddy(new QLineEdit(&form));
    auto *plain = new QLabel(QStringLiteral("Totale"), &form); // no buddy: no letter
    giveMnemonics(&form, QStringLiteral("S"));

    EXPECT_EQ(esci->text(), QStringLiteral("&Esci"));
    EXPECT_EQ(plainCaption(elimina->text()), QStringLiteral("Elimina"));
    EXPECT_EQ(plainCaption(stampa->text()), QStringLiteral("Stampa"));
    EXPECT_NE(mnemonicOf(stampa->text()), u'S');
    EXPECT_EQ(plainCaption(tutti->text()), QStringLiteral("Tutti"));
    // "A" has no letter but A: "Ab", which took it first, moves to its B.
    EXPECT_EQ(a->text(), QStringLiteral("&A"));
    EXPECT_EQ(ab->text(), QStringLiteral("A&b"));
    EXPECT_EQ(plainCaption(ditta->text()), QStringLiteral("Rossi & Figli"));
    EXPECT_EQ(label->text(), QStringLiteral("&Nome:"));
    EXPECT_EQ(plain->text(), QStringLiteral("Totale"));

    QList<QChar> letters;
    for (const QString &caption : { esci->text(), elimina->text(), stampa->text(), tutti->text(), ab->text(),
             a->text(), ditta->text(), label->text() }) {
        const QChar letter = mnemonicOf(caption);
        EXPECT_FALSE(letter.isNull()) << caption.toStdString();
        EXPECT_FALSE(letters.contains(letter)) << caption.toStdString();
        letters << letter;
    }
}

} // namespace
} // namespace zav::test
