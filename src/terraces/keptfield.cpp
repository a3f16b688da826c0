// A field of a row kept past its row, compared with a later row's in place.
#include "terraces/keptfield.h"

#include <cstring>

namespace zav::terraces {

using platform::FieldView;
using platform::StorageClass;

void KeptField::keep(const FieldView &field)
{
    storage = field.storage;
    integer = field.integer;
    real = field.real;
    bytes.assign(field.bytes.data(), std::size_t(field.bytes.size()));
}

bool KeptField::holds(const FieldView &field) const
{
    if (field.storage != storage)
        return false;
    switch (storage) {
    case StorageClass::Null:
        return true;
    case StorageClass::Integer:
        return field.integer == integer;
    case StorageClass::Real:
        // Bit for bit: 0 and -0 are told apart, as two values stored differently.
        return std::memcmp(&field.real, &real, sizeof real) == 0;
    case StorageClass::Text:
    case StorageClass::Blob:
        break;
    }
    return std::size_t(field.bytes.size()) == bytes.size()
        && (bytes.empty() || std::memcmp(field.bytes.data(), bytes.data(), bytes.size()) == 0);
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
