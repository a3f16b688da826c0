// What the user is told when a disk is full or a file cannot be opened, read or written: Italian
// sentences in place of the system's and the libraries' English texts.
#pragma once

#include <QFileDevice>
#include <QString>

namespace zav::platform {

/**
 * @brief What every message says when the disk is full: that it is full, what was left as it was
 * (`unchanged`: "nessun dato è stato modificato", "la copia precedente non è stata modificata" ...;
 * by default that the changes cannot be saved) and what to do.
 */
QString diskFullText(const QString &unchanged = QString());

/**
 * @brief What happened when another program put a file of its own at the name `fileName` just as
 * `taker` ("la copia", "questa stampa") was taking it, the other program's file being left as it
 * is: a clause that the caller begins and completes with what to do.
 */
QString takenMeanwhileText(const QString &fileName, const QString &taker);

/**
 * @brief "Impossibile scrivere nella cartella …" and why, by the system's error of making a file
 * there (`systemError`, an errno value): a full disk, a path too long, a read-only disk, or a folder
 * that is not writable (also when the error is 0: nothing told why).
 */
QString folderFailureText(const QString &folder, int systemError);

/** @brief A system error (an errno value) said in Italian for the user, with what to do. */
QString systemFailureText(int systemError);
/**
 * @brief Why a file could not be opened, read or written, said in Italian ("spazio esaurito sul
 * disco ...", "il file esistente non è scrivibile" ...) in place of the library's English text.
 */
QString fileFailureText(const QFileDevice &file);

} // namespace zav::platform
