#pragma once
// The sample pile model (examples/Tuvel-T1.FEM) as the whole-run pile tests vary it.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace pile_model {

enum Model { ONE_MEMBER, FOOT_BURIED, TWO_MEMBERS };

// The sample pile model (element 11 from node 1 at the sea bed to node 2 at 120 m). FOOT_BURIED:
// node 1 10 m below the sea bed, so that the driver clips the member there and loads the same wet
// length. TWO_MEMBERS: a node at JOINT m (element 11 below it, element 12 above), so that the
// surface crossing moves from one member to the other as the surface passes the joint.
inline void write_model(const std::string& path, Model model, double joint = 58.0) {
    std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/Tuvel-T1.FEM");
    std::ofstream out(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    char joint_card[81];
    std::snprintf(joint_card, sizeof joint_card, "GCOORD    2.00000000E+00  0.00000000E+00  0.00000000E+00 %15.8E", joint);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (model == FOOT_BURIED && l.rfind("GCOORD    1.00000000E+00", 0) == 0) {
            out << "GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00 -1.00000000E+01\n";
            continue;
        }
        if (model == TWO_MEMBERS) {
            if (l.rfind("GNODE     1.02000000E+02", 0) == 0) {
                out << l << "\nGNODE     1.03000000E+02  3.00000000E+00  6.00000000E+00  1.23456000E+05\n";
                continue;
            }
            if (l.rfind("GCOORD    2.00000000E+00", 0) == 0) {
                out << joint_card << "\n"
                    << "GCOORD    3.00000000E+00  0.00000000E+00  0.00000000E+00  1.20000000E+02\n";
                continue;
            }
            if (l.rfind("GELMNT1", 0) == 0) {
                out << l << "\n" << lines[i + 1] << "\n"
                    << "GELMNT1   1.20000000E+01  2.00000000E+00  1.50000000E+01  0.00000000E+00\n"
                    << "          2.00000000E+00  3.00000000E+00  0.00000000E+00  0.00000000E+00\n";
                ++i;
                continue;
            }
            if (l.rfind("GELREF1", 0) == 0) {
                out << l << "\n" << lines[i + 1] << "\n" << lines[i + 2] << "\n"
                    << "GELREF1   2.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00\n"
                    << lines[i + 1] << "\n" << lines[i + 2] << "\n";
                i += 2;
                continue;
            }
        }
        out << l << "\n";
    }
}

}  // namespace pile_model
