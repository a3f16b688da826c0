// A project of the Windows version brought over as the user waits for it: the conversion of
// GRANDE.CDB (5,000 units, 15,000 rooms, its thousandths tables), upgrade and checks included,
// against the floor of reading every table of the same file with libmdb alone and writing the
// same rows into SQLite in one transaction with prepared statements. The two run in turns; the
// conversion must stay within 1.5 times the floor.

#include "shell/project/jetimport.h"
#include "platform/db.h"
#include "platform/programfolder.h"
#include "support/check.h"
#include "support/inturns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <mdbtools.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <map>
#include <string>
#include <vector>

namespace {

namespace jetimport = zav::shell::jetimport;

/** The largest ratio of the conversion's time over the floor's that passes. */
constexpr double MostOverFloor = 1.5;

QString sampleFile()
{
    return QStringLiteral(ZAV_BENCH_DATA_DIR "/GRANDE.CDB");
}

/** The built program folder as the program's, whose templates the conversion reads (and never
 * writes), for the scope of a benchmark. */
struct BuiltProgramFolder
{
    BuiltProgramFolder() { zav::platform::ProgramFolder::setPath(QStringLiteral(ZAV_BENCH_PROGRAM_DIR)); }
    ~BuiltProgramFolder() { zav::platform::ProgramFolder::setPath(QString()); }
};

/** Rows per table of a SQLite file, by table name. */
std::map<std::string, long long> rowCounts(const QString &path)
{
    std::map<std::string, long long> counts;
    zav::platform::Database db = zav::platform::Database::open(path);
    for (const QString &table : db.tables()) {
        if (table.startsWith(QLatin1String("sqlite_")))
            continue;
        counts[table.toStdString()]
            = db.query(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).value(0, 0).toLongLong();
    }
    return counts;
}

/** The floor: every table read with libmdb's bound buffers, its rows written as they come. */
bool floorConversion(const QString &jetPath, const QString &target)
{
    MdbHandle *mdb = mdb_open(QFile::encodeName(jetPath).constData(), MDB_NOFLAGS);
    if (!mdb)
        return false;
    sqlite3 *db = nullptr;
    bool ok = mdb_read_catalog(mdb, MDB_TABLE) != nullptr
        && sqlite3_open(QFile::encodeName(target).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (unsigned int i = 0; ok && i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
            continue;
        MdbTableDef *table = mdb_read_table(entry);
        if (!table) {
            ok = false;
            break;
        }
        mdb_read_columns(table);
        mdb_rewind_table(table);
        const unsigned int columns = table->num_cols;
        std::vector<std::vector<char>> buffers(columns, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lengths(columns);
        std::string create = std::string("CREATE TABLE \"") + entry->object_name + "\" (";
        std::string insert = std::string("INSERT INTO \"") + entry->object_name + "\" VALUES (";
        for (unsigned int c = 0; c < columns; ++c) {
            mdb_bind_column(table, int(c + 1), buffers[c].data(), &lengths[c]);
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
            create += std::string(c ? ", \"" : "\"") + column->name + "\"";
            insert += c ? ", ?" : "?";
        }
        create += ")";
        insert += ")";
        sqlite3_stmt *statement = nullptr;
        ok = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr) == SQLITE_OK;
        while (ok && mdb_fetch_row(table)) {
            for (unsigned int c = 0; c < columns; ++c) {
                if (lengths[c] == 0)
                    sqlite3_bind_null(statement, int(c + 1));
                else
                    sqlite3_bind_text(statement, int(c + 1), buffers[c].data(), lengths[c], SQLITE_STATIC);
            }
            ok = sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        mdb_free_tabledef(table);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    mdb_close(mdb);
    return ok;
}

long peakMemoryKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void ConversionOverFloor(benchmark::State &state)
{
    const BuiltProgramFolder program;
    QTemporaryDir dir;
    const QString converted = dir.filePath(QStringLiteral("GRANDE.CDB"));
    const QString floor = dir.filePath(QStringLiteral("FLOOR.CDB"));
    jetimport::Outcome outcome;
    bool floorOk = true;
    const zav::bench::Turn conversion { [&] { QFile::remove(converted); },
        [&] { outcome = jetimport::convertFile(sampleFile(), jetimport::ArchiveKind::Project, converted); } };
    const zav::bench::Turn floorTurn { [&] { QFile::remove(floor); },
        [&] { floorOk = floorConversion(sampleFile(), floor) && floorOk; } };
    const long memoryBefore = peakMemoryKiB();
    zav::bench::timeInTurns(state, conversion, floorTurn);
    state.counters["peak_memory_growth_MB"] = double(peakMemoryKiB() - memoryBefore) / 1024.0;
    state.counters["file_MB"] = double(QFileInfo(sampleFile()).size()) / 1e6;

    ZAV_BENCH_CHECK(state, outcome.converted(), "the conversion failed: " + outcome.text.toStdString());
    ZAV_BENCH_CHECK(state, floorOk, "the floor could not read the file or write its rows");
    // The same rows in both, table by table (the conversion's own tables only: it has no more).
    const std::map<std::string, long long> written = rowCounts(converted);
    const std::map<std::string, long long> floorWritten = rowCounts(floor);
    ZAV_BENCH_CHECK(state, written == floorWritten, "the conversion and the floor wrote different rows");
    ZAV_BENCH_CHECK(state, written.at("CODIF_PIANI") == 5000 && written.at("ESPRESSIONI") == 15000,
        "the conversion did not bring over every unit and room");
    ZAV_BENCH_CHECK(state, state.counters["ratio"] <= MostOverFloor,
        "the conversion took " + std::to_string(double(state.counters["ratio"]))
            + " times the floor, more than " + std::to_string(MostOverFloor));
}

} // namespace

BENCHMARK(ConversionOverFloor)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
