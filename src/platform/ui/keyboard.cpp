#include "platform/ui/keyboard.h"

#include "platform/ui/coveringpanels.h"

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

QString markedCaption(const QString &caption, QChar letter)
{
    if (letter.isNull() || !caption.contains(letter, Qt::CaseInsensitive))
        return caption;
    return marked(caption, letter.toUpper());
}

void giveMnemonics(QWidget *window, const QString &reserved)
{
    // The controls fall in groups by what is shown and enabled together: the window's own, always;
    // the parts a set of panels covers, never beside one of those panels; each panel, beside the
    // window's own and the parts other sets of panels cover. A group's letters differ from those of
    // the groups shown with it.
    struct Group
    {
        QList<QWidget *> roots; // none: the window's own
        qsizetype covering = -1;
        bool panel = false;
        QSet<QChar> letters = {};
        QList<Captioned> unmarked = {};
        QList<QList<QChar>> offered = {};
    };
    QList<Group> groups(1);
    const QList<CoveringPanels *> coverings = window->findChildren<CoveringPanels *>();
    for (qsizetype c = 0; c < coverings.size(); ++c)
        groups.append({ coverings.at(c)->covered(), c, false });
    for (qsizetype c = 0; c < coverings.size(); ++c) {
        for (QWidget *panel : coverings.at(c)->panels())
            groups.append({ { panel }, c, true });
    }
    const auto shownTogether = [&groups](qsizetype a, qsizetype b) {
        const Group &x = groups.at(a);
        const Group &y = groups.at(b);
        if (a == b || x.roots.isEmpty() || y.roots.isEmpty())
            return true;
        if (x.panel && y.panel)
            return false;
        return x.panel == y.panel || x.covering != y.covering;
    };
    const auto groupOf = [&groups](const QWidget *w) {
        // A panel before a part it may lie in.
        for (qsizetype g = groups.size() - 1; g > 0; --g) {
            for (const QWidget *root : groups.at(g).roots) {
                if (root == w || root->isAncestorOf(w))
                    return g;
            }
        }
        return qsizetype(0);
    };

    QSet<QChar> reservedLetters;
    for (const QChar letter : reserved)
        reservedLetters.insert(letter.toUpper());
    for (const Captioned &control : captionedControls(window)) {
        Group &group = groups[groupOf(control.widget)];
        if (const QChar letter = mnemonicOf(control.caption); !letter.isNull()) {
            group.letters.insert(letter);
        } else {
            group.unmarked.append(control);
            group.offered.append(candidates(control.caption));
        }
    }
    // The window's own controls try first the letters no other group's control could take.
    QSet<QChar> wanted;
    for (qsizetype g = 1; g < groups.size(); ++g) {
        for (const QList<QChar> &letters : std::as_const(groups.at(g).offered))
            wanted.unite(QSet<QChar>(letters.cbegin(), letters.cend()));
    }
    for (QList<QChar> &letters : groups[0].offered)
        std::stable_partition(
            letters.begin(), letters.end(), [&wanted](QChar c) { return !wanted.contains(c); });
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QSet<QChar> busy = reservedLetters;
        for (qsizetype other = 0; other < groups.size(); ++other) {
            if (shownTogether(g, other))
                busy.unite(groups.at(other).letters);
        }
        Group &group = groups[g];
        const QList<QChar> letters = matchLetters(group.offered, busy);
        for (qsizetype i = 0; i < group.unmarked.size(); ++i) {
            if (letters.at(i).isNull())
                continue;
            const Captioned &control = group.unmarked.at(i);
            setCaption(control.widget, marked(control.caption, letters.at(i)));
            group.letters.insert(letters.at(i));
        }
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
