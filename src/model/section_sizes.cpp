// Section sizes from the section records.
#include "model/section_sizes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "model/model_access.hpp"
#include "model/record_finders.hpp"

namespace tuvel {

namespace {

// Finds a beam section by trying the section kinds one after the other, then works out its size
// and area from the dimensions in the record. The record stays in the shared GEOMOD block, where
// each query overwrites the previous one. Results are preset to the not-found values, so a kind
// without its own formula keeps them.
constexpr float UNKNOWN_DIMENSION = -999999.0f;
constexpr float HALF_PI = 1.5707963f;

constexpr std::array<std::string_view, 13> SECTION_KINDS = {
    "GBARM", "GIORH", "GUSYI", "GCHAN", "GBOX", "GPIPE", "GLSEC",
    "GIORHR", "GCHANR", "GLSECR", "GPGBOX", "GPGDOW", "GBEAMG"};

float diag(float a, float b) { return std::sqrt(a * a + b * b); }

float max_of(std::initializer_list<float> v) { return std::max(v); }

}  // namespace

void GEO_SECTION_SIZE(int ISEC, float& DIM, float& AREA, TextField CNAME) {
    DIM = UNKNOWN_DIMENSION;
    AREA = 0.0f;
    CNAME.assign("");
    GeomodBlock& G = GEOMOD;
    const std::span<float> buf(G.GEOBUF.data(), GEOBUF_WORDS);
    FText<8> found;
    int nw = 0;
    for (const std::string_view kind : SECTION_KINDS) {
        // Cleared before each query, so no words of an earlier one remain.
        G.GEOBUF.fill(0.0f);
        QIFSEC(kind, ISEC, found, nw, buf, GEOBUF_WORDS);
        if (nw > 0 && !found.trimmed().empty()) break;
        // A length without a name does not count as found; the reset keeps it from passing the
        // test after the last kind.
        nw = 0;
    }
    if (nw <= 0) return;
    G.NWG = nw;
    CNAME.assign(found.view());

    // Words past the record's length count as 0.
    const int held = std::min(nw, GEOBUF_WORDS);
    const auto R = [&](int k) { return k <= held ? G.GEOBUF(k) : 0.0f; };
    const std::string name = found.trimmed();
    if (name == "GBARM") {
        // The diagonal uses the mean of the two widths: height 4 and widths 2 and 4 give diag(3,
        // 4) = 5.
        DIM = max_of({R(3), R(4), R(5), diag((R(4) + R(5)) / 2.0f, R(3))});
        AREA = 0.5f * R(3) * (R(4) + R(5));
    } else if (name == "GIORH" || name == "GIORHR") {
        DIM = max_of({R(3), R(5), R(7), diag((R(5) + R(7)) / 2.0f, R(3))});
        AREA = R(4) * (R(3) - R(6) - R(8)) + R(5) * R(6) + R(7) * R(8);
    } else if (name == "GUSYI") {
        // R(6) and R(9) shift the two flanges against each other, so both diagonals are compared.
        DIM = max_of({R(3), R(5), R(8), diag(R(5) + R(9) - R(6), R(3)), diag(R(8) - R(9) + R(6), R(3))});
        AREA = R(4) * (R(3) - R(7) - R(10)) + R(5) * R(7) + R(8) * R(10);
    } else if (name == "GCHAN" || name == "GCHANR") {
        DIM = max_of({R(3), R(5), diag(R(3), R(5))});
        AREA = 2.0f * R(5) * R(6) + R(4) * (R(3) - 2.0f * R(6));
    } else if (name == "GBOX") {
        DIM = max_of({R(3), R(7), diag(R(3), R(7))});
        // Outer rectangle less the hollow: 10 by 6 with walls of 1 gives 60 - 4 * 8 = 28.
        AREA = R(3) * R(7) - (R(7) - 2.0f * R(4)) * (R(3) - R(5) - R(6));
    } else if (name == "GPIPE") {
        DIM = R(4);
        // R3 and R4 are the inner and outer diameters: without a thickness the wall is half their
        // difference.
        const float t = R(5) == 0.0f ? (R(4) - R(3)) / 2.0f : R(5);
        // Mean circumference times wall: diameters 8 and 10 give 18 * 1.5708 * 1 = 28.27.
        AREA = (R(4) + R(3)) * HALF_PI * t;
    } else if (name == "GLSEC" || name == "GLSECR") {
        DIM = diag(R(3), R(5));
        AREA = R(4) * (R(3) - R(6)) + R(5) * R(6);
    } else if (name == "GPGBOX") {
        DIM = max_of({R(3), R(5), diag(R(3), R(5))});
        AREA = 2.0f * R(4) * (R(3) - 2.0f * R(6)) + 2.0f * R(6) * R(5);
    } else if (name == "GPGDOW") {
        DIM = max_of({R(3), R(5), diag(R(3), R(5))});
        AREA = 2.0f * R(6) * R(5) + (2.0f * R(7) + R(4)) * (R(3) - 2.0f * R(6));
    } else if (name == "GBEAMG") {
        AREA = R(4);
    }
}

}  // namespace tuvel
