#include "shell/project/passwordsettings.h"

#include "platform/db.h"
#include "platform/jetfile.h"
#include "platform/programfolder.h"

namespace zav::shell {

namespace {

const QString settingsFile = QStringLiteral("vga.drv");
const QString settingsTable = QStringLiteral("GEPA");
const QString attivaField = QStringLiteral("ATTIVA");

platform::Database openSettings()
{
    return platform::Database::open(platform::ProgramFolder::file(settingsFile));
}

// Writes one field of the first record, adding the record when the table is empty.
void writeFirstRecord(const QString &field, const QVariant &value)
{
    platform::Database db = openSettings();
    const platform::Recordset rs = db.table(settingsTable);
    if (rs.isEmpty())
        db.insert(settingsTable, { { field, value } });
    else
        db.update(settingsTable, rs.rowidAt(0), { { field, value } });
}

} // namespace

PasswordSettings PasswordSettings::read()
{
    PasswordSettings settings;
    // Still the Windows version's (not brought over when start-up offered it): read where it is, so
    // that a start-up password that was on is still asked. One that cannot be read asks none, as a
    // settings database of this program that cannot be read.
    const QString path = platform::ProgramFolder::file(settingsFile);
    if (platform::JetFile::sniff(path) == platform::JetProblem::None) {
        try {
            const platform::JetFile jet = platform::JetFile::open(path);
            for (const platform::JetTable &table : jet.tables()) {
                if (table.name.compare(settingsTable, Qt::CaseInsensitive) != 0 || table.columns.isEmpty())
                    continue;
                qsizetype attiva = -1;
                for (qsizetype c = 0; c < table.columns.size(); ++c) {
                    if (table.columns.at(c).name.compare(attivaField, Qt::CaseInsensitive) == 0)
                        attiva = c;
                }
                jet.readRows(table.name, [&](const QVariantList &row) {
                    settings.m_password = row.at(0);
                    settings.m_attiva = attiva < 0 ? QVariant() : row.at(attiva);
                    return false;
                });
                break;
            }
        } catch (const platform::JetError &) {
            return PasswordSettings();
        }
        return settings;
    }
    platform::Database db = openSettings();
    const platform::Recordset rs = db.table(settingsTable);
    if (rs.isEmpty())
        return settings;
    settings.m_password = rs.value(0, 0);
    settings.m_attiva = rs.value(0, rs.fieldIndex(attivaField));
    return settings;
}

bool PasswordSettings::isActive() const
{
    return !m_attiva.isNull() && m_attiva.toBool();
}

void PasswordSettings::writePassword(const QString &password)
{
    // The password field is known only by its position.
    platform::Database db = openSettings();
    const QString field = db.fields(settingsTable).value(0);
    db.close();
    writeFirstRecord(field, password);
}

void PasswordSettings::writeAttiva(bool attiva)
{
    writeFirstRecord(attivaField, attiva);
}

} // namespace zav::shell
