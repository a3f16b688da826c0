#include "platform/ui/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMdiArea>
#include <QPushButton>
#include <QSet>
#include <QShortcut>

#include <algorithm>
#include <functional>

namespace zav::platform {

namespace {

/** A control whose caption can carry a mnemonic, with how its caption is read and written. */
struct Captioned
{
    QWidget *widget = nullptr;
    QString caption;
};

/** The controls that can carry a mnemonic, those that come first taking their letters first: the
 * push buttons the window shows, its other controls, then those of its hidden panels. */
QList<Captioned> captionedControls(QWidget *window)
{
    QList<Captioned> controls;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    std::stable_partition(widgets.begin(), widgets.end(),
        [](const QWidget *w) { return qobject_cast<const QPushButton *>(w) != nullptr; });
    std::stable_partition(
        widgets.begin(), widgets.end(), [window](const QWidget *w) { return w->isVisibleTo(window); });
    for (QWidget *widget : std::as_const(widgets)) {
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (!button->text().isEmpty())
                controls.append({ widget, button->text() });
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            // A group box's title reaches its first control only when it can be ticked.
            if (group->isCheckable() && !group->title().isEmpty())
                controls.append({ widget, group->title() });
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->buddy() && !label->text().isEmpty() && label->textFormat() != Qt::RichText)
                controls.append({ widget, label->text() });
        }
    }
    return controls;
}

void setCaption(QWidget *widget, const QString &caption)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(caption);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(caption);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(caption);
}

/** The letters a caption could be marked on, upper case, each once: its words' initials first, in
 * order, then its other letters and digits. */
QList<QChar> candidates(const QString &caption)
{
    QList<QChar> letters;
    const auto offer = [&letters](QChar c) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80 && !letters.contains(c.toUpper()))
            letters.append(c.toUpper());
    };
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (i == 0 || !caption.at(i - 1).isLetterOrNumber())
            offer(caption.at(i));
    }
    for (const QChar c : caption)
        offer(c);
    return letters;
}

/** The caption with its first occurrence of a letter marked, an initial before any other. */
QString marked(const QString &caption, QChar letter)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i) {
        if ((i == 0 || !caption.at(i - 1).isLetterOrNumber()) && caption.at(i).toUpper() == letter)
            at = i;
    }
    if (at < 0)
        at = caption.indexOf(letter, 0, Qt::CaseInsensitive);
    QString result = caption;
    result.insert(at, u'&');
    return result;
}

/**
 * Letters for as many captions as their letters allow, each caption taking the best it can: a
 * caption that finds its letters taken moves an earlier one to another of its own (a matching that
 * leaves out as few captions as there can be).
 */
QList<QChar> matchLetters(const QList<QList<QChar>> &offered, const QSet<QChar> &taken)
{
    QHash<QChar, qsizetype> owner;
    const std::function<bool(qsizetype, QSet<QChar> &)> place = [&](qsizetype caption, QSet<QChar> &seen) {
        for (const QChar letter : offered.at(caption)) {
            if (taken.contains(letter) || seen.contains(letter))
                continue;
            seen.insert(letter);
            const auto held = owner.constFind(letter);
            if (held == owner.constEnd() || place(*held, seen)) {
                owner.insert(letter, caption);
                return true;
            }
        }
        return false;
    };
    for (qsizetype caption = 0; caption < offered.size(); ++caption) {
        QSet<QChar> seen;
        place(caption, seen);
    }
    QList<QChar> letters(offered.size());
    for (auto it = owner.cbegin(); it != owner.cend(); ++it)
        letters[it.value()] = it.key();
    return letters;
}

} // namespace

QString plainCaption(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        plain.append(caption.at(i));
    }
    return plain;
}

QChar mnemonicOf(const QString &caption)
{
    // "&&" is a literal ampersand.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.at(i + 1).isLetterOrNumber() ? caption.at(i + 1).toUpper() : QChar();
        ++i;
    }
    return QChar();
}

void giveMnemonics(QWidget *window, const QString &reserved)
{
    const QList<Captioned> controls = captionedControls(window);
    QSet<QChar> taken;
    for (const QChar letter : reserved)
        taken.insert(letter.toUpper());
    QList<Captioned> unmarked;
    QList<QList<QChar>> offered;
    for (const Captioned &control : controls) {
        if (const QChar letter = mnemonicOf(control.caption); !letter.isNull()) {
            taken.insert(letter);
        } else {
            unmarked.append(control);
            offered.append(candidates(control.caption));
        }
    }
    const QList<QChar> letters = matchLetters(offered, taken);
    for (qsizetype i = 0; i < unmarked.size(); ++i) {
        if (letters.at(i).isNull())
            continue;
        setCaption(unmarked.at(i).widget, marked(unmarked.at(i).caption, letters.at(i)));
    }
}

void switchChildWindowsWithCtrlF6(QMdiArea *area)
{
    // The area takes Ctrl+Tab from the whole program, ahead of the control that has the focus.
    qApp->removeEventFilter(area);
    const auto switchKey = [area](const char *name, QKeyCombination key, void (QMdiArea::*step)()) {
        auto *shortcut = new QShortcut(QKeySequence(key), area);
        shortcut->setObjectName(QString::fromLatin1(name));
        QObject::connect(shortcut, &QShortcut::activated, area, step);
    };
    switchKey("nextChildWindow", Qt::CTRL | Qt::Key_F6, &QMdiArea::activateNextSubWindow);
    switchKey("previousChildWindow", Qt::CTRL | Qt::SHIFT | Qt::Key_F6, &QMdiArea::activatePreviousSubWindow);
}

void setTabChain(const QList<QWidget *> &controls)
{
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

} // namespace zav::platform
