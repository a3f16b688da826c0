// What the user waits for after "Ricalcolo": the global recalculation followed by the thousandths
// calculation (the "Yes" to its offer), with the progress window attached, on generated projects of
// N units with ten rooms each, the rooms stored mixed between units. Each run works on a fresh copy
// of the archive on disk (the copy is not timed).
//
// The floor is the same work written directly on SQLite's C interface in one transaction: the same
// reads, the same arithmetic on the same values and the same writes, with nothing between the
// program and the database. The program prints each time over the floor's time.

#include "engine/ui/attesaprogress.h"
#include "engine/var_gbl.h"
#include "platform/db.h"
#include "platform/progress.h"
#include "platform/vb.h"
#include "support/check.h"
#include "support/comparison.h"
#include "support/inturns.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <strings.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using zav::engine::VAR_GBL;
using zav::platform::Database;
using zav::platform::MsgResult;

namespace {

constexpr int roomsPerUnit = 10;
constexpr int buildings = 4;
constexpr int stairsPerBuilding = 3;

enum class Layout {
    Mixed, ///< room k of every unit, then room k + 1 of every unit: each unit's rooms far apart
    UnitOrder ///< each unit's rooms one after the other
};

// --- The generated project ---------------------------------------------------------------------

/**
 * The surface expression of room `r` of unit `i`: the same operators for every room, numbers of the
 * unit's own ("4.00*3.15+1.5*1", "4.01*3.15+1.5*1", ... "103.99*3.15+1.5*10"), so that no two units
 * share an expression, as the rooms of a real project mostly do not. Their radiant surfaces and
 * window areas are the room's own as well.
 */
QString surfaceExpression(int i, int r)
{
    return QStringLiteral("%1.%2*3.15+1.5*%3").arg(4 + i / 100).arg(i % 100, 2, 10, QChar(u'0')).arg(r + 1);
}

/**
 * A project of N units spread over four buildings of three stairs (half with a lift), floors from a
 * basement to the tenth, all heated by volume, with a porter's lodge; ten rooms per unit with three
 * expressions each, two coefficients and a height on two rooms out of three.
 */
void generate(const QString &path, int units, Layout layout)
{
    const QString templateFile
        = QDir(QStringLiteral(ZAV_BENCH_PROGRAM_DIR)).filePath(QStringLiteral("ARCH_MIL.CLO"));
    if (!QFile::copy(templateFile, path))
        throw std::runtime_error("cannot copy the template archive");
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    Database db = Database::open(path);
    auto transaction = db.transaction();
    db.insert(QStringLiteral("ANA_CONDO"),
        { { "NOME", QStringLiteral("Prova") }, { "NUM_PAL", buildings }, { "PORTIERATO", true },
            { "RISC_VOL", true } });
    for (int b = 1; b <= buildings; ++b) {
        db.insert(QStringLiteral("COMPOS_PAL"),
            { { "NUM_PAL", b }, { "NUM_SCALE", stairsPerBuilding }, { "RISCALDAMENTO", true },
                { "ASCENSORE", b % 2 == 0 } });
    }
    const QStringList floors = { "1S", "T", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" };
    auto unit
        = db.prepare(QStringLiteral("INSERT INTO CODIF_PIANI (NUM_PAL, SCALA, RIGA, SIGLA, PROPRIETARIO, "
                                    "HTERRA, HPIANO, HASCENSORE, INTERNO) VALUES (?,?,?,?,?,?,?,?,?)"));
    struct Key
    {
        QString owner;
        int building;
        QString stair;
        int interno;
        int index;
    };
    std::vector<Key> keys;
    for (int i = 0; i < units; ++i) {
        const int building = 1 + i % buildings;
        const QString stair = QString(QChar(u'A' + (i / buildings) % stairsPerBuilding));
        const int f = (i / (buildings * stairsPerBuilding)) % int(floors.size());
        const QString owner = QStringLiteral("Condomino %1").arg(i);
        const int interno = 1 + i / (buildings * stairsPerBuilding);
        unit.exec({ building, stair, f - 1, floors.at(f), owner, 3.0 * f, 3.0, f < 2 ? 0.0 : 3.0 * (f - 1),
            interno });
        keys.push_back({ owner, building, stair, interno, i });
    }
    auto room
        = db.prepare(QStringLiteral("INSERT INTO ESPRESSIONI (NOME_CONDOMINO, PALAZ, SCALA, INTERNO, "
                                    "DESCRIZIONE, ESPRESSIONE, COEF1, COEF2, H_PIANO, OPT_RISC, ESPRES_RAD, "
                                    "SUP_FINESTRA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    const auto addRoom = [&](const Key &k, int r) {
        room.exec({ k.owner, QString::number(k.building), k.stair, k.interno,
            QStringLiteral("Vano %1").arg(r), surfaceExpression(k.index, r), QStringLiteral("0,95"),
            QStringLiteral("1,1"), r % 3 == 0 ? QVariant() : QVariant(QStringLiteral("2,7")),
            QStringLiteral("S"), QStringLiteral("1.5*%1.%2").arg(r + 2).arg(k.index, 4, 10, QChar(u'0')),
            QStringLiteral("1.2*%1.%2").arg(r + 1).arg(k.index, 4, 10, QChar(u'0')) });
    };
    if (layout == Layout::Mixed) {
        for (int r = 0; r < roomsPerUnit; ++r) {
            for (const Key &k : keys)
                addRoom(k, r);
        }
    } else {
        for (const Key &k : keys) {
            for (int r = 0; r < roomsPerUnit; ++r)
                addRoom(k, r);
        }
    }
    transaction.commit();
}

/** The generated projects of this run, made once each and copied afresh for every iteration. */
class Projects
{
public:
    static Projects &instance()
    {
        static Projects projects;
        return projects;
    }

    const QString &master(int units, Layout layout)
    {
        QString &path = m_masters[{ units, layout }];
        if (path.isEmpty()) {
            path = m_dir.filePath(QStringLiteral("MASTER%1_%2.CDB").arg(units).arg(int(layout)));
            generate(path, units, layout);
        }
        return path;
    }

    /** A fresh copy of a project, written through to the disk so that no timed sync pays for it. */
    QString freshCopy(int units, Layout layout, const QString &name = QStringLiteral("RUN.CDB"))
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        if (!QFile::copy(master(units, layout), path))
            throw std::runtime_error("cannot copy the project");
        QFile file(path);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (file.open(QIODevice::ReadWrite))
            ::fsync(file.handle());
        return path;
    }

private:
    QTemporaryDir m_dir;
    std::map<std::pair<int, Layout>, QString> m_masters;
};

// Rows each thousandths table must hold after a run: one per unit in every table.
bool tablesFilled(const QString &path, int units)
{
    Database db = Database::open(path);
    for (const char *table : { "MILLESIMI", "MIL_PORTIERATO", "TEMPORANEO", "TEMPORANEO2", "MIL_RISC" }) {
        const QVariant count
            = db.query(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).value(0, 0);
        if (count.toInt() != units)
            return false;
    }
    return true;
}

// Whether two runs left the same rooms, unit totals and general thousandths, value for value (the
// other thousandths tables are only counted: the floor writes them in its own order).
bool sameResults(const QString &one, const QString &other)
{
    Database a = Database::open(one);
    Database b = Database::open(other);
    for (const char *sql : { "SELECT MQ, TOT_COEF, H_PIANO, TOT_VOL, TOT_ESPRES_RAD, MQ_FINESTRA FROM "
                             "ESPRESSIONI ORDER BY rowid",
             "SELECT TOT_SUP, TOT_VOL, TOT_VOL_RISC, TOT_RAD_RISC FROM CODIF_PIANI ORDER BY rowid",
             "SELECT * FROM MILLESIMI ORDER BY rowid" }) {
        const zav::platform::Recordset x = a.query(QString::fromLatin1(sql));
        const zav::platform::Recordset y = b.query(QString::fromLatin1(sql));
        if (x.recordCount() != y.recordCount() || x.fieldCount() != y.fieldCount())
            return false;
        for (int row = 0; row < x.recordCount(); ++row) {
            for (int field = 0; field < x.fieldCount(); ++field) {
                if (x.value(row, field) != y.value(row, field)) {
                    std::fprintf(stderr, "%s: row %d, field %d: %s / %s\n", sql, row, field,
                        qPrintable(x.value(row, field).toString()),
                        qPrintable(y.value(row, field).toString()));
                    return false;
                }
            }
        }
    }
    return true;
}

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// --- The program ------------------------------------------------------------------------------

void runProgram(benchmark::State &state, Layout layout)
{
    const int units = int(state.range(0));
    zav::platform::vb::setDecimalSeparator(u',');
    VAR_GBL.reset();
    zav::engine::ui::AttesaProgress attesa;
    zav::platform::setProgress(&attesa);
    zav::platform::ScriptedDialogs dialogs;
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = Projects::instance().freshCopy(units, layout);
        VAR_GBL.progetto_corrente = path;
        // Yes to the question, OK to the closing message, Yes to the offer, OK to its end.
        dialogs.clear();
        dialogs.answer(MsgResult::Yes);
        dialogs.answer(MsgResult::Ok);
        dialogs.answer(MsgResult::Yes);
        dialogs.answer(MsgResult::Ok);
        state.ResumeTiming();

        VAR_GBL.ricalcolo_globale();
    }
    zav::platform::setProgress(nullptr);
    const QStringList messages = dialogs.messages();
    ZAV_BENCH_CHECK(state,
        messages.value(1) == QStringLiteral("Ricalcolo Globale Terminato")
            && messages.value(3) == QStringLiteral("Calcolo Millesimi effettuato")
            && tablesFilled(path, units),
        "the recalculation or the thousandths did not end normally");
    state.SetComplexityN(units);
    state.counters["rooms"] = double(units) * roomsPerUnit;
    // The process's peak so far: read it for one size by running that benchmark alone
    // (--benchmark_filter='^RecalculationAndThousandths/10000$').
    state.counters["peak_MB"] = peakMegabytes();
}

void RecalculationAndThousandths(benchmark::State &state)
{
    runProgram(state, Layout::Mixed);
}

void RecalculationAndThousandthsInUnitOrder(benchmark::State &state)
{
    runProgram(state, Layout::UnitOrder);
}

// --- The floor: the same work on SQLite's C interface ------------------------------------------

namespace direct {

struct Finalize
{
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, Finalize>;

Stmt prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    return Stmt(s);
}

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void step(sqlite3_stmt *s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
    sqlite3_reset(s);
}

std::string column(sqlite3_stmt *s, int i)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return text ? std::string(text, size_t(sqlite3_column_bytes(s, i))) : std::string();
}

// The powers of ten a double holds exactly.
constexpr double exactPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
    1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

// Reads plain decimal digits with at most one `mark` ("12", "4.20") from `p`, moving it past them:
// up to fifteen digits the value is their whole number over a power of ten, which one correctly
// rounded division gives exactly as strtod would. False, with `p` as it was, for anything longer
// or with an exponent, left to strtod.
bool readPlain(const char *&p, char mark, double &value)
{
    const char *q = p;
    uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (;; ++q) {
        if (*q >= '0' && *q <= '9') {
            digits = digits * 10 + uint64_t(*q - '0');
            ++count;
            if (decimals >= 0)
                ++decimals;
        } else if (*q == mark && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (count == 0 || count > 15 || *q == 'e' || *q == 'E')
        return false;
    value = double(digits) / exactPowers[std::max(decimals, 0)];
    p = q;
    return true;
}

// Writes a number with one to `decimals` decimals and the decimal comma, as the program's patterns
// write it: halves rounded away from zero on the number's 15-significant-digit decimal form, no sign
// on a negative number that rounds to zero, nothing for a value that is not finite. Returns the length.
template<size_t N> int formatNumber(char (&out)[N], double value, int decimals)
{
    out[0] = 0;
    if (!std::isfinite(value))
        return 0;
    // Away from a half, the digits are those of the scaled value rounded.
    const double scaled = std::fabs(value) * exactPowers[decimals];
    const double whole = std::floor(scaled);
    if (scaled < 1e14 && std::fabs(scaled - whole - 0.5) > 1e-6) {
        auto kept = uint64_t(whole) + (scaled - whole > 0.5 ? 1 : 0);
        char reversed[24];
        int count = 0;
        for (; count <= decimals || kept > 0; kept /= 10)
            reversed[count++] = char('0' + kept % 10);
        int n = 0;
        bool zero = true;
        for (int i = 0; i < count; ++i)
            zero = zero && reversed[i] == '0';
        if (value < 0 && !zero)
            out[n++] = '-';
        for (int i = count - 1; i >= decimals; --i)
            out[n++] = reversed[i];
        out[n++] = ',';
        int last = 0;
        while (last < decimals - 1 && reversed[last] == '0')
            ++last;
        for (int i = decimals - 1; i >= last; --i)
            out[n++] = reversed[i];
        out[n] = 0;
        return n;
    }
    char form[40];
    std::snprintf(form, sizeof form, "%.14e", std::fabs(value));
    char digits[15];
    digits[0] = form[0];
    std::memcpy(digits + 1, form + 2, 14);
    const int exponent = std::atoi(form + 17);
    // The digits kept, those down to the last decimal, the first of them weighing 10^exponent.
    char kept[48];
    int count = exponent + decimals + 1;
    bool up = false;
    if (count <= 0 || count > 40) {
        up = count == 0 && digits[0] >= '5';
        count = 0;
    } else {
        for (int i = 0; i < count; ++i)
            kept[i] = i < 15 ? digits[i] : '0';
        up = count < 15 && digits[count] >= '5';
    }
    // At least one integer digit before the decimals (and one more for a carry).
    int lead = std::max(decimals + 2 - count, 1);
    std::memmove(kept + lead, kept, size_t(count));
    std::memset(kept, '0', size_t(lead));
    count += lead;
    for (int i = count - 1; up && i >= 0; --i) {
        up = kept[i] == '9';
        kept[i] = up ? '0' : char(kept[i] + 1);
    }
    int first = 0;
    while (first < count - decimals - 1 && kept[first] == '0')
        ++first;
    bool zero = true;
    for (int i = first; i < count; ++i)
        zero = zero && kept[i] == '0';
    int n = 0;
    if (value < 0 && !zero)
        out[n++] = '-';
    for (int i = first; i < count - decimals; ++i)
        out[n++] = kept[i];
    out[n++] = ',';
    int last = count;
    while (last > count - decimals + 1 && kept[last - 1] == '0')
        --last;
    for (int i = count - decimals; i < last; ++i)
        out[n++] = kept[i];
    out[n] = 0;
    return n;
}

// The expressions: + - * / ^, signs, parentheses and the five functions, the point as decimal mark.
struct Parser
{
    const char *p;
    bool ok = true;

    void blanks()
    {
        while (*p == ' ')
            ++p;
    }
    double expression()
    {
        double value = term();
        for (blanks(); *p == '+' || *p == '-'; blanks()) {
            const char op = *p++;
            const double right = term();
            value = op == '+' ? value + right : value - right;
        }
        return value;
    }
    double term()
    {
        double value = power();
        for (blanks(); *p == '*' || *p == '/'; blanks()) {
            const char op = *p++;
            const double right = power();
            value = op == '*' ? value * right : value / right;
        }
        return value;
    }
    double power()
    {
        double value = unary();
        for (blanks(); *p == '^'; blanks()) {
            ++p;
            value = std::pow(value, unary());
        }
        return value;
    }
    double unary()
    {
        blanks();
        if (*p == '-' || *p == '+') {
            const char op = *p++;
            const double value = unary();
            return op == '-' ? -value : value;
        }
        static const char *names[] = { "SIN", "COS", "LOG", "EXP", "SQR" };
        for (int f = 0; f < 5 && std::isalpha(static_cast<unsigned char>(*p)); ++f) {
            if (strncasecmp(p, names[f], 3) == 0) {
                p += 3;
                const double x = unary();
                switch (f) {
                case 0:
                    return std::sin(x);
                case 1:
                    return std::cos(x);
                case 2:
                    return std::log(x);
                case 3:
                    return std::exp(x);
                default:
                    return std::sqrt(x);
                }
            }
        }
        if (*p == '(') {
            ++p;
            const double value = expression();
            blanks();
            if (*p != ')')
                ok = false;
            else
                ++p;
            return value;
        }
        double value = 0;
        if (readPlain(p, '.', value))
            return value;
        char *end = nullptr;
        value = std::strtod(p, &end);
        if (end == p)
            ok = false;
        p = end;
        return value;
    }
};

// The value of an expression, NaN when it cannot be evaluated.
double evaluate(const char *text)
{
    Parser parser { text };
    const double value = parser.expression();
    parser.blanks();
    return parser.ok && *parser.p == 0 ? value : NAN;
}

// A text of a row, as a view of the statement's bytes until its next step.
std::string_view view(sqlite3_stmt *s, int i)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(s, i))) : std::string_view();
}

// A number held as text with the decimal comma (grouping points skipped); NaN when it is none.
double readNumber(std::string_view text)
{
    if (text.empty() || text.size() >= 64)
        return NAN;
    if (text.find('.') == std::string_view::npos) {
        char plain[64];
        std::memcpy(plain, text.data(), text.size());
        plain[text.size()] = 0;
        const char *p = plain;
        double value = 0;
        if (readPlain(p, ',', value))
            return *p == 0 ? value : NAN;
    }
    char buffer[64];
    size_t n = 0;
    for (char c : text) {
        if (c != '.')
            buffer[n++] = c == ',' ? '.' : c;
    }
    buffer[n] = 0;
    char *end = nullptr;
    const double value = std::strtod(buffer, &end);
    return end == buffer + n ? value : NAN;
}

// The key of a unit's rooms: owner and stair without regard to case, building and unit number.
void appendKey(std::string &key, std::string_view owner, std::string_view building, std::string_view stair,
    std::string_view interno)
{
    key.clear();
    for (char c : owner)
        key += char(std::tolower(static_cast<unsigned char>(c)));
    key += '\x1f';
    key += building;
    key += '\x1f';
    for (char c : stair)
        key += char(std::tolower(static_cast<unsigned char>(c)));
    key += '\x1f';
    key += interno;
}

void bindText(sqlite3_stmt *s, int i, const char *text, int n)
{
    sqlite3_bind_text(s, i, text, n, SQLITE_TRANSIENT);
}

/** A room as read: its texts as offsets into one buffer, its new values in fixed fields. */
struct Room
{
    sqlite3_int64 rowid;
    uint32_t expression, radiant, window, height; // offsets of NUL-ended texts in the buffer
    uint32_t next = UINT32_MAX; // the unit's next room
    double coef[8];
    bool heated;
    bool heightNull; // H_PIANO is Null
    bool computed = false;
    bool heightKept = false; // a height of 0 is taken as 1 and H_PIANO is left as it is
    char mq[24], weighted[24], h[24], volume[24], radiantSurface[24], windowArea[24];
};

void recalculation(sqlite3 *db)
{
    bool byVolume = false, byRadiant = false, byHalf = false;
    {
        Stmt s = prepare(db, "SELECT RISC_VOL, RISC_RAD, RISC_50 FROM ANA_CONDO ORDER BY rowid LIMIT 1");
        if (sqlite3_step(s.get()) == SQLITE_ROW) {
            byVolume = sqlite3_column_int(s.get(), 0) != 0;
            byRadiant = sqlite3_column_int(s.get(), 1) != 0;
            byHalf = sqlite3_column_int(s.get(), 2) != 0;
        }
    }
    std::string key;
    struct Unit
    {
        sqlite3_int64 rowid;
        uint32_t firstRoom = UINT32_MAX, lastRoom = UINT32_MAX;
    };
    std::vector<Unit> units;
    std::unordered_map<std::string, uint32_t> unitOfKey;
    {
        Stmt s = prepare(
            db, "SELECT rowid, NUM_PAL, SCALA, PROPRIETARIO, INTERNO FROM CODIF_PIANI ORDER BY rowid");
        sqlite3_stmt *r = s.get();
        while (sqlite3_step(r) == SQLITE_ROW) {
            appendKey(key, view(r, 3), view(r, 1), view(r, 2), view(r, 4));
            unitOfKey.emplace(key, uint32_t(units.size()));
            units.push_back({ sqlite3_column_int64(r, 0) });
        }
    }
    // Every room in one pass, chained to its unit.
    std::vector<Room> rooms;
    std::string texts;
    const auto keep = [&texts](std::string_view text) {
        const auto at = uint32_t(texts.size());
        texts.append(text);
        texts += '\0';
        return at;
    };
    {
        Stmt s = prepare(db,
            "SELECT rowid, NOME_CONDOMINO, PALAZ, SCALA, INTERNO, ESPRESSIONE, COEF1, COEF2, COEF3, COEF4, "
            "COEF5, COEF6, COEF7, COEF8, H_PIANO, OPT_RISC, ESPRES_RAD, SUP_FINESTRA FROM ESPRESSIONI "
            "ORDER BY rowid");
        sqlite3_stmt *r = s.get();
        while (sqlite3_step(r) == SQLITE_ROW) {
            Room &room = rooms.emplace_back();
            room.rowid = sqlite3_column_int64(r, 0);
            room.expression = keep(view(r, 5));
            for (int k = 0; k < 8; ++k) {
                const std::string_view c = view(r, 6 + k);
                room.coef[k] = c.empty() ? 1.0 : readNumber(c);
            }
            room.height = keep(view(r, 14));
            room.heightNull = sqlite3_column_type(r, 14) == SQLITE_NULL;
            room.heated = view(r, 15) == "S";
            room.radiant = keep(view(r, 16));
            room.window = keep(view(r, 17));
            appendKey(key, view(r, 1), view(r, 2), view(r, 3), view(r, 4));
            const auto found = unitOfKey.find(key);
            if (found == unitOfKey.end())
                continue;
            Unit &unit = units[found->second];
            const auto index = uint32_t(rooms.size() - 1);
            if (unit.lastRoom == UINT32_MAX)
                unit.firstRoom = index;
            else
                rooms[unit.lastRoom].next = index;
            unit.lastRoom = index;
        }
    }

    // Unit by unit, each room's values kept with it; the units' totals written as they come.
    Stmt storeUnit = prepare(db,
        "UPDATE CODIF_PIANI SET TOT_SUP = ?, TOT_VOL = ?, TOT_VOL_RISC = ?, TOT_RAD_RISC = ? WHERE rowid = "
        "?");
    double height = 0.0;
    char total[48];
    for (const Unit &unit : units) {
        if (unit.firstRoom == UINT32_MAX)
            throw std::runtime_error("a unit without rooms");
        double weightedSum = 0, volumeSum = 0, heatedSum = 0;
        float radiantSum = 0;
        for (uint32_t index = unit.firstRoom; index != UINT32_MAX; index = rooms[index].next) {
            Room &room = rooms[index];
            room.computed = true;
            const double surface = evaluate(texts.data() + room.expression);
            formatNumber(room.mq, surface, 3);
            formatNumber(room.radiantSurface, evaluate(texts.data() + room.radiant), 3);
            formatNumber(room.windowArea, evaluate(texts.data() + room.window), 3);
            const double surfaceRead = readNumber(room.mq);
            double product = surfaceRead;
            for (double c : room.coef)
                product *= c;
            formatNumber(room.weighted, product, 4);
            const double weightedRead = readNumber(room.weighted);
            weightedSum += weightedRead;
            const double heightRead = readNumber(texts.data() + room.height);
            if (!std::isnan(heightRead))
                height = heightRead;
            room.heightKept = height == 0;
            if (height == 0)
                height = 1;
            std::snprintf(room.h, sizeof(room.h), "%.15g", height);
            if (char *point = std::strchr(room.h, '.'))
                *point = ',';
            formatNumber(room.volume, weightedRead * height, 3);
            const double volumeRead = readNumber(room.volume);
            if (room.heated) {
                if (byVolume || byHalf)
                    heatedSum += surfaceRead * height;
                if (byRadiant || byHalf)
                    radiantSum = float(double(radiantSum) + readNumber(room.radiantSurface));
            }
            volumeSum += volumeRead;
        }
        sqlite3_stmt *s = storeUnit.get();
        formatNumber(total, weightedSum, 3);
        sqlite3_bind_double(s, 1, readNumber(total));
        sqlite3_bind_double(s, 2, volumeSum);
        formatNumber(total, heatedSum, 3);
        sqlite3_bind_double(s, 3, readNumber(total));
        std::snprintf(total, sizeof(total), "%.7g", double(radiantSum));
        sqlite3_bind_double(s, 4, std::atof(total));
        sqlite3_bind_int64(s, 5, unit.rowid);
        step(s);
    }
    // The rooms in stored order, each page of the table written once.
    Stmt storeRoom = prepare(db,
        "UPDATE ESPRESSIONI SET MQ = ?, TOT_COEF = ?, H_PIANO = ?, TOT_VOL = ?, TOT_ESPRES_RAD = ?, "
        "MQ_FINESTRA = ? WHERE rowid = ?");
    sqlite3_stmt *s = storeRoom.get();
    for (const Room &room : rooms) {
        if (!room.computed)
            continue;
        for (const auto &[i, text] : { std::pair { 1, room.mq }, { 2, room.weighted }, { 3, room.h },
                 { 4, room.volume }, { 5, room.radiantSurface }, { 6, room.windowArea } })
            sqlite3_bind_text(s, i, text, -1, SQLITE_STATIC);
        if (room.heightKept && room.heightNull)
            sqlite3_bind_null(s, 3);
        else if (room.heightKept)
            sqlite3_bind_text(s, 3, texts.data() + room.height, -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 7, room.rowid);
        step(s);
    }
}

void thousandths(sqlite3 *db)
{
    int buildingCount = 0;
    bool bySurface = false, porter = false;
    {
        Stmt s = prepare(db, "SELECT NUM_PAL, CHECK_SUP, PORTIERATO FROM ANA_CONDO ORDER BY rowid LIMIT 1");
        if (sqlite3_step(s.get()) == SQLITE_ROW) {
            buildingCount = sqlite3_column_int(s.get(), 0);
            bySurface = sqlite3_column_int(s.get(), 1) != 0;
            porter = sqlite3_column_int(s.get(), 2) != 0;
        }
    }
    struct Unit
    {
        int building;
        std::string stair, floor, owner, interno;
        double riga, hterra, hascensore, surface, volume, heated;
        double share = 0, buildingShare = 0, stairShare = 0, floorShare = 0, liftShare = 0, heatingShare = 0;
    };
    std::vector<Unit> units;
    {
        Stmt s = prepare(db,
            "SELECT NUM_PAL, SCALA, RIGA, SIGLA, PROPRIETARIO, HTERRA, HPIANO, HASCENSORE, TOT_SUP, TOT_VOL, "
            "TOT_VOL_RISC, TOT_RAD_RISC, INTERNO FROM CODIF_PIANI ORDER BY rowid");
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            sqlite3_stmt *r = s.get();
            units.push_back(
                { sqlite3_column_int(r, 0), column(r, 1), column(r, 3), column(r, 4), column(r, 12),
                    sqlite3_column_double(r, 2), sqlite3_column_double(r, 5), sqlite3_column_double(r, 7),
                    sqlite3_column_double(r, 8), sqlite3_column_double(r, 9), sqlite3_column_double(r, 10) });
        }
    }
    std::map<int, bool> lifts;
    {
        Stmt s = prepare(
            db, "SELECT NUM_PAL, NUM_SCALE, RISCALDAMENTO, ASCENSORE FROM COMPOS_PAL ORDER BY NUM_PAL");
        while (sqlite3_step(s.get()) == SQLITE_ROW)
            lifts[sqlite3_column_int(s.get(), 0)] = sqlite3_column_int(s.get(), 3) != 0;
    }
    for (const char *sql : { "DELETE FROM MILLESIMI", "DELETE FROM TEMPORANEO", "DELETE FROM TEMPORANEO2",
             "DELETE FROM MIL_RISC", "DELETE FROM MIL_PORTIERATO" })
        exec(db, sql);

    // General shares, cut to three decimals, with the running sum kept as text.
    double totalSurface = 0, totalVolume = 0, totalHeated = 0;
    for (const Unit &u : units) {
        totalSurface += u.surface;
        totalVolume += u.volume;
        totalHeated += u.heated;
    }
    char running[48];
    double runningSum = 0;
    for (Unit &u : units) {
        const double value = bySurface ? u.surface : u.volume;
        u.share = std::floor(((1000.0 * value) / (bySurface ? totalSurface : totalVolume)) * 1000.0) / 1000.0;
        formatNumber(running, runningSum + u.share, 3);
        runningSum = readNumber(running);
    }
    // Building, stair, floor weight and lift shares over their groups' sums.
    std::map<int, double> buildingSums;
    std::map<std::pair<int, std::string>, double> stairSums, weightSums, liftSums;
    for (const Unit &u : units) {
        buildingSums[u.building] += u.share;
        stairSums[{ u.building, u.stair }] += u.share;
        weightSums[{ u.building, u.stair }] += u.hterra;
        liftSums[{ u.building, u.stair }] += u.hascensore;
    }
    for (Unit &u : units) {
        const std::pair<int, std::string> stair { u.building, u.stair };
        u.buildingShare = std::floor(((u.share * 1000.0) / buildingSums[u.building]) * 1000.0) / 1000.0;
        u.stairShare = std::floor(((1000.0 * u.share) / stairSums[stair]) * 1000.0) / 1000.0;
        const double w = weightSums[stair] > 0 ? u.hterra / weightSums[stair] : 0;
        u.floorShare = std::floor(((w * u.share) / stairSums[stair]) * 1000.0 * 1000.0) / 1000.0;
        const double l = liftSums[stair] > 0 ? u.hascensore / liftSums[stair] : 0;
        u.liftShare = lifts[u.building] ? std::round(l * 1e9) / 1e6 : 0;
        u.heatingShare = std::floor(((u.heated * 1000.0) / totalHeated) * 1000.0) / 1000.0;
    }

    const auto insertGeneral = [&](const char *table, auto share) {
        const std::string sql = std::string("INSERT INTO ") + table
            + " (CONDOMINO, PALAZ, SCALA, MQ, MILLESIMI, PIANO, INTERNO, RIGA) VALUES (?,?,?,?,?,?,?,?)";
        Stmt insert = prepare(db, sql.c_str());
        sqlite3_stmt *s = insert.get();
        for (const Unit &u : units) {
            char building[16];
            std::snprintf(building, sizeof(building), "%d", u.building);
            bindText(s, 1, u.owner.c_str(), int(u.owner.size()));
            bindText(s, 2, building, -1);
            bindText(s, 3, u.stair.c_str(), int(u.stair.size()));
            sqlite3_bind_double(s, 4, bySurface ? u.surface : u.volume);
            sqlite3_bind_double(s, 5, share(u));
            bindText(s, 6, u.floor.c_str(), int(u.floor.size()));
            sqlite3_bind_int64(s, 7, std::atoll(u.interno.c_str()));
            sqlite3_bind_double(s, 8, u.riga);
            step(s);
        }
    };
    insertGeneral("MILLESIMI", [](const Unit &u) { return u.share; });
    if (porter)
        insertGeneral("MIL_PORTIERATO", [](const Unit &u) { return u.share; });
    if (buildingCount > 0)
        insertGeneral("TEMPORANEO", [](const Unit &u) { return u.buildingShare; });
    {
        Stmt insert = prepare(db,
            "INSERT INTO TEMPORANEO2 (CONDOMINO, PALAZ, SCALA, MQ, MILLESIMI, PIANO, INTERNO, RIGA, MIL_B, "
            "MEDIA, "
            "ASCENSORE, MEDIA_ASC) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
        sqlite3_stmt *s = insert.get();
        for (const Unit &u : units) {
            char building[16];
            std::snprintf(building, sizeof(building), "%d", u.building);
            bindText(s, 1, u.owner.c_str(), int(u.owner.size()));
            bindText(s, 2, building, -1);
            bindText(s, 3, u.stair.c_str(), int(u.stair.size()));
            sqlite3_bind_double(s, 4, bySurface ? u.surface : u.volume);
            sqlite3_bind_double(s, 5, u.stairShare);
            bindText(s, 6, u.floor.c_str(), int(u.floor.size()));
            sqlite3_bind_int64(s, 7, std::atoll(u.interno.c_str()));
            sqlite3_bind_double(s, 8, u.riga);
            sqlite3_bind_double(s, 9, u.floorShare);
            sqlite3_bind_double(s, 10, std::round((u.stairShare + u.floorShare) / 2 * 1000) / 1000);
            sqlite3_bind_double(s, 11, u.liftShare);
            sqlite3_bind_double(s, 12, std::round((u.stairShare + u.liftShare) / 2 * 1000) / 1000);
            step(s);
        }
    }
    {
        Stmt insert = prepare(db,
            "INSERT INTO MIL_RISC (CONDOMINO, PALAZ, SCALA, PIANO, VOLUME, MILLESIMI, INTERNO, RIGA) "
            "VALUES (?,?,?,?,?,?,?,?)");
        sqlite3_stmt *s = insert.get();
        char share[48];
        for (const Unit &u : units) {
            char building[16];
            std::snprintf(building, sizeof(building), "%d", u.building);
            bindText(s, 1, u.owner.c_str(), int(u.owner.size()));
            bindText(s, 2, building, -1);
            bindText(s, 3, u.stair.c_str(), int(u.stair.size()));
            bindText(s, 4, u.floor.c_str(), int(u.floor.size()));
            sqlite3_bind_double(s, 5, u.heated);
            formatNumber(share, u.heatingShare, 3);
            sqlite3_bind_double(s, 6, readNumber(share));
            sqlite3_bind_int64(s, 7, std::atoll(u.interno.c_str()));
            sqlite3_bind_double(s, 8, u.riga);
            step(s);
        }
    }
}

// The floor's work in one transaction, or, when `commitBetween`, committed after the recalculation and
// begun again for the thousandths, as the program must: it stores the recalculation before it says
// it has ended and offers the thousandths.
void run(const QString &path, bool commitBetween = false)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the archive");
    try {
        // The page cache the program gives its bulk work.
        exec(db, "PRAGMA cache_size = -65536");
        exec(db, "BEGIN");
        recalculation(db);
        if (commitBetween) {
            exec(db, "COMMIT");
            exec(db, "BEGIN");
        }
        thousandths(db);
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

} // namespace direct

void SqliteFloor(benchmark::State &state)
{
    const int units = int(state.range(0));
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = Projects::instance().freshCopy(units, Layout::Mixed);
        state.ResumeTiming();
        direct::run(path);
    }
    ZAV_BENCH_CHECK(state, tablesFilled(path, units), "the floor did not fill the tables");
    state.SetComplexityN(units);
}

// The program and the floor in turns, each iteration on fresh copies (not timed), the order swapped
// from one iteration to the next: the load of the machine weighs on both alike. Reports the medians
// of both times and of their ratio.
void ProgramOverFloor(benchmark::State &state)
{
    const int units = int(state.range(0));
    zav::platform::vb::setDecimalSeparator(u',');
    VAR_GBL.reset();
    zav::engine::ui::AttesaProgress attesa;
    // The second argument says whether the progress window is attached (1, as the user sees the run)
    // or not (0, to tell the window's share); the third, whether the floor does its work in one
    // transaction (1) or in two, as the program (2), to tell the second commit's share.
    if (state.range(1) != 0)
        zav::platform::setProgress(&attesa);
    zav::platform::ScriptedDialogs dialogs;
    bool ended = true;
    QString floorPath;
    const zav::bench::Turn program { [&] {
                                        VAR_GBL.progetto_corrente
                                            = Projects::instance().freshCopy(units, Layout::Mixed);
                                        // Each run from the same height in force, as the floor's.
                                        VAR_GBL.altezza_piano = 0;
                                        dialogs.clear();
                                        dialogs.answer(MsgResult::Yes);
                                        dialogs.answer(MsgResult::Ok);
                                        dialogs.answer(MsgResult::Yes);
                                        dialogs.answer(MsgResult::Ok);
                                    },
        [&] {
            VAR_GBL.ricalcolo_globale();
            ended = ended && dialogs.messages().value(3) == QStringLiteral("Calcolo Millesimi effettuato");
        } };
    const zav::bench::Turn floor { [&] {
                                      floorPath = Projects::instance().freshCopy(
                                          units, Layout::Mixed, QStringLiteral("FLOOR.CDB"));
                                  },
        [&] { direct::run(floorPath, state.range(2) == 2); } };
    zav::bench::timeInTurns(state, program, floor);
    zav::platform::setProgress(nullptr);
    ZAV_BENCH_CHECK(state, ended, "the recalculation or the thousandths did not end normally");
    ZAV_BENCH_CHECK(state,
        sameResults(*VAR_GBL.progetto_corrente, floorPath) && tablesFilled(floorPath, units),
        "the floor did not write what the program wrote");
}

BENCHMARK(ProgramOverFloor)
    ->Args({ 1000, 1, 1 })
    ->Args({ 1000, 0, 1 })
    ->Args({ 1000, 1, 2 })
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ProgramOverFloor)
    ->Args({ 10000, 1, 1 })
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(RecalculationAndThousandths)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecalculationAndThousandthsInUnitOrder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteFloor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

const bool comparedWithFloor = zav::bench::compareWithFloor("RecalculationAndThousandths", "SqliteFloor")
    && zav::bench::compareWithFloor("RecalculationAndThousandthsInUnitOrder", "SqliteFloor")
    && zav::bench::compareWithFloor("SqliteFloor", "SqliteFloor");

// One evaluation of a room surface expression, the unit of work the recalculation repeats.
void ValutaEspressione(benchmark::State &state)
{
    zav::platform::vb::setDecimalSeparator(u',');
    VAR_GBL.reset();
    VAR_GBL.init_operatori();
    VAR_GBL.init_precedenze();
    const QString expression = QStringLiteral("4.20*3.15+1.5*2");
    for (auto _ : state)
        benchmark::DoNotOptimize(VAR_GBL.valuta_espressione(expression));
}

BENCHMARK(ValutaEspressione);

} // namespace
