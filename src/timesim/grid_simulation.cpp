// Grid simulation driver: the levels, the random components, the simulation area of every level,
// the tables and header of the generated file and the synthesis of the kinematics series.
#include "timesim/grid_simulation.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "database/vur/allocation_accounts.hpp"
#include "state/run/data_handling_control.hpp"
#include "database/vur/md_transfers.hpp"
#include "state/sea/irregular_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "timesim/grid_area.hpp"
#include "timesim/grid_kinematics_file.hpp"
#include "state/sea/grid_model.hpp"
#include "timesim/grid_sea_components.hpp"
#include "timesim/grid_synthesis.hpp"
#include "state/sea/seain_fft_state.hpp"
#include "waves/table_limits.hpp"

namespace tuvel {

namespace {

// Drives one grid simulation from the sea definition to a file in generated format. It reserves
// one large area, appends components, tables and kinematics at a running pointer, and notes their
// addresses in the header h. The steps depend on each other: the components need the levels, the
// level areas need the pentagon sides, the zero-filled kinematics area needs the point counts, and
// the header needs the addresses. GRID_SIMULATION_HEADER is cleared at the start and collects the
// lines, columns and points of each level. The unused end of the area is released last.
constexpr int MAX_EXPONENT = 13;            // N = 2^n at most 8192 steps
constexpr int SEASIM_FILE_WORDS = 20;       // the SEASIM block on the file
constexpr int HEADER_WORDS = 24;            // header words GRISIM writes
constexpr float PENLOW_DEPTH = 110.0f;      // depth of the scaled pentagon, % of the water depth
constexpr float PENLOW_SCALE = 100.0f;      // its scale, %

int lu() { return LISTING_CONTROL.LU; }

// A negative count gives an empty span instead of a huge size.
template <class T>
std::span<const T> first(const T* values, int count) {
    return std::span<const T>(values, static_cast<std::size_t>(std::max(count, 0)));
}

// The line count is the number of values over ten, rounded up, to match ten values per line in the
// format: 23 values count as 3 lines.
void reals(const char* label, std::span<const float> v) {
    ADVANCE_LISTING_LINES(static_cast<int>((v.size() + 9) / 10));
    fio::write(lu(), "(A,10E11.3:/(15X,10E11.3))", label, v);
}
void ints(const char* label, std::span<const int> v) {
    ADVANCE_LISTING_LINES(static_cast<int>((v.size() + 9) / 10));
    fio::write(lu(), "(A,10I11:/(15X,10I11))", label, v);
}

}  // namespace

// xycorn must hold ten values, x and y of five corners in turn. status is 0, -3 when more words
// were used than reserved, -4 for too many levels, and -1 for other failures. word_pointer and
// words_allocated are set as soon as the area exists, so they also hold after a later failure.
void GRISIM(const int& mdfile, const float& depth, const float& gravity, const Table1<float, 9>& seasim,
            const float* xycorn, const float& grid_value, long& word_pointer, long& words_allocated, int& status) {
    status = 0;
    const bool print = LISTING_CONTROL.PRINT_LEVEL >= 2;
    // Sets the flag and lists it; the -3 and -4 cases add their own text afterwards.
    const auto error_return = [&](int flag) {
        status = flag;
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5)", " *** ERROR RETURN FROM GRISIM", "     ERROR FLAG = ", status);
    };
    const auto write_reals = [&](int& pointer, std::span<const float> v) {
        MAWT02(mdfile, pointer, static_cast<int>(v.size()), v);
        return SAFE.IERR >= 0;
    };
    const auto write_ints = [&](int& pointer, std::span<const int> v) {
        MAWI02(mdfile, pointer, static_cast<int>(v.size()), v);
        return SAFE.IERR >= 0;
    };

    // 1. Static data of the construction.
    GridSimulationHeaderBlock& g = GRID_SIMULATION_HEADER;
    // Clearing removes the levels of an earlier simulation. This matters because NPOREF is written
    // below with GRID_MAX_LEVELS entries, whatever LEV is.
    g = GridSimulationHeaderBlock{};
    GRID_CONTOUR_TABLES = GridContourTablesBlock{};
    Table1<int, HEADER_WORDS> h{};   // header word w at entry w + 1

    // 2. Sea definition and time axis.
    const IrregularSeaDataBlock& sea = IRREGULAR_SEA_DATA;
    const int type = sea.I(1, 2);
    const int D = sea.I(1, 12);
    Table1<float, 5> EPART{};
    for (long j = 1; j <= 5; ++j) EPART(j) = sea.R4(1, 12 + j);
    const int seed = sea.I(1, 18);
    const float HS = sea.R4(1, 19), TZ = sea.R4(1, 20);
    // For types other than 2 these stay zero, which SPECTR_GRID replaces with its defaults.
    float sigma_a = 0.0f, sigma_b = 0.0f, gamma = 0.0f, alpha = 0.0f;
    if (type == 2) {
        sigma_a = sea.R4(1, 21);
        sigma_b = sea.R4(1, 22);
        gamma = sea.R4(1, 23);
        alpha = sea.R4(1, 24);
    }
    const int n = SEAIN_FFT_STATE.NEXP;
    // GRID_SEA_COMPONENTS halves CUTOFF again, so DELTAT comes back as DT: 0.5 s gives a CUTOFF of
    // 1 s.
    const float CUTOFF = 2.0f * SEAIN_FFT_STATE.DT;
    // Tested before the shift and before file space is taken; the same test in GRID_SEA_COMPONENTS
    // would come only after the allocation.
    if (n < 1 || n > MAX_EXPONENT) {
        report_table_limit("NORAN", (1 << MAX_EXPONENT) / 2 + 1, n >= 1 && n < 31 ? (1 << n) / 2 + 1 : n);
        return error_return(-1);
    }
    const int N = 1 << n;

    // 3. The data area on the generated file.
    const int NWMDAL = 13725 * N + 32 * (N / 2) + 23038;
    int file = mdfile;
    // At N = 8192 the request is 112589310 words. It is computed in int, which an exponent of 18
    // would overflow.
    const int IPMDAL = IAMD03(file, NWMDAL);
    if (SAFE.IERR < 0) return error_return(-1);
    word_pointer = IPMDAL;
    words_allocated = NWMDAL;
    int pointer = IPMDAL;

    // 4. Vertical levels.
    float RLAMIN = 2.0f * grid_value;
    // GRID_MAX_LEVELS has to equal 10, because the level functions take tables of exactly ten
    // entries.
    Table1<float, GRID_MAX_LEVELS> ZPOINT{}, DLEX{};
    Table1<int, GRID_MAX_LEVELS> LREM{};
    int LEV = 0;
    // RLAMIN goes in as twice grid_value and is halved again for the spacing, so a grid_value of
    // 12.5 spaces the points 12.5 apart on each level. A grid_value of 0 lets CUTOFF decide, and
    // RLAMIN returns the length used.
    GRID_COMPONENT_DEPTH_FACTORS(gravity, depth, TZ, CUTOFF, RLAMIN, ZPOINT, DLEX, LEV, LREM);
    // LEV may exceed the tables here, since it is rejected only after the listing.
    const int lev = std::min(LEV, GRID_MAX_LEVELS);
    if (print) {
        reals(" GRISIM ZPOINT:", first(ZPOINT.data(), lev));
        reals(" GRISIM DLEX  :", first(DLEX.data(), lev));
        ints(" GRISIM LREM  :", first(LREM.data(), lev));
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,I11)", " GRISIM LEV   =", LEV);
        fio::write(lu(), "(A,E11.3,A,E11.3)", " GRISIM CUTOFF=", CUTOFF, " RLAMIN=", RLAMIN);
    }
    // This has to precede the components, which would reject the same LEV with -1 and without the
    // advice on TCUT.
    if (LEV > GRID_MAX_LEVELS) {
        error_return(-4);
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,I5/A,A)", "     NUMBER OF GRID LEVELS TOO LARGE, LEV=", LEV,
                   "     POSSIBLE ACTION: INCREASE TCUT PARAMETER", " ON CARD TYPE SEASIM.");
        return;
    }

    // 5. Random components.
    int NORAN = 0, MPOINT = 0, IPSTA1 = 0, IPSTA2 = 0, st = 0;
    float DELOM = 0.0f, FHIGH = 0.0f, DELTAT = 0.0f, OMCUT = 0.0f;
    GRID_SEA_COMPONENTS(n, HS, TZ, sigma_a, sigma_b, gamma, alpha, type, gravity, seed, EPART, D, mdfile, pointer, depth,
                        ZPOINT, LEV, CUTOFF, NORAN, MPOINT, DELOM, FHIGH, DELTAT, OMCUT, IPSTA1, IPSTA2, st);
    if (st < 0) return error_return(-1);
    if (print) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,E11.3,A,E11.3,A,E11.3,A,E11.3)", " GRISIM DELOM =", DELOM, " FHIGH =", FHIGH, " DELTAT=",
                   DELTAT, " OMCUT =", OMCUT);
        fio::write(lu(), "(A,I11,A,I11,A,I11,A,I11)", " GRISIM NORAN =", NORAN, " MPOINT=", MPOINT, " IPSTA1=", IPSTA1,
                   " IPSTA2=", IPSTA2);
    }

    // 6. Sides of the simulation pentagon.
    Table1<float, 5> xc{}, yc{}, RCOEFF{}, BCUTY{};
    for (long i = 1; i <= 5; ++i) {
        // Corner 3 is read from xycorn[4] and xycorn[5].
        xc(i) = xycorn[2 * (i - 1)];
        yc(i) = xycorn[2 * (i - 1) + 1];
    }
    Table1<int, 5> IUPLOW{};
    int IYMAX = 0, IYMIN = 0, IXMAX = 0, ISTOP = 0;
    PENTA(xc, yc, RCOEFF, BCUTY, IYMAX, IYMIN, IXMAX, IUPLOW, ISTOP);
    if (print) {
        reals(" GRISIM RCOEFF:", first(RCOEFF.data(), 5));
        reals(" GRISIM BCUTY :", first(BCUTY.data(), 5));
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A,I5,A,I5,A,I5)", " GRISIM IYMAX =", IYMAX, " IYMIN =", IYMIN, " IXMAX =", IXMAX);
        fio::write(lu(), "(A,I5)", " GRISIM ISTOP =", ISTOP);
        ints(" GRISIM IUPLOW:", first(IUPLOW.data(), 5));
    }
    // A rejected pentagon leaves no corner to build a grid on.
    if (IYMAX == 0) return error_return(-1);

    // 7. Level 1, 8. the lower levels.
    CNTOUR(RCOEFF, BCUTY, IYMAX, IYMIN, IXMAX, DLEX(1), xc, yc, ISTOP, g.NLINE(1), g.NCOUL(1));
    GRID_TABLE_RESET(ZPOINT(1), 1, g.NLINE(1), g.NCOUL(1), 0, g.NPOLEV(1));
    // NTOT is the number of points in the levels done so far, and each level's table starts from
    // it. If level 1 has 200 points, level 2 is set up with 200.
    int NTOT = g.NPOLEV(1);
    // Levels must be built downwards, because PENLOW takes the depth, line count and column count
    // of the level above. level_slopes is not kept; the file receives the RCOEFF of the first
    // pentagon.
    for (int j = 2; j <= LEV; ++j) {
        Table1<float, 5> level_slopes{};
        PENLOW(ZPOINT(j - 1), xc, yc, PENLOW_DEPTH, PENLOW_SCALE, depth, DLEX(j), g.NLINE(j - 1), g.NCOUL(j - 1),
               level_slopes, g.NLINE(j), g.NCOUL(j));
        GRID_TABLE_RESET(ZPOINT(j), j, g.NLINE(j), g.NCOUL(j), NTOT, g.NPOLEV(j));
        NTOT += g.NPOLEV(j);
        if (print) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu(), "(A,I5,A,I5,A,I6)", " GRISIM NLINE =", g.NLINE(j), " NCOUL =", g.NCOUL(j), " NTOT  =",
                       g.NPOLEV(j));
        }
    }
    const int P1 = g.NPOLEV(1);

    // 9. The six reals, the level and pentagon tables and the point coordinates.
    h(1) = LEV;
    h(2) = NORAN;
    h(3) = MPOINT;
    h(4) = IPSTA1;
    h(5) = IPSTA2;
    h(6) = IYMAX;
    h(7) = IYMIN;
    h(8) = IXMAX;
    h(9) = ISTOP;
    // These six have no header word of their own: they start at IPSTA2, where the component data
    // ended.
    const float six[6] = {CUTOFF, RLAMIN, DELOM, FHIGH, DELTAT, OMCUT};
    bool ok = write_reals(pointer, six);
    // One table of the file: word is the header word for its address, and real selects the cast of
    // data, so it must match the element type.
    struct Block {
        int word;
        const void* data;
        int count;
        bool real;
    };
    const Block blocks[] = {
        {9, ZPOINT.data(), LEV, true},    {10, DLEX.data(), LEV, true},      {11, LREM.data(), LEV, false},
        {12, RCOEFF.data(), 5, true},     {13, BCUTY.data(), 5, true},       {14, IUPLOW.data(), 5, false},
        {15, g.NPOLEV.data(), LEV, false}, {16, g.NLINE.data(), LEV, false}, {17, g.NCOUL.data(), LEV, false},
        {18, g.POINTX.data(), NTOT, true}, {19, g.POINTY.data(), NTOT, true}, {20, g.POINTZ.data(), NTOT, true},
    };
    // The order of the entries is the order on the file. The address is noted before the write
    // because the write moves pointer on.
    for (const Block& b : blocks) {
        if (!ok) break;
        h(b.word + 1) = pointer;
        ok = b.real ? write_reals(pointer, first(static_cast<const float*>(b.data), b.count))
                    : write_ints(pointer, first(static_cast<const int*>(b.data), b.count));
    }
    if (!ok) return error_return(-1);
    if (print) {
        reals(" GRISIM POINTX:", first(g.POINTX.data(), NTOT));
        reals(" GRISIM POINTY:", first(g.POINTY.data(), NTOT));
        reals(" GRISIM POINTZ:", first(g.POINTZ.data(), NTOT));
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,I11)", " GRISIM NTOTAL=", NTOT);
    }

    // 10. Point-reference tables, level after level, one row per line.
    for (int j = 1; j <= LEV; ++j) {
        g.NPOREF(j) = pointer;
        for (int l = 1; l <= g.NLINE(j); ++l) {
            Table1<int, GRID_MAX_COLUMNS> row{};
            for (int c = 1; c <= g.NCOUL(j); ++c) row(c) = g.point_reference(j, l, c);
            if (!write_ints(pointer, first(row.data(), g.NCOUL(j)))) return error_return(-1);
            if (print) ints(" GRISIM NPOREF:", first(row.data(), g.NCOUL(j)));
        }
    }
    h(22) = g.NPOREF(1);

    // 11. The generated kinematics area, zero-filled.
    const int area = pointer;
    h(23) = area;
    h(24) = NTOT;
    // A copy is passed so that area keeps the start address for the later steps.
    int zero_pointer = area;
    CLEAR_KINEMATICS_FILE(mdfile, zero_pointer, MPOINT, NTOT, P1);
    if (SAFE.IERR < 0) return error_return(-1);

    // 12. Fixed area: level table pointers, header, SEASIM block.
    int fixed = 100;
    Table1<float, SEASIM_FILE_WORDS> seasim_words{};
    for (long j = 1; j <= 9; ++j) seasim_words(j) = seasim(j);
    // From word 100 come ten level pointers, then from 110 the 24 header words. They are written
    // only now because NPOREF and the kinematics address were not known earlier.
    if (!write_ints(fixed, first(g.NPOREF.data(), GRID_MAX_LEVELS)) || !write_ints(fixed, first(h.data(), HEADER_WORDS)))
        return error_return(-1);
    fixed = 151;
    // Words 151 to 170: the nine values of seasim, then eleven that keep their initial value.
    if (!write_reals(fixed, first(seasim_words.data(), SEASIM_FILE_WORDS))) return error_return(-1);
    if (print) ints(" GRISIM NPOLEV:", first(g.NPOLEV.data(), GRID_MAX_LEVELS));

    // 13. Kinematics series of every level; the highest pointer reached is that of this simulation.
    int highest = area;
    for (int j = 1; j <= LEV; ++j) {
        // The rows read the components from IPSTA1 and are given h(19), the address of POINTX.
        // highest is carried from level to level.
        GRID_KINEMATICS_ROWS(j, g.NLINE(j), g.NCOUL(j), D, NORAN, mdfile, n, MPOINT, DELOM, IPSTA1, area, P1, NTOT, h(19),
                             g.NPOREF(j), highest, st);
        if (st < 0 || SAFE.IERR < 0) return error_return(-1);
    }

    // 14. Check of the words used against the allocation and release of the rest.
    const int P = highest;
    if (P - IPMDAL > NWMDAL) {
        error_return(-3);
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A/A,I5,A,I11,A,I11)", "     MD-FILE ADDRESSING INCONSISTANCY,", "     IFIL=", mdfile,
                   " NWMDAL=", NWMDAL, " NWMDWR=", P - 1);
        return;
    }
    // P is the first word not used. With an area of 500 words at 1000 and P = 1400, the 100 words
    // from 1400 on are given back.
    if (IPMDAL + NWMDAL - P > 0) REMD03(mdfile, P, IPMDAL + NWMDAL - P);
    if (SAFE.IERR < 0) return error_return(-1);
    if (print) ints(" GRISIM IHELP :", first(h.data(), HEADER_WORDS));
    if (LISTING_CONTROL.PRINT_LEVEL == 8) {
        // Each time step holds one word per level 1 point and six per point of any level. With 200
        // and 900 points that is 5600 words, and 1024 steps give 1025 such records.
        const long nw = (MPOINT + 1L) * (P1 + 6L * NTOT);
        ADVANCE_LISTING_LINES(1);
        fio::write(lu(), "(A,A,I11,A,I11)", " GRISIM WAVE KINEMATICS FILE IN GENERATED FORMAT:", " IP=", area, " NW=",
                   static_cast<int>(nw));
        WKNDMP(mdfile, area, static_cast<int>(nw), st);
        if (st < 0) return error_return(-1);
    }
}

}  // namespace tuvel
