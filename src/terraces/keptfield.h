#pragma once

#include "platform/recordset.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <string>

namespace zav::terraces {

/**
 * @brief A field of a row kept as SQLite held it, past the row it was read from: to tell whether a
 * later row holds the very same value stored the same way (the rooms of a unit mostly follow one
 * another, and what was worked out from one room's key holds for the next), and to write it again.
 */
struct KeptField
{
    platform::StorageClass storage = platform::StorageClass::Null;
    qint64 integer = 0;
    double real = 0.0;
    std::string bytes; ///< a text's UTF-8 bytes or a blob's bytes

    /** @brief Keeps this value, its bytes copied. */
    void keep(const platform::FieldView &field);
    /** @brief Whether the field holds the value kept, of the same storage, bit for bit. */
    bool holds(const platform::FieldView &field) const;
    /** @brief The value kept, viewed; valid while this stays unchanged. */
    platform::FieldView view() const;
};

/**
 * @brief The first fields of the row before, kept, row after row: whether a row's are the very same
 * values stored the same way.
 */
template<std::size_t Count> class KeptFields
{
public:
    /** @brief Whether the fields are those of the row passed before (false for the first row); when
     * not, they are kept in their place. */
    bool sameAsBefore(const std::array<platform::FieldView, Count> &fields)
    {
        bool same = m_kept;
        for (std::size_t i = 0; i < Count && same; ++i)
            same = m_fields[i].holds(fields[i]);
        if (same)
            return true;
        for (std::size_t i = 0; i < Count; ++i)
            m_fields[i].keep(fields[i]);
        m_kept = true;
        return false;
    }

private:
    std::array<KeptField, Count> m_fields;
    bool m_kept = false;
};

} // namespace zav::terraces
