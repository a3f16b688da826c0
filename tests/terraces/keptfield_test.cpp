// The key fields of the row before, kept: a row is the same as the one before only when every field
// holds the very same value stored the same way.

#include "terraces/keptfield.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using zav::platform::FieldView;
using zav::platform::StorageClass;
using zav::terraces::KeptFields;

namespace {

// A default-constructed FieldView; the cases below take it as Null, a storage class of its own
// apart from empty text or an empty blob.
FieldView null()
{
    return {};
}

FieldView integer(qint64 value)
{
    FieldView field;
    field.storage = StorageClass::Integer;
    field.integer = value;
    return field;
}

FieldView real(double value)
{
    FieldView field;
    field.storage = StorageClass::Real;
    field.real = value;
    return field;
}

FieldView text(const char *value)
{
    FieldView field;
    field.storage = StorageClass::Text;
    // The view points at the caller's bytes and does not own them. Its length comes from strlen,
    // so text("") is a zero-length text. The last test relies on KeptFields keeping its own copy
    // of these bytes.
    field.bytes = QByteArrayView(value, qsizetype(std::strlen(value)));
    return field;
}

FieldView blob(const char *value)
{
    // Same bytes as text() and only the storage class changed, so a blob and a text with equal
    // bytes differ in storage alone.
    FieldView field = text(value);
    field.storage = StorageClass::Blob;
    return field;
}

TEST(KeptFields, ARowIsTheSameOnlyWhenEveryFieldHoldsTheSameStoredValue)
{
    // Three fields of three storage classes, so that each case below changes one field of one
    // kind.
    const std::array<FieldView, 3> first { text("Rossi"), integer(1), real(7.5) };
    const struct
    {
        const char *name;
        std::array<FieldView, 3> next;
        bool same;
    } cases[] = {
        { "the same values", { text("Rossi"), integer(1), real(7.5) }, true },
        { "another text", { text("Rossa"), integer(1), real(7.5) }, false },
        { "a text in other letter case", { text("ROSSI"), integer(1), real(7.5) }, false },
        { "a longer text", { text("Rossini"), integer(1), real(7.5) }, false },
        { "a shorter text", { text("Ross"), integer(1), real(7.5) }, false },
        { "the text's bytes as a blob", { blob("Rossi"), integer(1), real(7.5) }, false },
        { "another whole number", { text("Rossi"), integer(2), real(7.5) }, false },
        { "the whole number as a real", { text("Rossi"), real(1.0), real(7.5) }, false },
        { "the whole number as text", { text("Rossi"), text("1"), real(7.5) }, false },
        { "the whole number as Null", { text("Rossi"), null(), real(7.5) }, false },
        { "another real in the last place", { text("Rossi"), integer(1), real(7.500000000000001) }, false },
    };
    // A fresh KeptFields for each case, so no row kept by an earlier case reaches this one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeptFields<3> kept;
        // With nothing kept yet the answer is false, and `first` becomes the kept row.
        EXPECT_FALSE(kept.sameAsBefore(first)) << "the first row has none before it";
        // Values are compared exactly and with their storage. Integer 1 against real 1.0 is false,
        // and so is 7.5 against 7.500000000000001, which differ only in the last place.
        EXPECT_EQ(kept.sameAsBefore(c.next), c.same);
        // The row that differed is the one kept now: the same again, and the first row no more.
        if (!c.same) {
            EXPECT_TRUE(kept.sameAsBefore(c.next));
            EXPECT_FALSE(kept.sameAsBefore(first));
        }
    }
}

TEST(KeptFields, NullEmptyTextAndAnEmptyBlobAreToldApart)
{
    const struct
    {
        const char *name;
        FieldView before;
        FieldView next;
        bool same;
    } cases[] = {
        { "Null after Null", null(), null(), true },
        { "empty text after Null", null(), text(""), false },
        { "empty text after empty text", text(""), text(""), true },
        { "an empty blob after empty text", text(""), blob(""), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeptFields<1> kept;
        // The result is ignored: this call only stores the row that comes before. The braced
        // single field becomes a one-element array.
        kept.sameAsBefore({ c.before });
        EXPECT_EQ(kept.sameAsBefore({ c.next }), c.same);
    }
}

TEST(KeptFields, AKeptTextOutlivesTheBytesItWasReadFrom)
{
    KeptFields<1> kept;
    {
        std::string row = "Bianchi";
        kept.sameAsBefore({ text(row.c_str()) });
        // Same seven characters as "Bianchi", so the string's own buffer is overwritten while the
        // view in `kept` still points at it. The string is then freed at the closing brace.
        row.assign("Verdi..");
    }
    const std::string again = "Bianchi";
    // True only if KeptFields copied "Bianchi" when it was read, rather than keeping the view.
    EXPECT_TRUE(kept.sameAsBefore({ text(again.c_str()) }));
}

} // namespace
