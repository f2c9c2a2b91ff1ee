// Kinematics printout of deterministic seas: surface, wave, current and wind kinematics at the
// KPRT points for every step of every sea state of the current water depth, listed and written to
// the KPRT CSV files.
#include "output/kinematics_printout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "datacheck/kinematics_print_options.hpp"
#include "frame/card_counts.hpp"
#include "frame/depth_table.hpp"
#include "frame/kinematics_print_cards.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "frame/run_control.hpp"
#include "frame/sea_state_layout.hpp"
#include "frame/unit_factors.hpp"
#include "loads/drivers/lcp_coefficient_state.hpp"
#include "loads/drivers/member_state.hpp"
#include "output/admin_cards.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/load_pass_state.hpp"
#include "waves/current_wind.hpp"
#include "waves/point_kinematics.hpp"
#include "waves/sea_state_lists.hpp"

namespace tuvel {

KprtCallees KPRT_CALLEES;
KprtRunState KPRT_RUN_STATE;

namespace {

constexpr int UNIT_SEASTATES = 664;
constexpr int UNIT_POINTS = 665;
constexpr int UNIT_SERIES = 666;

int lu() { return LISTING_CONTROL.LU; }

// One point-and-step record; logical words are 1 / 0.
struct KprtRecord {
    int IKPRT = 0, ISTEP = 0, ISEA = 0, OVER_ETA = 0;
    float ETA = 0.0f;
    std::array<float, 6> WAVE{};
    int ONE = 1, WAVE_VALID = 0, WAVE_AT_SURFACE = 0;
    std::array<float, 3> CURRENT{};
    int HAS_CURRENT = 0, CURRENT_VALID = 0, CURRENT_AT_SURFACE = 0;
    std::array<float, 2> WIND{};
    int HAS_WIND = 0, WIND_VALID = 0, ZERO = 0;
};

std::string right(std::string_view text, std::size_t width) {
    std::string s(text);
    return s.size() >= width ? s.substr(0, width) : std::string(width - s.size(), ' ') + s;
}

// Opens a CSV file on the unit from its start; false (and the error line) on failure.
bool open_csv(int unit, const std::string& name) {
    int iostat = 0;
    KPRT_CALLEES.OPEN(unit, name, iostat);
    if (iostat == 0) return true;
    fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
    return false;
}

bool write_line(int unit, const std::string& name, const std::string& line) {
    if (fio::write(unit, "(A)", line) == 0) return true;
    fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
    return false;
}

bool head_line(int unit, const std::string& name, std::initializer_list<std::string_view> texts) {
    std::string line;
    int k = 0;
    for (std::string_view t : texts) line += (k++ == 0 ? right(t, 8) : ";" + right(t, 13));
    return write_line(unit, name, line);
}

// Writes "KPRT_POINTS.csv" once per run and opens and heads "KPRT_SEASTATES.csv" once per run.
bool run_files() {
    KprtRunState& run = KPRT_RUN_STATE;
    if (!run.POINTS_WRITTEN) {
        const std::string name = "KPRT_POINTS.csv";
        if (!open_csv(UNIT_POINTS, name) || !head_line(UNIT_POINTS, name, {"IKPRT", "X", "Y", "Z"})) return false;
        const auto& kp = KINEMATICS_PRINT_CARDS;
        for (int p = 1; p <= kp.NKPRT; ++p)
            if (fio::write(UNIT_POINTS, "(I8,3(';',E13.6))", p, kp.KPRT(p, 1), kp.KPRT(p, 2), kp.KPRT(p, 3)) != 0) {
                fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
                return false;
            }
        int ios = 0;
        CLOSE_UNIT(UNIT_POINTS, ios);
        run.POINTS_WRITTEN = 1;
    }
    if (run.SEASTATES_OPEN == 0) {
        const std::string name = "KPRT_SEASTATES.csv";
        if (!open_csv(UNIT_SEASTATES, name) ||
            !head_line(UNIT_SEASTATES, name, {"IDSEAS", "NSTEP", "IDPTH", "ISEA"}))
            return false;
        run.SEASTATES_OPEN = 1;
    }
    return true;
}

bool sea_state_line(int idseas, int nstep, int isea) {
    if (fio::write(UNIT_SEASTATES, "(I8,3(';',I13))", idseas, nstep, IDPTH, isea) == 0) return true;
    fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", "KPRT_SEASTATES.csv");
    return false;
}

}  // namespace

void KPRT_OPEN_CSV(int unit, const std::string& name, int& iostat) {
    fio::OpenOptions o;
    o.file = name;
    o.status = "REPLACE";
    o.form = "FORMATTED";
    iostat = fio::open_unit(unit, o);
}

std::string KPRT_HEADER_LINE(const std::vector<std::string>& texts) {
    std::string line;
    for (std::size_t k = 0; k < texts.size(); ++k)
        line += k == 0 ? right(texts[k], 8) : k == 1 ? ";" + right(texts[k], 8) : ";" + right(texts[k], 14);
    line.resize(300, ' ');
    return line;
}

void KPRI84(int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE KPRI84");
    }
    if (level >= 6) fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");

    const KprtPrintOptionsBlock& opt = KPRT_PRINT_OPTIONS;
    const auto& kp = KINEMATICS_PRINT_CARDS;
    const int nkprt = kp.NKPRT;
    const bool listing = opt.LISTING != 0;
    const bool csv = opt.CSV != 0;
    int rc = 0;

    auto run = [&]() {
        if (nkprt < 0 || nkprt > MAX_KPRT_POINTS) {
            runtime::write_limit_error("KPRT_POINT_TABLE", MAX_KPRT_POINTS, nkprt);
            rc = -1;
            return;
        }
        if (NUMBER_OF_SEA_STATES < 0 || NUMBER_OF_SEA_STATES > MAX_DETERMINISTIC_SEA_STATES) {
            runtime::write_limit_error("NUMBER_OF_SEA_STATES", MAX_DETERMINISTIC_SEA_STATES, NUMBER_OF_SEA_STATES);
            rc = -1;
            return;
        }
        if (IDPTH < 1 || IDPTH > MAX_DEPTHS) {
            runtime::write_limit_error("DPTH", MAX_DEPTHS, IDPTH);
            rc = -1;
            return;
        }
        auto& ms = MEMBER_STATE;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) ms.ROTM(i, j) = i == j ? 1.0f : 0.0f;

        if (listing) {
            ADVANCE_LISTING_LINES(100);
            ADVANCE_LISTING_LINES(8);
            fio::write(lu(), "(//A//A/A/A/A/A//)", " W A V E  /  W I N D    K I N E M A T I C S",
                       "    PLUS CURRENT VELCITY AND TOTAL (WAVE+CURRENT) VEOCITY", "",
                       "    FOR DRY POINTS, WAVE KINEMATICS AT WATER SURFACE ARE PRINTED", "",
                       "    FOR DRY POINTS OVER SWL,WIND KINEMATICS ARE PRINTED");
        }
        const auto& sea = SEA_STATE_LIST.COL;
        auto active = [&](int isea) { return LOAD_CASE_LAYOUT.RUNNING(IDPTH, isea) >= 1; };
        if (csv) {
            if (!run_files()) {
                rc = -30;
                return;
            }
            for (int isea = 1; isea <= NUMBER_OF_SEA_STATES; ++isea)
                if (active(isea) && KPRT_RUN_STATE.SEASTATES_OPEN == 1 && !sea_state_line(LOAD_CASE_LAYOUT.RUNNING(IDPTH, isea), sea.I(isea, 7), isea)) {
                    rc = -30;
                    return;
                }
        }

        const float depth = WATER_DEPTH_STATE.DEPTH;
        int previous_iw = 0;
        int iwthe = 0;
        float L = 0.0f;
        for (int isea = 1; isea <= NUMBER_OF_SEA_STATES; ++isea) {
            if (!active(isea)) continue;
            SEA_STEP_STATE.ISEA = isea;
            // Wave set-up of the sea state, as the deterministic member driver does it.
            const int iw = sea.I(isea, 1);
            if (iw < 1 || iw > MAX_DISTINCT_WAVES) {
                runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", MAX_DISTINCT_WAVES, iw);
                rc = -1;
                return;
            }
            const auto& wt = DETERMINISTIC_WAVE_TABLE.WAVE;
            if (iw != previous_iw) {
                iwthe = static_cast<int>(std::lround(wt(iw, 1)));
                ms.H = wt(iw, 4);
                ms.T = wt(iw, 5);
                L = wt(iw, 13);
            }
            previous_iw = iw;
            SEA_STEP_STATE.IW = iw;
            SEA_STEP_STATE.IWTHE = iwthe;
            const bool calm = iwthe == 9;
            const int ictab = sea.I(isea, 3);
            const int iwflg = sea.I(isea, 2);
            const int P = sea.I(isea, 18);
            const int nstep = std::max(sea.I(isea, 7), 0);
            const int mode = sea.I(isea, 4);
            const float start = sea.R4(isea, 5), step = sea.R4(isea, 6);
            float T0 = 0.0f, DELTAT = 0.0f;
            if (mode == 1) {
                T0 = start / 360.0f * ms.T;
                DELTAT = step / 360.0f * ms.T;
            } else if (mode == 2) {
                T0 = start;
                DELTAT = step;
            } else if (mode == 3) {
                T0 = start / L * ms.T;
                DELTAT = step / L * ms.T;
            }
            const float beta = sea.R4(isea, 8) * 0.017453292f;
            ms.COSB = std::cos(beta);
            ms.SINB = std::sin(beta);
            LCP_COEFFICIENT_STATE.BETA = beta;
            LCP_COEFFICIENT_STATE.KINEMATICS_FACTOR = sea.R4(isea, 10);
            LCP_COEFFICIENT_STATE.BLOCKAGE_FACTOR = sea.R4(isea, 11);
            const int nostretch = (iwthe == 1 && iwflg == 3) || (iwthe != 1 && sea.I(isea, 12) == 0) ? 0 : -1;
            if (level >= 8) {
                ADVANCE_LISTING_LINES(3);
                fio::write(lu(), "(A/A,I4,A,I3,A,I2,A,I2,A,G10.4,A,G10.4/A,G10.4,A,G10.4,A,I4,A,G10.4,A,G10.4)",
                           "    INTERNAL PARAMETERS KPRI84:", "    ISEA=", isea, " IW=", iw, " IWTHE=", iwthe,
                           " IWFLG=", iwflg, " H=", ms.H, " T=", ms.T, "    T0=", T0, " DELTAT=", DELTAT,
                           " NSTEP=", nstep, " CBETA=", ms.COSB, " SBETA=", ms.SINB);
            }

            // Wind profile of the sea state.
            std::array<float, 6> w{};
            int formula = 0, approach = 0;
            bool heading_pending = false;
            if (P > 0) {
                if (P > WIND_TABLE.WIND.rows()) {
                    runtime::write_limit_error("WIND_TABLE", WIND_TABLE.WIND.rows(), P);
                    rc = -1;
                    return;
                }
                for (int k = 0; k < 6; ++k) w[static_cast<std::size_t>(k)] = WIND_TABLE.WIND(P, k + 2);
                formula = static_cast<int>(std::lround(WIND_TABLE.WIND(P, 8)));
                approach = static_cast<int>(std::lround(WIND_TABLE.WIND(P, 9)));
                heading_pending = true;
            }

            std::vector<KprtRecord> data;
            const std::size_t count = static_cast<std::size_t>(nkprt) * static_cast<std::size_t>(nstep);
            if (KPRT_CALLEES.ALLOCATION_FAILS) {
                ALLOC_ERROR("kprt_data", "KPRI84");
                rc = -1;
                return;
            }
            try {
                data.resize(count);
            } catch (const std::bad_alloc&) {
                ALLOC_ERROR("kprt_data", "KPRI84");
                rc = -1;
                return;
            }
            for (KprtRecord& r : data) {
                r.ISEA = isea;
                r.HAS_WIND = P > 0 ? 1 : 0;
                r.HAS_CURRENT = ictab > 0 ? 1 : 0;
            }
            auto rec = [&](int k, int p) -> KprtRecord& {
                return data[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(nkprt) + static_cast<std::size_t>(p - 1)];
            };

            const bool wave_cols = opt.WAVE != 0 && !calm;
            const bool current_cols = opt.CURRENT != 0 && ictab > 0;
            const bool wind_cols = opt.WIND != 0 && P > 0;
            std::vector<std::string> head = {"IKPRT", "ISTEP", opt.PHASES == 1 ? "PHASE" : "TIME", "OVER_ETA", "ETA"};
            if (wave_cols) head.insert(head.end(), {"VX", "VY", "VZ", "AX", "AY", "AZ"});
            if (current_cols) head.insert(head.end(), {"CVX", "CVY", "CVZ"});
            if (wind_cols) head.insert(head.end(), {"WINVX", "WINVY"});
            const std::string header = KPRT_HEADER_LINE(head);

            for (int k = 1; k <= nstep; ++k) {
                const float t = static_cast<float>(k - 1) * DELTAT + T0;
                const float phase = ms.T != 0.0f ? std::fmod(t / ms.T * 360.0f, 360.0f) : 0.0f;
                ms.TIME = t;
                if (listing && !calm) ADVANCE_LISTING_LINES(ictab > 0 ? 3 * nkprt + 8 : nkprt + 8);

                if (P > 0) {
                    if (listing && heading_pending) {
                        if (calm)
                            fio::write(lu(), "(/A,I4,A,A)", " SEA-STATE NO", isea, "   CALM SEA", "    WIND ONLY");
                        const auto f = static_cast<std::size_t>(std::clamp(formula, 0, 4));
                        const auto a = static_cast<std::size_t>(std::clamp(approach, 0, 1));
                        fio::write(lu(), "(/A,I4,A,I4,1X,A,A/47X,A,A)", " SEA-STATE NO", isea,
                                   "   WIND PROFILE INDEX    ", P, "Wind-profile formula       :",
                                   std::string(WIND_NAMES.substr(f * 11, 11)), "Force calculation approach :",
                                   std::string(WIND_NAMES.substr(55 + a * 20, 20)));
                        if (!calm) ADVANCE_LISTING_LINES(8);
                    }
                    heading_pending = false;
                    if (listing && !calm)
                        fio::write(lu(), "(/A,I4,A,I4,A,F8.2,A)", " SEA-STATE NO", isea, "   STEP NO", k, "   PHASE",
                                   phase, "    WIND");
                    bool head_written = false;
                    for (int p = 1; p <= nkprt; ++p) {
                        const std::array<float, 3> xp{kp.KPRT(p, 1), kp.KPRT(p, 2), kp.KPRT(p, 3)};
                        float eta = 0.0f;
                        KPRT_CALLEES.WSUR84(xp, eta, rc);
                        if (rc < 0) return;
                        bool skip = false;
                        if (calm)
                            for (int q = 1; q < p; ++q) skip = skip || kp.KPRT(q, 3) == xp[2];
                        if (skip) continue;
                        KprtRecord& r = rec(k, p);
                        if (xp[2] >= eta && xp[2] >= depth) {
                            if (listing && !head_written) {
                                fio::write(lu(), "(/A/A/A/)",
                                           " POINT    Z-COORDINATE            WIND VELOCITY                      ",
                                           " NUMBER   RELATIVE TO SWL         VX          VY                     ",
                                           " -------  ---------------         ----------  ---------- ");
                                ADVANCE_LISTING_LINES(8);
                                head_written = true;
                            }
                            const std::array<float, 3> xs{xp[0], xp[1], xp[2] - depth};
                            std::array<float, 3> v{};
                            float gust = w[2];
                            KPRT_CALLEES.WINKIN(formula, lu(), w[0], w[1], gust, w[3], w[4], w[5], xs, v,
                                                PHYSICAL_CONSTANTS.G4, rc);
                            if (rc < 0) return;
                            if (listing) {
                                fio::write(lu(), "(3X,I3,1X,1P,E12.3,12X,2E12.3)", p, xp[2] - depth, v[0], v[1]);
                                ADVANCE_LISTING_LINES(1);
                            }
                            r.WIND = {v[0], v[1]};
                            r.WIND_VALID = 1;
                        } else {
                            r.WIND_VALID = 0;
                            r.ZERO = 0;
                        }
                    }
                }

                if (listing && !calm)
                    fio::write(lu(), "(/A,I4,A,I4,A,F8.2/A/A/A/A/)", " SEA-STATE NO", isea, "   STEP NO", k, "   PHASE",
                               phase, "",
                               " POINT    COORDINATES                         SURFACE     VELOCITIES                "
                               "          ACCELERATIONS                      ",
                               " NUMBER   XP          YP          ZP          ELEVATION   VX          VY          VZ "
                               "         AX          AY          AZ         ",
                               " -------  ----------  ----------  ----------  ----------  ----------  ----------  -----"
                               "-----  ----------  ----------  ---------- ");
                for (int p = 1; p <= nkprt; ++p) {
                    KprtRecord& r = rec(k, p);
                    r.IKPRT = p;
                    r.ISTEP = k;
                    std::array<float, 3> xp{kp.KPRT(p, 1), kp.KPRT(p, 2), kp.KPRT(p, 3)};
                    const float z = xp[2];
                    float eta = 0.0f;
                    KPRT_CALLEES.WSUR84(xp, eta, rc);
                    if (rc < 0) return;
                    const bool above = z > eta;
                    r.OVER_ETA = above ? 1 : 0;
                    r.ETA = eta;
                    if (above) xp[2] = eta;
                    const int surface = opt.SURFACE_MODE != 0 ? 1 : 0;
                    std::array<float, 3> vel{}, acc{};
                    if (!calm) {
                        r.WAVE_VALID = above ? 0 : 1;
                        r.WAVE_AT_SURFACE = above ? surface : 0;
                        KPRT_CALLEES.WKIN84(xp, t, rc);
                        if (rc < 0) return;
                        const auto& mk = MEMBER_KINEMATICS;
                        vel = {mk.WVEL(1), mk.WVEL(2), mk.WVEL(3)};
                        acc = {mk.WACC(1), mk.WACC(2), mk.WACC(3)};
                        r.WAVE = {vel[0], vel[1], vel[2], acc[0], acc[1], acc[2]};
                    }
                    std::array<float, 3> cur{};
                    if (ictab > 0) {
                        r.CURRENT_VALID = above ? 0 : 1;
                        r.CURRENT_AT_SURFACE = above ? surface : 0;
                        KPRT_CALLEES.CURRENT(eta - depth, xp, ictab, nostretch, cur, rc);
                        if (rc < 0) return;
                        r.CURRENT = cur;
                    }
                    if (listing && !calm) {
                        if (above)
                            fio::write(lu(), "(3X,I3,1X,1P,2E12.3,'    SURFACE ',7E12.3)", p, xp[0], xp[1], eta, vel[0],
                                       vel[1], vel[2], acc[0], acc[1], acc[2]);
                        else
                            fio::write(lu(), "(3X,I3,1X,1P,3E12.3,7E12.3)", p, xp[0], xp[1], z, eta, vel[0], vel[1],
                                       vel[2], acc[0], acc[1], acc[2]);
                        if (ictab > 0) {
                            fio::write(lu(), "(3X,3X,1X,1P,3(12X),'    CURRENT ',3E12.3)", cur[0], cur[1], cur[2]);
                            fio::write(lu(), "(3X,3X,1X,1P,3(12X),'    TOTAL   ',3E12.3)", vel[0] + cur[0],
                                       vel[1] + cur[1], vel[2] + cur[2]);
                        }
                    }
                }
            }

            if (csv) {
                const int N = LOAD_CASE_LAYOUT.RUNNING(IDPTH, isea);
                const std::string base = "KPRT_IDSEAS" + std::to_string(N);
                const bool split = opt.SPLIT != 0;
                const int outer_n = opt.ORDER == 1 ? nkprt : nstep;
                const int inner_n = opt.ORDER == 1 ? nstep : nkprt;
                const std::string word = opt.ORDER == 1 ? "_IKPRT" : "_ISTEP";
                std::string name = base + ".csv";
                auto start_file = [&](const std::string& file) {
                    name = file;
                    if (!open_csv(UNIT_SERIES, name) || !write_line(UNIT_SERIES, name, header)) {
                        rc = -30;
                        return false;
                    }
                    return true;
                };
                if (!split && !start_file(name)) return;
                const int ncol = static_cast<int>(head.size());
                std::vector<FText<20>> desc(head.size(), FText<20>("1PE14.6"));
                desc[0] = FText<20>("I8");
                desc[1] = FText<20>("I8");
                desc[3] = FText<20>("I14");
                for (int o = 1; o <= outer_n; ++o) {
                    if (split && !start_file(base + word + std::to_string(o) + ".csv")) return;
                    for (int i = 1; i <= inner_n; ++i) {
                        const int k = opt.ORDER == 1 ? i : o;
                        const int p = opt.ORDER == 1 ? o : i;
                        const KprtRecord& r = rec(k, p);
                        const float t = static_cast<float>(k - 1) * DELTAT + T0;
                        const float third =
                            opt.PHASES == 1 ? (calm || ms.T == 0.0f ? 0.0f : std::fmod(t / ms.T * 360.0f, 360.0f)) : t;
                        std::vector<float> v = {static_cast<float>(p), static_cast<float>(k), third,
                                                static_cast<float>(r.OVER_ETA), r.ETA};
                        std::vector<int> present(5, 1);
                        const int wave_present = r.WAVE_VALID == 1 || r.WAVE_AT_SURFACE == 1 ? 1 : 0;
                        const int current_present = r.CURRENT_VALID == 1 || r.CURRENT_AT_SURFACE == 1 ? 1 : 0;
                        const int wind_present = r.WIND_VALID == 1 || r.ZERO == 1 ? 1 : 0;
                        if (wave_cols)
                            for (float x : r.WAVE) v.push_back(x), present.push_back(wave_present);
                        if (current_cols)
                            for (float x : r.CURRENT) v.push_back(x), present.push_back(current_present);
                        if (wind_cols)
                            for (float x : r.WIND) v.push_back(x), present.push_back(wind_present);
                        int ws = 0;
                        CSV_ROW_WRITER(ncol, v, desc, present, opt.REPLACEMENT, UNIT_SERIES, ";", ws);
                        if (ws != 0) {
                            fio::write(lu(), "(/A,A)", " *** ERROR WRITING KPRT FILE : ", name);
                            rc = -30;
                            return;
                        }
                    }
                    if (split) {
                        int ios = 0;
                        CLOSE_UNIT(UNIT_SERIES, ios);
                    }
                }
            }
        }
    };
    if (RUN_CONTROL.LOADFS == 1 && nkprt != 0) run();

    int ios = 0;
    CLOSE_UNIT(UNIT_SERIES, ios);
    if (IDPTH == CARD_COUNTS.DPTH && KPRT_RUN_STATE.SEASTATES_OPEN == 1) {
        CLOSE_UNIT(UNIT_SEASTATES, ios);
        CLOSE_UNIT(UNIT_POINTS, ios);
        KPRT_RUN_STATE.SEASTATES_OPEN = 2;
    }
    if (rc < 0) {
        status = rc;
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM KPRI84", "     ERROR FLAG = ", status);
    }
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE KPRI84");
    }
}

}  // namespace tuvel
