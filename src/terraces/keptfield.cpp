// A field of a row kept past its row, compared with a later row's in place.
#include "terraces/keptfield.h"

namespace zav::terraces {

using platform::FieldView;

void KeptField::keep(const FieldView &field)
{
    storage = field.storage;
    integer = field.integer;
    real = field.real;
    bytes.assign(field.bytes.data(), std::size_t(field.bytes.size()));
}

bool KeptField::holds(const FieldView &field) const
{
    return platform::storedAlike(view(), field);
}

FieldView KeptField::view() const
{
    FieldView field;
    field.storage = storage;
    field.integer = integer;
    field.real = real;
    field.bytes = QByteArrayView(bytes.data(), qsizetype(bytes.size()));
    return field;
}

} // namespace zav::terraces
