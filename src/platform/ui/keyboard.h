#pragma once

#include <QChar>
#include <QList>
#include <QString>

class QMdiArea;
class QWidget;

namespace zav::platform {

/** @brief A caption as read, without its mnemonic mark ("&Trova" is "Trova", "&&" is "&"). */
QString plainCaption(const QString &caption);

/** @brief The letter (or digit) a caption's mnemonic marks, upper case; a null QChar when it has
 * none ("&&" is a literal ampersand). */
QChar mnemonicOf(const QString &caption);

/** @brief The caption with this letter marked (a word's initial before any other), as it stands when the
 * letter is null or not in it. */
QString markedCaption(const QString &caption, QChar letter);

/**
 * @brief Gives a mnemonic to every push button, check box, option button, checkable group box and
 * label with a buddy of a window that has none, unique among the controls shown together, as far as the
 * captions' letters go: the initial of one of its words when it is free, else another of its letters (or
 * digits). The controls of a panel that takes the keys while shown (CoveringPanels) are shown with the
 * window's own but never with another such panel's, nor with the parts it covers: their letters differ from
 * those of the window's controls left uncovered only; the covered parts' letters differ from the window's
 * other controls'; and the window's own leave to the others the letters they could take where others are
 * free. The push buttons shown take theirs first, the controls of hidden panels last. The words stay as
 * they are: the mark only underlines a letter. Marks already written are kept and taken first. A form calls
 * it once its controls are made; a caption written later carries its own mark. `reserved` holds the letters
 * that controls of other kinds already answer to.
 */
void giveMnemonics(QWidget *window, const QString &reserved = QString());

/**
 * @brief Ctrl+Tab and Ctrl+Shift+Tab are left to the controls of the area's child windows (they
 * leave a grid there as in any window); Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous
 * child window instead, while the area's window is active.
 */
void switchChildWindowsWithCtrlF6(QMdiArea *area);

/** @brief Sets the Tab order of these controls, one after the other in the order given. */
void setTabChain(const QList<QWidget *> &controls);

} // namespace zav::platform
