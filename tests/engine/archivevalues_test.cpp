// Small value rules of the project archive: what counts as no value, and a stored value as text.

#include "engine/archivevalues.h"
#include "platform/vb.h"

#include <QByteArray>

#include <gtest/gtest.h>

using zav::engine::ArchiveValues;

namespace {

// Three rules of "no value", which differ on a text of blanks and on an empty value that is not a
// text: an empty field (isEmpty), a value written out as nothing (hasNoText), a value that shows
// nothing to read (isBlank).
TEST(ArchiveValues, EmptyNothingWrittenAndBlank)
{
    const struct
    {
        const char *what;
        QVariant value;
        bool isEmpty;
        bool hasNoText;
        bool isBlank;
    } cases[] = {
        { "Null", QVariant(), true, true, true },
        { "the empty text", QVariant(QString()), true, true, true },
        { "a blank", QVariant(QStringLiteral(" ")), false, false, true },
        { "blanks and a tab", QVariant(QStringLiteral("  \t ")), false, false, true },
        { "a letter between blanks", QVariant(QStringLiteral(" A ")), false, false, false },
        { "the text 0", QVariant(QStringLiteral("0")), false, false, false },
        { "an empty binary value", QVariant(QByteArray("")), false, true, true },
        { "a binary value of blanks", QVariant(QByteArray("  ")), false, false, true },
        { "the number 0", QVariant(0), false, false, false },
        { "the number 0.0", QVariant(0.0), false, false, false },
        { "false", QVariant(false), false, false, false },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ArchiveValues::isEmpty(c.value), c.isEmpty) << c.what;
        EXPECT_EQ(ArchiveValues::hasNoText(c.value), c.hasNoText) << c.what;
        EXPECT_EQ(ArchiveValues::isBlank(c.value), c.isBlank) << c.what;
    }
}

// A stored value as messages and headers write it: a whole number its digits whatever its type, a
// fraction in the system's separator, a text as it stands (blanks kept).
TEST(ArchiveValues, StoredValueAsText)
{
    for (const QChar separator : { u',', u'.' }) {
        const zav::platform::vb::DecimalSeparatorScope scope(separator);
        const QString half = QStringLiteral("2") + separator + QStringLiteral("5");
        const struct
        {
            QVariant value;
            QString text;
        } cases[] = {
            { QVariant(), QString() },
            { QVariant(12), QStringLiteral("12") },
            { QVariant(qlonglong(-7)), QStringLiteral("-7") },
            { QVariant(12.0), QStringLiteral("12") },
            { QVariant(2.5), half },
            { QVariant(QStringLiteral(" 2.5 ")), QStringLiteral(" 2.5 ") },
            { QVariant(QStringLiteral("Rossi")), QStringLiteral("Rossi") },
        };
        for (const auto &c : cases)
            EXPECT_EQ(ArchiveValues::text(c.value), c.text) << c.value.toString().toStdString();
    }
}

} // namespace
